// quillfen-cli --splash on a project shaped like today's template: the
// files' sizes and places, the logo kept inside the circle the system
// shows, the colours in the tool's own values file, and the Android build's
// verdict on all of it.
#include "cli/CliRun.h"

#include "graphics/AlphaBitmap.h"
#include "files/SmallFile.h"
#include "core/VectorChecks.h"
#include "tests/cli/RunCommand.h"
#include "tests/support/Aapt2.h"
#include "tests/support/PngFixtures.h"
#include "tests/support/TempDir.h"
#include "tests/support/TemplateProject.h"
#include "tests/support/WebpFiles.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace quillfen {
namespace {

using test::RunCommand;
using test::TResult;
using test::TTempDir;

bool Exists(const std::string& path) { return std::filesystem::exists(path); }

TAlphaBitmap Load(const std::string& path)
{
  if (path.ends_with(".webp"))
    return test::LoadTestWebp(path);
  TAlphaBitmap bitmap;
  bitmap.LoadFromFile(path);
  return bitmap;
}

// An opaque blue square of Side pixels: its corners reach farthest from the middle.
TAlphaBitmap Square(int side)
{
  TAlphaBitmap bitmap(side, side);
  for (std::size_t i = 0; i < bitmap.PixelCount(); ++i)
    bitmap.Data()[i] = {255, 0, 0, 255};
  return bitmap;
}

// A red disc filling a 100 x 100 canvas.
TAlphaBitmap Disc()
{
  return test::MakeDisc(100, 100, 49.5, 49.5, 49.5, {0, 0, 255, 255});
}

// How far, in pixels, visible pixels of Bitmap reach past the centred
// circle of Diameter pixels (negative: all inside).
double PastCircle(const TAlphaBitmap& bitmap, double diameter)
{
  double most = -diameter;
  const double cx = bitmap.Width() / 2.0, cy = bitmap.Height() / 2.0;
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x)
      if (bitmap.ScanLine(y)[x].alpha >= 16)
        most = std::max(most, std::hypot(x + 0.5 - cx, y + 0.5 - cy) - diameter / 2);
  return most;
}

constexpr std::pair<const char*, int> Densities[] = {
    {"mdpi", 2}, {"hdpi", 3}, {"xhdpi", 4}, {"xxhdpi", 6}, {"xxxhdpi", 8}};  // in half steps of mdpi

class SplashCliTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    Res = test::MakeTemplateProject(Dir / "MyApp", 21);
    Square(120).SaveToFile(Dir / "square.png");
    Disc().SaveToFile(Dir / "disc.png");
    Square(50).SaveToFile(Dir / "brand.png");
  }
  [[nodiscard]] std::string At(const std::string& relative) const { return Res + "/" + relative; }
  [[nodiscard]] TResult Splash(std::vector<std::string> arguments)
  {
    arguments.push_back(Dir / "MyApp");
    return RunCommand(arguments);
  }

  TTempDir Dir;
  std::string Res;
};

// Each setting's files at every density, its window background and colours,
// and the whole project still linking at minSdk 21.
TEST_F(SplashCliTest, WritesEveryFileInItsPlaceAtItsSizeAndLinks)
{
  struct TCase {
    const char* What;
    std::vector<std::string> Options;
    const char* Extension;
    int CanvasDp;
    const char* Colours;  // the values file's colours, in order
    std::vector<const char*> Windows;
  };
  const TCase cases[] = {
      {"plain", {}, ".png", 288, "<color name=\"splash_background\">#FFFFFF</color>", {"drawable"}},
      {"icon background, branding, WebP",
       {"--icon-background", "#112233", "--background", "#abcdef", "--branding", "BRAND", "--format", "webp"},
       ".webp",
       240,
       "<color name=\"splash_background\">#abcdef</color>\n"
       "    <color name=\"splash_icon_background\">#112233</color>",
       {"drawable", "drawable-v23"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    std::vector<std::string> arguments{"--splash", Dir / "disc.png", "--replace"};
    for (const std::string& option : c.Options)
      arguments.push_back(option == "BRAND" ? Dir / "brand.png" : option);
    const TResult result = Splash(arguments);
    ASSERT_EQ(result.Status, 0) << result.Err;
    const bool branding = std::string(c.Extension) == ".webp";
    for (const auto& [density, halves] : Densities) {
      const std::string folder = std::string("drawable-") + density + "/";
      const TAlphaBitmap logo = Load(At(folder + "splash" + c.Extension));
      EXPECT_EQ(logo.Width(), c.CanvasDp * halves / 2) << folder;
      EXPECT_EQ(logo.Height(), c.CanvasDp * halves / 2) << folder;
      EXPECT_NE(result.Out.find(At(folder + "splash" + c.Extension)), std::string::npos) << result.Out;
      if (branding) {
        const TAlphaBitmap brand = Load(At(folder + "splash_branding.webp"));
        EXPECT_EQ(brand.Width(), 200 * halves / 2) << folder;
        EXPECT_EQ(brand.Height(), 80 * halves / 2) << folder;
        // The square image fitted into the 80 dp height, centred: clear at the sides.
        EXPECT_EQ(brand.ScanLine(brand.Height() / 2)[0].alpha, 0) << folder;
        EXPECT_EQ(brand.ScanLine(brand.Height() / 2)[brand.Width() / 2].alpha, 255) << folder;
      }
    }
    const std::string colours = test::ReadFileBytes(At("values/splash_colors.xml"));
    EXPECT_NE(colours.find(c.Colours), std::string::npos) << colours;
    for (const char* folder : c.Windows) {
      const std::string window = test::ReadFileBytes(At(std::string(folder) + "/splash_window.xml"));
      EXPECT_NE(window.find("<item android:drawable=\"@color/splash_background\" />"), std::string::npos) << window;
      EXPECT_NE(window.find("@drawable/splash\""), std::string::npos) << folder << ":\n" << window;
      EXPECT_EQ(window.find("_branding"), branding ? window.find("_branding") : std::string::npos) << window;
    }
    if (branding) {
      EXPECT_NE(test::ReadFileBytes(At("drawable-v23/splash_window.xml")).find("splash_icon_background"),
                std::string::npos);
    }

    QUILLFEN_REQUIRE_AAPT2_LINK();
    std::string dump;
    ASSERT_EQ(test::Aapt2LinkRefusal(Res, 21, &dump), "");
    for (const char* resource : {"drawable/splash\n", "drawable/splash_window\n", "color/splash_background\n"})
      EXPECT_NE(dump.find(resource), std::string::npos) << resource << " in\n" << dump;
  }
}

// Fitted by default, a logo's visible pixels stay inside the circle however
// its shape reaches out; a size that pushes them past it is warned of, by
// how far.
TEST_F(SplashCliTest, KeepsTheLogoInsideTheCircleAndWarnsWhenASizeDoesNot)
{
  for (const char* logo : {"disc.png", "square.png"}) {
    SCOPED_TRACE(logo);
    const TResult result = Splash({"--splash", Dir / logo, "--replace"});
    ASSERT_EQ(result.Status, 0) << result.Err;
    EXPECT_EQ(result.Err.find("past the"), std::string::npos) << result.Err;
    for (const auto& [density, halves] : Densities) {
      const TAlphaBitmap bitmap = Load(At(std::string("drawable-") + density + "/splash.png"));
      EXPECT_LE(PastCircle(bitmap, 192.0 * halves / 2), 1.0) << density;
      // Not shrunk more than it needs: it reaches to within 2 dp of the edge.
      EXPECT_GE(PastCircle(bitmap, 192.0 * halves / 2), -2.0 * halves / 2) << density;
    }
  }
  // The square's corners at 192 dp wide are 96 * (sqrt(2) - 1) = 39.8 dp past.
  const TResult result = Splash({"--splash", Dir / "square.png", "--size", "192"});
  ASSERT_EQ(result.Status, 0) << result.Err;
  const std::size_t at = result.Err.find("The logo shows ");
  ASSERT_NE(at, std::string::npos) << result.Err;
  EXPECT_NEAR(std::stod(result.Err.substr(at + 15)), 39.8, 0.3) << result.Err;
  EXPECT_NE(result.Err.find("dp past the 192 dp circle at the left, top, right and bottom"), std::string::npos)
      << result.Err;
  EXPECT_NE(result.Err.find("--size of 135 dp"), std::string::npos) << result.Err;
}

// The colours go only into the tool's own file: a file of that name holding
// anything else, or another file defining one of its colours, stops the run
// before anything is written.
TEST_F(SplashCliTest, RefusesToTouchValuesThatAreNotItsOwn)
{
  const std::string head = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<resources>\n";
  struct TCase {
    const char* What;
    const char* File;
    std::string Text;
    const char* Cause;
    std::vector<std::string> Options = {};
  };
  const std::string black = head + "  <color name=\"splash_background\">#000000</color>\n</resources>\n";
  const TCase cases[] = {
      {"a string in the file of its name", "values/splash_colors.xml",
       head + "  <string name=\"hello\">Hi</string>\n</resources>\n", "holds <string name=\"hello\">"},
      {"its colour in the user's colours", "values/my_colors.xml", black,
       "values/my_colors.xml already defines the colour splash_background"},
      // The build merges each configuration's values: a second value there fails it.
      {"its night colour in the user's night colours", "values-night/colors.xml", black,
       "values-night/colors.xml already defines the colour splash_background", {"--night"}},
      {"its landscape colour in the user's", "values-land/colors.xml", black,
       "values-land/colors.xml already defines the colour splash_background", {"--qualifier", "land"}},
      {"a values file too large to tell", "values/huge.xml", std::string(MaxSmallFileBytes + 1, ' '),
       "values/huge.xml (which cannot be read to tell: "},
      // An entity can hold a resource that no scan of the tags sees.
      {"a colour of the user's in an entity of the tool's file", "values/splash_colors.xml",
       "<?xml version=\"1.0\"?>\n<!DOCTYPE resources [<!ENTITY e \"<color name='brand_accent'>#FF0000</color>\">]>\n"
       "<resources>&e;<color name=\"splash_background\">#FFFFFF</color></resources>\n",
       "values/splash_colors.xml holds a document type declaration"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    std::filesystem::create_directories(std::filesystem::path(At(c.File)).parent_path());
    test::WriteFileBytes(At(c.File), c.Text);
    std::vector<std::string> arguments{"--splash", Dir / "disc.png", "--replace"};
    arguments.insert(arguments.end(), c.Options.begin(), c.Options.end());
    const TResult result = Splash(arguments);
    EXPECT_EQ(result.Status, 1) << result.Err;
    EXPECT_NE(result.Err.find(c.Cause), std::string::npos) << result.Err;
    EXPECT_EQ(test::ReadFileBytes(At(c.File)), c.Text);
    for (const char* folder : {"drawable-hdpi", "drawable-night-hdpi", "drawable-land-hdpi"})
      EXPECT_FALSE(Exists(At(std::string(folder) + "/splash.png"))) << folder;
    std::filesystem::remove(At(c.File));
  }
  // Its own file, written before, is simply written again.
  ASSERT_EQ(Splash({"--splash", Dir / "disc.png", "--background", "#000000"}).Status, 0);
  const TResult again = Splash({"--splash", Dir / "disc.png", "--background", "#102030"});
  ASSERT_EQ(again.Status, 0) << again.Err;
  EXPECT_NE(test::ReadFileBytes(At("values/splash_colors.xml")).find("#102030"), std::string::npos);
}

// Another file of a resource the splash screen writes stops it, and goes
// with --replace; --dry-run writes nothing.
TEST_F(SplashCliTest, OtherFilesOfItsResourcesStopItUntilReplaced)
{
  std::filesystem::create_directories(At("drawable-hdpi"));
  test::WriteFileBytes(At("drawable-hdpi/splash.webp"), "RIFF");
  const TResult dry = Splash({"--splash", Dir / "disc.png", "--dry-run", "--replace"});
  ASSERT_EQ(dry.Status, 0) << dry.Err;
  EXPECT_NE(dry.Out.find("(432 x 432)"), std::string::npos) << dry.Out;
  EXPECT_FALSE(Exists(At("drawable-hdpi/splash.png")));
  const TResult refused = Splash({"--splash", Dir / "disc.png"});
  EXPECT_EQ(refused.Status, 1);
  EXPECT_NE(refused.Err.find("drawable-hdpi/splash.webp"), std::string::npos) << refused.Err;
  EXPECT_NE(refused.Err.find("--replace"), std::string::npos) << refused.Err;
  EXPECT_FALSE(Exists(At("values/splash_colors.xml")));
  ASSERT_EQ(Splash({"--splash", Dir / "disc.png", "--replace"}).Status, 0);
  EXPECT_FALSE(Exists(At("drawable-hdpi/splash.webp")));
  EXPECT_TRUE(Exists(At("drawable-hdpi/splash.png")));
}

// The night variant lives in night folders beside the day set, which its
// window background falls back on, and the two link together.
TEST_F(SplashCliTest, NightVariantGoesIntoNightFoldersAndLinksWithTheDaySet)
{
  const TResult alone = Splash({"--splash", Dir / "disc.png", "--night"});
  ASSERT_EQ(alone.Status, 0) << alone.Err;
  EXPECT_NE(alone.Err.find("drawable/splash_window.xml is missing"), std::string::npos) << alone.Err;
  EXPECT_TRUE(Exists(At("drawable-night-xxxhdpi/splash.png")));
  EXPECT_FALSE(Exists(At("drawable-night/splash_window.xml")));
  EXPECT_NE(test::ReadFileBytes(At("values-night/splash_colors.xml")).find("#000000"), std::string::npos);
  const TResult day = Splash({"--splash", Dir / "disc.png", "--background", "#FFEEDD"});
  ASSERT_EQ(day.Status, 0) << day.Err;

  QUILLFEN_REQUIRE_AAPT2_LINK();
  std::string dump;
  ASSERT_EQ(test::Aapt2LinkRefusal(Res, 21, &dump), "");
  EXPECT_NE(dump.find("(night-hdpi) (file) res/drawable-night-hdpi-v8/splash.png"), std::string::npos) << dump;
}

// Night folders that are links to the day's would have the night set
// replace the day's files: the run stops before writing anything.
TEST_F(SplashCliTest, RefusesNightFoldersThatAreTheDaysFolders)
{
  ASSERT_EQ(Splash({"--splash", Dir / "disc.png"}).Status, 0);
  const std::string colours = test::ReadFileBytes(At("values/splash_colors.xml"));
  const std::string logo = test::ReadFileBytes(At("drawable-hdpi/splash.png"));
  std::filesystem::remove_all(At("values-night"));
  ASSERT_EQ(::symlink("values", At("values-night").c_str()), 0);
  for (const auto& [density, halves] : Densities)
    ASSERT_EQ(::symlink(("drawable-" + std::string(density)).c_str(), At("drawable-night-" + std::string(density)).c_str()), 0);
  const TResult night = Splash({"--splash", Dir / "square.png", "--night", "--background", "#000000", "--replace"});
  EXPECT_NE(night.Status, 0);
  EXPECT_NE(night.Err.find("is a link to"), std::string::npos) << night.Err;
  EXPECT_EQ(test::ReadFileBytes(At("values/splash_colors.xml")), colours);
  EXPECT_EQ(test::ReadFileBytes(At("drawable-hdpi/splash.png")), logo);
}

// A vector logo: one drawable/NAME.xml on the 288 dp canvas; below API 23 a
// window background can centre only a bitmap, so it gets its own for 23 on.
TEST_F(SplashCliTest, VectorLogoIsOneDrawableOnTheCanvasAndLinks)
{
  test::WriteFileBytes(Dir / "logo.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"48\" height=\"24\">"
                                         "<rect width=\"48\" height=\"24\" fill=\"#3366ff\"/></svg>");
  // Bitmaps of an earlier run would win over the vector: they go with --replace.
  ASSERT_EQ(Splash({"--splash", Dir / "disc.png"}).Status, 0);
  const TResult result =
      Splash({"--splash", Dir / "logo.svg", "--format", "vector", "--icon-background", "#000000", "--replace"});
  ASSERT_EQ(result.Status, 0) << result.Err;
  const std::string vector = test::ReadFileBytes(At("drawable/splash.xml"));
  for (const char* attribute : {"android:width=\"240dp\"", "android:height=\"240dp\"", "<group"})
    EXPECT_NE(vector.find(attribute), std::string::npos) << attribute << " in\n" << vector;
  EXPECT_FALSE(Exists(At("drawable-hdpi/splash.png")));
  EXPECT_EQ(test::ReadFileBytes(At("drawable/splash_window.xml")).find("@drawable/splash\""), std::string::npos);
  EXPECT_NE(test::ReadFileBytes(At("drawable-v23/splash_window.xml")).find("android:gravity=\"center\""),
            std::string::npos);

  // Gradients, which the system's window background cannot draw before API 24.
  test::WriteFileBytes(Dir / "gradient.svg",
                       "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"48\" height=\"48\"><linearGradient "
                       "id=\"g\"><stop offset=\"0\" stop-color=\"#f00\"/><stop offset=\"1\" stop-color=\"#00f\"/>"
                       "</linearGradient><rect width=\"48\" height=\"48\" fill=\"url(#g)\"/></svg>");
  const TResult gradient = Splash({"--splash", Dir / "gradient.svg", "--format", "vector"});
  EXPECT_EQ(gradient.Status, 1);
  EXPECT_NE(gradient.Err.find("gradients in a vector drawable need API level 24"), std::string::npos) << gradient.Err;

  // A logo that the vector would draw visibly otherwise (a stroke over a
  // fill at half opacity overlaps in the vector) is refused, as --format
  // vector refuses it.
  test::WriteFileBytes(Dir / "unlike.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"48\" height=\"48\">"
                                           "<rect x=\"8\" y=\"8\" width=\"32\" height=\"32\" fill=\"#f00\" "
                                           "stroke=\"#00f\" stroke-width=\"8\" opacity=\".5\"/></svg>");
  const TResult unlike = Splash({"--splash", Dir / "unlike.svg", "--format", "vector", "--name", "unlike"});
  EXPECT_EQ(unlike.Status, 1) << unlike.Err;
  EXPECT_TRUE(unlike.Err.starts_with(std::string(VectorDiffersMessage) + "\n")) << unlike.Err;
  EXPECT_NE(unlike.Err.find("unlike.svg\": "), std::string::npos) << unlike.Err;
  EXPECT_FALSE(Exists(At("drawable/unlike.xml")));

  QUILLFEN_REQUIRE_AAPT2_LINK();
  EXPECT_EQ(test::Aapt2LinkRefusal(Res, 21), "");
}

// Android 12's attributes are newer than the framework the build links
// against here: the theme items printed are checked as text.
TEST_F(SplashCliTest, PrintsTheThemeItemsAndEditsNoTheme)
{
  const std::string themes = test::ReadFileBytes(At("values/themes.xml"));
  const TResult result =
      Splash({"--splash", Dir / "disc.png", "--icon-background", "#123456", "--branding", Dir / "brand.png", "--name",
              "launch"});
  ASSERT_EQ(result.Status, 0) << result.Err;
  for (const char* item : {
           "Theme.SplashScreen.IconBackground",
           "<item name=\"windowSplashScreenBackground\">@color/launch_background</item>",
           "<item name=\"windowSplashScreenAnimatedIcon\">@drawable/launch</item>",
           "<item name=\"windowSplashScreenIconBackgroundColor\">@color/launch_icon_background</item>",
           "<item name=\"postSplashScreenTheme\">@style/",
           "<item name=\"android:windowSplashScreenBackground\">@color/launch_background</item>",
           "<item name=\"android:windowSplashScreenAnimatedIcon\">@drawable/launch</item>",
           "<item name=\"android:windowSplashScreenIconBackgroundColor\">@color/launch_icon_background</item>",
           "<item name=\"android:windowSplashScreenBrandingImage\">@drawable/launch_branding</item>",
           "<item name=\"android:windowBackground\">@drawable/launch_window</item>",
       })
    EXPECT_NE(result.Err.find(item), std::string::npos) << item << " in\n" << result.Err;
  EXPECT_EQ(test::ReadFileBytes(At("values/themes.xml")), themes);
}

// The logo is the first of the two operands, or the option's own value.
TEST_F(SplashCliTest, TakesTheLogoBeforeTheProjectOrAsTheOptionsValue)
{
  for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
           {"--splash", "--background", "#102030", Dir / "disc.png"},
           {Dir / "disc.png", "--splash", "--background=#102030"},
           {"--splash=" + Dir / "disc.png", "--background", "#102030"},
       }) {
    const TResult result = Splash(arguments);
    ASSERT_EQ(result.Status, 0) << arguments[0] << "\n" << result.Err;
    EXPECT_NE(test::ReadFileBytes(At("values/splash_colors.xml")).find("#102030"), std::string::npos);
    std::filesystem::remove(At("values/splash_colors.xml"));
  }
}

TEST_F(SplashCliTest, RefusesOptionsThatDoNotApply)
{
  for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
           {"--splash", "logo.png", "other.png"},
           {"--splash=logo.png", "other.png"},
           {"--splash", "--trim", "--format", "vector", "logo.svg"},
           {"--splash", "logo.png", "--icon-background", "red"},
           {"--splash", "logo.png", "--background", "#12345"},
           {"--splash", "logo.png", "--launcher"},
           {"--splash", "logo.png", "--mipmap"},
           {"--branding", "b.png", "src.png"},
       }) {
    const TResult result = Splash(arguments);
    EXPECT_EQ(result.Status, 2) << arguments[1];
    EXPECT_FALSE(Exists(At("values/splash_colors.xml")));
  }
}

}  // namespace
}  // namespace quillfen
