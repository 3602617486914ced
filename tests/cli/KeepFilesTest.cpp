// The command never loses a user's file: a copy is never removed as the file
// it replaces, nothing outside the project is touched, a values file with
// the user's other values is never rewritten, and a dry run lists what a
// run would remove. Judged in-process and, where a run writes, by aapt2.
#include "cli/CliRun.h"

#include "graphics/AlphaBitmap.h"
#include "tests/cli/RunCommand.h"
#include "tests/support/Aapt2.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/PngFixtures.h"
#include "tests/support/TempDir.h"
#include "tests/support/TemplateProject.h"

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <gtest/gtest.h>

namespace quillfen {
namespace {

namespace fs = std::filesystem;
using test::ListDir;
using test::ReadFileBytes;
using test::RunCommand;
using test::TResult;
using test::TTempDir;
using test::WriteFileBytes;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TAlphaBitmap Load(const std::string& path)
{
  TAlphaBitmap bitmap;
  bitmap.LoadFromFile(path);
  return bitmap;
}

// A drawing on a transparent canvas: an opaque disc, clear corners.
TAlphaBitmap Disc(int side)
{
  return test::MakeDisc(side, side, (side - 1) / 2.0, (side - 1) / 2.0, side / 2.0, {200, 40, 10, 255});
}

// A copy written into a folder that a same-configuration folder links to is
// that folder's file too: writing it again, with or without --replace, keeps
// it, and nothing is reported removed. (aapt2 is no judge here: it reads the
// one file twice, from both folders, and refuses the project as it stands.)
TEST(KeepFilesTest, ACopySeenThroughALinkedFolderIsNeverRemovedAsItsOwnConflict)
{
  TTempDir dir;
  dir.MakeDir("P/res/drawable-hdpi");
  fs::create_directory_symlink("drawable-hdpi", dir / "P/res/drawable-hdpi-v4");
  Disc(64).SaveToFile(dir / "icon.png");
  for (const bool replace : {false, false, true}) {
    std::vector<std::string> args{"-q", dir / "icon.png", dir / "P"};
    if (replace)
      args.insert(args.begin(), "--replace");
    const TResult result = RunCommand(args);
    ASSERT_EQ(result.Status, 0) << result.Err;
    EXPECT_EQ(result.Out, dir / "P/res/drawable-hdpi/icon.png\n");
    EXPECT_FALSE(Has(result.Err, "removed")) << result.Err;
    EXPECT_EQ(ListDir(dir / "P/res/drawable-hdpi"), std::vector<std::string>{"icon.png"});
  }
}

// fill --replace must not remove another file of the resource whose folder
// is a link out of the project: the copy is skipped, naming the file, in a
// dry run as in a real one, and the outside file stays.
TEST(KeepFilesTest, FillLeavesAFileOutsideTheProjectAndSaysWhy)
{
  TTempDir dir;
  const std::string res = dir.MakeDir("P/app/src/main/res");
  dir.MakeDir("P/app/src/main/res/drawable-hdpi");
  dir.MakeDir("P/app/src/main/res/drawable-xxhdpi");
  dir.MakeDir("elsewhere");
  dir.MakeDir("P/app/src/main/res/drawable-mdpi");
  // At two densities, so that hdpi's copy counts as missing.
  test::MakePhotoLike(96, 96).SaveToFile(res + "/drawable-xxhdpi/ic.png");
  test::MakePhotoLike(32, 32).SaveToFile(res + "/drawable-mdpi/ic.png");
  const std::string outside = test::EncodeTestWebpLossless(Disc(48));
  WriteFileBytes(dir / "elsewhere/ic.webp", outside);
  fs::create_directory_symlink(dir / "elsewhere", res + "/drawable-hdpi-v4");
  for (const char* dryRun : {"--dry-run", "--replace"}) {
    SCOPED_TRACE(dryRun);
    const TResult result = RunCommand({"fill", "--replace", dryRun, dir / "P"});
    EXPECT_EQ(result.Status, 1) << result.Err;
    EXPECT_TRUE(Has(result.Err, "drawable-hdpi-v4/ic.webp is " + fs::canonical(dir / "elsewhere").string() +
                                    "/ic.webp: the tool will not remove a file outside the project"))
        << result.Err;
    EXPECT_FALSE(Has(result.Err, "remove " + res)) << result.Err;
    EXPECT_EQ(ReadFileBytes(dir / "elsewhere/ic.webp"), outside);
    EXPECT_TRUE(ListDir(res + "/drawable-hdpi").empty());
  }
}

// The same refusal in the copy run's conflict check, --replace or not.
TEST(KeepFilesTest, TheCopyRunRefusesToReplaceAFileOutsideTheProject)
{
  TTempDir dir;
  dir.MakeDir("P/res/drawable-hdpi");
  dir.MakeDir("elsewhere");
  WriteFileBytes(dir / "elsewhere/icon.webp", "theirs");
  fs::create_directory_symlink(dir / "elsewhere", dir / "P/res/drawable-hdpi-v4");
  Disc(64).SaveToFile(dir / "icon.png");
  const TResult result = RunCommand({"-q", "--replace", dir / "icon.png", dir / "P"});
  EXPECT_EQ(result.Status, 1);
  EXPECT_TRUE(Has(result.Err, "Another file of the copies' resource lies outside the project\n")) << result.Err;
  EXPECT_TRUE(Has(result.Err, "will not remove a file outside the project")) << result.Err;
  EXPECT_EQ(ReadFileBytes(dir / "elsewhere/icon.webp"), "theirs");
  EXPECT_TRUE(ListDir(dir / "P/res/drawable-hdpi").empty());
}

// A dry run lists each file a run would remove and removes nothing; the run
// then removes exactly those, says so, and the project links. (fill's own
// listing is shown with its report, in the core tests.)
TEST(KeepFilesTest, EachKindOfRunListsItsRemovalsInADryRunThenMakesThem)
{
  struct TCase {
    const char* Name;
    std::function<void(const TTempDir& dir, const std::string& res)> Arrange;
    std::vector<std::string> Args;  // after the command's own, before the project
    std::string Replaced;           // relative to the resources folder
    std::string DryRunLine;         // on standard output or error, with the path
  };
  const TCase cases[] = {
      {"copy run",
       [](const TTempDir& dir, const std::string& res) {
         Disc(64).SaveToFile(dir / "ic_dot.png");
         WriteFileBytes(res + "/drawable-hdpi/ic_dot.webp", test::EncodeTestWebpLossless(Disc(20)));
       },
       {"-q", "--replace"},
       "drawable-hdpi/ic_dot.webp",
       "would remove "},
      {"launcher icon",
       [](const TTempDir& dir, const std::string&) { Disc(64).SaveToFile(dir / "ic_dot.png"); },
       {"--launcher", "--replace"},
       "mipmap-hdpi/ic_launcher.webp",
       "replaces "},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TTempDir dir;
    const std::string res = test::MakeTemplateProject(dir / "MyApp", 24);
    for (const char* density : {"mdpi", "hdpi", "xhdpi", "xxhdpi", "xxxhdpi"})
      fs::create_directories(res + "/drawable-" + density);
    c.Arrange(dir, res);
    std::vector<std::string> args = c.Args;
    args.push_back(dir / "ic_dot.png");
    args.push_back(dir / "MyApp");
    std::vector<std::string> dryArgs = args;
    dryArgs.insert(dryArgs.begin() + 1, "--dry-run");
    const std::string replaced = res + "/" + c.Replaced;
    const TResult dry = RunCommand(dryArgs);
    ASSERT_EQ(dry.Status, 0) << dry.Err;
    EXPECT_TRUE(Has(dry.Out + dry.Err, c.DryRunLine + replaced + "\n")) << dry.Out << dry.Err;
    EXPECT_TRUE(fs::exists(replaced));

    const TResult run = RunCommand(args);
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_TRUE(Has(run.Err, "removed " + replaced + "\n")) << run.Err;
    EXPECT_FALSE(fs::exists(replaced));
    if (test::Aapt2LinkAvailable()) {
      EXPECT_EQ(test::Aapt2LinkRefusal(res, 24), "");
    }
  }
}

// The launcher's values file is replaced only when it holds just the colour
// the set defines there; anything else in it stops the run, --replace or not.
TEST(KeepFilesTest, TheLaunchersValuesFileIsNeverRewrittenOverOtherValues)
{
  const std::string head = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<resources>\n";
  const struct {
    const char* Name;
    std::optional<std::string> Content;  // none: no such file
    std::string Refusal;                 // empty: written
  } cases[] = {
      {"absent", std::nullopt, ""},
      {"the colour alone", head + "  <color name=\"ic_launcher_background\">#000000</color>\n</resources>\n", ""},
      {"another colour beside it",
       head + "  <color name=\"ic_launcher_background\">#000000</color>\n"
              "  <color name=\"brand_accent\">#FF5722</color>\n</resources>\n",
       "values/ic_launcher_background.xml holds <color name=\"brand_accent\"> besides the colour "
       "ic_launcher_background: move or remove them (the tool does not rewrite that file)"},
      {"no colour at all", head + "  <string name=\"tagline\">Hi</string>\n</resources>\n",
       "values/ic_launcher_background.xml holds <string name=\"tagline\">"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TTempDir dir;
    const std::string res = test::MakeTemplateProject(dir / "MyApp", 24);
    const std::string values = res + "/values/ic_launcher_background.xml";
    fs::remove(values);
    if (c.Content)
      WriteFileBytes(values, *c.Content);
    Disc(64).SaveToFile(dir / "fg.png");
    const TResult result =
        RunCommand({"--launcher", "--replace", "--background", "#3DDC84", dir / "fg.png", dir / "MyApp"});
    if (!c.Refusal.empty()) {
      EXPECT_EQ(result.Status, 1);
      EXPECT_TRUE(Has(result.Err, "Other files of the icon's resources are in the project\n" + c.Refusal))
          << result.Err;
      EXPECT_FALSE(Has(result.Err, "--replace")) << result.Err;
      EXPECT_EQ(ReadFileBytes(values), *c.Content);
      EXPECT_FALSE(fs::exists(res + "/mipmap-hdpi/ic_launcher_foreground.png"));
      continue;
    }
    ASSERT_EQ(result.Status, 0) << result.Err;
    EXPECT_TRUE(Has(ReadFileBytes(values), "<color name=\"ic_launcher_background\">#3DDC84</color>"));
    if (test::Aapt2LinkAvailable()) {
      EXPECT_EQ(test::Aapt2LinkRefusal(res, 24), "");
    }
  }
}

// An icon run that fails to write takes away the folders it made: a disk
// that fills at the first file leaves the resources folder as it was.
TEST(KeepFilesTest, AnIconRunThatFailsRemovesTheFoldersItMade)
{
  TTempDir dir;
  const std::string res = dir.MakeDir("P/app/src/main/res");
  Disc(64).SaveToFile(dir / "fg.png");
  TFileWriteCalls calls = test::RealWriteCalls();
  calls.Write = test::WriteFails;
  TResult result;
  {
    const test::TWriteInjection failing(calls, {1, ENOSPC});
    result = RunCommand({"--launcher", dir / "fg.png", dir / "P"});
  }
  EXPECT_EQ(result.Status, 3);
  EXPECT_TRUE(Has(result.Err, "No space left on device")) << result.Err;
  EXPECT_TRUE(ListDir(res).empty());
}

// A drawing of 24 x 24 units with edges on whole units: drawn at a layer's
// size it stays sharp (no pixel part covered), whatever size it declares.
std::string SquareSvg(int declared)
{
  const std::string side = std::to_string(declared);
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + side + "\" height=\"" + side +
         "\" viewBox=\"0 0 24 24\"><rect x=\"6\" y=\"6\" width=\"12\" height=\"12\" fill=\"#1565C0\"/></svg>";
}

int PartlyCovered(const TAlphaBitmap& bitmap)
{
  int count = 0;
  for (std::size_t i = 0; i < bitmap.PixelCount(); ++i)
    count += bitmap.Data()[i].alpha != 0 && bitmap.Data()[i].alpha != 255 ? 1 : 0;
  return count;
}

TEST(KeepFilesTest, IconLayersFromAnSvgAreDrawnAtEachLayersSize)
{
  std::string foregrounds[2];
  const int declared[] = {24, 16384};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(declared[i]);
    TTempDir dir;
    const std::string res = test::MakeTemplateProject(dir / "MyApp", 24);
    WriteFileBytes(dir / "fg.svg", SquareSvg(declared[i]));
    // 66 dp at xxxhdpi is 264 pixels: the square's edges fall on whole pixels.
    const TResult launcher = RunCommand({"--launcher", "--replace", dir / "fg.svg", dir / "MyApp"});
    ASSERT_EQ(launcher.Status, 0) << launcher.Err;
    const TAlphaBitmap layer = Load(res + "/mipmap-xxxhdpi/ic_launcher_foreground.png");
    ASSERT_EQ(layer.Width(), 432);
    EXPECT_EQ(PartlyCovered(layer), 0);
    EXPECT_EQ(layer.ScanLine(216)[216], (TBGRAPixel{0xC0, 0x65, 0x15, 255}));
    EXPECT_EQ(layer.ScanLine(216)[216 - 66 - 1].alpha, 0);
    EXPECT_EQ(layer.ScanLine(216)[216 - 66].alpha, 255);
    foregrounds[i] = ReadFileBytes(res + "/mipmap-xxxhdpi/ic_launcher_foreground.png");

    const TResult notification =
        RunCommand({"--notification", "--name", "ic_stat_square", dir / "fg.svg", dir / "MyApp"});
    ASSERT_EQ(notification.Status, 0) << notification.Err;
    EXPECT_EQ(PartlyCovered(Load(res + "/drawable-xxxhdpi/ic_stat_square.png")), 0);
    if (test::Aapt2LinkAvailable()) {
      EXPECT_EQ(test::Aapt2LinkRefusal(res, 24), "");
    }
  }
  EXPECT_EQ(foregrounds[0], foregrounds[1]) << "the declared size changes nothing";
}

}  // namespace
}  // namespace quillfen

namespace quillfen {
namespace {

// Every file under Folder with its bytes.
// An app module shaped like Now in Android's: the designers' vector layers
// in drawable/, the foreground tinted by a colour that the debug and
// benchmark build types override, an adaptive icon (as Android Studio
// writes it) naming them, and legacy bitmaps.
struct TDesignedIconModule {
  explicit TDesignedIconModule(const std::string& Project) : Res(Project + "/app/src/main/res")
  {
    const std::string app = Project + "/app";
    const auto put = [](const std::string& path, const std::string& text) {
      fs::create_directories(fs::path(path).parent_path());
      WriteFileBytes(path, text);
    };
    put(app + "/build.gradle.kts", "android {\n    defaultConfig {\n        minSdk = 21\n    }\n}\n");
    put(app + "/src/main/AndroidManifest.xml",
        "<manifest xmlns:android=\"http://schemas.android.com/apk/res/android\">\n"
        "    <application android:icon=\"@mipmap/ic_launcher\" android:roundIcon=\"@mipmap/ic_launcher_round\"/>\n"
        "</manifest>\n");
    put(Res + "/drawable/ic_launcher_foreground.xml",
        "<vector xmlns:android=\"http://schemas.android.com/apk/res/android\"\n"
        "    android:width=\"108dp\" android:height=\"108dp\" android:viewportWidth=\"108\"\n"
        "    android:viewportHeight=\"108\" android:tint=\"@color/launcher_tint\">\n"
        "    <path android:fillColor=\"#FFFFFF\" android:pathData=\"M38,38h32v32h-32z\"/>\n</vector>\n");
    put(Res + "/drawable/ic_launcher_background.xml",
        "<vector xmlns:android=\"http://schemas.android.com/apk/res/android\"\n"
        "    android:width=\"108dp\" android:height=\"108dp\" android:viewportWidth=\"108\"\n"
        "    android:viewportHeight=\"108\">\n"
        "    <path android:fillColor=\"#F2F2F7\" android:pathData=\"M0,0h108v108h-108z\"/>\n</vector>\n");
    for (const char* name : {"ic_launcher", "ic_launcher_round"}) {
      put(Res + "/mipmap-anydpi-v26/" + name + ".xml",
          "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
          "<adaptive-icon xmlns:android=\"http://schemas.android.com/apk/res/android\">\n"
          "    <background android:drawable=\"@drawable/ic_launcher_background\" />\n"
          "    <foreground android:drawable=\"@drawable/ic_launcher_foreground\" />\n"
          "    <monochrome android:drawable=\"@drawable/ic_launcher_foreground\" />\n"
          "</adaptive-icon>\n");
      for (const auto& [density, side] : {std::pair{"mdpi", 48}, {"hdpi", 72}, {"xhdpi", 96}, {"xxhdpi", 144},
                                           {"xxxhdpi", 192}}) {
        fs::create_directories(Res + "/mipmap-" + density);
        Disc(side).SaveToFile(Res + "/mipmap-" + density + "/" + name + ".png");
      }
    }
    const auto tint = [](const char* colour) {
      return std::string("<resources>\n    <color name=\"launcher_tint\">") + colour + "</color>\n</resources>\n";
    };
    put(Res + "/values/colors.xml", tint("#FF006C4C"));
    put(app + "/src/debug/res/values/colors.xml", tint("#FFB00020"));
    put(app + "/src/benchmark/res/values/colors.xml", tint("#FF6750A4"));
  }
  std::string Res;
};

// The designers' XML is a file in the way: the run stops without --replace,
// a dry run lists what it would overwrite, --replace writes over it and says
// so (and removes the background no adaptive icon names any more), and a
// run again over the tool's own output asks nothing and writes the same
// bytes. Each row runs on the project as the rows before left it.
TEST(KeepFilesTest, ALauncherRunOverTheDesignersXmlStopsListsAndRewritesOnlyItsOwn)
{
  TTempDir dir;
  const std::string project = dir / "nowinandroid";
  const TDesignedIconModule module(project);
  const std::string& res = module.Res;
  WriteFileBytes(dir / "logo.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\">"
                                   "<circle cx=\"12\" cy=\"12\" r=\"9\" fill=\"#1565C0\"/></svg>");
  const std::string foreground = res + "/drawable/ic_launcher_foreground.xml";
  const std::string background = res + "/drawable/ic_launcher_background.xml";
  const std::string adaptive = res + "/mipmap-anydpi-v26/ic_launcher.xml";
  struct TRow {
    const char* Name;
    std::vector<std::string> Options;
    int Status;
    std::vector<std::string> Err;  // each in standard error
    bool Writes;                   // the project changes
  };
  const TRow rows[] = {
      {"without --replace the run stops, naming the designers' files",
       {},
       1,
       {"Other files of the icon's resources are in the project\n",
        // The adaptive icons name only the layers, which the run writes anew.
        "drawable/ic_launcher_foreground.xml: not what the tool writes there, so not the tool's own "
        "(--replace overwrites it)",
        "drawable/ic_launcher_background.xml: no device uses it once the adaptive icon names the icon's layers "
        "(--replace removes them)"},
       false},
      {"a dry run lists what it would overwrite and remove",
       {"--replace", "--dry-run"},
       0,
       {"would overwrite " + foreground + "\n", "would overwrite " + adaptive + "\n",
        "would overwrite " + res + "/mipmap-hdpi/ic_launcher.png\n", "would remove " + background + "\n"},
       false},
      {"--replace writes over them and says so",
       {"--replace"},
       0,
       {"overwrote " + foreground + "\n", "overwrote " + adaptive + "\n", "removed " + background + "\n"},
       true},
      {"a run again over its own output needs no --replace", {}, 0, {"overwrote " + foreground + "\n"}, false},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Name);
    const std::map<std::string, std::string> before = test::FilesBelow(project);
    std::vector<std::string> arguments = {"--launcher", "--format", "vector"};
    arguments.insert(arguments.end(), row.Options.begin(), row.Options.end());
    arguments.insert(arguments.end(), {dir / "logo.svg", project});
    const TResult result = RunCommand(arguments);
    ASSERT_EQ(result.Status, row.Status) << result.Err;
    for (const std::string& part : row.Err)
      EXPECT_TRUE(Has(result.Err, part)) << part << "\nin\n" << result.Err;
    EXPECT_EQ(test::FilesBelow(project) != before, row.Writes);
    if (row.Status != 0 || row.Options == std::vector<std::string>{"--replace", "--dry-run"})
      continue;
    EXPECT_FALSE(Has(ReadFileBytes(foreground), "@color/launcher_tint"));
    EXPECT_FALSE(fs::exists(background));
    if (test::Aapt2LinkAvailable()) {
      EXPECT_EQ(test::Aapt2LinkRefusal(res, 21), "");
      EXPECT_EQ(test::Aapt2LinkOverlayRefusal(res, project + "/app/src/debug/res", 21), "");
    }
  }
}

// A drawable that the old adaptive icon named under a name of its own is
// left where it is, and named: the app's code may still use it.
TEST(KeepFilesTest, ALauncherRunNamesWhatTheOldAdaptiveIconNamedAndKeepsIt)
{
  TTempDir dir;
  const std::string project = dir / "MyApp";
  const TDesignedIconModule module(project);
  const std::string backdrop = module.Res + "/drawable/brand_backdrop.xml";
  fs::rename(module.Res + "/drawable/ic_launcher_background.xml", backdrop);
  for (const char* name : {"ic_launcher", "ic_launcher_round"}) {
    const std::string path = module.Res + "/mipmap-anydpi-v26/" + name + ".xml";
    std::string text = ReadFileBytes(path);
    text.replace(text.find("ic_launcher_background"), 22, "brand_backdrop");
    WriteFileBytes(path, text);
  }
  Disc(64).SaveToFile(dir / "fg.png");
  const TResult result = RunCommand({"--launcher", "--replace", dir / "fg.png", project});
  ASSERT_EQ(result.Status, 0) << result.Err;
  EXPECT_TRUE(Has(result.Err, "drawable/brand_backdrop.xml: nothing in the resources folder names it once the icon "
                              "is written; the tool leaves it"))
      << result.Err;
  EXPECT_TRUE(fs::exists(backdrop));
  EXPECT_FALSE(fs::exists(module.Res + "/drawable/ic_launcher_foreground.xml")) << "the layer rule removes it";
}

}  // namespace
}  // namespace quillfen
