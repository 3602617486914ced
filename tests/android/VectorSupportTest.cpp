// The support library's vector setting, in the forms build files write it.
#include "android/VectorSupport.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace quillfen {
namespace {

TEST(VectorSupport, ReadsTheSettingInEachFormAndNotInComments)
{
  const struct {
    const char* File;
    const char* Text;
    bool Uses;
  } cases[] = {
      {"build.gradle.kts", "android { defaultConfig { vectorDrawables.useSupportLibrary = true } }", true},
      {"build.gradle", "android { defaultConfig { vectorDrawables.useSupportLibrary true } }", true},
      {"build.gradle.kts", "vectorDrawables {\n  useSupportLibrary = true\n}", true},
      {"build.gradle.kts", "vectorDrawables.useSupportLibrary = false", false},
      {"build.gradle.kts", "// vectorDrawables.useSupportLibrary = true", false},
      {"build.gradle", "/* vectorDrawables { useSupportLibrary true } */", false},
      {"build.gradle.kts", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    const test::TTempDir dir;
    const std::string res = dir.MakeDir("app/src/main/res");
    test::WriteFileBytes(dir / (std::string("app/") + c.File), c.Text);
    EXPECT_EQ(UsesVectorSupportLibrary(res), c.Uses);
  }
}

}  // namespace
}  // namespace quillfen
