// Android's resource compiler as the judge of the files the tool writes:
// "aapt2 compile" refuses a nine-patch whose frame is not clean, as the
// user's Gradle build would. It comes with Debian's package aapt; tests skip
// the check, saying so, where it is missing.
#pragma once

#include <string>

namespace quillfen::test {

[[nodiscard]] bool Aapt2Available();

// Compiles one drawable (a path ending in res/drawable-<density>/<file>);
// empty when aapt2 accepts it, otherwise its complaint.
[[nodiscard]] std::string Aapt2Refusal(const std::string& Drawable);

// The framework's resources that a module's resources link against (Debian
// package android-framework-res).
inline constexpr const char* FrameworkResources = "/usr/share/android-framework-res/framework-res.apk";

[[nodiscard]] bool Aapt2LinkAvailable();

// Compiles a whole resources folder ("aapt2 compile --dir") and links it
// against the framework with a minimal manifest and MinSdk, as a Gradle build
// does; empty when both steps accept it, otherwise their complaint. Dump, when
// given, receives "aapt2 dump resources" of the result.
[[nodiscard]] std::string Aapt2LinkRefusal(const std::string& Resources, int MinSdk = 21,
                                           std::string* Dump = nullptr);

// The same with Overlay, a source set's resources folder, linked over
// Resources ("-R"), as the build merges a flavour's resources over main's.
[[nodiscard]] std::string Aapt2LinkOverlayRefusal(const std::string& Resources, const std::string& Overlay,
                                                  int MinSdk, std::string* Dump = nullptr);

// Skips the calling test when aapt2 is not installed.
#define QUILLFEN_REQUIRE_AAPT2()                                                                              \
  if (!::quillfen::test::Aapt2Available())                                                                   \
  GTEST_SKIP() << "aapt2 is not installed (Debian package aapt, scripts/install-deps): not checked"

// Skips the calling test when aapt2 or the framework's resources are missing.
#define QUILLFEN_REQUIRE_AAPT2_LINK()                                                                         \
  if (!::quillfen::test::Aapt2LinkAvailable())                                                               \
  GTEST_SKIP() << "aapt2 or the framework's resources are not installed (Debian packages aapt and "           \
                  "android-framework-res, scripts/install-deps): not checked"

}  // namespace quillfen::test
