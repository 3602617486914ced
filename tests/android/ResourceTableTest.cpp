// The project's resource table: which modules and source sets a walk finds,
// which file a device gets, and what a build merges.
#include "android/ResourceTable.h"

#include "android/ProjectValues.h"
#include "files/SmallFile.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillfen {
namespace {

using test::TTempDir;

// Creates the missing parent folders first, so a test can name a deep path in one call. The
// default text is no real image: a test that expects a PNG format from such a file relies on the
// format coming from the file name.
void Put(const std::string& path, const std::string& text = "x")
{
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  test::WriteFileBytes(path, text);
}

// A module path loses its leading colon and its other colons become slashes, so ":core:ui" is the
// folder "core/ui". A projectDir assignment replaces the folder derived from the path, "app" and
// ":app" count as one module, and modules keep the order of the settings text.
TEST(ResourceTable, SettingsIncludeNestedAndMovedModules)
{
  const struct {
    const char* settings;
    std::vector<std::string> modules;
  } cases[] = {
      {"include(\":app\")\ninclude(\":core:ui\", \":core:notifications\")\n", {"app", "core/ui", "core/notifications"}},
      {"include ':app',\n        ':feature:foryou'\n", {"app", "feature/foryou"}},
      {"// include(\":old\")\n/* include(':gone') */ include(\":app\")\n", {"app"}},
      {"includeBuild(\"build-logic\")\ninclude(\":app\")\n", {"app"}},
      {"include(\":lib\")\nproject(\":lib\").projectDir = file(\"libraries/lib\")\n", {"libraries/lib"}},
      {"include ':lib'\nproject(':lib').projectDir = new File(settingsDir, 'third_party/lib')\n", {"third_party/lib"}},
      {"include(\"app\")\ninclude(\":app\")\n", {"app"}},
      {"rootProject.name = \"x\"\n", {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SettingsModules(c.settings), c.modules) << c.settings;
}

// The folders of a walk: each module and source set, named from the folder given.
std::vector<std::string> SetsShown(const TResourceTable& table)
{
  // Order matters: the strings follow the table's modules and then each module's sets, so
  // comparing the vectors checks the sorting as well as the contents.
  std::vector<std::string> shown;
  for (const TResourceModule& module : table.Modules())
    for (const TSourceSet& set : module.Sets)
      shown.push_back(module.Name + "|" + set.Name + "|" + set.Shown);
  return shown;
}

// The same tree is read from the project root, from a module, from a resources folder and by
// module name. Modules come out sorted by name, with core/notifications before core/ui although
// the settings list them the other way round. Within app, main comes first and the other sets
// follow by name.
TEST(ResourceTable, WalkFindsEveryModuleAndSourceSet)
{
  TTempDir dir;
  const std::string root = dir / "Now";
  Put(root + "/settings.gradle.kts", "include(\":app\", \":core:ui\", \":core:notifications\", \":core:model\")\n");
  Put(root + "/app/src/main/res/mipmap-hdpi/ic_launcher.png");
  Put(root + "/app/src/demo/res/values/strings.xml");
  Put(root + "/app/src/debug/res/drawable/ic_debug.xml");
  // A source set without a res folder: src/test must not show up in the list for app.
  Put(root + "/app/src/test/java/T.kt");
  Put(root + "/core/ui/src/main/res/drawable/badge.png");
  Put(root + "/core/notifications/src/main/res/drawable-hdpi/ic_notify.png");
  Put(root + "/core/model/src/main/kotlin/M.kt");  // included, but without resources
  EXPECT_EQ(SetsShown(TResourceTable::Read(root)),
            (std::vector<std::string>{"app|main|app/src/main/res/", "app|debug|app/src/debug/res/",
                                      "app|demo|app/src/demo/res/",
                                      "core/notifications|main|core/notifications/src/main/res/",
                                      "core/ui|main|core/ui/src/main/res/"}));
  // Names and shown paths are relative to the folder given, so a read that starts at the module
  // itself has an empty module name and no "core/ui/" prefix.
  EXPECT_EQ(SetsShown(TResourceTable::Read(root + "/core/ui")),
            (std::vector<std::string>{"|main|src/main/res/"}));
  // Starting at the resources folder leaves nothing to name: module, set and shown path are all
  // empty, yet one set is still found.
  EXPECT_EQ(SetsShown(TResourceTable::Read(root + "/core/ui/src/main/res")), (std::vector<std::string>{"||"}));
  // A module can be asked for by its Gradle path or by its folder. Either way the shown path stays
  // relative to the project root, unlike a read that starts at the module.
  EXPECT_EQ(SetsShown(TResourceTable::ReadModule(root, ":core:notifications")),
            (std::vector<std::string>{"core/notifications|main|core/notifications/src/main/res/"}));
  EXPECT_EQ(SetsShown(TResourceTable::ReadModule(root, "core/ui")),
            (std::vector<std::string>{"core/ui|main|core/ui/src/main/res/"}));
  EXPECT_TRUE(TResourceTable::ReadModule(root, "core/model").Modules().empty());

  const TResourceTable table = TResourceTable::Read(root);
  // The arguments are the module's index and the set's index within it, here app and main. The
  // size is asserted next because the checks after it index the first entry.
  const auto files = table.SetEntries(0, 0);
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].Type, "mipmap");
  EXPECT_EQ(files[0].Name, "ic_launcher");
  // hdpi is 240 dpi. The density comes from the folder name, mipmap-hdpi, and the type from the
  // part before the first hyphen.
  EXPECT_EQ(files[0].Config.Dpi, 240);
  EXPECT_EQ(files[0].Format, TImageFormat::Png);
  EXPECT_EQ(table.Modules()[0].Sets[0].Folders, std::vector<std::string>{"mipmap-hdpi"});
}

// In the older layout res lies beside the manifest with no src folder between, so a module has one
// set with an empty name. docs has no resources and is left out.
TEST(ResourceTable, EclipseModulesAndTheirLinksOut)
{
  TTempDir dir;
  Put(dir / "Repo/Lib/AndroidManifest.xml", "<manifest/>");
  Put(dir / "Repo/Lib/res/drawable-hdpi/a.png");
  Put(dir / "Repo/Main/AndroidManifest.xml", "<manifest/>");
  Put(dir / "Repo/Main/res/drawable-mdpi/a.png");
  Put(dir / "Repo/docs/readme.txt");
  Put(dir / "Elsewhere/res/drawable-hdpi/secret.png");
  Put(dir / "Elsewhere/AndroidManifest.xml", "<manifest/>");
  // Through the link, Linked looks like a complete module with a manifest and a res folder. It
  // must be absent from the result, because following it would bring in files from outside the
  // folder being read.
  std::filesystem::create_directory_symlink(dir / "Elsewhere", dir / "Repo/Linked");
  EXPECT_EQ(SetsShown(TResourceTable::Read(dir / "Repo")),
            (std::vector<std::string>{"Lib||Lib/res/", "Main||Main/res/"}));
  EXPECT_EQ(SetsShown(TResourceTable::Read(dir / "Repo/Main")), (std::vector<std::string>{"||res/"}));
}

// The fields are density, night mode, API level and the remaining qualifiers. A missing one keeps
// its default, so plain "drawable" equals an empty config. In
// "drawable-en-rGB-ldrtl-notnight-nodpi" the night mode and density go to their own fields, and
// "en", "rGB" and "ldrtl" stay in the list in folder order.
TEST(ResourceTable, ConfigurationsParsedOnce)
{
  const struct {
    const char* folder;
    TResourceConfig config;
  } cases[] = {
      {"drawable", {}},
      {"drawable-xxhdpi", {480, TNightMode::Any, 0, {}}},
      {"drawable-night-xhdpi-v26", {320, TNightMode::Night, 26, {}}},
      {"mipmap-anydpi-v26", {AnyDensityDpi, TNightMode::Any, 26, {}}},
      {"drawable-en-rGB-ldrtl-notnight-nodpi", {NoDensityDpi, TNightMode::NotNight, 0, {"en", "rGB", "ldrtl"}}},
      {"drawable-tvdpi", {213, TNightMode::Any, 0, {}}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ParseResourceConfig(ParseResourceFolderName(c.folder)), c.config) << c.folder;
}

// Files that contradict the device drop out first, then qualifiers decide in order of precedence,
// with density late. For "a" at 240 dpi, API 24, the night, ldrtl and v26 folders are out; of 160,
// 320 and 640 dpi the next one up, 320, wins, hence drawable-xhdpi. At API 26 the exact hdpi file
// in drawable-hdpi-v26 becomes eligible and wins.
TEST(ResourceTable, DeviceGetsTheFileAndroidSelects)
{
  TTempDir dir;
  const std::string res = dir / "app/src/main/res";
  for (const char* file : {"drawable/a.xml", "drawable/x.xml", "drawable-mdpi/a.png", "drawable-xhdpi/a.png", "drawable-xxxhdpi/a.png",
                           "drawable-night-hdpi/a.png", "drawable-hdpi-v26/a.png", "drawable-ldrtl/a.xml",
                           "mipmap-hdpi/i.png", "mipmap-anydpi-v26/i.xml", "drawable-nodpi/n.png", "drawable-hdpi/n.png",
                           "drawable-night/q.xml", "drawable-xxhdpi/q.png"})
    Put(res + "/" + file);
  const TResourceTable table = TResourceTable::Read(dir / "app");
  // Indices of the source sets to choose from; this module has main alone.
  const std::vector<std::size_t> main{0};
  const struct {
    const char* type;
    const char* name;
    // Density, night mode, the device's other qualifiers, then API level.
    TDeviceConfig device;
    const char* expected;  // folder of the file selected; "" for none
  } cases[] = {
      {"drawable", "a", {160, false, {}, 24}, "drawable-mdpi"},
      {"drawable", "x", {480, false, {}, 24}, "drawable"},
      {"drawable", "a", {240, false, {}, 24}, "drawable-xhdpi"},    // scaling down beats scaling up
      {"drawable", "a", {213, false, {}, 24}, "drawable-xhdpi"},
      {"drawable", "a", {480, false, {}, 24}, "drawable-xxxhdpi"},
      {"drawable", "a", {120, false, {}, 24}, "drawable-mdpi"},     // the lowest, and mdpi's own before none
      {"drawable", "a", {640, true, {}, 24}, "drawable-night-hdpi"},  // night before density
      {"drawable", "a", {240, false, {"ldrtl"}, 24}, "drawable-ldrtl"},  // layout direction before night and density
      {"drawable", "a", {240, false, {}, 26}, "drawable-hdpi-v26"},
      {"drawable", "a", {240, false, {}, 25}, "drawable-xhdpi"},
      {"mipmap", "i", {640, false, {}, 25}, "mipmap-hdpi"},
      {"mipmap", "i", {640, false, {}, 26}, "mipmap-anydpi-v26"},    // anydpi before any bucket
      {"drawable", "n", {160, false, {}, 24}, "drawable-hdpi"},
      {"drawable", "q", {480, false, {}, 24}, "drawable-xxhdpi"},
      {"drawable", "q", {480, true, {}, 24}, "drawable-night"},
      {"drawable", "none", {160, false, {}, 24}, ""},
  };
  for (const auto& c : cases) {
    const TResourceEntry* selected = table.Select(0, main, c.type, c.name, c.device);
    // Select returns null when no file has the type and name; that maps to "" so the "none" row
    // can share the comparison.
    EXPECT_EQ(selected ? selected->FolderName : "", c.expected)
        << c.type << "/" << c.name << " at " << c.device.Dpi << " dpi, API " << c.device.Api;
  }
}

// An override replaces the file of the same type, name and configuration, not the whole folder.
// For free and debug, "a" comes from debug, "b" from freeDebug and "c" from free, since debug has
// no "c". The paid folder's "b" takes no part, as paid is not in that variant.
TEST(ResourceTable, BuildTypeOverFlavourOverMain)
{
  TTempDir dir;
  const std::string src = dir / "app/src";
  for (const char* file : {"main/res/drawable/a.xml", "main/res/drawable/b.xml", "main/res/drawable-hdpi/c.png",
                           "free/res/drawable/a.xml", "free/res/drawable-hdpi/c.png", "debug/res/drawable/a.xml",
                           "freeDebug/res/drawable/b.xml", "paid/res/drawable/b.xml"})
    Put(src + "/" + file);
  const TResourceTable table = TResourceTable::Read(dir / "app");
  // The lambda below indexes the first module, so a wrong count must stop the test here.
  ASSERT_EQ(table.Modules().size(), 1u);
  // An entry holds its source set as an index into the module's sets, which is how the winning
  // set's name is recovered for the comparison.
  const auto merged = [&](const std::vector<std::size_t>& sets) {
    std::vector<std::string> files;
    for (const TResourceEntry* entry : table.Merged(0, sets))
      files.push_back(table.Modules()[0].Sets[entry->Set].Name + ":" + entry->FolderName + "/" + entry->FileName);
    return files;
  };
  EXPECT_EQ(merged(table.VariantSets(0, "free", "debug")),
            (std::vector<std::string>{"debug:drawable/a.xml", "freeDebug:drawable/b.xml", "free:drawable-hdpi/c.png"}));
  // There is no release folder, and a missing set is simply passed over. With both names empty, as
  // in the next check, main alone remains.
  EXPECT_EQ(merged(table.VariantSets(0, "paid", "release")),
            (std::vector<std::string>{"main:drawable/a.xml", "paid:drawable/b.xml", "main:drawable-hdpi/c.png"}));
  EXPECT_EQ(merged(table.VariantSets(0, "", "")),
            (std::vector<std::string>{"main:drawable/a.xml", "main:drawable/b.xml", "main:drawable-hdpi/c.png"}));
}

}  // namespace
}  // namespace quillfen

namespace quillfen {
namespace {

// A module's values files are read once, bounded: a pipe neither hangs the
// reader nor counts, a link out of the project is not read, a file over the
// limit is not held; each is named in one warning however often the files
// are asked for.
TEST(ResourceTable, ValuesFilesReadOnceBoundedEachSkippedOneNamed)
{
  test::TTempDir dir;
  const std::string res = dir.MakeDir("res");
  dir.MakeDir("res/values");
  dir.MakeDir("res/values-night");
  test::WriteFileBytes(dir / "res/values/colors.xml", "<resources><color name=\"brand\">#123456</color></resources>");
  test::WriteFileBytes(dir / "res/values-night/colors.xml", "<resources><color name=\"brand\">#000000</color></resources>");
  test::WriteFileBytes(dir / "outside.xml", "<resources><color name=\"stolen\">#654321</color></resources>");
  // The link sits in a folder that is read, but its target lies outside res; "stolen" must
  // therefore stay unresolved.
  ASSERT_EQ(::symlink((dir / "outside.xml").c_str(), (dir / "res/values/linked.xml").c_str()), 0);
  // Opening a pipe for reading normally blocks until something writes to it, so a reader that does
  // not look at the file's type first would hang the test here.
  ASSERT_EQ(::mkfifo((dir / "res/values/pipe.xml").c_str(), 0600), 0);
  // One byte over the limit, the smallest size that must be refused.
  test::WriteFileBytes(dir / "res/values/huge.xml", std::string(MaxSmallFileBytes + 1, ' '));
  std::vector<std::string> told;
  // The callback keeps a reference to told, so told has to be declared before values and outlive
  // it.
  TProjectValues values(nullptr, [&](const std::string& warning) { told.push_back(warning); });
  const TColorResolver colours = values.Colours(res);
  // values-night defines brand too, as #000000; the plain values folder has to win.
  EXPECT_EQ(colours("brand"), std::optional<std::string>("#123456"));
  EXPECT_EQ(colours("stolen"), std::nullopt);
  // Warnings come in path order, huge, linked, pipe, rather than in the order the files were made.
  const std::vector<std::string> expected{
      "warning: values file \"" + (dir / "res/values/huge.xml") + "\" not read: larger than 1048576 bytes",
      "warning: values file \"" + (dir / "res/values/linked.xml") + "\" not read: a link that leads out of the project",
      "warning: values file \"" + (dir / "res/values/pipe.xml") + "\" not read: Is a named pipe (FIFO), not a regular file",
  };
  // The skipped files still belong to the list of files asked for next: four in values and one in
  // values-night make five.
  EXPECT_EQ(told, expected);
  // Asked again, with the other folders: each file is read and named once.
  EXPECT_EQ(values.Files(res).size(), 5U);
  EXPECT_EQ(values.Colours(res)("brand"), std::optional<std::string>("#123456"));
  EXPECT_EQ(told, expected);
  EXPECT_EQ(values.Warnings(), expected);
}

}  // namespace
}  // namespace quillfen
