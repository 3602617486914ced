// One resource, whatever its format: the files that would give it a second
// value and the folders that a device prefers, checked against the Android
// build itself where aapt2 and the framework are installed.
#include "android/ResourceFiles.h"
#include "audit/ProjectAudit.h"

#include "tests/support/Aapt2.h"
#include "tests/support/PngFixtures.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace quillfen {
namespace {

TEST(ResourceFiles, NameAndFolderAsTheBuildTakesThem)
{
  const struct {
    const char* file;
    const char* name;
  } names[] = {{"ic_star.png", "ic_star"}, {"ic_star.9.png", "ic_star"}, {"ic_star.webp", "ic_star"},
               {"ic_star.xml", "ic_star"}, {"ic_star.PNG", "ic_star"}, {"photo.jpeg", "photo"},
               {"a.b.png", "a"},           {"icon", "icon"},          {".9.png", ""}};
  // The name ends at the first dot, not the last: a.b.png gives a, and .9.png gives an empty name.
  for (const auto& c : names)
    EXPECT_EQ(ResourceNameOf(c.file), c.name) << c.file;

  const struct {
    const char* folder;
    const char* type;
    std::vector<std::string> qualifiers;
    // The number written in the folder's name, 0 if there is none. It is kept apart from the
    // qualifiers, so values-v31 has an empty list. In drawable-vx no number follows the v, and vx
    // stays an ordinary qualifier.
    int version;
    // The higher of the written version and the one that the qualifiers imply. A density such as
    // hdpi implies 4 and anydpi implies 21, so drawable-hdpi gives 4 and drawable-hdpi-v11 gives
    // 11.
    int effective;
  } folders[] = {{"drawable", "drawable", {}, 0, 0},
                 {"drawable-hdpi", "drawable", {"hdpi"}, 0, 4},
                 {"drawable-hdpi-v4", "drawable", {"hdpi"}, 4, 4},
                 {"drawable-hdpi-v11", "drawable", {"hdpi"}, 11, 11},
                 {"mipmap-anydpi", "mipmap", {"anydpi"}, 0, 21},
                 {"mipmap-anydpi-v26", "mipmap", {"anydpi"}, 26, 26},
                 {"drawable-night-xhdpi", "drawable", {"night", "xhdpi"}, 0, 8},  // night implies Android 2.2
                 {"values-v31", "values", {}, 31, 31},
                 {"drawable-vx", "drawable", {"vx"}, 0, 0}};
  for (const auto& c : folders) {
    const TResourceFolderName folder = ParseResourceFolderName(c.folder);
    EXPECT_EQ(folder.Type, c.type) << c.folder;
    EXPECT_EQ(folder.Qualifiers, c.qualifiers) << c.folder;
    EXPECT_EQ(folder.Version, c.version) << c.folder;
    EXPECT_EQ(EffectiveVersion(folder), c.effective) << c.folder;
  }
}

TEST(ResourceFiles, VersionNames)
{
  EXPECT_EQ(AndroidVersionName(11), "3.0");
  EXPECT_EQ(AndroidVersionName(26), "8.0");
  EXPECT_EQ(AndroidVersionName(33), "13");
  // A level without a known version name is shown by its number instead of failing.
  EXPECT_EQ(AndroidVersionName(99), "API level 99");
}

// googletest builds a new fixture for each test, so each one starts with an empty project folder.
// That folder serves directly as the resources folder, without a res below it.
class ResourceFilesProject : public ::testing::Test {
protected:
  void Plant(const std::string& relative) const
  {
    const std::string path = Project / relative;
    // The part before the last slash is the folder, which must exist before the file is written.
    // Every path given therefore needs a slash.
    Project.MakeDir(relative.substr(0, relative.rfind('/')));
    // XML files get a real vector drawable, because aapt2 parses them when it builds the project.
    if (relative.ends_with(".xml"))
      test::WriteFileBytes(path, Vector);
    else
      test::MakeUniform(4, 4, {0, 0, 255, 255}).SaveToFile(path);
  }

  // Reduces the results to their paths as shown to the user, relative to the resources folder. The
  // order is kept, so comparisons check it too.
  [[nodiscard]] static std::vector<std::string> Shown(const std::vector<TResourceFile>& files)
  {
    std::vector<std::string> shown;
    for (const TResourceFile& file : files)
      shown.push_back(file.Shown);
    return shown;
  }

  // Fills only the slots of the given densities. It makes nothing on disk, so a test can ask about
  // copies in a folder that does not exist yet.
  [[nodiscard]] TDpiFolders Folders(TFolderKind kind, std::initializer_list<TDotsPerInch> densities) const
  {
    TDpiFolders folders;
    for (TDotsPerInch d : densities)
      folders[d] = Project / DensityFolderName(kind, d);
    return folders;
  }

  test::TTempDir Project;
  const std::string Vector =
      "<vector xmlns:android=\"http://schemas.android.com/apk/res/android\" android:width=\"24dp\" "
      "android:height=\"24dp\" android:viewportWidth=\"24\" android:viewportHeight=\"24\">"
      "<path android:fillColor=\"#000\" android:pathData=\"M0,0h24v24h-24z\"/></vector>\n";
};

// Every file that the build would call a second value of the copy's
// resource, and none that it would not: the build refuses the project with
// the planted conflicts and accepts it once they are gone.
TEST_F(ResourceFilesProject, ConflictsAreTheBuildsConflicts)
{
  for (const char* file : {"mipmap-hdpi/ic_launcher.webp", "mipmap-hdpi/ic_launcher_round.png",
                           "drawable-hdpi/photo.9.png", "drawable-hdpi-v4/photo.png", "drawable-hdpi/photo_2.png",
                           "drawable-hdpi-v11/photo.png", "drawable-xhdpi/photo.xml", "drawable/photo.png"})
    Plant(file);
  const std::string res = Project.Path();
  // Formats share one resource name, so the webp conflicts with a png of the same stem.
  // ic_launcher_round is another resource.
  EXPECT_EQ(Shown(ConflictingFiles(res, res + "/mipmap-hdpi", "ic_launcher.png")),
            std::vector<std::string>{"mipmap-hdpi/ic_launcher.webp"});
  // A file with the very name of the copy is what the copy replaces, not a conflict.
  EXPECT_EQ(Shown(ConflictingFiles(res, res + "/mipmap-hdpi", "ic_launcher.webp")), std::vector<std::string>{});
  // hdpi already implies version 4, so drawable-hdpi-v4 is the same configuration as
  // drawable-hdpi. The v11, xhdpi and plain drawable folders are different ones, and photo_2 is a
  // different name.
  EXPECT_EQ(Shown(ConflictingFiles(res, res + "/drawable-hdpi", "photo.png")),
            (std::vector<std::string>{"drawable-hdpi-v4/photo.png", "drawable-hdpi/photo.9.png"}));
  EXPECT_EQ(Shown(ConflictingFiles(res, res + "/drawable-mdpi", "photo.png")), std::vector<std::string>{});

  QUILLFEN_REQUIRE_AAPT2_LINK();
  EXPECT_NE(test::Aapt2LinkRefusal(res), "");
  std::filesystem::remove(Project / "drawable-hdpi-v4/photo.png");
  std::filesystem::remove(Project / "mipmap-hdpi/ic_launcher_round.png");
  // With the v4 file gone, this sets up the other conflict by itself: two formats of photo in one
  // folder.
  Plant("drawable-hdpi/photo.png");
  EXPECT_NE(test::Aapt2LinkRefusal(res), "") << "photo.png beside photo.9.png";
  std::filesystem::remove(Project / "drawable-hdpi/photo.9.png");
  // The v11, xhdpi and plain drawable versions of photo are still there, so this acceptance also
  // confirms that they were rightly left out of the conflicts above.
  EXPECT_EQ(test::Aapt2LinkRefusal(res), "");
}

TEST_F(ResourceFilesProject, HidingFilesAndTheirWarnings)
{
  // Some of these must not be reported: xhdpi is not among the densities asked for, ic_other is
  // another name, mipmap another kind, and the night file serves only night devices. The last one
  // is the hdpi copy itself.
  for (const char* file : {"drawable-anydpi/ic_badge.xml", "drawable-anydpi-v26/ic_badge.xml",
                           "drawable-hdpi-v11/ic_badge.png", "drawable-xhdpi-v11/ic_badge.png",
                           "drawable-hdpi-v4/ic_other.png", "mipmap-anydpi/ic_badge.xml",
                           "drawable-night-hdpi/ic_badge.png", "drawable-hdpi/ic_badge.png"})
    Plant(file);
  // No drawable-mdpi folder was planted. Asking for mdpi as well makes the difference visible
  // between a file that hides all the copies and one that hides only the hdpi copy.
  const std::vector<THidingFile> hiding =
      HidingFiles(Project.Path(), fkDrawable, Folders(fkDrawable, {dpiHigh, dpiMedium}), "ic_badge.png");
  std::vector<std::string> warnings;
  for (const THidingFile& file : hiding)
    warnings.push_back(HidingWarning(file, AssumedMinSdk));
  // A warning says every device when the hiding folder's version is at or below the minimum SDK,
  // which is 21 here. anydpi implies 21 and v11 is lower, while v26 leaves out devices before
  // Android 8.0.
  EXPECT_EQ(warnings, (std::vector<std::string>{
                          "drawable-anydpi-v26/ic_badge.xml hides these copies on Android 8.0 and later",
                          "drawable-anydpi/ic_badge.xml hides these copies on every device",
                          "drawable-hdpi-v11/ic_badge.png hides the hdpi copy on every device"}));
  // Guards the two indexed accesses below.
  ASSERT_EQ(hiding.size(), 3U);
  // With a minimum of 19 the implied version 21 no longer covers every device, so the warning
  // names Android 5.0. In the same way 9 is below 11 in the next check.
  EXPECT_EQ(HidingWarning(hiding[1], 19), "drawable-anydpi/ic_badge.xml hides these copies on Android 5.0 and later");
  EXPECT_EQ(HidingWarning(hiding[2], 9), "drawable-hdpi-v11/ic_badge.png hides the hdpi copy on Android 3.0 and later");

  // Night copies are hidden only by night folders, and a night folder hides
  // no day copy.
  Plant("drawable-night-anydpi/ic_badge.xml");
  Plant("drawable-night-hdpi-v11/ic_badge.png");
  std::vector<std::string> night;
  // A folder set joins a kind with extra qualifiers. The earlier calls passed the kind alone,
  // which stands for the day folders.
  const TFolderSet nightSet(fkDrawable, OrderQualifiers({"night"}));
  for (const THidingFile& file : HidingFiles(Project.Path(), nightSet, Folders(fkDrawable, {dpiHigh}), "ic_badge.png"))
    night.push_back(HidingWarning(file, AssumedMinSdk));
  EXPECT_EQ(night, (std::vector<std::string>{"drawable-night-anydpi/ic_badge.xml hides these copies on every device",
                                             "drawable-night-hdpi-v11/ic_badge.png hides the hdpi copy on every "
                                             "device"}));
  // The two new night files must not change the result for the day copies, which stays at three.
  EXPECT_EQ(HidingFiles(Project.Path(), fkDrawable, Folders(fkDrawable, {dpiHigh, dpiMedium}), "ic_badge.png").size(),
            3U);
  // Both are taken away again so that the audit and the build below judge the files planted at the
  // start.
  std::filesystem::remove(Project / "drawable-night-anydpi/ic_badge.xml");
  std::filesystem::remove(Project / "drawable-night-hdpi-v11/ic_badge.png");

  // check judges hiding by the same rule as the runs' warnings: the copy
  // that files hide on every device is unused.
  std::vector<std::string> unused;
  // Findings of other rules may turn up for these files too, so only the unused ones are compared.
  for (const TAuditFinding& finding : AuditProject(Project.Path()).Findings)
    if (finding.Rule == "unused")
      unused.push_back(finding.Path + ": " + finding.Message);
  // Only the hdpi copy is unused, and the reason names the anydpi file. The v26 file could not be
  // the reason, since it hides the copy only from Android 8.0 on.
  EXPECT_EQ(unused, std::vector<std::string>{"drawable-hdpi/ic_badge.png: no device uses it at minimum SDK 21: "
                                             "drawable-anydpi/ic_badge.xml hides it on every device"});

  // At that minimum SDK the build keeps the preferred files and drops the
  // hdpi copy altogether: it would never be shown.
  QUILLFEN_REQUIRE_AAPT2_LINK();
  std::string dump;
  // The linked package's listing goes into dump, which is of use only if the link succeeded.
  ASSERT_EQ(test::Aapt2LinkRefusal(Project.Path(), AssumedMinSdk, &dump), "");
  // The build writes the implied version into folder names, so the planted drawable-anydpi appears
  // as drawable-anydpi-v21.
  for (const char* file : {"drawable-anydpi-v21/ic_badge.xml", "drawable-anydpi-v26/ic_badge.xml",
                           "drawable-hdpi-v11/ic_badge.png"})
    EXPECT_NE(dump.find(file), std::string::npos) << file << " in\n" << dump;
  // The name must be the one the build would write, with -v4. A search for the planted
  // drawable-hdpi name would pass even if the copy had been kept.
  EXPECT_EQ(dump.find("drawable-hdpi-v4/ic_badge.png"), std::string::npos) << dump;
}

// Qualifiers go into a folder's name in the order the build requires,
// around the density; the build refuses other orders and unknown names.
TEST(Qualifiers, OrderedAsAndroidRequiresOrRefused)
{
  const struct {
    // An entry may hold several qualifiers joined by dashes: v31-night-land is split and sorted to
    // land, night, v31. The density then goes between night and v31, and notouch likewise follows
    // it.
    std::vector<std::string> given;
    const char* folder;  // the hdpi drawable folder, or the reason it is refused
  } cases[] = {
      {{"night"}, "drawable-night-hdpi"},
      {{"night", "ldrtl"}, "drawable-ldrtl-night-hdpi"},
      {{"v31-night-land"}, "drawable-land-night-hdpi-v31"},
      {{"en-rGB", "sw600dp", "port"}, "drawable-en-rGB-sw600dp-port-hdpi"},
      {{"television", "notouch", "mcc310"}, "drawable-mcc310-television-hdpi-notouch"},
      {{"dark"}, "\"dark\" is not a resource qualifier that Android knows"},
      {{""}, "\"\" is not a resource qualifier that Android knows"},
      {{"Night"}, "\"Night\" is not a resource qualifier that Android knows"},
      {{"xhdpi"}, "\"xhdpi\" is a density: each density folder gets its own"},
      {{"night", "notnight"}, "\"night\" and \"notnight\" are of one kind: a folder takes one of them"},
      {{"rUS"}, "a region (\"rUS\") needs a language before it (\"en-rUS\")"},
      // aapt2 reads three digits of country code, 001 to
      // 999, and one to three of network code.
      {{"mnc004", "mcc310"}, "drawable-mcc310-mnc004-hdpi"},
      {{"mcc999-mnc0"}, "drawable-mcc999-mnc0-hdpi"},
      {{"mcc0"}, "\"mcc0\" is not a country code: mcc takes three digits, 001 to 999"},
      {{"mcc000"}, "\"mcc000\" is not a country code: mcc takes three digits, 001 to 999"},
      {{"mcc1000"}, "\"mcc1000\" is not a country code: mcc takes three digits, 001 to 999"},
      {{"mcc310-mnc1000"}, "\"mnc1000\" is not a network code: mnc takes one to three digits, 0 to 999"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    // One expected text serves both outcomes. If a good case throws, the message differs from the
    // folder name, and if a bad case passes, the folder name differs from the message, so either
    // slip fails the test.
    try {
      EXPECT_EQ(DensityFolderName(TFolderSet(fkDrawable, OrderQualifiers(c.given)), dpiHigh), c.folder);
    } catch (const std::invalid_argument& error) {
      EXPECT_EQ(std::string(error.what()), c.folder);
    }
  }
}

}  // namespace
}  // namespace quillfen
