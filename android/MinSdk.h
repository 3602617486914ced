// A module's minimum SDK, read from its Gradle build file as Android Studio
// writes it: "minSdk = 24" (Kotlin), "minSdk 24" or "minSdkVersion 24"
// (Groovy), or a version-catalog entry such as
// "minSdk = libs.versions.minSdk.get().toInt()" that gradle/libs.versions.toml
// gives. It decides which formats and icon sets the module can use.
#pragma once

#include <string>
#include <string_view>

namespace quillfen {

struct TMinSdk {
  int Value = 0;        // the minimum SDK; the assumed one when not Found
  bool Found = false;   // read from a build file
  std::string Where;    // the file it was read from, or why it was assumed
};

// The minimum SDK of the module whose resources folder is Resources
// ("<module>/src/main/res"): from "<module>/build.gradle.kts" or
// "<module>/build.gradle", following a version-catalog reference to the first
// "gradle/libs.versions.toml" found in the module's folder or above it (at
// most a few levels). AssumedMinSdk when nothing says it.
[[nodiscard]] TMinSdk ReadMinSdk(const std::string& Resources);

// The value that a build file's text gives, or 0: a literal, or a catalog
// entry looked up in Catalog (a libs.versions.toml's text; may be empty).
[[nodiscard]] int MinSdkFromBuildText(std::string_view BuildText, std::string_view Catalog);

}  // namespace quillfen
