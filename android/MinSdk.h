// A module's minimum SDK, read from its Gradle build file as Android Studio
// writes it: "minSdk = 24" (Kotlin), "minSdk 24" or "minSdkVersion 24"
// (Groovy), or a version-catalog entry such as
// "minSdk = libs.versions.minSdk.get().toInt()" that gradle/libs.versions.toml
// gives; else from the manifest's <uses-sdk android:minSdkVersion>, as an
// Eclipse-era project keeps it. It decides which formats and icon sets the
// module can use.
#pragma once

#include <string>
#include <string_view>

namespace quillfen {

struct TMinSdk {
  int Value = 0;        // the minimum SDK; the assumed one when not Found
  bool Found = false;   // read from a build file or a manifest
  std::string Where;    // the file it was read from (a real path), or why it was assumed
  std::string Error;    // a file that says it exists but could not be read in full: the cause

  [[nodiscard]] bool Known() const { return Error.empty(); }
};

// The minimum SDK of the module whose resources folder is Resources, found
// from the folder's real path: "<module>/src/<set>/res" reads
// "<module>/build.gradle.kts" or "<module>/build.gradle", following a
// version-catalog reference to the first "gradle/libs.versions.toml" found in
// the module's folder or a few levels above; a "res" beside a build file or
// an AndroidManifest.xml is a module of the older layout. The lowest minSdk
// that the build file sets (defaultConfig and product flavours) wins; the
// manifest's uses-sdk counts where the build file sets none. A build file
// that sets none as a literal (rootProject.ext.minSdkVersion, a convention
// plugin applied) takes the lowest literal of the Gradle root's build file
// and of its convention plugins (build-logic/, buildSrc/), named with its file. A flavour's
// source set ("src/free/res") takes the flavour's own minSdk when it sets
// one. AssumedMinSdk when nothing says it.
[[nodiscard]] TMinSdk ReadMinSdk(const std::string& Resources);

// The code of the build file of the module whose resources folder is
// Resources (found as ReadMinSdk finds it): its text without comments, with
// string literals blanked but for their quotes and digits. Empty when there
// is none or it cannot be read.
[[nodiscard]] std::string ModuleBuildCode(const std::string& Resources);

// The lowest value that a build file's text gives, or 0: a literal, or a
// catalog entry looked up in Catalog (a libs.versions.toml's text; may be empty).
[[nodiscard]] int MinSdkFromBuildText(std::string_view BuildText, std::string_view Catalog);

// The text inside the block a build file opens for the product flavour or
// build type Set ("free {", 'create("free") {'), or empty.
[[nodiscard]] std::string SourceSetBlock(std::string_view BuildText, std::string_view Set);

// The minSdkVersion of a manifest's <uses-sdk>, or 0.
[[nodiscard]] int MinSdkFromManifest(std::string_view ManifestText);

// Lossless WebP and WebP with transparency decode from this API level on;
// lossy opaque WebP from WebpLossyMinSdk.
inline constexpr int WebpMinSdk = 18;
inline constexpr int WebpLossyMinSdk = 14;

// Why a module of MinSdk cannot take lossless or transparent WebP files:
// "cannot tell the minimum SDK: CAUSE" or "minSdk 16 in FILE; ...". Empty
// when it can.
[[nodiscard]] std::string WebpUnsupportedCause(const TMinSdk& MinSdk);

}  // namespace quillfen
