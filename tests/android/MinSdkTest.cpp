// The minimum SDK as Android Studio's templates and older projects write it,
// in Kotlin and Groovy build files and through a version catalog.
#include "android/MinSdk.h"

#include "android/ResourceFiles.h"
#include "tests/support/TempDir.h"

#include "files/FolderList.h"
#include "files/SmallFile.h"

#include <filesystem>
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
      // Escaped quotes do not end a string, so the setting after it counts.
      {"val q = '\\''\nval s = \"\\\"x\"\ndefaultConfig { minSdk = 16 }", 16},
      {"val s = \"\"\"a \" minSdk = 9 \"\"\"\nminSdk = 17", 17},
      // The lowest of defaultConfig and the product flavours.
      {"productFlavors { create(\"wear\") { minSdk = 30 } }\ndefaultConfig { minSdk = 16 }", 16},
      {"defaultConfig { minSdkVersion 21 }\nproductFlavors { legacy { minSdkVersion 15 } }", 15},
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
}

// A flavour's source set is judged by the flavour's own minSdk when it sets
// one; main, and a set whose flavour sets none, by the lowest of all.
TEST(MinSdk, AFlavoursSourceSetTakesItsOwn)
{
  test::TTempDir project;
  test::WriteFileBytes(project.MakeDir("app") + "/build.gradle.kts",
                       "android {\n  defaultConfig { minSdk = 24 }\n  productFlavors {\n"
                       "    create(\"legacy\") { minSdk = 21 } // old phones\n"
                       "    create(\"modern\") {\n      minSdk = 28\n      dimension = \"tier\"\n    }\n"
                       "    create(\"free\") { applicationIdSuffix = \".free\" }\n  }\n}\n");
  const struct {
    const char* set;
    int minSdk;
  } cases[] = {{"main", 21}, {"legacy", 21}, {"modern", 28}, {"free", 21}, {"debug", 21}};
  for (const auto& c : cases)
    EXPECT_EQ(ReadMinSdk(project.MakeDir(std::string("app/src/") + c.set + "/res")).Value, c.minSdk) << c.set;
  EXPECT_EQ(SourceSetBlock("flavors { paid {\n minSdk 26 }\n free { } }", "paid"), "\n minSdk 26 ");
  EXPECT_EQ(SourceSetBlock("def paid = 1", "paid"), "");
}

// Large projects set minSdk once for every module: React Native in the root
// build file's ext block, Now in Android in its convention plugins. A literal
// there counts when the module's build file names none; the lowest wins,
// named with its file.
TEST(MinSdk, SetForEveryModuleInTheRootOrConventionPlugins)
{
  const struct {
    const char* Name;
    std::vector<std::pair<std::string, std::string>> Files;
    const char* Module;
    int Value;
    const char* Where;
  } cases[] = {
      {"React Native root ext",
       {{"android/settings.gradle", "include ':app'\n"},
        {"android/build.gradle", "buildscript {\n  ext {\n    minSdkVersion = 24\n    targetSdkVersion = 34\n  }\n}\n"},
        {"android/app/build.gradle", "android {\n  defaultConfig {\n    minSdkVersion rootProject.ext.minSdkVersion\n  }\n}\n"}},
       "android/app",
       24,
       "android/build.gradle"},
      {"convention plugins, the lowest",
       {{"settings.gradle.kts", "includeBuild(\"build-logic\")\ninclude(\":core:ui\")\n"},
        {"build-logic/convention/src/main/kotlin/com/example/KotlinAndroid.kt",
         "internal fun configure() {\n    defaultConfig {\n        minSdk = 23\n    }\n}\n"},
        {"build-logic/convention/src/main/kotlin/WearConventionPlugin.kt", "defaultConfig { minSdk = 30 }\n"},
        {"core/ui/build.gradle.kts", "plugins {\n    alias(libs.plugins.example.android.library)\n}\n"}},
       "core/ui",
       23,
       "build-logic/convention/src/main/kotlin/com/example/KotlinAndroid.kt"},
      {"the module's own literal first",
       {{"settings.gradle.kts", "include(\":app\")\n"},
        {"build.gradle.kts", "subprojects { extra[\"minSdk\"] = 21 }\n"},
        {"app/build.gradle.kts", "android { defaultConfig { minSdk = 26 } }\n"}},
       "app",
       26,
       "app/build.gradle.kts"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    test::TTempDir project;
    for (const auto& [path, text] : c.Files) {
      project.MakeDir(path.substr(0, path.rfind('/') == std::string::npos ? 0 : path.rfind('/')));
      test::WriteFileBytes(project / path, text);
    }
    const TMinSdk minSdk = ReadMinSdk(project.MakeDir(std::string(c.Module) + "/src/main/res"));
    EXPECT_EQ(minSdk.Value, c.Value);
    EXPECT_TRUE(minSdk.Found);
    EXPECT_EQ(minSdk.Where, RealPath(project / c.Where));
  }
}

// How the module is found from the folder given, and what each kind of
// project gives. Each row is a project tree; the folder is given relative to
// the working folder or absolute.
TEST(MinSdk, ModuleFoundFromTheFolderGiven)
{
  const std::string oversized = "android { defaultConfig { minSdk = 16 } }\n" + std::string(MaxSmallFileBytes, ' ');
  const struct {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;  // path, text
    std::string given;    // the resources folder as given; "." is the working folder
    std::string cwd;      // the working folder, relative to the project; empty: absolute path given
    int value;
    bool found;
    std::string error;    // a part of the error; empty when there is none
  } cases[] = {
      {"trailing slash", {{"app/build.gradle", "minSdkVersion 16"}}, "app/src/main/res/", "", 16, true, ""},
      {"dot from inside", {{"app/build.gradle", "minSdkVersion 16"}}, ".", "app/src/main/res", 16, true, ""},
      {"relative with dots", {{"app/build.gradle", "minSdkVersion 16"}}, "../../main/res", "app/src/main/res", 16,
       true, ""},
      {"flavour source set", {{"app/build.gradle.kts", "minSdk = 19"}}, "app/src/debug/res", "", 19, true, ""},
      {"escaped quotes", {{"app/build.gradle.kts", "val q = '\\''\nval s = \"\\\"x\"\nminSdk = 16"}},
       "app/src/main/res", "", 16, true, ""},
      {"flavour lower than defaultConfig",
       {{"app/build.gradle.kts", "defaultConfig { minSdk = 24 }\nproductFlavors { create(\"old\") { minSdk = 16 } }"}},
       "app/src/main/res", "", 16, true, ""},
      {"oversized build file", {{"app/build.gradle", oversized}}, "app/src/main/res", "", AssumedMinSdk, false,
       "larger than"},
      {"build file is a folder", {{"app/build.gradle.kts/x", ""}}, "app/src/main/res", "", AssumedMinSdk, false,
       "directory"},
      {"Eclipse manifest",
       {{"AndroidManifest.xml", "<manifest><uses-sdk android:minSdkVersion=\"7\"/></manifest>"}}, "res", "", 7, true,
       ""},
      {"manifest where the build file says nothing",
       {{"app/build.gradle", "android { }"},
        {"app/src/main/AndroidManifest.xml", "<manifest><uses-sdk android:minSdkVersion=\"9\"/></manifest>"}},
       "app/src/main/res", "", 9, true, ""},
      {"build file wins over the manifest",
       {{"app/build.gradle", "minSdk 23"},
        {"app/src/main/AndroidManifest.xml", "<manifest><uses-sdk android:minSdkVersion=\"9\"/></manifest>"}},
       "app/src/main/res", "", 23, true, ""},
      {"bare resources folder", {}, "res", "", AssumedMinSdk, false, ""},
  };
  const std::string cwd = std::filesystem::current_path().string();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TTempDir project;
    project.MakeDir("res");
    project.MakeDir("app/src/main/res");
    project.MakeDir("app/src/debug/res");
    for (const auto& [path, text] : c.files) {
      std::filesystem::create_directories(std::filesystem::path(project / path).parent_path());
      if (!path.ends_with("/x"))
        test::WriteFileBytes(project / path, text);
    }
    std::filesystem::current_path(c.cwd.empty() ? project.Path() : project / c.cwd);
    const TMinSdk minSdk = ReadMinSdk(c.cwd.empty() ? project / c.given : c.given);
    std::filesystem::current_path(cwd);
    EXPECT_EQ(minSdk.Value, c.value) << minSdk.Where;
    EXPECT_EQ(minSdk.Found, c.found);
    EXPECT_EQ(minSdk.Known(), c.error.empty()) << minSdk.Error;
    EXPECT_NE(minSdk.Error.find(c.error), std::string::npos) << minSdk.Error;
    EXPECT_EQ(WebpUnsupportedCause(minSdk).empty(), c.error.empty() && c.value >= WebpMinSdk);
    if (!c.error.empty()) {
      EXPECT_EQ(WebpUnsupportedCause(minSdk).rfind("cannot tell the minimum SDK: ", 0), 0u);
    }
  }
}

}  // namespace
}  // namespace quillfen
