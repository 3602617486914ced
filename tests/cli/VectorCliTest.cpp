// quillfen-cli --format vector on a project shaped like today's template:
// the file it writes, the checks that stop it, and the Android build's verdict.
#include "core/VectorRun.h"
#include "graphics/AlphaBitmap.h"
#include "tests/cli/RunCommand.h"
#include "tests/support/Aapt2.h"
#include "tests/support/TempDir.h"
#include "tests/support/TemplateProject.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace quillfen {
namespace {

using test::RunCommand;
using test::TResult;

// Runs quillfen-cli on a template project in a temporary directory and judges it by exit status,
// by the two output streams and by what is left in the res folder. Make lays out the project and
// the source picture and stores the res path, so it has to come before Run and At. Run puts the
// format option ahead of a test's own options and the source and project paths after them. A test
// may call Make again to change the picture or minSdk; Dir stays the same, so a later check that a
// file is absent relies on the earlier runs having written none.
bool Exists(const std::string& path)
{
  return std::filesystem::exists(path);
}

// Fill and stroke differ and neither is white, so the notification test can tell that both were
// recoloured.
const std::string Star = R"~(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24">
<path d="M12 2l3 7h7l-6 4 2 8-6-5-6 5 2-8-6-4h7z" fill="#fc0" stroke="#a80" stroke-width="1"/></svg>)~";

const std::string Gradient = R"~(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24">
<linearGradient id="g"><stop offset="0" stop-color="red"/><stop offset="1" stop-color="blue"/></linearGradient>
<circle cx="12" cy="12" r="10" fill="url(#g)"/></svg>)~";

class VectorCliTest : public ::testing::Test {
protected:
  void Make(int minSdk, const std::string& svg = Star)
  {
    Res = test::MakeTemplateProject(Dir / "MyApp", minSdk);
    test::WriteFileBytes(Dir / "ic_star.svg", svg);
  }
  TResult Run(std::vector<std::string> options)
  {
    options.insert(options.begin(), "--format=vector");
    options.push_back(Dir / "ic_star.svg");
    options.push_back(Dir / "MyApp");
    return RunCommand(options);
  }
  [[nodiscard]] std::string At(const std::string& relative) const { return Res + "/" + relative; }

  test::TTempDir Dir;
  std::string Res;
};

TEST_F(VectorCliTest, WritesOneDrawableThatTheBuildLinks)
{
  Make(24);
  // Without --unit the size counts as inches: 0.15 * 160 = 24.
  const TResult result = Run({"--size", "0.15"});  // 24 dp
  ASSERT_EQ(result.Status, 0) << result.Err;
  // Equality, not a search: standard output carries the written path and nothing else, so a stray
  // note or a second file would fail here.
  EXPECT_EQ(result.Out, At("drawable/ic_star.xml") + "\n");
  const std::string xml = test::ReadFileBytes(At("drawable/ic_star.xml"));
  EXPECT_NE(xml.find(R"(android:width="24dp")"), std::string::npos) << xml;
  EXPECT_NE(xml.find(R"(android:viewportWidth="24")"), std::string::npos) << xml;
  // No --replace is given, so this also shows that the tool's own earlier drawable does not stop a
  // run, as a bitmap of the same name does.
  EXPECT_EQ(Run({"--size", "0.15"}).Status, 0);
  EXPECT_EQ(test::ReadFileBytes(At("drawable/ic_star.xml")), xml) << "a second run writes other bytes";
  QUILLFEN_REQUIRE_AAPT2_LINK();
  EXPECT_EQ(test::Aapt2LinkRefusal(Res, 24), "");
}

TEST_F(VectorCliTest, SizesInDpAndCentimetresAt160DpToTheInch)
{
  Make(24);
  ASSERT_EQ(Run({"--unit", "dp", "--size", "48"}).Status, 0);
  EXPECT_NE(test::ReadFileBytes(At("drawable/ic_star.xml")).find(R"(android:width="48dp")"), std::string::npos);
  // 2.54 cm is one inch and so 160 dp. The file still holds 48dp from the run before, so finding
  // the new width proves that it was rewritten.
  ASSERT_EQ(Run({"--unit", "cm", "--size", "2.54"}).Status, 0);
  EXPECT_NE(test::ReadFileBytes(At("drawable/ic_star.xml")).find(R"(android:width="160dp")"), std::string::npos);
}

TEST_F(VectorCliTest, RefusesWhatAVectorCannotHoldAndWritesNothing)
{
  Make(24, R"~(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24">
<text x="2" y="20">A</text></svg>)~");
  const TResult result = Run({});
  EXPECT_EQ(result.Status, 1);
  EXPECT_EQ(result.Err, std::string(VectorSourceMessage) + "\n\"" + (Dir / "ic_star.svg") +
                            "\": line 2: <text> cannot be part of a vector drawable\n");
  EXPECT_FALSE(Exists(At("drawable/ic_star.xml")));
}

TEST_F(VectorCliTest, BitmapsOfTheSameNameStopTheRunUnlessReplaced)
{
  Make(24);
  test::WriteFileBytes(At("mipmap-hdpi/ic_star.png"), "not a drawable");  // another kind: no conflict
  std::filesystem::create_directories(At("drawable-hdpi"));
  std::filesystem::create_directories(At("drawable-xxhdpi"));
  // The bytes are no real images; the run has to find the conflict from folder, name and
  // extension.
  test::WriteFileBytes(At("drawable-hdpi/ic_star.png"), "png");
  test::WriteFileBytes(At("drawable-xxhdpi/ic_star.webp"), "webp");
  const TResult refused = Run({});
  EXPECT_EQ(refused.Status, 1);
  // The second path follows the line break directly, so conflicts are listed relative to the res
  // folder, one a line, with hdpi before xxhdpi.
  EXPECT_NE(refused.Err.find("drawable-hdpi/ic_star.png\ndrawable-xxhdpi/ic_star.webp\n"), std::string::npos)
      << refused.Err;
  EXPECT_FALSE(Exists(At("drawable/ic_star.xml")));

  const TResult replaced = Run({"--replace"});
  ASSERT_EQ(replaced.Status, 0) << replaced.Err;
  EXPECT_TRUE(Exists(At("drawable/ic_star.xml")));
  EXPECT_FALSE(Exists(At("drawable-hdpi/ic_star.png")));
  EXPECT_FALSE(Exists(At("drawable-xxhdpi/ic_star.webp")));
  // Removals are reported on the error stream with full paths, leaving standard output to the
  // written file. Equality also shows that the mipmap file of the same name was not reported as
  // removed.
  EXPECT_EQ(replaced.Err, "removed " + At("drawable-hdpi/ic_star.png") + "\nremoved " +
                              At("drawable-xxhdpi/ic_star.webp") + "\n");
}

TEST_F(VectorCliTest, FollowsTheModulesMinimumSdk)
{
  // Gradients in vector drawables came with API 24, so at minSdk 21 the run has to refuse this
  // source.
  Make(21, Gradient);
  const TResult refused = Run({});
  EXPECT_EQ(refused.Status, 1);
  EXPECT_TRUE(refused.Err.starts_with(std::string(VectorGradientMessage) + "\nminSdk 21 in ")) << refused.Err;
  EXPECT_NE(refused.Err.find("\nline 2: <linearGradient>\n"), std::string::npos) << refused.Err;

  const std::string build = test::ReadFileBytes(Dir / "MyApp/app/build.gradle.kts");
  // Appending a second android block leaves the first one, and minSdk 21 with it, in place. The
  // support library is then the one thing that changed, and the same gradient passes.
  test::WriteFileBytes(Dir / "MyApp/app/build.gradle.kts",
                       build + "\nandroid { defaultConfig { vectorDrawables { useSupportLibrary = true } } }\n");
  EXPECT_EQ(Run({}).Status, 0);

  // Both squares run clockwise, so inside the inner one the winding number is 2: evenodd leaves a
  // hole there, nonzero fills it. The run goes through and reports this loss in a note instead of
  // refusing.
  Make(21, R"~(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24">
<path fill-rule="evenodd" d="M2 2H22V22H2Z M6 6H18V18H6Z"/></svg>)~");
  const TResult evenOdd = Run({});
  EXPECT_EQ(evenOdd.Status, 0);
  EXPECT_NE(evenOdd.Err.find("fill evenodd shapes as nonzero, so their holes are filled (line 2: <path>)"),
            std::string::npos)
      << evenOdd.Err;

  // Platform support for vector drawables starts at API 21. Below that the run still succeeds, and
  // its note names the minSdk it found.
  Make(19);
  const TResult old = Run({});
  EXPECT_EQ(old.Status, 0);
  EXPECT_NE(old.Err.find("minSdk 19 in "), std::string::npos) << old.Err;
  EXPECT_NE(old.Err.find("the build draws PNGs from the vector for older devices"), std::string::npos) << old.Err;
}

TEST_F(VectorCliTest, RefusesAResultThatDrawsVisiblyOtherwiseAndDryRunShowsTheDifference)
{
  // A radial gradient over a wide box is an ellipse in SVG; a vector
  // drawable's radial gradient is always a circle.
  Make(24, R"~(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24">
<radialGradient id="r"><stop offset="0" stop-color="white"/><stop offset="1" stop-color="black"/></radialGradient>
<rect y="8" width="24" height="8" fill="url(#r)"/></svg>)~");
  // At minSdk 24 gradients are allowed, so this refusal comes from comparing the drawings and not
  // from the SDK check.
  const TResult refused = Run({});
  EXPECT_EQ(refused.Status, 1);
  EXPECT_TRUE(refused.Err.starts_with(std::string(VectorDiffersMessage) + "\n")) << refused.Err;
  // With no --size the drawable is 160 dp wide: 160 * 4 = 640 pixels a side, and 640 * 640 =
  // 409600.
  EXPECT_NE(refused.Err.find("% of 409600 pixels differ at 4 px a dp"), std::string::npos) << refused.Err;
  EXPECT_FALSE(Exists(At("drawable/ic_star.xml")));

  Make(24);
  const TResult dry = Run({"--dry-run", "--unit", "dp", "--size", "40"});
  EXPECT_EQ(dry.Status, 0) << dry.Err;
  // The pixel count follows the size asked for: 40 dp * 4 = 160 pixels a side, and 160 * 160 =
  // 25600.
  EXPECT_NE(dry.Out.find("Difference from the source\n  0 % of 25600 pixels differ"), std::string::npos) << dry.Out;
  EXPECT_FALSE(Exists(At("drawable/ic_star.xml")));
}

TEST_F(VectorCliTest, ANotificationIconIsOneWhiteVectorOf24Dp)
{
  Make(24);
  // No size is passed, so the 24 dp checked below is the notification icon's own default, not the
  // 160 dp of a plain vector run.
  const TResult result = RunCommand(
      {"--notification", "--format", "vector", "--name", "ic_stat_star", Dir / "ic_star.svg", Dir / "MyApp"});
  ASSERT_EQ(result.Status, 0) << result.Err;
  EXPECT_EQ(result.Out, At("drawable/ic_stat_star.xml") + "\n");
  const std::string xml = test::ReadFileBytes(At("drawable/ic_stat_star.xml"));
  EXPECT_NE(xml.find(R"(android:width="24dp")"), std::string::npos) << xml;
  // The source had #fc0 for the fill and #a80 for the stroke; both must come out white.
  EXPECT_NE(xml.find(R"(android:fillColor="#FFFFFF")"), std::string::npos) << xml;
  EXPECT_NE(xml.find(R"(android:strokeColor="#FFFFFF")"), std::string::npos) << xml;
  QUILLFEN_REQUIRE_AAPT2_LINK();
  EXPECT_EQ(test::Aapt2LinkRefusal(Res, 24), "");
}

TEST_F(VectorCliTest, AVectorDrawableIsASourceDrawnAtEachCopysSize)
{
  Make(24);
  test::WriteFileBytes(Dir / "ic_vec.xml", R"~(<vector xmlns:android="http://schemas.android.com/apk/res/android"
    android:width="24dp" android:height="12dp" android:viewportWidth="24" android:viewportHeight="12">
    <path android:fillColor="#FF0000" android:pathData="M0,0h24v12h-24z"/></vector>)~");
  const TResult result = RunCommand({"--mipmap", "--unit", "dp", "--size", "48", Dir / "ic_vec.xml", Dir / "MyApp"});
  ASSERT_EQ(result.Status, 0) << result.Err;
  TAlphaBitmap copy;
  copy.LoadFromFile(At("mipmap-xxxhdpi/ic_vec.png"));
  // xxxhdpi has 4 pixels a dp, so 48 dp gives 192. The height keeps the source's 24:12 shape and
  // is 96.
  EXPECT_EQ(copy.Width(), 192);
  EXPECT_EQ(copy.Height(), 96);
  // The last pixel of the last row shows that the drawing reaches the far corner. The channels are
  // in BGRA order, so this is opaque red.
  EXPECT_EQ(copy.ScanLine(95)[191], (TBGRAPixel{0, 0, 255, 255}));

  // And a vector again, at the width asked for.
  ASSERT_EQ(RunCommand({"--format", "vector", "--unit", "dp", "--size", "48", Dir / "ic_vec.xml", Dir / "MyApp"}).Status,
            0);
  const std::string xml = test::ReadFileBytes(At("drawable/ic_vec.xml"));
  EXPECT_NE(xml.find(R"(android:width="48dp")"), std::string::npos) << xml;
  EXPECT_NE(xml.find(R"(android:height="24dp")"), std::string::npos) << xml;
  // Only the outer size doubled; the path stays in the 24 by 12 viewport. The relative h and v
  // steps come back as absolute points: h24 from 0,0 is L24,0, then v12 is L24,12.
  EXPECT_NE(xml.find(R"(android:pathData="M0,0L24,0L24,12L0,12Z")"), std::string::npos) << xml;
  // The PNG that the mipmap run above wrote serves as the source here, so that run has to come
  // first.
  const TResult png = RunCommand({"--format", "vector", At("mipmap-xxxhdpi/ic_vec.png"), Dir / "MyApp"});
  EXPECT_EQ(png.Status, 1);
  EXPECT_NE(png.Err.find("ic_vec.png\" is a PNG file: only an SVG or a vector drawable becomes one"), std::string::npos)
      << png.Err;

  // And an icon set's foreground.
  const TResult icon = RunCommand({"--launcher", "--name", "ic_vec", Dir / "ic_vec.xml", Dir / "MyApp"});
  ASSERT_EQ(icon.Status, 0) << icon.Err;
  TAlphaBitmap foreground;
  foreground.LoadFromFile(At("mipmap-xxxhdpi/ic_vec_foreground.png"));
  // The centre is tested because the foreground layer may have empty margins around the picture.
  EXPECT_EQ(foreground.ScanLine(foreground.Height() / 2)[foreground.Width() / 2], (TBGRAPixel{0, 0, 255, 255}));
}

}  // namespace
}  // namespace quillfen
