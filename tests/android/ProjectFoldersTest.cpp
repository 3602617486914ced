// The project model: which resources folder a chosen folder leads to, which
// density folders of a kind it has, and making them on request.
#include "android/ProjectFolders.h"

#include "files/FileUtils.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace quillfen {
namespace {

using test::ListDir;
using test::TTempDir;

TEST(FindDpiFolders, SearchesResOrTheFolderItself)
{
  TTempDir dir;
  dir.MakeDir("app/res/drawable-hdpi");
  dir.MakeDir("app/res/drawable-xhdpi");
  // Only exact density names count. This one must not fill the xhdpi slot or any other.
  dir.MakeDir("app/res/drawable-XHDPI-not");
  dir.MakeDir("bare/drawable-ldpi");
  dir.MakeDir("bare/drawable-MDPI");  // names are case-sensitive
  dir.MakeDir("shadowed/res");
  dir.MakeDir("shadowed/drawable-mdpi");
  // Has a density folder's name but is a file, so the hdpi slot of the bare project must stay
  // empty.
  test::WriteFileBytes(dir / "bare/drawable-hdpi", "a file, not a folder");

  const std::string app = dir / "app";
  const std::string hdpi = app + "/res/drawable-hdpi";
  const std::string xhdpi = app + "/res/drawable-xhdpi";
  const struct {
    std::string project;
    std::string resources;
    bool found;
    // One slot per density from ldpi to xxxhdpi, empty where the folder is absent.
    TDpiFolders folders;
  } cases[] = {
      {app, app + "/res", true, {"", "", hdpi, xhdpi, "", ""}},
      {app + "/", app + "/res", true, {"", "", hdpi, xhdpi, "", ""}},
      {app + "/res", app + "/res", true, {"", "", hdpi, xhdpi, "", ""}},
      {dir / "bare", dir / "bare", true, {(dir / "bare") + "/drawable-ldpi", "", "", "", "", ""}},
      // A res folder without density folders hides those beside it.
      {dir / "shadowed", dir / "shadowed/res", false, {}},
      {dir / "missing", "", false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.project);
    // A trailing slash on the chosen folder must not show in the result: app/ gives app/res, not
    // app//res.
    const TProjectFolders project = FindProjectFolders(c.project, fkDrawable);
    // Resources and Found are separate answers. The shadowed project has a resources folder but no
    // density folders in it, while the missing one has neither.
    EXPECT_EQ(project.Resources, c.resources);
    EXPECT_EQ(project.Found, c.found);
    EXPECT_EQ(project.Folders, c.folders);
  }
}

// The layouts of today's projects, each as the list of folders it holds.
TEST(FindResourceFolder, GradleLayouts)
{
  const struct {
    const char* name;
    std::vector<const char*> folders;
    // Relative to the layout's folder. Empty chooses that folder itself.
    const char* chosen;
    // Empty names no module. A named one must be found or the search gives nothing: asking for tv
    // does not fall back to app.
    const char* module;
    const char* resources;  // relative to the layout's folder; null for none
    // Filled only when several modules qualify and none is preferred, so that the caller can offer
    // them: phone and wear, for instance. A clear result leaves it empty.
    std::vector<std::string> modules;
  } cases[] = {
      {"project with res", {"res/drawable-hdpi"}, "", "", "res", {}},
      {"folder of density folders", {"drawable-mdpi"}, "", "", "", {}},
      {"mipmap folders only", {"mipmap-hdpi", "drawable"}, "", "", "", {}},
      {"Gradle project root", {"app/src/main/res/drawable-hdpi", "lib/src/main/res"}, "", "", "app/src/main/res", {}},
      {"module folder", {"app/src/main/res/mipmap-hdpi"}, "app", "", "app/src/main/res", {}},
      {"src/main", {"app/src/main/res/drawable"}, "app/src/main", "", "app/src/main/res", {}},
      {"one module, not app", {"mobile/src/main/res", "gradle/wrapper"}, "", "", "mobile/src/main/res", {}},
      {"two modules without app", {"phone/src/main/res", "wear/src/main/res", "docs"}, "", "", nullptr,
       {"phone", "wear"}},
      {"a named module", {"phone/src/main/res", "wear/src/main/res"}, "", "wear", "wear/src/main/res", {}},
      {"the named module wins over app", {"app/src/main/res", "wear/src/main/res"}, "", "wear", "wear/src/main/res", {}},
      {"a named module that is missing", {"app/src/main/res"}, "", "tv", nullptr, {}},
      {"res comes before a module", {"res", "src/main/res"}, "", "", "res", {}},
      {"nothing Android", {"docs", "src/test"}, "", "", nullptr, {}},
      {"Flutter root", {"lib", "android/app/src/main/res", "ios/Runner"}, "", "", "android/app/src/main/res", {}},
      {"Flutter's android folder", {"android/app/src/main/res"}, "android", "", "android/app/src/main/res", {}},
      {"a module of a Flutter root", {"android/app/src/main/res", "android/wear/src/main/res"}, "", "wear",
       "android/wear/src/main/res", {}},
      {"Cordova root", {"www", "platforms/android/app/src/main/res", "platforms/android/CordovaLib/src/main/res"},
       "", "", "platforms/android/app/src/main/res", {}},
      {"a module at the root comes before android/", {"lib/src/main/res", "android/app/src/main/res"}, "", "",
       "lib/src/main/res", {}},
      {"Kotlin Multiplatform root", {"composeApp/src/androidMain/res", "shared/src/commonMain"}, "", "",
       "composeApp/src/androidMain/res", {}},
      {"Kotlin Multiplatform module", {"composeApp/src/androidMain/res"}, "composeApp", "",
       "composeApp/src/androidMain/res", {}},
      {"composeApp named", {"composeApp/src/androidMain/res", "wear/src/main/res"}, "", "composeApp",
       "composeApp/src/androidMain/res", {}},
      {"several Kotlin Multiplatform modules", {"phone/src/androidMain/res", "tv/src/main/res"}, "", "", nullptr,
       {"phone", "tv"}},
      {"composeResources chosen", {"composeApp/src/commonMain/composeResources/drawable"},
       "composeApp/src/commonMain/composeResources", "", "composeApp/src/commonMain/composeResources", {}},
      {"commonMain is not a module", {"composeApp/src/commonMain/composeResources"}, "composeApp/src/commonMain", "",
       nullptr, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TTempDir dir;
    for (const char* folder : c.folders)
      dir.MakeDir(folder);
    // The search must empty the caller's list even when it succeeds. Without this leftover entry,
    // a list that is never cleared would pass unnoticed.
    std::vector<std::string> modules{"stale"};
    // The test looks at the first character, so an empty string selects the layout's folder
    // without joining an empty name to it.
    const std::string chosen = *c.chosen ? dir / c.chosen : dir.Path();
    // The null test must come first, since the next one reads through the pointer. Null expects an
    // empty result, an empty string the layout's folder, and other text a folder below it.
    const std::string expected = c.resources == nullptr ? "" : *c.resources ? dir / c.resources : dir.Path();
    // This call also fills modules, so it has to run before the list is compared.
    EXPECT_EQ(FindResourceFolder(chosen, c.module, modules), expected);
    EXPECT_EQ(modules, c.modules);
  }
}

TEST(FindDpiFolders, SixDensitiesOfEachKind)
{
  TTempDir dir;
  // tvdpi is a real Android density but has no slot here, so that folder must be ignored and not
  // put in a neighbouring slot.
  for (const char* name : {"drawable-xxhdpi", "drawable-xxxhdpi", "mipmap-mdpi", "mipmap-xxxhdpi", "mipmap-tvdpi"})
    dir.MakeDir(std::string("res/") + name);
  const std::string res = dir / "res";
  // Shared by both searches on purpose: the second must clear the drawable paths that the first
  // one left.
  TDpiFolders folders;
  EXPECT_TRUE(FindDpiFolders(res, fkDrawable, folders));
  EXPECT_EQ(folders, (TDpiFolders{"", "", "", "", res + "/drawable-xxhdpi", res + "/drawable-xxxhdpi"}));
  EXPECT_TRUE(FindDpiFolders(res, fkMipmap, folders));
  // Slot 4 held drawable-xxhdpi after the first search and must be empty again, as there is no
  // mipmap-xxhdpi.
  EXPECT_EQ(folders, (TDpiFolders{"", res + "/mipmap-mdpi", "", "", "", res + "/mipmap-xxxhdpi"}));
}

TEST(MakeDpiFolders, MakesMdpiToXxxhdpiOnlyInAFreshResourcesFolder)
{
  TTempDir dir;
  // A plain drawable folder has no density, so it does not keep the density folders from being
  // made.
  dir.MakeDir("app/src/main/res/drawable");
  // Folders of the other kind do not count either: drawable folders can still be made, while the
  // mipmap request further down is refused because of this one.
  dir.MakeDir("app/src/main/res/mipmap-hdpi");
  const std::string res = dir / "app/src/main/res";

  TProjectFolders project = FindProjectFolders(dir.Path(), fkDrawable);
  ASSERT_TRUE(project.CanCreate());
  MakeDpiFolders(project, fkDrawable);
  // The project passed in is updated in place, so the caller need not search again.
  EXPECT_TRUE(project.Found);
  // Five folders join the two that were there. No drawable-ldpi is made, and its slot stays empty.
  EXPECT_EQ(ListDir(res), (std::vector<std::string>{"drawable", "drawable-hdpi", "drawable-mdpi", "drawable-xhdpi",
                                                    "drawable-xxhdpi", "drawable-xxxhdpi", "mipmap-hdpi"}));
  EXPECT_EQ(project.Folders[dpiLow], "");
  EXPECT_EQ(project.Folders[dpiExtraExtraExtraHigh], res + "/drawable-xxxhdpi");

  // Some mipmap folder exists: nothing is made.
  project = FindProjectFolders(dir.Path(), fkMipmap);
  EXPECT_FALSE(project.CanCreate());
  // Called although CanCreate said no: it must do nothing rather than add the missing densities,
  // so the count stays at seven.
  MakeDpiFolders(project, fkMipmap);
  EXPECT_EQ(ListDir(res).size(), 7u);

  // No resources folder: nowhere to make them.
  project = FindProjectFolders(dir / "nothing", fkDrawable);
  EXPECT_FALSE(project.CanCreate());
  MakeDpiFolders(project, fkDrawable);
  // The missing folder that was chosen must not come into being as a side effect.
  EXPECT_FALSE(DirExists(dir / "nothing"));
}

TEST(MakeDpiFolders, AFailureRemovesTheFoldersMadeBeforeIt)
{
  TTempDir dir;
  const std::string res = dir.MakeDir("res");
  // A file takes the name of one of the five folders, so making that folder fails partway through.
  test::WriteFileBytes(res + "/drawable-xhdpi", "a file in the way");
  TProjectFolders project = FindProjectFolders(dir.Path(), fkDrawable);
  // The file does not count as a density folder, so the project still looks fresh and the failure
  // comes only during the making.
  ASSERT_TRUE(project.CanCreate());
  try {
    MakeDpiFolders(project, fkDrawable);
    ADD_FAILURE() << "no error";
  } catch (const EInOutError& error) {
    // The message ends in the system's own text for the error, after the full path of the folder
    // that failed.
    EXPECT_EQ(std::string(error.what()), "Cannot create folder \"" + res + "/drawable-xhdpi\": File exists");
  }
  // Only the planted file may be left. Any folder made before the failure has to be gone, or the
  // next search would find a half-made set.
  EXPECT_EQ(ListDir(res), std::vector<std::string>{"drawable-xhdpi"});
  // The project must not claim folders that were rolled back.
  EXPECT_FALSE(project.Found);
}

TEST(MakeDpiFolders, UseTheFolderHelpersMode)
{
  TTempDir dir;
  dir.MakeDir("res");
  // The umask belongs to the whole process, so it is put back before the checks. With 027 a folder
  // asked for with 0777 comes out as 0750.
  const mode_t saved = ::umask(027);
  TProjectFolders project = FindProjectFolders(dir.Path(), fkMipmap);
  MakeDpiFolders(project, fkMipmap);
  ::umask(saved);
  struct stat info {};
  // An assertion, because info holds nothing useful if the folder is missing.
  ASSERT_EQ(::stat((dir / "res/mipmap-mdpi").c_str(), &info), 0);
  // The mask drops the file type bits and leaves the permissions.
  EXPECT_EQ(info.st_mode & 0777, 0750u);
}

TEST(ProjectFailureCause, SaysWhereItLooked)
{
  TTempDir dir;
  dir.MakeDir("fresh/res/drawable");
  dir.MakeDir("two/phone/src/main/res");
  dir.MakeDir("two/wear/src/main/res");
  dir.MakeDir("empty");
  // Passes the same folder, module and kind to the search and to the explanation, as the message
  // has to describe the search that failed.
  const auto cause = [](const std::string& chosen, TFolderKind kind, const std::string& module = "") {
    return ProjectFailureCause(chosen, module, FindProjectFolders(chosen, kind, module), kind);
  };
  // The res folder was found, so the message names the folder searched and the six names of the
  // kind asked for. The plain drawable folder does not help.
  EXPECT_EQ(cause(dir / "fresh", fkMipmap),
            "No folder mipmap-ldpi, mipmap-mdpi, mipmap-hdpi, mipmap-xhdpi, mipmap-xxhdpi or mipmap-xxxhdpi in \"" +
                (dir / "fresh/res") + "\"");
  EXPECT_EQ(cause(dir / "two", fkDrawable),
            "\"" + (dir / "two") + "\" has several modules with src/main/res: phone, wear");
  // Naming a module changes the cause: the message speaks of that module alone and no longer lists
  // phone and wear.
  EXPECT_EQ(cause(dir / "two", fkDrawable, "tv"),
            "No folder \"" + (dir / "two/tv/src/main/res") + "\" or src/androidMain/res for the module tv");
  EXPECT_EQ(cause(dir / "missing", fkDrawable), "No folder \"" + (dir / "missing") + "\"");
  // The folder exists but nothing in it matches, so the message lists the places tried. A change
  // to the search order or its places needs a change here.
  EXPECT_EQ(cause(dir / "empty", fkDrawable),
            "No resources in \"" + (dir / "empty") +
                "\": no res folder, no drawable- or mipmap- density folders, no src/main/res, no app/src/main/res, "
                "no module with src/main/res or src/androidMain/res, and no android/ or platforms/android/ with "
                "such a module");
}

}  // namespace
}  // namespace quillfen
