// quillfen-cli --launcher and --notification on a project shaped like
// today's template, judged by what the files hold and by the Android build.
#include "cli/CliRun.h"
#include "core/CopyRun.h"

#include "graphics/AlphaBitmap.h"
#include "tests/cli/RunCommand.h"
#include "tests/support/Aapt2.h"
#include "tests/support/PngFixtures.h"
#include "tests/support/TempDir.h"
#include "tests/support/TemplateProject.h"
#include "tests/support/WebpFiles.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace quillfen {
namespace {

using test::TTempDir;

using test::RunCommand;
using test::TResult;

// Also true for a folder, which some tests use to show that a refused or dry run did not even
// create one.
bool Exists(const std::string& path) { return std::filesystem::exists(path); }

// Right and Bottom are inclusive, the last column and row that show, so a width is Right - Left +
// 1.
struct QRectLike {
  int Left, Top, Right, Bottom;
};

// Used for the PNG files a run writes. The WebP layers are read through test::LoadTestWebp
// instead.
TAlphaBitmap Load(const std::string& path)
{
  TAlphaBitmap bitmap;
  bitmap.LoadFromFile(path);
  return bitmap;
}

// A red disc on a transparent 200 x 100 canvas: wider than high, with clear corners.
TAlphaBitmap MakeForeground()
{
  return test::MakeDisc(200, 100, 100, 50, 45, {0, 0, 255, 255});
}

// GoogleTest builds a new fixture for each test, so no test sees another's project. Within one
// test the project persists from run to run, and several tests depend on what an earlier run left
// behind.
class IconCliTest : public ::testing::Test {
protected:
  // Sets up what most tests start from: the template project in MyApp with the given minimum SDK,
  // and the red disc as fg.png beside it. It must run before At is used. Calling it again after
  // removing MyApp gives a fresh project, as the table-driven tests do for each row.
  void Make(int minSdk)
  {
    Res = test::MakeTemplateProject(Dir / "MyApp", minSdk);
    MakeForeground().SaveToFile(Dir / "fg.png");
  }
  // A path below the template's res folder. Before Make, Res is empty and the result would start
  // at the file system's root, so the Flutter test, which does not call Make, builds its own
  // paths.
  [[nodiscard]] std::string At(const std::string& relative) const { return Res + "/" + relative; }

  TTempDir Dir;
  // The res folder of the project's main source set, filled in by Make and handed to aapt2 for the
  // link checks.
  std::string Res;
};

// Half steps keep hdpi's factor of 1.5 a whole number. A size in dp becomes pixels as dp * halves
// / 2: 48 dp is 48 * 3 / 2 = 72 pixels at hdpi and 48 * 8 / 2 = 192 at xxxhdpi.
constexpr std::pair<const char*, int> Densities[] = {
    {"mdpi", 2}, {"hdpi", 3}, {"xhdpi", 4}, {"xxhdpi", 6}, {"xxxhdpi", 8}};  // in half steps of mdpi

// Runs the same command twice on one project. Without --replace the template's WebP icons block it
// and nothing may be written; with --replace they go, and the complete set is checked by pixels,
// by XML text and by linking.
TEST_F(IconCliTest, LauncherAtMinSdk24RefusesTheTemplatesWebpThenReplacesItAndLinks)
{
  Make(24);
  const TResult refused = RunCommand({"--launcher", Dir / "fg.png", Dir / "MyApp"});
  EXPECT_EQ(refused.Status, 1) << refused.Err;
  EXPECT_NE(refused.Err.find("mipmap-hdpi/ic_launcher.webp"), std::string::npos) << refused.Err;
  EXPECT_NE(refused.Err.find("--replace"), std::string::npos) << refused.Err;
  EXPECT_FALSE(Exists(At("mipmap-hdpi/ic_launcher_foreground.png"))) << "nothing is written after a refusal";

  const TResult result = RunCommand({"--launcher", "--replace", Dir / "fg.png", Dir / "MyApp"});
  ASSERT_EQ(result.Status, 0) << result.Err;
  EXPECT_EQ(result.Err.find("AndroidManifest"), std::string::npos) << "the template's manifest shows the icon";
  for (const auto& [density, halves] : Densities) {
    const std::string folder = std::string("mipmap-") + density + "/";
    // An adaptive icon layer is 108 dp square: 108 pixels at mdpi, 162 at hdpi, 216 at xhdpi, 324
    // at xxhdpi and 432 at xxxhdpi.
    const int layer = 108 * halves / 2;
    // A legacy launcher icon is 48 dp square: 48, 72, 96, 144 and 192 pixels in the order of
    // Densities.
    const int legacy = 48 * halves / 2;
    for (const char* layerName : {"ic_launcher_foreground.png", "ic_launcher_monochrome.png"}) {
      const TAlphaBitmap bitmap = Load(At(folder + layerName));
      EXPECT_EQ(bitmap.Width(), layer) << folder << layerName;
      EXPECT_EQ(bitmap.Height(), layer) << folder << layerName;
    }
    for (const char* legacyName : {"ic_launcher.png", "ic_launcher_round.png"}) {
      const TAlphaBitmap bitmap = Load(At(folder + legacyName));
      // Fatal, unlike the layer size checks above, because the pixel reads below index rows and
      // columns by this size and would run past a smaller bitmap.
      ASSERT_EQ(bitmap.Width(), legacy) << folder << legacyName;
      // Transparent outside the mask, the white background inside it.
      EXPECT_EQ(bitmap.ScanLine(0)[0].alpha, 0) << folder << legacyName;
      EXPECT_EQ(bitmap.ScanLine(legacy - 1)[legacy - 1].alpha, 0) << folder << legacyName;
      // Two pixels in from the left at half height lies inside both the rounded square and the
      // circle, yet left of the disc, so the background colour must show there.
      EXPECT_EQ(bitmap.ScanLine(legacy / 2)[2], (TBGRAPixel{255, 255, 255, 255})) << folder << legacyName;
      // TBGRAPixel lists blue, green, red, alpha, so {0, 0, 255, 255} is the opaque red of the
      // foreground disc.
      EXPECT_EQ(bitmap.ScanLine(legacy / 2)[legacy / 2], (TBGRAPixel{0, 0, 255, 255})) << folder << legacyName;
    }
    // The old WebP has to go when the PNG arrives: two files in one folder that differ by
    // extension alone define the same resource twice, and the Android build rejects that.
    EXPECT_FALSE(Exists(At(folder + "ic_launcher.webp")));
    EXPECT_FALSE(Exists(At(folder + "ic_launcher_round.webp")));
    // The foreground's 66 dp safe zone: its wider side spans 66 dp, centred.
    const TAlphaBitmap monochrome = Load(At(folder + "ic_launcher_monochrome.png"));
    // The disc is red in the source, so white at the centre shows that the monochrome layer was
    // recoloured and not copied from the foreground. The source is twice as wide as high, so at 66
    // dp wide it is 33 dp high and row 2 lies far above it.
    EXPECT_EQ(monochrome.ScanLine(layer / 2)[layer / 2], (TBGRAPixel{255, 255, 255, 255})) << folder;
    EXPECT_EQ(monochrome.ScanLine(2)[layer / 2].alpha, 0) << folder;
  }
  const std::string adaptive = test::ReadFileBytes(At("mipmap-anydpi-v26/ic_launcher.xml"));
  for (const char* element : {"<adaptive-icon", "<background android:drawable=\"@color/ic_launcher_background\"/>",
                              "<foreground android:drawable=\"@mipmap/ic_launcher_foreground\"/>",
                              "<monochrome android:drawable=\"@mipmap/ic_launcher_monochrome\"/>"})
    EXPECT_NE(adaptive.find(element), std::string::npos) << element << " in\n" << adaptive;
  // The round adaptive icon must equal the plain one byte for byte, since the device applies the
  // mask and both use the same layers.
  EXPECT_EQ(test::ReadFileBytes(At("mipmap-anydpi-v26/ic_launcher_round.xml")), adaptive);
  // No --background was given, so this white is the default, the same colour the legacy icons
  // showed inside their mask.
  EXPECT_NE(test::ReadFileBytes(At("values/ic_launcher_background.xml"))
                .find("<color name=\"ic_launcher_background\">#FFFFFF</color>"),
            std::string::npos);
  const TAlphaBitmap store = Load(Dir / "MyApp/app/src/main/ic_launcher-playstore.png");
  ASSERT_EQ(store.Width(), 512);
  ASSERT_EQ(store.Height(), 512);
  // Fatal, so that a transparent image stops at its first bad pixel and does not report up to 512
  // * 512 = 262,144 failures.
  for (std::size_t i = 0; i < store.PixelCount(); ++i)
    ASSERT_EQ(store.Data()[i].alpha, 255) << "the Play Store icon is opaque, pixel " << i;
  EXPECT_EQ(store.ScanLine(0)[0], (TBGRAPixel{255, 255, 255, 255})) << "square: its corner is the background";

  QUILLFEN_REQUIRE_AAPT2_LINK();
  std::string dump;
  ASSERT_EQ(test::Aapt2LinkRefusal(Res, 24, &dump), "");
  // The line break in the search text ends the name, so ic_launcher_round and
  // ic_launcher_foreground, which begin alike, do not match.
  const std::size_t icon = dump.find("mipmap/ic_launcher\n");
  ASSERT_NE(icon, std::string::npos) << dump;
  // Cuts out the text from this entry up to the next resource, so that a config listed under
  // another icon cannot satisfy the checks below. If this is the last resource, find gives npos,
  // and npos - icon still exceeds what is left, so substr runs to the end of the dump.
  const std::string entries = dump.substr(icon, dump.find("resource", icon) - icon);
  std::vector<std::string> configs{"(anydpi-v26) (file) res/mipmap-anydpi-v26/ic_launcher.xml"};
  // The source folder is mipmap-mdpi, but aapt2 files it as mipmap-mdpi-v4, because a density
  // qualifier implies API level 4.
  for (const auto& [density, halves] : Densities)
    configs.push_back(std::string("(") + density + ") (file) res/mipmap-" + density + "-v4/ic_launcher.png");
  for (const std::string& config : configs)
    EXPECT_NE(entries.find(config), std::string::npos) << config << " in\n" << entries;
}

// From minimum SDK 26 every device knows adaptive icons, so the set moves to mipmap-anydpi without
// a version and needs no legacy bitmaps. The test also covers a chosen background colour and a set
// without a monochrome layer.
TEST_F(IconCliTest, LauncherAtMinSdk26WritesAnydpiWithoutLegacyIconsAndLinks)
{
  Make(26);
  // The template's anydpi-v26 icon would win over a new mipmap-anydpi one.
  const TResult refused = RunCommand({"--launcher", "--background", "#3DDC84", Dir / "fg.png", Dir / "MyApp"});
  EXPECT_EQ(refused.Status, 1);
  EXPECT_NE(refused.Err.find("mipmap-anydpi-v26/ic_launcher.xml"), std::string::npos) << refused.Err;

  const TResult result = RunCommand(
      {"--launcher", "--replace", "--background", "#3DDC84", "--monochrome", "none", Dir / "fg.png", Dir / "MyApp"});
  ASSERT_EQ(result.Status, 0) << result.Err;
  // The new file has no -v26, and the template's -v26 one must be gone: on a device at 26 or later
  // the folder with the more specific version would be chosen and the old icon would still show.
  EXPECT_TRUE(Exists(At("mipmap-anydpi/ic_launcher.xml")));
  EXPECT_FALSE(Exists(At("mipmap-anydpi-v26/ic_launcher.xml")));
  EXPECT_FALSE(Exists(At("mipmap-hdpi/ic_launcher.png")));
  EXPECT_FALSE(Exists(At("mipmap-hdpi/ic_launcher_monochrome.png")));
  // With --monochrome none the layer's bitmaps are left out, so the XML must not mention the layer
  // either, or it would name a resource that does not exist.
  EXPECT_EQ(test::ReadFileBytes(At("mipmap-anydpi/ic_launcher.xml")).find("monochrome"), std::string::npos);
  // No device at 26 shows a legacy icon: the template's go with the icon
  // they belonged to, each named.
  for (const char* legacy : {"mipmap-hdpi/ic_launcher.webp", "mipmap-xxxhdpi/ic_launcher_round.webp"}) {
    EXPECT_FALSE(Exists(At(legacy))) << legacy;
    EXPECT_NE(result.Err.find(legacy), std::string::npos) << result.Err;
  }
  // Looks back at the first run: its refusal must already have listed the legacy icons, so the
  // user knows what --replace will remove before using it.
  EXPECT_NE(refused.Err.find("mipmap-hdpi/ic_launcher.webp"), std::string::npos) << refused.Err;
  EXPECT_NE(test::ReadFileBytes(At("values/ic_launcher_background.xml")).find("#3DDC84"), std::string::npos);

  QUILLFEN_REQUIRE_AAPT2_LINK();
  std::string dump;
  ASSERT_EQ(test::Aapt2LinkRefusal(Res, 26, &dump), "");
  // The folder written is mipmap-anydpi, but aapt2 files it as mipmap-anydpi-v21, because the
  // anydpi qualifier implies API level 21.
  EXPECT_NE(dump.find("res/mipmap-anydpi-v21/ic_launcher.xml"), std::string::npos) << dump;
}

// Flutter's template: the Android build under android/, the icons it ships
// as PNG in every mipmap density, its minimum SDK given by the Flutter plugin.
TEST_F(IconCliTest, FlutterProjectRootGetsALauncherSetThatLinks)
{
  const std::string flutter = Dir / "my_app";
  const std::string res = flutter + "/android/app/src/main/res";
  // Lays out a Flutter project by hand in place of calling Make. The res folder sits below
  // android/, and the command is later given the root my_app, so it has to find the Android module
  // itself.
  for (const char* folder : {"lib", "ios/Runner", "android/app/src/main/kotlin", "android/app/src/main/res/drawable",
                             "android/app/src/main/res/values"})
    Dir.MakeDir(std::string("my_app/") + folder);
  // The minimum SDK is an expression here, not a number. The checks below expect the set for an
  // older module, with mipmap-anydpi-v26 and legacy PNG icons.
  test::WriteFileBytes(flutter + "/android/app/build.gradle",
                       "android {\n  defaultConfig {\n    minSdk = flutter.minSdkVersion\n  }\n}\n");
  for (const auto& [density, halves] : Densities) {
    const std::string folder = Dir.MakeDir("my_app/android/app/src/main/res/mipmap-" + std::string(density));
    // 24 * halves is 48 dp in pixels, the legacy icon size: 48 at mdpi, up to 192 at xxxhdpi.
    TAlphaBitmap(24 * halves, 24 * halves).SaveToFile(folder + "/ic_launcher.png");
  }
  MakeForeground().SaveToFile(Dir / "fg.png");

  // There is no --replace, and still the run must succeed: the existing ic_launcher.png files have
  // the very names the set writes, unlike the template's WebP icons, which block a PNG set.
  const TResult result = RunCommand({"--launcher", "--background", "#0175C2", Dir / "fg.png", flutter});
  ASSERT_EQ(result.Status, 0) << result.Err;
  EXPECT_NE(result.Out.find(res + "/mipmap-anydpi-v26/ic_launcher.xml"), std::string::npos) << result.Out;
  EXPECT_EQ(Load(res + "/mipmap-xxxhdpi/ic_launcher.png").Width(), 192);
  EXPECT_TRUE(Exists(res + "/values/ic_launcher_background.xml"));

  QUILLFEN_REQUIRE_AAPT2_LINK();
  EXPECT_EQ(test::Aapt2LinkRefusal(res, 21), "");
}

// WebP layers hold the PNG layers' pixels; the Play Store icon stays PNG; a
// module below WebP's minimum SDK is refused before anything is written.
TEST_F(IconCliTest, LauncherInWebp)
{
  Make(24);
  ASSERT_EQ(RunCommand({"--launcher", "--replace", Dir / "fg.png", Dir / "MyApp"}).Status, 0);
  // Loaded now because the WebP run below replaces this file, and the comparison needs its pixels
  // afterwards.
  const TAlphaBitmap png = Load(At("mipmap-xxxhdpi/ic_launcher_foreground.png"));
  const TResult result = RunCommand({"--launcher", "--replace", "--format", "webp", Dir / "fg.png", Dir / "MyApp"});
  ASSERT_EQ(result.Status, 0) << result.Err;
  EXPECT_FALSE(Exists(At("mipmap-xxxhdpi/ic_launcher_foreground.png"))) << "replaced by its WebP file";
  const TAlphaBitmap webp = test::LoadTestWebp(At("mipmap-xxxhdpi/ic_launcher_foreground.webp"));
  ASSERT_EQ(webp.Width(), 432);
  // Every seventh row and column is enough of a sample: 62 of the 432 columns, from 0 to 427.
  for (int y = 0; y < webp.Height(); y += 7)
    for (int x = 0; x < webp.Width(); x += 7) {
      // Pixels that are clear in the PNG are skipped, since a WebP encoder may change the colour
      // stored under zero alpha without any visible difference.
      if (png.ScanLine(y)[x].alpha != 0) {
        ASSERT_EQ(webp.ScanLine(y)[x], png.ScanLine(y)[x]) << x << ", " << y;
      }
    }
  EXPECT_EQ(Load(Dir / "MyApp/app/src/main/ic_launcher-playstore.png").Width(), 512);
  QUILLFEN_REQUIRE_AAPT2_LINK();
  EXPECT_EQ(test::Aapt2LinkRefusal(Res, 24), "");

  // A second project in its own folder, with minimum SDK 16, so that the refusals below are not
  // mixed up with files the earlier runs wrote under Dir.
  test::TTempDir old;
  test::MakeTemplateProject(old / "MyApp", 16);
  const TResult refused = RunCommand({"--launcher", "--replace", "--format", "webp", Dir / "fg.png", old / "MyApp"});
  EXPECT_EQ(refused.Status, 1);
  EXPECT_NE(refused.Err.find(WebpMinSdkMessage), std::string::npos) << refused.Err;
  EXPECT_FALSE(Exists(old / "MyApp/app/src/main/res/mipmap-hdpi/ic_launcher_foreground.webp"));

  // A build file too large to read says nothing of the module: no WebP.
  test::WriteFileBytes(old / "MyApp/app/build.gradle.kts",
                       "android { defaultConfig { minSdk = 26 } }\n" + std::string(std::size_t{2} << 20, ' '));
  // The build file now starts with minSdk = 26, which would allow WebP, followed by 2 MiB of
  // spaces. The refusal shows that an oversized file is rejected whole and that its beginning is
  // not used as an answer.
  const TResult unknown = RunCommand({"--launcher", "--replace", "--format", "webp", Dir / "fg.png", old / "MyApp"});
  EXPECT_EQ(unknown.Status, 1);
  EXPECT_NE(unknown.Err.find("cannot tell the minimum SDK: Cannot read file"), std::string::npos) << unknown.Err;
  EXPECT_FALSE(Exists(old / "MyApp/app/src/main/res/mipmap-hdpi/ic_launcher_foreground.webp"));
}

TEST_F(IconCliTest, BackgroundImageCoversItsLayer)
{
  Make(24);
  // A solid blue image three times as wide as high, so that covering a square layer and merely
  // fitting inside it give different results.
  test::MakeUniform(30, 10, {255, 0, 0, 255}).SaveToFile(Dir / "bg.png");
  const TResult result =
      RunCommand({"--launcher", "--replace", "--name", "ic_shop", "--size", "40", "--background", Dir / "bg.png",
                  Dir / "fg.png", Dir / "MyApp"});
  ASSERT_EQ(result.Status, 0) << result.Err;
  const TAlphaBitmap background = Load(At("mipmap-xhdpi/ic_shop_background.png"));
  // 108 dp at xhdpi is 216 pixels. Covering that square scales the 30 x 10 image to 648 x 216 and
  // cuts off the sides; fitting it inside would give 216 x 72 and leave the corners checked below
  // clear.
  ASSERT_EQ(background.Width(), 216);
  for (const auto& [x, y] : {std::pair{0, 0}, {215, 215}, {108, 108}})
    EXPECT_EQ(background.ScanLine(y)[x], (TBGRAPixel{255, 0, 0, 255})) << x << ", " << y;
  EXPECT_NE(test::ReadFileBytes(At("mipmap-anydpi-v26/ic_shop.xml")).find("@mipmap/ic_shop_background"),
            std::string::npos);
  // With an image as background the XML refers to a mipmap, so no colour file belongs to this set.
  EXPECT_FALSE(Exists(At("values/ic_shop_background.xml")));
  // 40 dp at xhdpi: the disc (90 of the foreground's 200 pixels) spans 36 pixels.
  const TAlphaBitmap foreground = Load(At("mipmap-xhdpi/ic_shop_foreground.png"));
  // The canvas of 200 pixels becomes 40 dp, or 80 pixels, a scale of 0.4, so the disc has a radius
  // of 18 around column 108. Column 94 is 14 away and inside it; column 84 is 24 away and outside.
  EXPECT_EQ(foreground.ScanLine(108)[108 - 14].alpha, 255);
  EXPECT_EQ(foreground.ScanLine(108)[108 - 24].alpha, 0);
  // The set is named ic_shop while the template's manifest still names ic_launcher, so the run
  // must print the attributes to put there. It succeeds all the same, because the manifest is left
  // to the user.
  EXPECT_NE(result.Err.find("android:icon=\"@mipmap/ic_shop\" android:roundIcon=\"@mipmap/ic_shop_round\""),
            std::string::npos)
      << "the manifest does not use the new name: " << result.Err;
  QUILLFEN_REQUIRE_AAPT2_LINK();
  EXPECT_EQ(test::Aapt2LinkRefusal(Res, 24), "");
}

TEST_F(IconCliTest, ColourDefinedInAnotherValuesFileIsNamedNeverEdited)
{
  Make(24);
  const std::string colors = At("values/colors.xml");
  // The name appears twice, once in an XML comment and once as a real definition. The whole text
  // is kept to compare byte for byte after the runs.
  const std::string before = R"(<resources><!-- <color name="ic_launcher_background">#000</color> -->
    <color name="ic_launcher_background">#FF0000</color></resources>)";
  test::WriteFileBytes(colors, before);
  // Both runs must fail alike. A dry run reports the same refusal as a real one, and --replace
  // does not extend to a values file that the set does not own.
  for (const char* replace : {"--dry-run", "--replace"}) {
    const TResult result = RunCommand({"--launcher", replace, Dir / "fg.png", Dir / "MyApp"});
    EXPECT_EQ(result.Status, 1) << replace;
    EXPECT_NE(result.Err.find("values/colors.xml"), std::string::npos) << result.Err;
  }
  EXPECT_EQ(test::ReadFileBytes(colors), before);
  EXPECT_FALSE(Exists(At("mipmap-hdpi/ic_launcher_foreground.png")));
}

TEST_F(IconCliTest, DryRunListsEveryFileAndSizeAndWritesNothing)
{
  Make(24);
  // --replace is given together with --dry-run so that the listing gets past the template's WebP
  // icons and can say what would be replaced.
  const TResult result = RunCommand({"--launcher", "--dry-run", "--replace", Dir / "fg.png", Dir / "MyApp"});
  ASSERT_EQ(result.Status, 0) << result.Err;
  // Bitmaps are listed with their pixel size and XML files without one. The sizes follow from the
  // dp sizes: 108 dp at xxxhdpi is 432 and 48 dp at mdpi is 48.
  for (const std::string& line : {At("mipmap-xxxhdpi/ic_launcher_foreground.png") + " (432 x 432)",
                                 At("mipmap-mdpi/ic_launcher_round.png") + " (48 x 48)",
                                 At("mipmap-anydpi-v26/ic_launcher.xml"),
                                 Dir / "MyApp/app/src/main/ic_launcher-playstore.png (512 x 512)",
                                 "replaces " + At("mipmap-hdpi/ic_launcher.webp"), std::string("minimum SDK 24")})
    EXPECT_NE(result.Out.find(line), std::string::npos) << line << " in\n" << result.Out;
  // The file reported as replaced is still there, so the dry run removes nothing as well as adding
  // nothing.
  EXPECT_TRUE(Exists(At("mipmap-hdpi/ic_launcher.webp")));
  EXPECT_FALSE(Exists(At("mipmap-hdpi/ic_launcher_foreground.png")));
}

TEST_F(IconCliTest, NotificationIconIsWhiteWithTheSourcesAlpha)
{
  Make(24);
  const TResult result = RunCommand({"--notification", Dir / "fg.png", Dir / "MyApp"});
  ASSERT_EQ(result.Status, 0) << result.Err;
  // Without --name the icon is called after its source, here fg.png. That is accepted, and the
  // conventional ic_stat_ name is offered as advice, not as an error.
  EXPECT_NE(result.Err.find("ic_stat_fg"), std::string::npos) << "the usual prefix is suggested: " << result.Err;
  for (const auto& [density, halves] : Densities) {
    const TAlphaBitmap icon = Load(At(std::string("drawable-") + density + "/fg.png"));
    // A notification icon is 24 dp square: 24, 36, 48, 72 and 96 pixels in the order of Densities.
    const int side = 24 * halves / 2;
    ASSERT_EQ(icon.Width(), side) << density;
    ASSERT_EQ(icon.Height(), side) << density;
    // Guards the colour check below, which an entirely clear icon would pass without testing a
    // single pixel.
    bool visible = false;
    for (std::size_t i = 0; i < icon.PixelCount(); ++i) {
      const TBGRAPixel pixel = icon.Data()[i];
      if (pixel.alpha > 0) {
        visible = true;
        // No channel exceeds 255, so the sum reaches 765 only when all three are full. Soft edges
        // must be white too: the shape is carried by alpha alone.
        EXPECT_EQ(pixel.blue + pixel.green + pixel.red, 3 * 255) << density << " pixel " << i;
      }
    }
    EXPECT_TRUE(visible) << density;
    // Fitted into the middle 22 dp: the outer dp stays clear.
    EXPECT_EQ(icon.ScanLine(side / 2)[0].alpha, 0) << density;
  }
  QUILLFEN_REQUIRE_AAPT2_LINK();
  EXPECT_EQ(test::Aapt2LinkRefusal(Res, 24), "");
}

TEST_F(IconCliTest, FilesThatHideTheIconsAreNamed)
{
  // Minimum SDK 9 lies below the -v11 folder made next, so some devices take the new hdpi copy
  // while those from API level 11, Android 3.0, prefer the old file.
  Make(9);
  std::filesystem::create_directories(At("drawable-hdpi-v11"));
  MakeForeground().SaveToFile(At("drawable-hdpi-v11/ic_stat_fg.png"));
  const TResult notification = RunCommand({"--notification", "--name", "ic_stat_fg", Dir / "fg.png", Dir / "MyApp"});
  ASSERT_EQ(notification.Status, 0) << notification.Err;
  EXPECT_NE(notification.Err.find("drawable-hdpi-v11/ic_stat_fg.png hides the hdpi copy on Android 3.0 and later"),
            std::string::npos)
      << notification.Err;

  // The set's own adaptive icon hides its legacy icons by design: no warning.
  const TResult launcher = RunCommand({"--launcher", "--replace", Dir / "fg.png", Dir / "MyApp"});
  ASSERT_EQ(launcher.Status, 0) << launcher.Err;
  EXPECT_EQ(launcher.Err.find("hides"), std::string::npos) << launcher.Err;
}

TEST_F(IconCliTest, OpaqueNotificationSourceIsRefused)
{
  Make(24);
  // Android draws a status bar icon from its alpha alone, so a source that is opaque everywhere
  // would show as a filled square whatever its colours are.
  test::MakeUniform(20, 20, {10, 20, 30, 255}).SaveToFile(Dir / "ic_stat_solid.png");
  const TResult result = RunCommand({"--notification", Dir / "ic_stat_solid.png", Dir / "MyApp"});
  EXPECT_EQ(result.Status, 1);
  EXPECT_NE(result.Err.find("white square"), std::string::npos) << result.Err;
  // Asks for the folder, not a file in it: the source is refused before any output folder is made.
  EXPECT_FALSE(Exists(At("drawable-hdpi")));
}

// The bounding box of the pixels that show.
QRectLike VisibleBox(const TAlphaBitmap& bitmap)
{
  // Starts inside out, so the first visible pixel sets all four sides. A fully clear bitmap keeps
  // this start and yields Right < Left: for a width of 108 the computed width is -1 - 108 + 1 =
  // -108, which no size check here accepts.
  QRectLike box{bitmap.Width(), bitmap.Height(), -1, -1};
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x)
      if (bitmap.ScanLine(y)[x].alpha != 0)
        box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x), std::max(box.Bottom, y)};
  return box;
}

// The icon options as Image Asset Studio has them: each changes its files
// and nothing else, and the project still links.
TEST_F(IconCliTest, LauncherOptionsShapeTheFiles)
{
  QUILLFEN_REQUIRE_AAPT2_LINK();
  Make(24);
  const std::string fg = Dir / "fg.png";
  const std::string project = Dir / "MyApp";
  // Puts the given options between the fixed flags and the two paths, then expects success and a
  // clean link after every call. The checks are not fatal because GoogleTest's fatal ones need a
  // function that returns nothing. All calls share one project, so their order matters.
  const auto run = [&](std::vector<std::string> options) {
    options.insert(options.begin(), {"--launcher", "--replace"});
    options.insert(options.end(), {fg, project});
    const TResult result = RunCommand(options);
    EXPECT_EQ(result.Status, 0) << result.Err;
    EXPECT_EQ(test::Aapt2LinkRefusal(Res, 24), "");
    return result;
  };
  const std::string store = project + "/app/src/main/ic_launcher-playstore.png";
  const std::string legacy = At("mipmap-mdpi/ic_launcher.png");
  const std::string round = At("mipmap-mdpi/ic_launcher_round.png");

  // Although run passes --replace, the template's WebP legacy icons stay, because the set writes
  // nothing in their place. They still serve older devices, so no warning is due.
  const TResult kept = run({"--no-legacy"});
  EXPECT_FALSE(Exists(legacy));
  EXPECT_TRUE(Exists(At("mipmap-mdpi/ic_launcher.webp"))) << "the project's own legacy icons serve";
  EXPECT_EQ(kept.Err.find("No legacy icons"), std::string::npos) << kept.Err;

  // The previous run wrote this file. Removing it first lets its absence after --no-playstore show
  // that this run did not write it.
  std::filesystem::remove(store);
  run({"--no-round", "--no-playstore"});
  EXPECT_FALSE(Exists(store));
  EXPECT_FALSE(Exists(round)) << "the template's round icon was WebP, and stays";
  EXPECT_TRUE(Exists(At("mipmap-mdpi/ic_launcher_round.webp")));
  EXPECT_TRUE(Exists(legacy));

  // The red disc of 90 in 200 x 100: trimmed, it fills the foreground's box.
  run({"--trim", "--size", "50%"});  // 54 dp
  // 50% of the 108 dp layer is 54 dp, and at mdpi one dp is one pixel. Trimming cuts the source to
  // its disc, so the disc itself spans all 54.
  const QRectLike disc = VisibleBox(Load(At("mipmap-mdpi/ic_launcher_foreground.png")));
  EXPECT_EQ(disc.Right - disc.Left + 1, 54);
  // An SVG's clear margin goes too: a 12-unit square in a 24-unit drawing fills the box.
  test::WriteFileBytes(Dir / "square.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" height=\"24\" "
                                           "viewBox=\"0 0 24 24\"><rect x=\"6\" y=\"6\" width=\"12\" "
                                           "height=\"12\" fill=\"#1565C0\"/></svg>");
  // Called directly because run always passes fg.png, and here the foreground is the SVG.
  ASSERT_EQ(RunCommand({"--launcher", "--replace", "--trim", "--size", "60", Dir / "square.svg", project}).Status, 0);
  const QRectLike square = VisibleBox(Load(At("mipmap-xxxhdpi/ic_launcher_foreground.png")));
  // 60 dp at xxxhdpi is 240 pixels. Untrimmed, the square would take half the drawing's width and
  // span 120.
  EXPECT_EQ(square.Right - square.Left + 1, 240);
  EXPECT_EQ(square.Left, (432 - 240) / 2);
  run({"--size", "50%"});
  const QRectLike untrimmed = VisibleBox(Load(At("mipmap-mdpi/ic_launcher_foreground.png")));
  // The counterpart to the trimmed case: the full 200 pixel canvas now fills 54, so the disc of 90
  // spans about 90 * 54 / 200 = 24 pixels.
  EXPECT_LT(untrimmed.Right - untrimmed.Left + 1, 30);
  // A run without --no-playstore and --no-round writes both files again, so those options hold for
  // one run and leave no trace.
  EXPECT_TRUE(Exists(store));
  EXPECT_TRUE(Exists(round));

  // Legacy shapes at mdpi (48 x 48): a corner and the middle of an edge.
  struct TShapeCase {
    // Added to the fixed flags by run. When not empty, the second entry is the shape's name, which
    // the trace below uses.
    std::vector<std::string> Options;
    // Alpha of the top left pixel: 255 only for a shape that fills its corners.
    std::uint8_t CornerAlpha;
    // The pixel in row 24, column 1, in blue, green, red, alpha order.
    TBGRAPixel Edge;
  };
  // The first case is the default shape. #102030 appears as {0x30, 0x20, 0x10, 255} because blue
  // comes first. With shape none no background is drawn even though a colour is given, so the edge
  // stays entirely clear.
  const TShapeCase shapes[] = {
      {{}, 0, {255, 255, 255, 255}},
      {{"--legacy-shape", "square"}, 255, {255, 255, 255, 255}},
      {{"--legacy-shape", "circle", "--legacy-background", "#102030"}, 0, {0x30, 0x20, 0x10, 255}},
      {{"--legacy-shape", "none", "--legacy-background", "#102030"}, 0, {0, 0, 0, 0}},
  };
  for (const TShapeCase& shape : shapes) {
    // Tests for empty first, since the default case has no second option to name.
    SCOPED_TRACE(shape.Options.empty() ? "rounded-square" : shape.Options[1]);
    run(shape.Options);
    const TAlphaBitmap icon = Load(legacy);
    EXPECT_EQ(icon.ScanLine(0)[0].alpha, shape.CornerAlpha);
    const TBGRAPixel edge = icon.ScanLine(24)[1];
    // Converted to int so that a failure prints the four channels as numbers.
    EXPECT_EQ(std::vector<int>({edge.blue, edge.green, edge.red, edge.alpha}),
              std::vector<int>({shape.Edge.blue, shape.Edge.green, shape.Edge.red, shape.Edge.alpha}));
    EXPECT_EQ(Load(round).ScanLine(24)[1].alpha, 255) << "the round icon stays a filled circle";
  }

  // No legacy icon of the name left: devices before 8.0 would find none, and the run says so.
  for (const auto& [density, halves] : Densities)
    std::filesystem::remove(At(std::string("mipmap-") + density + "/ic_launcher.png"));
  // The same option as in the first run, but now the warning is due: the PNG icons were just
  // deleted, and earlier runs had already replaced the template's ic_launcher.webp. Devices at 24
  // and 25 know no adaptive icons and are left with nothing.
  const TResult missing = run({"--no-legacy"});
  EXPECT_NE(missing.Err.find("No legacy icons: devices before Android 8.0 (API level 26) find no mipmap/ic_launcher, "
                             "and the module's minimum SDK is 24"),
            std::string::npos)
      << missing.Err;
}

// A night set stands beside the day set: its folders in Android's qualifier
// order, its colour in values-night, legacy icons where the day set has
// them, and no second Play Store icon; the two link together.
TEST_F(IconCliTest, NightSetBesideTheDaySetLinks)
{
  struct TRow {
    int MinSdk;
    const char* Adaptive;
    // Stands for two expectations below: that night legacy icons exist, and that a night adaptive
    // icon is written at all.
    bool Legacy;
    const char* Linked;  // the adaptive icon night devices take, as the build files it
  };
  // At 26 the night adaptive icon would be the day's byte for byte (its
  // colour resolves to values-night by itself): only the legacy icons,
  // which a night device prefers to the day's adaptive icon, need their own.
  for (const TRow& row : {TRow{21, "mipmap-night-anydpi-v26", true, "res/mipmap-night-anydpi-v26/ic_launcher.xml"},
                          TRow{26, "mipmap-night-anydpi", false, "res/mipmap-anydpi-v21/ic_launcher.xml"}}) {
    SCOPED_TRACE(row.MinSdk);
    // Both rows use the same folder, so the first row's project has to go before Make builds one
    // with another minimum SDK.
    std::filesystem::remove_all(Dir / "MyApp");
    Make(row.MinSdk);
    ASSERT_EQ(RunCommand({"-q", "--launcher", "--replace", Dir / "fg.png", Dir / "MyApp"}).Status, 0);
    // Read after the day run and before the night run, to show that the night set leaves the store
    // icon byte for byte as it was.
    const std::string store = test::ReadFileBytes(Dir / "MyApp/app/src/main/ic_launcher-playstore.png");

    const TResult night =
        RunCommand({"--launcher", "--night", "--background", "#101010", Dir / "fg.png", Dir / "MyApp"});
    ASSERT_EQ(night.Status, 0) << night.Err;
    EXPECT_EQ(night.Err, "") << "the day set is there and the manifest shows the icon";
    EXPECT_EQ(Exists(At(std::string(row.Adaptive) + "/ic_launcher_round.xml")), row.Legacy);
    // The same foreground as the day's: its layers are the day set's, not written again.
    EXPECT_FALSE(Exists(At("mipmap-night-xxxhdpi/ic_launcher_foreground.png")));
    EXPECT_FALSE(Exists(At("mipmap-night-xxxhdpi/ic_launcher_monochrome.png")));
    EXPECT_EQ(Exists(At("mipmap-night-hdpi/ic_launcher.png")), row.Legacy);
    // The same colour name now has two values, dark in values-night and the default white in
    // values. The device picks one by its mode, which is why the adaptive icon can name it without
    // saying which.
    EXPECT_NE(test::ReadFileBytes(At("values-night/ic_launcher_background.xml")).find(">#101010<"), std::string::npos);
    EXPECT_NE(test::ReadFileBytes(At("values/ic_launcher_background.xml")).find(">#FFFFFF<"), std::string::npos);
    EXPECT_EQ(test::ReadFileBytes(Dir / "MyApp/app/src/main/ic_launcher-playstore.png"), store);

    QUILLFEN_REQUIRE_AAPT2_LINK();
    std::string dump;
    ASSERT_EQ(test::Aapt2LinkRefusal(Res, row.MinSdk, &dump), "");
    // The linked app must hold the night device's adaptive icon and the day set's foreground,
    // which the night set refers to and does not repeat.
    for (const std::string& file : {std::string(row.Linked), std::string("res/mipmap-hdpi-v4/ic_launcher_foreground.png")})
      EXPECT_NE(dump.find(file), std::string::npos) << file << " in\n" << dump;
  }
}

// The night set is checked as the day set is: its own values file and
// files in its folders are in the way, the day set's are not.
TEST_F(IconCliTest, NightSetChecksItsOwnFolders)
{
  Make(24);
  // Like run in the options test, but without checks of its own, since several of these calls are
  // meant to be refused.
  const auto launcher = [&](std::vector<std::string> options) {
    options.insert(options.begin(), "--launcher");
    options.insert(options.end(), {Dir / "fg.png", Dir / "MyApp"});
    return RunCommand(options);
  };
  // No day set of the name: devices in day mode would find no icon.
  const TResult lonely = launcher({"--night", "--name", "ic_shop", "--dry-run"});
  EXPECT_EQ(lonely.Status, 0) << lonely.Err;
  EXPECT_NE(lonely.Err.find("No mipmap/ic_shop without night"), std::string::npos) << lonely.Err;
  EXPECT_NE(lonely.Out.find(At("mipmap-night-anydpi-v26/ic_shop.xml")), std::string::npos) << lonely.Out;
  EXPECT_EQ(lonely.Out.find("playstore"), std::string::npos) << lonely.Out;
  EXPECT_FALSE(Exists(At("mipmap-night-hdpi")));

  const std::string colors = At("values-night/colors.xml");
  const std::string defined = R"(<resources><color name="ic_launcher_background">#000000</color></resources>)";
  test::WriteFileBytes(colors, defined);
  // --replace does not help: as with the day set, a definition in another values file is named and
  // left unchanged.
  const TResult colour = launcher({"--night", "--replace"});
  EXPECT_EQ(colour.Status, 1);
  EXPECT_NE(colour.Err.find("values-night/colors.xml already defines"), std::string::npos) << colour.Err;
  EXPECT_EQ(test::ReadFileBytes(colors), defined);
  // Removed so that the next refusal can come only from the file in drawable-night-hdpi.
  std::filesystem::remove(colors);

  // The template's day icon names drawable/ic_launcher_foreground: the night
  // foreground is its night value, in drawable-night-<d>.
  std::filesystem::create_directories(At("drawable-night-hdpi"));
  test::WriteFileBytes(At("drawable-night-hdpi/ic_launcher_foreground.webp"), "old");
  // The blocking file holds the text old and is no image at all, so it is its name and place that
  // count, not its content.
  const TResult inTheWay = launcher({"--night"});
  EXPECT_EQ(inTheWay.Status, 1);
  EXPECT_NE(inTheWay.Err.find("drawable-night-hdpi/ic_launcher_foreground.webp"), std::string::npos) << inTheWay.Err;
  EXPECT_EQ(inTheWay.Err.find("mipmap-hdpi/"), std::string::npos) << "the day set is not in the way\n" << inTheWay.Err;
  EXPECT_EQ(inTheWay.Err.find("drawable-v24/"), std::string::npos) << "the day set is not in the way\n" << inTheWay.Err;
  // With --replace the night WebP gives way to the PNG of the same name, while the day icons in
  // their own folders are left alone.
  ASSERT_EQ(launcher({"-q", "--night", "--replace"}).Status, 0);
  EXPECT_FALSE(Exists(At("drawable-night-hdpi/ic_launcher_foreground.webp")));
  EXPECT_TRUE(Exists(At("drawable-night-hdpi/ic_launcher_foreground.png")));
  EXPECT_TRUE(Exists(At("mipmap-hdpi/ic_launcher.webp"))) << "the template's day icons stay";

  // A version qualifier from adaptive icons on needs no legacy icons.
  const TResult versioned = launcher({"--qualifier", "v31", "--dry-run"});
  EXPECT_EQ(versioned.Status, 0) << versioned.Err;
  EXPECT_NE(versioned.Out.find(At("mipmap-anydpi-v31/ic_launcher.xml")), std::string::npos) << versioned.Out;
  EXPECT_NE(versioned.Out.find(At("values-v31/ic_launcher_background.xml")), std::string::npos) << versioned.Out;
  EXPECT_EQ(versioned.Out.find("ic_launcher.png"), std::string::npos) << versioned.Out;

  const TResult status = RunCommand({"-q", "--notification", "--night", "--name", "ic_stat_fg", Dir / "fg.png", Dir / "MyApp"});
  EXPECT_EQ(status.Status, 0) << status.Err;
  // 24 dp at xhdpi is 48 pixels: the night qualifier changes the folder and not the size.
  EXPECT_EQ(Load(At("drawable-night-xhdpi/ic_stat_fg.png")).Width(), 48);
  for (const std::vector<std::string>& usage :
       {std::vector<std::string>{"--notification", "--night", "--format", "vector"},
        std::vector<std::string>{"--launcher", "--qualifier", "xhdpi"}}) {
    // Copied because the table's entry is const and the paths still have to be added.
    std::vector<std::string> line = usage;
    line.insert(line.end(), {Dir / "fg.png", Dir / "MyApp"});
    EXPECT_EQ(RunCommand(line).Status, 2) << usage[1];
  }
}

// A flavour's icon set goes into its own source set, over main's: its
// adaptive icons in mipmap-anydpi-v26 even at minimum SDK 26, where main's
// would otherwise win over them; main's files and manifest stand as they are.
TEST_F(IconCliTest, FlavourSetOverMainsLinks)
{
  Make(26);
  // The flavour's res folder lies beside main's. It is spelled out because At reaches main's
  // folder only.
  const std::string free = Dir / "MyApp/app/src/free/res";
  const TResult result = RunCommand({"-q", "--launcher", "--source-set", "free", Dir / "fg.png", Dir / "MyApp"});
  // There is no --replace, though main holds files of the same names: a flavour's files are laid
  // over main's by the build, so they do not collide.
  ASSERT_EQ(result.Status, 0) << result.Err;
  EXPECT_EQ(result.Err, "");
  EXPECT_TRUE(Exists(free + "/mipmap-anydpi-v26/ic_launcher.xml"));
  EXPECT_EQ(Load(free + "/mipmap-xxxhdpi/ic_launcher_foreground.png").Width(), 432);
  // Legacy icons are left out because the minimum SDK is 26, even though the adaptive icon goes to
  // a -v26 folder here.
  EXPECT_FALSE(Exists(free + "/mipmap-hdpi/ic_launcher.png"));
  EXPECT_TRUE(Exists(At("mipmap-hdpi/ic_launcher.webp"))) << "main's icons are not in the way";
  EXPECT_TRUE(Exists(Dir / "MyApp/app/src/free/ic_launcher-playstore.png"));
  // A vector notification icon with --source-set is a usage error, status 2, and not a failed
  // check, which would be 1.
  EXPECT_EQ(RunCommand({"--notification", "--format", "vector", "--source-set", "free", Dir / "fg.png", Dir / "MyApp"})
                .Status,
            2);

  QUILLFEN_REQUIRE_AAPT2_LINK();
  // Linked as main with the flavour laid over it, the way the Android build combines the two.
  EXPECT_EQ(test::Aapt2LinkOverlayRefusal(Res, free, 26), "");
}

TEST_F(IconCliTest, IconUsageErrors)
{
  Make(24);
  // Each line breaks the command's rules in one way: a bad value, a second source, options that
  // exclude each other, or an option used without the kind of icon it belongs to.
  const std::vector<std::vector<std::string>> lines{
      {"--launcher", "--unit", "in", Dir / "fg.png", Dir / "MyApp"},
      {"--launcher", "--background", "#12345", Dir / "fg.png", Dir / "MyApp"},
      {"--launcher", Dir / "fg.png", Dir / "fg.png", Dir / "MyApp"},
      {"--notification", "--background", "#FFFFFF", Dir / "fg.png", Dir / "MyApp"},
      {"--launcher", "--mipmap", Dir / "fg.png", Dir / "MyApp"},
      {"--launcher", "--notification", Dir / "fg.png", Dir / "MyApp"},
      {"--background", "#FFFFFF", Dir / "fg.png", Dir / "MyApp"},
      {"--launcher", "--legacy-shape", "oval", Dir / "fg.png", Dir / "MyApp"},
      {"--launcher", "--legacy-background", "red", Dir / "fg.png", Dir / "MyApp"},
      {"--notification", "--no-round", Dir / "fg.png", Dir / "MyApp"},
      {"--notification", "--size", "50%", Dir / "fg.png", Dir / "MyApp"},
      {"--size", "50%", Dir / "fg.png", Dir / "MyApp"},
      {"--trim", Dir / "fg.png", Dir / "MyApp"},
  };
  // The message prints the second and third words, so a line added to the table needs at least
  // three.
  for (const auto& line : lines)
    EXPECT_EQ(RunCommand(line).Status, 2) << line[1] << " " << line[2];
  // A bad resource name is well-formed usage but fails the check, hence status 1 and not 2. The
  // message offers a valid form: Ic-Shop becomes ic_shop.
  const TResult badName = RunCommand({"--launcher", "--name", "Ic-Shop", Dir / "fg.png", Dir / "MyApp"});
  EXPECT_EQ(badName.Status, 1);
  EXPECT_NE(badName.Err.find("ic_shop"), std::string::npos) << badName.Err;
}

}  // namespace
}  // namespace quillfen

namespace quillfen {
namespace {

// The tool's own output passes its own check: after each row's runs on the
// template project, check reports nothing it did not report before, and
// the build links the project.
TEST_F(IconCliTest, OwnOutputPassesCheck)
{
  struct TRow {
    const char* Name;
    // Run in order on one project, so a later run finds what the earlier ones wrote.
    std::vector<std::vector<std::string>> Runs;  // each before the foreground and the project
    std::vector<std::string> Removed;            // template files taken away first
    std::vector<std::string> Written;            // expected afterwards
    std::vector<std::string> Absent;
    // Only the last run's messages are kept, so a text expected here must come from that run.
    const char* Err = "";                        // in the last run's standard error
  };
  // The night rows show where layers go: the template's day icon takes its layers from drawable,
  // so their night values go to drawable-night. After a day run the icon names mipmap layers,
  // which the same foreground need not repeat. The last two rows differ by --replace, which also
  // decides whether unused vector layers stay.
  const std::vector<TRow> rows = {
      {"night launcher over the template's drawable layers",
       {{"--launcher", "--night", "--background", "#000000"}},
       {},
       {"drawable-night-xxhdpi/ic_launcher_foreground.png", "values-night/ic_launcher_background.xml",
        "mipmap-night-anydpi-v26/ic_launcher.xml"},
       {"mipmap-night-xxhdpi/ic_launcher_foreground.png", "mipmap-night-xxhdpi/ic_launcher_monochrome.png"}},
      {"night launcher without a day colour: the day's background layer gets a night value",
       {{"--launcher", "--night", "--background", "#000000"}},
       {"values/ic_launcher_background.xml"},
       {"drawable-night-xxhdpi/ic_launcher_background.png"},
       {"values-night/ic_launcher_background.xml"}},
      {"day then night launcher with the same foreground",
       {{"--launcher", "--replace"}, {"--launcher", "--night", "--background", "#000000"}},
       {},
       {"mipmap-night-xxhdpi/ic_launcher.png", "values-night/ic_launcher_background.xml"},
       {"mipmap-night-xxhdpi/ic_launcher_foreground.png", "mipmap-night-xxhdpi/ic_launcher_monochrome.png"}},
      {"splash, then the night splash with the same logo",
       {{"--splash"}, {"--splash", "--night"}},
       {},
       {"values-night/splash_colors.xml"},
       {"drawable-night-xxhdpi/splash.png"}},
      {"a bitmap launcher leaves the template's vector layers unused",
       // The template's own WebP names, and adaptive icons that name only the
       // layers: nothing a person made is in the way.
       {{"--launcher", "--format", "webp"}},
       {},
       {"drawable-v24/ic_launcher_foreground.xml", "drawable/ic_launcher_background.xml"},
       {},
       "drawable-v24/ic_launcher_foreground.xml, drawable/ic_launcher_background.xml: no device uses it"},
      {"with --replace the unused vector foreground goes",
       {{"--launcher", "--replace"}},
       {},
       {"mipmap-xxhdpi/ic_launcher_foreground.png"},
       {"drawable-v24/ic_launcher_foreground.xml"}},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Name);
    std::filesystem::remove_all(Dir / "MyApp");
    Make(24);
    for (const std::string& removed : row.Removed)
      std::filesystem::remove(At(removed));
    // Taken after the row's files are removed, so whatever check says about that state counts as
    // known and not as something the runs caused.
    const TResult before = RunCommand({"check", Dir / "MyApp"});
    TResult last{};
    // Taken by value because the two paths are appended to each command, and the table is const.
    for (std::vector<std::string> run : row.Runs) {
      run.insert(run.end(), {Dir / "fg.png", Dir / "MyApp"});
      last = RunCommand(run);
      ASSERT_EQ(last.Status, 0) << last.Err;
    }
    EXPECT_NE(last.Err.find(row.Err), std::string::npos) << last.Err;
    for (const std::string& file : row.Written)
      EXPECT_TRUE(Exists(At(file))) << file;
    for (const std::string& file : row.Absent)
      EXPECT_FALSE(Exists(At(file))) << file;
    const TResult after = RunCommand({"check", Dir / "MyApp"});
    // Compared with the earlier report and not with an empty one, so findings the template already
    // has do not fail the test.
    EXPECT_EQ(after.Out, before.Out) << after.Out;
    QUILLFEN_REQUIRE_AAPT2_LINK();
    EXPECT_EQ(test::Aapt2LinkRefusal(Res, 24), "");
  }
}

// A set with a version qualifier is hidden as a plain one is: the folders'
// parsed qualifiers leave the version out, and so must the set's.
TEST_F(IconCliTest, HidingWarningsForAVersionedSet)
{
  Make(24);
  // An anydpi folder is preferred to one for a given density, and Android compares density before
  // version. So this file wins over drawable-hdpi-v31 and the like, even on devices at 31 and
  // later.
  std::filesystem::create_directories(At("drawable-anydpi"));
  test::WriteFileBytes(At("drawable-anydpi/ic_stat_fg.xml"), R"(<vector xmlns:android="http://schemas.android.com/apk/res/android"
    android:width="24dp" android:height="24dp" android:viewportWidth="24" android:viewportHeight="24">
    <path android:fillColor="#FFFFFF" android:pathData="M4,4h16v16h-16z"/></vector>)");
  // A dry run is enough, because the warning follows from the folders already there and the names
  // the set would write.
  const TResult result = RunCommand(
      {"--notification", "--qualifier", "v31", "--name", "ic_stat_fg", "--dry-run", Dir / "fg.png", Dir / "MyApp"});
  EXPECT_EQ(result.Status, 0) << result.Err;
  EXPECT_NE(result.Err.find("drawable-anydpi/ic_stat_fg.xml hides these copies"), std::string::npos) << result.Err;
}

}  // namespace
}  // namespace quillfen
