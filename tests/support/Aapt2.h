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

// Skips the calling test when aapt2 is not installed.
#define QUILLFEN_REQUIRE_AAPT2()                                                                              \
  if (!::quillfen::test::Aapt2Available())                                                                   \
  GTEST_SKIP() << "aapt2 is not installed (Debian package aapt, scripts/install-deps): not checked"

}  // namespace quillfen::test
