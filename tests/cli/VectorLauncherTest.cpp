// quillfen-cli --launcher --format vector: the adaptive icon's foreground
// and monochrome layers as vector drawables, judged by the Android build and
// by drawing them beside the bitmap layers the same icon gets without it.
#include "core/IconRun.h"
#include "core/VectorRun.h"
#include "graphics/AlphaBitmap.h"
#include "vector/VectorImage.h"
#include "tests/cli/RunCommand.h"
#include "graphics/PngCodec.h"
#include "tests/support/Aapt2.h"
#include "tests/support/PngFixtures.h"
#include "tests/support/TempDir.h"
#include "tests/support/TemplateProject.h"

#include <filesystem>
#include <sstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace quillfen {
namespace {

using test::RunCommand;
using test::TResult;

// Runs the launcher icon command with vector layers on template projects and checks the res
// folder, the adaptive icon's XML and the messages. Make creates a project under a chosen name,
// sets Project and Res for the helpers and writes the source pictures beside the project, so it
// comes before any run. Tests that loop over successful runs pass a new name each time, so that no
// case meets the output of another. The template already has a foreground in drawable-v24, which
// stops a run, so tests either pass --replace, delete that file first or expect the refusal.
bool Exists(const std::string& path) { return std::filesystem::exists(path); }

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Every fill and stroke colour of a vector drawable is opaque white.
bool OnlyWhite(const std::string& xml)
{
  int colours = 0;
  // The text Color=" ends both the fillColor and the strokeColor attribute and is 7 characters
  // long, so the value starts at at + 7. The 8 characters compared include the closing quote, so a
  // longer value such as #FFFFFF00 does not pass as white.
  for (std::size_t at = xml.find("Color=\""); at != std::string::npos; at = xml.find("Color=\"", at + 1), ++colours)
    if (xml.compare(at + 7, 8, "#FFFFFF\"") != 0)
      return false;
  // A drawable without any colour attribute must not count as white, or an empty layer would pass.
  return colours > 0;
}

// Wider than high and off the middle, so that a wrong inset or aspect shows.
const std::string Badge = R"~(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 40 20">
<rect x="1" y="1" width="30" height="18" rx="4" fill="#1565C0"/>
<circle cx="30" cy="10" r="8" fill="#FFB300" stroke="#5D4037" stroke-width="2"/></svg>)~";

// The same kind of picture as a vector drawable: a red bar, a green square.
const std::string BadgeVector = R"~(<vector xmlns:android="http://schemas.android.com/apk/res/android"
    android:width="40dp" android:height="20dp" android:viewportWidth="40" android:viewportHeight="20">
    <path android:fillColor="#C62828" android:pathData="M1,1h30v18h-30z"/>
    <path android:fillColor="#2E7D32" android:pathData="M24,4h14v12h-14z"/></vector>)~";

// A ring: the monochrome image of its own.
const std::string Ring = R"~(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24">
<circle cx="12" cy="12" r="8" fill="none" stroke="#000" stroke-width="3"/></svg>)~";

class VectorLauncherTest : public ::testing::Test {
protected:
  // Project and Res always point at the project made last. A test that compares two projects has
  // to load what it needs from the first before it makes the second.
  void Make(int minSdk, const std::string& name = "MyApp")
  {
    Project = Dir / name;
    Res = test::MakeTemplateProject(Project, minSdk);
    test::WriteFileBytes(Dir / "badge.svg", Badge);
    test::WriteFileBytes(Dir / "badge.xml", BadgeVector);
    test::WriteFileBytes(Dir / "ring.svg", Ring);
  }
  // The source is a name inside Dir, not a path. Options that name other files, such as
  // --monochrome, get no such prefix, so the caller has to add Dir itself.
  TResult Run(const std::string& source, std::vector<std::string> options)
  {
    options.insert(options.begin(), {"--launcher", "--format", "vector"});
    options.push_back(Dir / source);
    options.push_back(Project);
    return RunCommand(options);
  }
  [[nodiscard]] std::string At(const std::string& relative) const { return Res + "/" + relative; }
  [[nodiscard]] std::string Text(const std::string& relative) const { return test::ReadFileBytes(At(relative)); }

  test::TTempDir Dir;
  std::string Project;
  std::string Res;
};

TEST_F(VectorLauncherTest, WritesVectorLayersThatTheAdaptiveIconNamesAndTheBuildLinks)
{
  struct TCase {
    const char* Source;
    const char* Monochrome;  // --monochrome
    int MinSdk;
  };
  // The rows lie on both sides of API 26, where adaptive icons begin, and mix SVG and vector
  // drawable sources with a derived, an absent and a separate monochrome image.
  const TCase cases[] = {
      {"badge.svg", "auto", 21}, {"badge.svg", "none", 26}, {"badge.xml", "auto", 26},
      {"badge.xml", "ring.svg", 21}, {"badge.svg", "ring.svg", 26},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Source) + " --monochrome " + c.Monochrome + " at minSdk " + std::to_string(c.MinSdk));
    // The name is built from the whole case, for example "Appbadge.svgauto21", so every row starts
    // from an untouched template.
    Make(c.MinSdk, "App" + std::string(c.Source) + c.Monochrome + std::to_string(c.MinSdk));
    // The template's drawable-v24 foreground would win over drawable/ on
    // every device that shows adaptive icons.
    const std::string monochrome = std::string(c.Monochrome) == "ring.svg" ? Dir / c.Monochrome : c.Monochrome;
    // The first run leaves out --replace and must write nothing; the second run below then starts
    // from the same project.
    const TResult refused = Run(c.Source, {"--monochrome", monochrome});
    ASSERT_EQ(refused.Status, 1) << refused.Err;
    EXPECT_TRUE(Has(refused.Err, "drawable-v24/ic_launcher_foreground.xml")) << refused.Err;
    EXPECT_FALSE(Exists(At("drawable/ic_launcher_foreground.xml")));

    const TResult result = Run(c.Source, {"--replace", "--monochrome", monochrome});
    ASSERT_EQ(result.Status, 0) << result.Err;
    EXPECT_FALSE(Exists(At("drawable-v24/ic_launcher_foreground.xml")));
    const std::string foreground = Text("drawable/ic_launcher_foreground.xml");
    // An adaptive icon layer is 108 dp square whatever the shape of the source, here 40 by 20.
    EXPECT_TRUE(Has(foreground, R"(android:width="108dp")")) << foreground;
    EXPECT_TRUE(Has(foreground, R"(android:height="108dp")")) << foreground;
    const bool mono = std::string(c.Monochrome) != "none";
    EXPECT_EQ(Exists(At("drawable/ic_launcher_monochrome.xml")), mono);
    // From minSdk 26 on, every device knows adaptive icons and the folder needs no version. Below
    // that, -v26 keeps the XML away from devices that cannot read it.
    const std::string folder = c.MinSdk >= 26 ? "mipmap-anydpi/" : "mipmap-anydpi-v26/";
    const std::string adaptive = Text(folder + "ic_launcher.xml");
    EXPECT_TRUE(Has(adaptive, R"(<foreground android:drawable="@drawable/ic_launcher_foreground"/>)")) << adaptive;
    // Comparing with mono checks both ways: the element is there with a monochrome layer and
    // missing without one, where it would name a drawable that does not exist.
    EXPECT_EQ(Has(adaptive, R"(<monochrome android:drawable="@drawable/ic_launcher_monochrome"/>)"), mono)
        << adaptive;
    if (mono) {
      EXPECT_TRUE(OnlyWhite(Text("drawable/ic_launcher_monochrome.xml")));
    }
    for (const char* density : {"mdpi", "xxxhdpi"}) {
      const std::string mipmap = std::string("mipmap-") + density + "/";
      // The layers are now drawables, so no bitmap layer may be written beside them. The plain
      // ic_launcher.png is still needed where minSdk is below 26.
      EXPECT_FALSE(Exists(At(mipmap + "ic_launcher_foreground.png")));
      EXPECT_EQ(Exists(At(mipmap + "ic_launcher.png")), c.MinSdk < 26) << "legacy icons below adaptive icons";
    }
    EXPECT_TRUE(Exists(Project + "/app/src/main/ic_launcher-playstore.png"));

    // A second run writes the same bytes.
    const std::string monochromeXml = mono ? Text("drawable/ic_launcher_monochrome.xml") : "";
    // This run has no --replace: the template's foreground is gone by now, and the tool's own
    // vectors do not count as being in the way.
    ASSERT_EQ(Run(c.Source, {"--monochrome", monochrome}).Status, 0);
    EXPECT_EQ(Text("drawable/ic_launcher_foreground.xml"), foreground);
    if (mono) {
      EXPECT_EQ(Text("drawable/ic_launcher_monochrome.xml"), monochromeXml);
    }

    // The tool's output passes its own check; without a monochrome layer it
    // says so, as the user chose.
    const TResult check = RunCommand({"check", Project});
    // A single warning is enough for status 1, so a project without a monochrome layer gets 1
    // although its files are as asked for.
    EXPECT_EQ(check.Status, mono ? 0 : 1) << check.Out << check.Err;
    std::istringstream lines(check.Out);
    for (std::string line; std::getline(lines, line);)
      EXPECT_TRUE(line.starts_with("checked ") || (!mono && Has(line, ": warning: no-monochrome: "))) << line;
    // An if inside the loop lets the other rows run even where the build tool is not available.
    if (test::Aapt2LinkAvailable()) {
      EXPECT_EQ(test::Aapt2LinkRefusal(Res, c.MinSdk), "");
    }
  }
}

// The vector foreground, drawn by the tool's renderer at xxxhdpi, against
// the bitmap foreground the same icon gets without --format vector.
TEST_F(VectorLauncherTest, TheVectorLayerDrawsLikeTheBitmapLayer)
{
  // Both source formats go through both routes at three sizes, so a wrong scale or inset in one
  // route shows as a difference.
  for (const char* source : {"badge.svg", "badge.xml"})
    for (const char* size : {"66", "40", "108"}) {
      SCOPED_TRACE(std::string(source) + " --size " + size);
      Make(26, std::string("Bitmap") + source + size);
      ASSERT_EQ(RunCommand({"--launcher", "--replace", "--size", size, Dir / source, Project}).Status, 0);
      TAlphaBitmap bitmap;
      bitmap.LoadFromFile(At("mipmap-xxxhdpi/ic_launcher_foreground.png"));
      // 108 dp at 4 pixels a dp is 432. The vector is rendered at this size below, so the two
      // drawings can be compared pixel by pixel.
      ASSERT_EQ(bitmap.Width(), 432);

      Make(26, std::string("Vector") + source + size);
      const TResult result = Run(source, {"--replace", "--size", size});
      ASSERT_EQ(result.Status, 0) << result.Err;
      // The XML is read back from the res folder, so what is drawn is the file the build would get
      // and not the converter's state in memory.
      const TVectorImage vector(Text("drawable/ic_launcher_foreground.xml"));
      const TDrawingDifference difference = CompareDrawings(vector.Image().Render(432, 432), bitmap);
      // One drawing comes straight from the source and the other by way of path data, so a small
      // limit is used instead of equality.
      EXPECT_LE(difference.Share(), 0.001) << difference.Text();
    }
}

TEST_F(VectorLauncherTest, LayerFilesInTheWayStopTheRunUnlessReplacedAndDryRunWritesNothing)
{
  Make(26);
  // With the template's foreground out of the way, the refusal below is about the bitmap layers.
  std::filesystem::remove(At("drawable-v24/ic_launcher_foreground.xml"));
  // An earlier bitmap run's layers, and a bitmap that would win over the vector at hdpi.
  ASSERT_EQ(RunCommand({"--launcher", "--replace", Dir / "badge.svg", Project}).Status, 0);
  std::filesystem::create_directories(At("drawable-hdpi"));
  test::WriteFileBytes(At("drawable-hdpi/ic_launcher_monochrome.png"), "png");

  // The three runs build on each other: the refused run and the dry run must leave the bitmap
  // layers in place, or the last run would have nothing to remove.
  const TResult refused = Run("badge.svg", {});
  EXPECT_EQ(refused.Status, 1);
  for (const char* file : {"mipmap-mdpi/ic_launcher_foreground.png", "mipmap-xxxhdpi/ic_launcher_monochrome.png",
                           "drawable-hdpi/ic_launcher_monochrome.png"})
    EXPECT_TRUE(Has(refused.Err, file)) << file << " in " << refused.Err;
  EXPECT_TRUE(Has(refused.Err, "--replace")) << refused.Err;

  // --replace lets the dry run get past the conflict, so it can list what it would remove. The two
  // checks at its end make sure that neither the writing nor the removing took place.
  const TResult dry = Run("badge.svg", {"--replace", "--dry-run"});
  ASSERT_EQ(dry.Status, 0) << dry.Err;
  EXPECT_TRUE(Has(dry.Out, At("drawable/ic_launcher_foreground.xml") + "\n")) << dry.Out;
  EXPECT_TRUE(Has(dry.Out, "replaces " + At("mipmap-hdpi/ic_launcher_foreground.png"))) << dry.Out;
  EXPECT_TRUE(Has(dry.Out, "foreground vector against its source: 0 % of")) << dry.Out;
  EXPECT_FALSE(Exists(At("drawable/ic_launcher_foreground.xml")));
  EXPECT_TRUE(Exists(At("mipmap-hdpi/ic_launcher_foreground.png")));

  const TResult replaced = Run("badge.svg", {"--replace"});
  ASSERT_EQ(replaced.Status, 0) << replaced.Err;
  EXPECT_TRUE(Has(replaced.Err, "removed " + At("drawable-hdpi/ic_launcher_monochrome.png"))) << replaced.Err;
  for (const char* gone : {"mipmap-hdpi/ic_launcher_foreground.png", "mipmap-xxxhdpi/ic_launcher_monochrome.png",
                           "drawable-hdpi/ic_launcher_monochrome.png"})
    EXPECT_FALSE(Exists(At(gone))) << gone;
  if (test::Aapt2LinkAvailable()) {
    EXPECT_EQ(test::Aapt2LinkRefusal(Res, 26), "");
  }
}

// A layer folder that is a link out of the project is compiled by the build
// all the same, and its foreground would outrank the new layer: the run
// stops, and removes nothing outside the project.
TEST_F(VectorLauncherTest, ALayerFolderLinkedOutOfTheProjectStopsTheRun)
{
  Make(26);
  // The folder moves to Dir, beside the project and not inside it. The link keeps the old name, so
  // the foreground is still found under drawable-v24.
  std::filesystem::rename(At("drawable-v24"), Dir / "elsewhere");
  ASSERT_EQ(::symlink((Dir / "elsewhere").c_str(), At("drawable-v24").c_str()), 0);
  // Even --replace does not help here, as the file to be removed lies outside the project.
  const TResult refused = Run("badge.svg", {"--replace"});
  EXPECT_EQ(refused.Status, 1) << refused.Err;
  EXPECT_TRUE(Has(refused.Err, "drawable-v24/ic_launcher_foreground.xml")) << refused.Err;
  EXPECT_TRUE(Has(refused.Err, "outside the project")) << refused.Err;
  EXPECT_TRUE(Exists(Dir / "elsewhere/ic_launcher_foreground.xml"));
  EXPECT_FALSE(Exists(At("drawable/ic_launcher_foreground.xml")));
}

TEST_F(VectorLauncherTest, RefusesWhatCannotBeAVectorLayer)
{
  const std::string gradient = R"~(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24">
<linearGradient id="g"><stop offset="0" stop-color="red"/><stop offset="1" stop-color="blue"/></linearGradient>
<circle cx="12" cy="12" r="10" fill="url(#g)"/></svg>)~";
  const std::string text = R"~(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24">
<text x="2" y="20">A</text></svg>)~";
  struct TCase {
    const char* Name;
    std::string Source;
    std::vector<std::string> Options;
    int Status;
    std::string Err;
  };
  const std::vector<TCase> cases = {
      {"bitmap.png", "", {}, 1, "is a PNG file: only an SVG or a vector drawable becomes one"},
      {"text.svg", text, {}, 1, "line 2: <text> cannot be part of a vector drawable"},
      {"gradient.svg", gradient, {}, 1, std::string(VectorGradientMessage) + "\nminSdk 21 in "},
      {"badge.svg", Badge, {"--monochrome", "bitmap.png"}, 1, "only an SVG or a vector drawable becomes one"},
      {"badge.svg", Badge, {"--trim"}, 2, "--trim"},
  };
  // One project serves all rows, because each of them must fail without writing. minSdk 21 is low
  // enough for the gradient to be refused, and below 26, so a successful run would also write the
  // legacy icon that the last check looks for.
  Make(21);
  // Together with --replace this rules out a refusal over existing files, so the message has to
  // come from the source or the option.
  std::filesystem::remove(At("drawable-v24/ic_launcher_foreground.xml"));
  // The first row has no source text and the loop then writes no file, so this PNG must exist
  // before the loop.
  TAlphaBitmap(8, 8).SaveToFile(Dir / "bitmap.png");
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    if (!c.Source.empty())
      test::WriteFileBytes(Dir / c.Name, c.Source);
    std::vector<std::string> options = {"--replace"};
    // Only the bitmap's name becomes a path in Dir; options such as --trim go through unchanged.
    // --trim is also the one row with status 2, being an option that does not fit and not a
    // picture that fails.
    for (const std::string& option : c.Options)
      options.push_back(option == "bitmap.png" ? std::string(Dir / option) : option);
    const TResult result = Run(c.Name, options);
    EXPECT_EQ(result.Status, c.Status);
    EXPECT_TRUE(Has(result.Err, c.Err)) << result.Err;
    EXPECT_FALSE(Exists(At("drawable/ic_launcher_foreground.xml")));
    // No legacy icon either: a refused layer must not leave half an icon set behind.
    EXPECT_FALSE(Exists(At("mipmap-mdpi/ic_launcher.png")));
  }
}

}  // namespace
}  // namespace quillfen

namespace quillfen {
namespace {

// The converter's notes and the hiding warnings reach the user together:
// neither replaces the other.
TEST_F(VectorLauncherTest, ConverterNotesStayBesideHidingWarnings)
{
  Make(21);
  // Both squares are drawn clockwise, so with nonzero filling the hole from 8,8 to 16,16 closes.
  // That gives the converter something to note at minSdk 21.
  test::WriteFileBytes(Dir / "holed.svg", R"~(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24">
<path fill-rule="evenodd" fill="#1565C0" d="M2,2h20v20h-20z M8,8h8v8h-8z"/></svg>)~");
  // On an xxhdpi device with API 31 or later, Android prefers the -v31 folder, so this file would
  // be shown instead of the copy the run writes to mipmap-xxhdpi.
  std::filesystem::create_directories(At("mipmap-xxhdpi-v31"));
  // 144 pixels is 48 dp at the 3 pixels a dp of xxhdpi, the normal size of a launcher icon there.
  test::WriteFileBytes(At("mipmap-xxhdpi-v31/ic_launcher_round.png"), EncodePng(test::MakeUniform(144, 144, {10, 20, 30, 255})));
  // --replace clears the template's foreground but does not turn the -v31 file into an error: the
  // run succeeds, and both messages are expected on the error stream.
  const TResult result = Run("holed.svg", {"--replace"});
  ASSERT_EQ(result.Status, 0) << result.Err;
  EXPECT_NE(result.Err.find("evenodd"), std::string::npos) << result.Err;
  EXPECT_NE(result.Err.find("mipmap-xxhdpi-v31/ic_launcher_round.png hides the xxhdpi copy"), std::string::npos)
      << result.Err;
}

}  // namespace
}  // namespace quillfen
