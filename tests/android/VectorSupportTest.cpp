// The support library's vector setting, in the forms build files write it.
#include "android/VectorSupport.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace quillfen {
namespace {

TEST(VectorSupport, ReadsTheSettingInEachFormAndNotInComments)
{
  // A long comment first: the scan must not grow with it (a backtracking
  // pattern ran out of stack on such files).
  const std::string longComment = "/*" + std::string(400000, 'x') + "*/\nvectorDrawables.useSupportLibrary = true";
  const struct {
    const char* File;
    std::string Text;
    bool Uses;
  } cases[] = {
      {"build.gradle.kts", "android { defaultConfig { vectorDrawables.useSupportLibrary = true } }", true},
      {"build.gradle", "android { defaultConfig { vectorDrawables.useSupportLibrary true } }", true},
      {"build.gradle.kts", "vectorDrawables {\n  useSupportLibrary = true\n}", true},
      {"build.gradle.kts", "vectorDrawables.useSupportLibrary = false", false},
      {"build.gradle.kts", "// vectorDrawables.useSupportLibrary = true", false},
      {"build.gradle", "/* vectorDrawables { useSupportLibrary true } */", false},
      {"build.gradle.kts", "", false},
      {"build.gradle.kts", "val note = \"vectorDrawables.useSupportLibrary = true\"", false},
      {"build.gradle.kts", "vectorDrawables.useSupportLibraryX = true", false},
      {"build.gradle", longComment, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text.substr(0, 80));
    const test::TTempDir dir;
    const std::string res = dir.MakeDir("app/src/main/res");
    test::WriteFileBytes(dir / (std::string("app/") + c.File), c.Text);
    EXPECT_EQ(UsesVectorSupportLibrary(res), c.Uses);
  }
}

}  // namespace
}  // namespace quillfen
