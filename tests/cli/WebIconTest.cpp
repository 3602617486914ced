// quillfen-cli --launcher on cross-platform roots with a web app: the icons
// beside the manifest, the manifest's icons array updated in place, and
// check's web rules on what the run wrote and on what breaks it.
#include "graphics/AlphaBitmap.h"
#include "graphics/ImageHeader.h"
#include "graphics/PngCodec.h"
#include "platforms/IcoFile.h"
#include "tests/cli/RunCommand.h"
#include "tests/support/Aapt2.h"
#include "tests/support/AppRoots.h"
#include "tests/support/PngFixtures.h"
#include "tests/support/TempDir.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <ostream>
#include <sstream>

namespace quillfen {
namespace {

using test::RunCommand;
using test::TResult;
using test::TTempDir;
namespace fs = std::filesystem;

// A red disc on a transparent square: well inside every safe zone.
TAlphaBitmap Disc()
{
  return test::MakeDisc(100, 100, 50, 50, 45, {0, 0, 255, 255});
}

// ordered_json keeps members in file order, so comparing two of these vectors checks their order
// as well as which ones are present.
std::vector<std::string> Keys(const nlohmann::ordered_json& Object)
{
  std::vector<std::string> keys;
  for (const auto& item : Object.items())
    keys.push_back(item.key());
  return keys;
}

// Every file below Folder with its bytes.
std::string Side(const std::string& Path)
{
  // Gives the size in the form the manifest's sizes field uses, such as 192x192, so a file and its
  // entry can be compared as plain strings.
  const TImageHeader header = IdentifyImageFile(Path);
  return std::to_string(header.Width) + "x" + std::to_string(header.Height);
}

bool Opaque(const std::string& Path)
{
  std::istringstream bytes(test::ReadFileBytes(Path));
  return !HasTransparency(DecodePng(bytes));
}

// One project template for the launcher test. Make builds it in the folder it is given and returns
// the paths the test works with.
struct TRootCase {
  const char* Name;
  std::function<test::TAppRoot(const std::string&)> Make;
  const char* KeptIcon;  // an icon the template's manifest names, written where it names it
};

// By name: gtest would print the struct's bytes, padding included.
void PrintTo(const TRootCase& row, std::ostream* out)
{
  *out << row.Name;
}

class WebLauncher : public ::testing::TestWithParam<TRootCase> {};

// Three runs on one project, each building on the one before: the first writes, the second goes
// without --replace and must still succeed and leave the files alone, and check must then have
// nothing to report.
TEST_P(WebLauncher, WritesIconsAndManifestThenAgainTheSameBytesAndChecksClean)
{
  TTempDir dir;
  const test::TAppRoot app = GetParam().Make(dir / "root");
  Disc().SaveToFile(dir / "fg.png");
  // The src values in the manifest are relative to its own folder, so they are resolved against
  // this path.
  const std::string web = fs::path(app.WebManifest).parent_path().string();
  // Has to be read before the run, which rewrites this same file.
  const auto before = nlohmann::ordered_json::parse(test::ReadFileBytes(app.WebManifest));

  const TResult first = RunCommand({"--launcher", "--replace", dir / "fg.png", app.Root});
  ASSERT_EQ(first.Status, 0) << first.Err;
  const std::string manifestText = test::ReadFileBytes(app.WebManifest);
  // Checked on the raw text, since parsing discards the final line break.
  ASSERT_TRUE(manifestText.ends_with("}\n"));
  const auto after = nlohmann::ordered_json::parse(manifestText);
  EXPECT_EQ(Keys(after), Keys(before));
  for (const auto& [key, value] : before.items()) {
    if (key != "icons") {
      EXPECT_EQ(after[key], value) << key;
    }
  }

  std::map<std::string, std::string> stated;  // "purpose side" -> src
  for (const auto& icon : after["icons"]) {
    const std::string src = icon["src"];
    const std::string sizes = icon["sizes"];
    EXPECT_EQ(icon["type"], "image/png") << src;
    EXPECT_EQ(Side(web + "/" + src), sizes) << src;
    // An entry without a purpose counts as "any", the default for web manifests. An entry with src
    // icons/Icon-192.png and sizes 192x192 is therefore stored under "any 192x192".
    stated[icon.value("purpose", std::string("any")) + " " + sizes] = src;
  }
  // A map holds a key at most once, so a count of 1 just means that the pair is present.
  for (const char* wanted : {"any 192x192", "any 512x512", "maskable 192x192", "maskable 512x512"})
    EXPECT_EQ(stated.count(wanted), 1U) << wanted;
  EXPECT_EQ(stated["any 192x192"], GetParam().KeptIcon);
  // Found by fixed names beside the manifest, since the loop above covers only what the icons
  // array lists.
  EXPECT_EQ(Side(web + "/favicon.png"), "32x32");
  EXPECT_EQ(Side(web + "/apple-touch-icon.png"), "180x180");
  // The disc leaves the corners of its square transparent, so an opaque file shows that a
  // background was put behind it.
  EXPECT_TRUE(Opaque(web + "/apple-touch-icon.png"));
  EXPECT_TRUE(Opaque(web + "/" + stated["maskable 512x512"]));
  EXPECT_FALSE(fs::exists(web + "/favicon.ico")) << "written only where the site has one";

  const auto written = test::FilesBelow(app.Root);
  const TResult second = RunCommand({"--launcher", dir / "fg.png", app.Root});
  ASSERT_EQ(second.Status, 0) << second.Err;
  // With the comparison inside EXPECT_TRUE, a mismatch prints this message and not the contents of
  // both listings.
  EXPECT_TRUE(test::FilesBelow(app.Root) == written) << "a second run changes nothing";

  // Findings go to standard output and the folders read to standard error, so a project without
  // findings leaves Out empty while Err still names the web app.
  const TResult check = RunCommand({"check", app.Root});
  EXPECT_EQ(check.Status, 0) << check.Out << check.Err;
  EXPECT_EQ(check.Out, "");
  EXPECT_NE(check.Err.find("(web app)"), std::string::npos) << check.Err;
  // Runs only where aapt2 can be used; an empty refusal means that it linked the resources.
  if (test::Aapt2LinkAvailable()) {
    EXPECT_EQ(test::Aapt2LinkRefusal(app.Resources), "");
  }
}

// The last argument turns Name into the test's suffix, so each Name must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Roots, WebLauncher,
                         ::testing::Values(TRootCase{"Flutter", test::MakeFlutterRoot, "icons/Icon-192.png"},
                                           TRootCase{"Capacitor", test::MakeCapacitorRoot, "assets/icon/icon-192.png"}),
                         [](const auto& row) { return std::string(row.param.Name); });

// The manifest has to be parsed before the first file of any platform is written; otherwise the
// run would fail with the other platforms' icons already replaced.
TEST(WebLauncherRefusals, ManifestThatDoesNotParseStopsEveryPlatform)
{
  TTempDir dir;
  const test::TAppRoot app = test::MakeFlutterRoot(dir / "root");
  Disc().SaveToFile(dir / "fg.png");
  const std::string broken = "{\n    \"name\": \"my_app\",\n    \"icons\": [\n}\n";
  test::WriteFileBytes(app.WebManifest, broken);
  // Taken after the manifest is broken, so the comparison also shows that the run left the broken
  // text as it was.
  const auto before = test::FilesBelow(app.Root);

  const TResult result = RunCommand({"--launcher", "--replace", dir / "fg.png", app.Root});
  EXPECT_NE(result.Status, 0);
  EXPECT_NE(result.Err.find("The web app's manifest cannot be read"), std::string::npos) << result.Err;
  EXPECT_NE(result.Err.find(app.WebManifest + "\": parse error at line 4"), std::string::npos) << result.Err;
  EXPECT_TRUE(test::FilesBelow(app.Root) == before) << "nothing written on any platform";

  // What stops a launcher run is an ordinary finding for check, reported with the path relative to
  // the project's root.
  const TResult check = RunCommand({"check", app.Root});
  EXPECT_NE(check.Out.find("web/manifest.json: error: web-manifest-invalid"), std::string::npos) << check.Out;
}

// The web icons' folder a link out of the project (and the iOS icon set's
// files beside it): the run stops before any platform is written.
TEST(WebLauncherRefusals, AFolderLinkedOutOfTheProjectStopsEveryPlatform)
{
  TTempDir dir;
  const test::TAppRoot app = test::MakeFlutterRoot(dir / "root");
  Disc().SaveToFile(dir / "fg.png");
  // The folder has to go first: a link cannot be created under a name that is taken.
  fs::remove_all(dir / "root/web/icons");
  // A sibling of root, so the link leaves the project but stays within the test's temporary
  // folder.
  fs::create_directory(dir / "elsewhere");
  fs::create_directory_symlink(dir / "elsewhere", dir / "root/web/icons");
  const auto before = test::FilesBelow(app.Root);

  const TResult result = RunCommand({"--launcher", "--replace", dir / "fg.png", app.Root});
  EXPECT_EQ(result.Status, 1);
  // The message names the resolved target. canonical is needed because the temporary folder's own
  // path may run through a link.
  EXPECT_NE(result.Err.find("web/icons/Icon-512.png is " + fs::canonical(dir / "elsewhere").string() +
                            "/Icon-512.png"),
            std::string::npos)
      << result.Err;
  EXPECT_NE(result.Err.find("the tool will not write a file outside the project"), std::string::npos) << result.Err;
  // This folder lies outside app.Root, so it needs a check of its own besides the comparison
  // below.
  EXPECT_TRUE(fs::is_empty(dir / "elsewhere"));
  EXPECT_TRUE(test::FilesBelow(app.Root) == before) << "nothing written on any platform";
}

// Refused run, dry run and replacing run share one project; the first two must leave the user's
// file untouched for the next to meet it again.
TEST(WebLauncherRefusals, FilesTheManifestDoesNotNameAreInTheWayUntilReplace)
{
  TTempDir dir;
  const test::TAppRoot app = test::MakeCapacitorRoot(dir / "root");
  Disc().SaveToFile(dir / "fg.png");
  const std::string mine = dir / "root/public/icons/Icon-512.png";
  fs::create_directories(fs::path(mine).parent_path());
  // Not an image at all, so the size read at the end can only come from a file the tool wrote.
  test::WriteFileBytes(mine, "the user's");

  const TResult refused = RunCommand({"--launcher", "--platforms", "web", dir / "fg.png", app.Root});
  EXPECT_NE(refused.Status, 0);
  EXPECT_NE(refused.Err.find("Files that the web app's manifest does not name stand where its icons go"),
            std::string::npos)
      << refused.Err;
  EXPECT_NE(refused.Err.find("public/icons/Icon-512.png"), std::string::npos) << refused.Err;
  EXPECT_EQ(test::ReadFileBytes(mine), "the user's");
  // Nothing stood in the favicon's way, so its absence shows that the refusal came before the
  // first write and not halfway through.
  EXPECT_FALSE(fs::exists(dir / "root/public/favicon.png"));

  // With --replace the conflict no longer stops the run, and --dry-run only lists the work: each
  // icon with its size, each file to be replaced, and the manifest.
  const TResult dryRun = RunCommand({"--launcher", "--platforms", "web", "--replace", "--dry-run", dir / "fg.png", app.Root});
  EXPECT_EQ(dryRun.Status, 0) << dryRun.Err;
  EXPECT_NE(dryRun.Out.find(mine + " (512 x 512)\n"), std::string::npos) << dryRun.Out;
  EXPECT_NE(dryRun.Out.find("replaces " + mine + "\n"), std::string::npos) << dryRun.Out;
  EXPECT_NE(dryRun.Out.find(app.WebManifest + " (manifest)\n"), std::string::npos) << dryRun.Out;
  EXPECT_EQ(test::ReadFileBytes(mine), "the user's");

  const TResult replaced = RunCommand({"--launcher", "--platforms", "web", "--replace", dir / "fg.png", app.Root});
  EXPECT_EQ(replaced.Status, 0) << replaced.Err;
  EXPECT_EQ(Side(mine), "512x512");
}

TEST(WebLauncherFavicon, IcoWrittenOnlyWhereTheSiteHasOneWithPngImages)
{
  TTempDir dir;
  const test::TAppRoot app = test::MakeFlutterRoot(dir / "root");
  Disc().SaveToFile(dir / "fg.png");
  const std::string ico = dir / "root/web/favicon.ico";
  // The content is no valid icon file: its presence alone makes the run write one. The run below
  // succeeds without --replace, so this file does not count as being in the way.
  test::WriteFileBytes(ico, "old");
  ASSERT_EQ(RunCommand({"--launcher", "--platforms", "web", dir / "fg.png", app.Root}).Status, 0);
  const std::string bytes = test::ReadFileBytes(ico);
  const std::vector<TIcoEntry> entries = ReadIcoEntries(bytes);
  // An ASSERT, because the loop indexes a table of three sides with the entry's number.
  ASSERT_EQ(entries.size(), 3U);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const int side = std::array{16, 32, 48}[i];
    EXPECT_EQ(entries[i].Width, side);
    EXPECT_EQ(entries[i].Height, side);
    EXPECT_EQ(entries[i].BitCount, 32);
    ASSERT_TRUE(entries[i].Png);
    // Offset counts from the start of the file, so the slice is taken from all of bytes. Reading
    // the PNG's own header checks that the embedded image really has the side its directory entry
    // states.
    const TImageHeader header = IdentifyImage(std::string_view(bytes).substr(entries[i].Offset, entries[i].Bytes));
    EXPECT_EQ(header.Width, side);
  }
}

// A foreground filling its square box would leave the maskable circle at
// its corners: the maskable icons draw it smaller and say so.
TEST(WebLauncherMaskable, SquareForegroundIsDrawnInsideTheSafeCircle)
{
  TTempDir dir;
  const test::TAppRoot app = test::MakeFlutterRoot(dir / "root");
  // The corner of a square with half side 50 is about 70.7 from its centre, so a circle that holds
  // a disc of that width cuts the corners off.
  test::MakeUniform(100, 100, TBGRAPixel{0, 0, 0, 255}).SaveToFile(dir / "square.png");
  const TResult result = RunCommand({"--launcher", "--platforms", "web", dir / "square.png", app.Root});
  ASSERT_EQ(result.Status, 0) << result.Err;
  // Shrinking the foreground is reported on standard error but is no failure: the status above is
  // still 0.
  EXPECT_NE(result.Err.find("web/icons/Icon-maskable-512.png: the foreground is drawn at"), std::string::npos)
      << result.Err;
  const TResult check = RunCommand({"check", "--rule", "web-maskable-clipped", app.Root});
  EXPECT_EQ(check.Out, "");
}

// Each of the three faults is put into a different icon file, so each finding can be tied to one
// path.
TEST(WebCheck, FindsMissingWrongSizeAndClippedIcons)
{
  TTempDir dir;
  const test::TAppRoot app = test::MakeFlutterRoot(dir / "root");
  const std::string icons = dir / "root/web/icons/";
  // The manifest still names this file, which is what makes it missing.
  fs::remove(icons + "Icon-192.png");
  test::WriteFileBytes(icons + "Icon-512.png", EncodePng(test::MakeUniform(256, 256, TBGRAPixel{9, 9, 9, 255})));
  // A white square to the edge of a black maskable icon: past the circle at its corners.
  TAlphaBitmap clipped = test::MakeUniform(192, 192, TBGRAPixel{0, 0, 0, 255});
  // Covers 20 to 171 both ways, a centred square of side 152. Its sides are 76 from the centre but
  // its corners about 107, farther than the 96 to the icon's edge, so no circle inside the icon
  // can hold them.
  for (int y = 20; y < 172; ++y)
    for (int x = 20; x < 172; ++x)
      clipped.ScanLine(y)[x] = {255, 255, 255, 255};
  test::WriteFileBytes(icons + "Icon-maskable-192.png", EncodePng(clipped));

  const TResult check = RunCommand({"check", app.Root});
  EXPECT_NE(check.Status, 0);
  for (const char* finding : {"web/icons/Icon-192.png: error: web-icon-missing:",
                              "web/icons/Icon-512.png: warning: web-icon-size: manifest.json states 512x512, the image is "
                              "256x256",
                              "web/icons/Icon-maskable-192.png: warning: web-maskable-clipped:"})
    EXPECT_NE(check.Out.find(finding), std::string::npos) << finding << "\n" << check.Out;
  EXPECT_EQ(check.Out.find("Icon-maskable-512"), std::string::npos) << "a uniform icon has no picture to clip";
}

}  // namespace
}  // namespace quillfen
