// Where a cross-platform root keeps its iOS and web apps, and the platform
// list the user gives.
#include "platforms/AppPlatforms.h"

#include "tests/support/AppRoots.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quillfen {
namespace {

using test::TTempDir;

// Builds app folders in temporary directories and checks what FindAppPlatforms reports for them,
// then checks how ParseAppPlatforms reads a comma-separated list. In the template roots, the web
// platform has to be present exactly when a manifest path is expected. The search tests also cover
// folders that must not match, and a root that does not exist.
TEST(FindAppPlatforms, FindsEachTemplatesIconSetAndManifest)
{
  TTempDir dir;
  for (const test::TAppRoot& app : {test::MakeFlutterRoot(dir / "flutter"), test::MakeReactNativeRoot(dir / "rn"),
                                    test::MakeCapacitorRoot(dir / "capacitor")}) {
    SCOPED_TRACE(app.Root);
    const TAppPlatforms found = FindAppPlatforms(app.Root);
    EXPECT_EQ(found.IosIconSet, app.IosIconSet);
    EXPECT_EQ(found.WebManifest, app.WebManifest);
    EXPECT_EQ(found.Has(apWeb), !app.WebManifest.empty());
    EXPECT_TRUE(found.Has(apAndroid));
  }
}

TEST(FindAppPlatforms, FindsKotlinMultiplatformsIosApp)
{
  TTempDir dir;
  dir.MakeDir("kmp/composeApp/src/androidMain/res/drawable");
  dir.MakeDir("kmp/iosApp/iosApp/Assets.xcassets/AppIcon.appiconset");
  EXPECT_EQ(FindAppPlatforms(dir / "kmp").IosIconSet, dir / "kmp/iosApp/iosApp/Assets.xcassets/AppIcon.appiconset");
}

TEST(FindAppPlatforms, LeavesOtherFoldersAndLinksOutAlone)
{
  TTempDir dir;
  TTempDir outside;
  outside.MakeDir("Assets.xcassets/AppIcon.appiconset");
  dir.MakeDir("app/ios/Pods/X/Assets.xcassets/AppIcon.appiconset");  // a library's, not the app's
  dir.MakeDir("app/ios/a/b/c/d/Assets.xcassets/AppIcon.appiconset");  // deeper than any template
  // The linked folder holds a matching icon set at a shallow depth, so it would be found if the
  // search followed links.
  std::filesystem::create_directory_symlink(outside.Path(), dir / "app/ios/Linked");
  const TAppPlatforms found = FindAppPlatforms(dir / "app");
  EXPECT_EQ(found.IosIconSet, "");
  EXPECT_FALSE(found.Has(apIos));
  EXPECT_FALSE(found.Has(apWeb));
  // A missing root gives a result without iOS and does not throw.
  EXPECT_FALSE(FindAppPlatforms(dir / "missing").Has(apIos));
}

// A repeated name keeps its first place, so "web,android,web" gives web, then android. One empty,
// unknown or wrongly cased name rejects the whole list, even after a good one.
TEST(ParseAppPlatforms, TakesEachNameOnceInOrder)
{
  EXPECT_EQ(ParseAppPlatforms("web,android,web"), (std::vector<TAppPlatform>{apWeb, apAndroid}));
  EXPECT_EQ(ParseAppPlatforms("ios"), (std::vector<TAppPlatform>{apIos}));
  for (const char* wrong : {"", "android,", "iOS", "android,mac"})
    EXPECT_THROW((void)ParseAppPlatforms(wrong), std::invalid_argument) << wrong;
}

}  // namespace
}  // namespace quillfen
