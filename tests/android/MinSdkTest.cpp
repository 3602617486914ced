// The minimum SDK as Android Studio's templates and older projects write it,
// in Kotlin and Groovy build files and through a version catalog.
#include "android/MinSdk.h"

#include "android/ResourceFiles.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace quillfen {
namespace {

constexpr const char* Catalog = R"([versions]
agp = "8.7.3"
min-sdk = "26"   # the launcher icons need 26
compileSdk = "35"
minSdkWear = "30"

[libraries]
minSdk = { group = "x", name = "y", version = "99" }
)";

TEST(MinSdk, FromBuildText)
{
  const struct {
    const char* text;
    int value;
  } cases[] = {
      {"android {\n  defaultConfig {\n    minSdk = 24\n    targetSdk = 35\n  }\n}\n", 24},
      {"android {\n    defaultConfig {\n        minSdkVersion 16\n        targetSdkVersion 30\n    }\n}\n", 16},
      {"defaultConfig { minSdk 21 }", 21},
      {"defaultConfig { minSdkVersion(19) }", 19},
      {"defaultConfig { minSdk = libs.versions.min.sdk.get().toInt() }", 26},
      {"defaultConfig { minSdk libs.versions.min.sdk.get().toInteger() }", 26},
      {"defaultConfig { minSdk = libs.versions.minSdkWear.get().toInt() }", 30},
      {"defaultConfig { minSdkVersion \"23\" }", 23},
      {"// minSdk = 14\ndefaultConfig { /* minSdk = 15 */ minSdk = 28 }", 28},
      {"repositories { maven { url = uri(\"https://x//minSdk = 9\") } }\nminSdk = 22", 22},
      {"defaultConfig { minSdkPreview = \"Q\"\n minSdk = 29 }", 29},
      {"defaultConfig { minSdk = rootProject.ext.minSdk }", 0},
      {"defaultConfig { minSdk = libs.versions.unknown.get().toInt() }", 0},
      {"defaultConfig { targetSdk = 35 }", 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MinSdkFromBuildText(c.text, Catalog), c.value) << c.text;
}

TEST(MinSdk, ReadFromTheModulesBuildFileAndCatalog)
{
  test::TTempDir project;
  const std::string res = project.MakeDir("app/src/main/res");
  EXPECT_EQ(ReadMinSdk(res).Value, AssumedMinSdk);
  EXPECT_FALSE(ReadMinSdk(res).Found);

  project.MakeDir("gradle");
  test::WriteFileBytes(project / "gradle/libs.versions.toml", Catalog);
  test::WriteFileBytes(project / "app/build.gradle.kts",
                       "android {\n  defaultConfig {\n    minSdk = libs.versions.min.sdk.get().toInt()\n  }\n}\n");
  const TMinSdk kotlin = ReadMinSdk(res);
  EXPECT_EQ(kotlin.Value, 26);
  EXPECT_TRUE(kotlin.Found);
  EXPECT_EQ(kotlin.Where, project / "app/build.gradle.kts");

  test::TTempDir groovy;
  const std::string groovyRes = groovy.MakeDir("lib/src/main/res");
  test::WriteFileBytes(groovy / "lib/build.gradle", "android { defaultConfig { minSdkVersion 18 } }\n");
  EXPECT_EQ(ReadMinSdk(groovyRes).Value, 18);

  // A bare resources folder has no build file to read.
  EXPECT_EQ(ReadMinSdk(project.MakeDir("res")).Value, AssumedMinSdk);
}

}  // namespace
}  // namespace quillfen
