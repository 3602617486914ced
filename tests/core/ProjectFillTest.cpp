// Filling missing copies where another file of the resource already stands in
// the copy's configuration, and over a link at the copy's place.
#include "core/ProjectFill.h"

#include "graphics/Resample.h"
#include "graphics/WebpEncoder.h"
#include "tests/support/PixelAsserts.h"
#include "tests/support/PngChunks.h"
#include "tests/support/PngFixtures.h"
#include "tests/support/WebpFiles.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace quillfen {
namespace {

using test::TTempDir;

// Runs FillMissingCopies over real resource folders in a temporary directory and checks three
// views of each run: the returned counts, the callbacks of the report, and the files left on disk.
// TFillRecord gathers what the callbacks say, and a new one is made for each run because its lists
// only grow. The fixture's tests describe the missing copy by hand, so the description has to
// agree with the files they write. The vector test takes its list from AuditProject instead, which
// ties the audit's choice of source and sizes to what the fill then draws.
struct TFillRecord {
  std::vector<std::string> Written;
  std::vector<std::string> Skipped;  // "shown: reason"
  std::vector<std::string> Links;
  std::vector<std::string> Removed;
  // The callbacks hold this object's address, so a record has to stay where it was built: a copied
  // or moved one would still append to the vectors of the first.
  TFillReport Report{[this](const std::string& path) { Written.push_back(path); },
                     [this](const std::string& shown, const std::string& reason) { Skipped.push_back(shown + ": " + reason); },
                     [this](const std::string& path, const std::string& link) { Links.push_back(path + " -> " + link); },
                     [this](const std::string& path) { Removed.push_back(path); }};
};

// One resource with a single 64 x 32 bitmap at the highest density, and an hdpi folder where its
// copy is absent. Each test gets its own folder and may change Missing freely.
class ProjectFillTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    Dir.MakeDir("drawable-hdpi");
    // Stands for the same configuration as drawable-hdpi, since a density qualifier implies
    // version 4. The first test puts its competing file here.
    Dir.MakeDir("drawable-hdpi-v4");
    Dir.MakeDir("drawable-xxxhdpi");
    test::MakePhotoLike(64, 32).SaveToFile(Dir / "drawable-xxxhdpi/ic_star.png");
    // hdpi is 240 dpi and xxxhdpi 640, so the copy measures 64 * 240 / 640 = 24 by 32 * 240 / 640
    // = 12.
    Missing.Density = dpiHigh;
    Missing.Folder = Dir / "drawable-hdpi";
    Missing.Shown = "drawable-hdpi/ic_star";
    // The header's format and size repeat those of the PNG saved above; a test that changes the
    // file changes the header with it.
    Missing.Source = {dpiExtraExtraExtraHigh, Dir / "drawable-xxxhdpi", "ic_star.png", "drawable-xxxhdpi/ic_star.png",
                      Dir / "drawable-xxxhdpi/ic_star.png", {TImageFormat::Png, 64, 32}, false, {}};
  }

  TTempDir Dir;
  TMissingCopy Missing;
};

// The three runs share one folder and their order matters: the first two must leave the XML file
// in place for the third to remove.
TEST_F(ProjectFillTest, AnotherFileOfTheResourceSkipsTheCopyUnlessReplaced)
{
  // The file competes by its resource name alone; neither its folder's name nor its extension
  // matches the copy's.
  test::WriteFileBytes(Dir / "drawable-hdpi-v4/ic_star.xml", "<vector/>");
  TFillRecord skipped;
  const TFillOutcome kept = FillMissingCopies(Dir.Path(), {Missing}, {}, skipped.Report);
  EXPECT_EQ(kept.Skipped, 1);
  EXPECT_EQ(skipped.Skipped, std::vector<std::string>{"drawable-hdpi/ic_star: another file of the resource stands in "
                                                      "its configuration: drawable-hdpi-v4/ic_star.xml"});
  EXPECT_TRUE(skipped.Written.empty());
  EXPECT_EQ(test::ListDir(Dir / "drawable-hdpi"), std::vector<std::string>{});

  // The first flag makes it a dry run, the second lets the copy replace the other file. The
  // removal is reported although the file is still there afterwards.
  TFillRecord dryRun;
  (void)FillMissingCopies(Dir.Path(), {Missing}, {true, true, {}}, dryRun.Report);
  EXPECT_EQ(dryRun.Removed, std::vector<std::string>{Dir / "drawable-hdpi-v4/ic_star.xml"});
  EXPECT_EQ(test::ListDir(Dir / "drawable-hdpi-v4"), std::vector<std::string>{"ic_star.xml"});

  TFillRecord replaced;
  const TFillOutcome made = FillMissingCopies(Dir.Path(), {Missing}, {false, true, {}}, replaced.Report);
  EXPECT_EQ(made.Written, 1);
  EXPECT_EQ(replaced.Written, std::vector<std::string>{Dir / "drawable-hdpi/ic_star.png"});
  // The real run has to remove exactly what the dry run announced.
  EXPECT_EQ(replaced.Removed, dryRun.Removed);
  EXPECT_EQ(test::ListDir(Dir / "drawable-hdpi-v4"), std::vector<std::string>{});
  TAlphaBitmap copy;
  copy.LoadFromFile(Dir / "drawable-hdpi/ic_star.png");
  EXPECT_EQ(copy.Width(), 24);
  EXPECT_EQ(copy.Height(), 12);
}

// The link does not count as another file of the resource: the copy is written with default
// options, without asking for a replacement.
TEST_F(ProjectFillTest, ALinkAtTheCopysPlaceIsReplacedNotWrittenThrough)
{
  // A separate temporary folder, so the link leads out of the resource root.
  TTempDir outside;
  test::WriteFileBytes(outside / "victim.png", "keep");
  // Asserted, because without the link the copy would be an ordinary new file and the checks below
  // would prove nothing about links.
  ASSERT_EQ(::symlink((outside / "victim.png").c_str(), (Dir / "drawable-hdpi/ic_star.png").c_str()), 0);
  TFillRecord record;
  const TFillOutcome outcome = FillMissingCopies(Dir.Path(), {Missing}, {}, record.Report);
  EXPECT_EQ(outcome.Written, 1);
  // Writing through the link would have put PNG bytes here.
  EXPECT_EQ(test::ReadFileBytes(outside / "victim.png"), "keep");
  EXPECT_EQ(record.Links, std::vector<std::string>{Dir / "drawable-hdpi/ic_star.png" + " -> " + (outside / "victim.png")});
}

// A WebP resource's missing copy is WebP too, lossless, at the copy's size.
TEST_F(ProjectFillTest, AWebpResourceGetsAWebpCopy)
{
  // Kept in memory so that the expected pixels can be computed without going through the fill.
  const TAlphaBitmap source = test::MakePhotoLike(64, 32);
  test::WriteFileBytes(Dir / "drawable-xxxhdpi/ic_moon.webp", EncodeWebp(source));
  // Density and Folder stay as the fixture set them; only the shown name and the source differ. No
  // build file stands in this folder, and the WebP copy is written all the same.
  TMissingCopy missing = Missing;
  missing.Shown = "drawable-hdpi/ic_moon";
  missing.Source = {dpiExtraExtraExtraHigh, Dir / "drawable-xxxhdpi", "ic_moon.webp", "drawable-xxxhdpi/ic_moon.webp",
                    Dir / "drawable-xxxhdpi/ic_moon.webp", {TImageFormat::WebP, 64, 32}, false, {}};
  TFillRecord record;
  const TFillOutcome made = FillMissingCopies(Dir.Path(), {missing}, {}, record.Report);
  // Stops here with the reason for a skip, before the copy is loaded.
  ASSERT_EQ(made.Written, 1) << (record.Skipped.empty() ? "" : record.Skipped.front());
  EXPECT_EQ(record.Written, std::vector<std::string>{Dir / "drawable-hdpi/ic_moon.webp"});
  const TAlphaBitmap copy = test::LoadTestWebp(Dir / "drawable-hdpi/ic_moon.webp");
  EXPECT_EQ(copy.Width(), 24);
  EXPECT_EQ(copy.Height(), 12);
  // The pixels match only if neither the source's encoding nor the copy's loses anything and the
  // fill resamples the same way.
  test::ExpectSamePixels(copy, ResampleBitmap(source, 24, 12));
}

// A WebP copy goes only into a module whose minimum SDK shows it.
TEST_F(ProjectFillTest, AWebpCopyNeedsAModuleThatShowsIt)
{
  const struct {
    const char* build;  // the module's build.gradle
    // Also serves as the flag for the expected outcome: an empty text means one file written, any
    // other means none.
    const char* skipped;  // a part of the reason; empty when the copy is written
  } cases[] = {
      {"android { defaultConfig { minSdkVersion 18 } }", ""},
      {"android { defaultConfig { minSdkVersion 16 } }", "minSdk 16 in"},
      {nullptr, "cannot tell the minimum SDK: "},  // a build file too large to read
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.build ? c.build : "oversized");
    TTempDir project;
    // The build file is found three levels above res: from res through main and src to app.
    const std::string res = project.MakeDir("app/src/main/res");
    project.MakeDir("app/src/main/res/drawable-hdpi");
    project.MakeDir("app/src/main/res/drawable-xxxhdpi");
    // The large file is 2 << 20 = 2097152 spaces after a first line that names SDK 18. That SDK
    // would do, so a reader content with the beginning of the file would write the copy; the case
    // expects a refusal instead.
    test::WriteFileBytes(project / "app/build.gradle",
                         c.build ? c.build : "minSdkVersion 18\n" + std::string(std::size_t{2} << 20, ' '));
    test::WriteFileBytes(res + "/drawable-xxxhdpi/ic_moon.webp", EncodeWebp(test::MakePhotoLike(64, 32)));
    TMissingCopy missing;
    missing.Density = dpiHigh;
    missing.Folder = res + "/drawable-hdpi";
    missing.Shown = "drawable-hdpi/ic_moon";
    missing.Source = {dpiExtraExtraExtraHigh, res + "/drawable-xxxhdpi", "ic_moon.webp",
                      "drawable-xxxhdpi/ic_moon.webp", res + "/drawable-xxxhdpi/ic_moon.webp",
                      {TImageFormat::WebP, 64, 32}, false, {}};
    TFillRecord record;
    const TFillOutcome made = FillMissingCopies(res, {missing}, {}, record.Report);
    EXPECT_EQ(made.Written, *c.skipped ? 0 : 1);
    EXPECT_EQ(test::ListDir(res + "/drawable-hdpi").size(), *c.skipped ? 0u : 1u);
    if (*c.skipped) {
      ASSERT_EQ(record.Skipped.size(), 1u);
      EXPECT_NE(record.Skipped[0].find(c.skipped), std::string::npos) << record.Skipped[0];
      // The reason names the build file it rests on, so the user knows where to look.
      EXPECT_NE(record.Skipped[0].find(project / "app/build.gradle"), std::string::npos) << record.Skipped[0];
    }
  }
}

// Other people's files are read under the project's limits, which a source
// the user picked (the same file, given to the copy run) passes.
TEST_F(ProjectFillTest, ASourceBeyondTheProjectsLimitsIsSkippedWithTheCause)
{
  // 5000 * 4000 is 20000000 pixels, above the limit of 16777216. The IDAT chunk holds just two
  // bytes and no pixel rows, so the size has to be refused before decoding, or the error would be
  // a different one.
  test::WriteFileBytes(Dir / "drawable-xxxhdpi/ic_star.png",
                       test::PngStart(5000, 4000, 6) + test::PngChunk("IDAT", "\x78\x9c") + test::PngChunk("IEND", ""));
  Missing.Source.Header = {TImageFormat::Png, 5000, 4000};
  TFillRecord record;
  const TFillOutcome outcome = FillMissingCopies(Dir.Path(), {Missing}, {}, record.Report);
  EXPECT_EQ(outcome.Written, 0);
  // Counted as failed, not skipped, yet the cause still arrives through the report's skip
  // callback.
  EXPECT_EQ(outcome.Failed, 1);
  ASSERT_EQ(record.Skipped.size(), 1u);
  EXPECT_NE(record.Skipped[0].find("Image too large: 5000 x 4000 pixels (at most 16777216 pixels)"), std::string::npos)
      << record.Skipped[0];
  EXPECT_EQ(test::ListDir(Dir / "drawable-hdpi"), std::vector<std::string>{});
}

}  // namespace
}  // namespace quillfen

namespace quillfen {
namespace {

// A vector drawable of the resource is what its missing copies are drawn
// from, sharp and at the sizes its bitmaps give; other XML is no source.
TEST(ProjectFillVectors, MissingCopiesAreDrawnFromTheResourcesVector)
{
  // The fill refers to a colour resource, so a red copy also shows that values/colors.xml was
  // looked up. 24dp gives 24 pixels at mdpi, 48 at xhdpi and 96 at xxxhdpi.
  const std::string redVector = R"(<vector xmlns:android="http://schemas.android.com/apk/res/android"
    android:width="24dp" android:height="24dp" android:viewportWidth="24" android:viewportHeight="24">
    <path android:fillColor="@color/flag" android:pathData="M0,0h24v24h-24z"/></vector>)";
  const std::string shape = R"(<shape xmlns:android="http://schemas.android.com/apk/res/android"/>)";
  struct TCase {
    const char* Name;
    std::vector<std::pair<std::string, int>> Bitmaps;  // blue squares: path, side
    std::pair<std::string, std::string> Xml;            // path, content
    std::string Source;                                 // the missing copies' source
    std::vector<std::pair<std::string, int>> Copies;    // path, side; red when drawn from the vector
  };
  // In the first case both folders above hdpi lack a copy. In the second the vector itself
  // occupies xxxhdpi, which leaves only xhdpi. In the third the shape is passed over and the
  // largest bitmap, 96 pixels at xxxhdpi, is scaled to 36 and 48.
  const TCase cases[] = {
      {"a vector in the folder without density",
       {{"drawable-mdpi/ic_flag.png", 24}, {"drawable-hdpi/ic_flag.png", 36}},
       {"drawable/ic_flag.xml", redVector},
       "drawable/ic_flag.xml",
       {{"drawable-xhdpi/ic_flag.png", 48}, {"drawable-xxxhdpi/ic_flag.png", 96}}},
      {"a vector above the highest bitmap's density",
       {{"drawable-mdpi/ic_flag.png", 24}, {"drawable-hdpi/ic_flag.png", 36}},
       {"drawable-xxxhdpi/ic_flag.xml", redVector},
       "drawable-xxxhdpi/ic_flag.xml",
       {{"drawable-xhdpi/ic_flag.png", 48}}},
      {"a shape is no source",
       {{"drawable-mdpi/ic_flag.png", 24}, {"drawable-xxxhdpi/ic_flag.png", 96}},
       {"drawable/ic_flag.xml", shape},
       "drawable-xxxhdpi/ic_flag.png",
       {{"drawable-hdpi/ic_flag.png", 36}, {"drawable-xhdpi/ic_flag.png", 48}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TTempDir dir;
    // There is no drawable-xxhdpi, and no case expects a copy for it: a density whose folder the
    // project lacks is not reported as missing.
    for (const char* folder : {"drawable", "drawable-mdpi", "drawable-hdpi", "drawable-xhdpi", "drawable-xxxhdpi", "values"})
      dir.MakeDir(folder);
    test::WriteFileBytes(dir / "values/colors.xml", R"(<resources><color name="flag">#FF0000</color></resources>)");
    // Pixels are in blue, green, red, alpha order, so these squares are blue and the vector's
    // copies red. The colour thus tells which source a copy came from.
    for (const auto& [path, side] : c.Bitmaps)
      test::MakeUniform(side, side, {255, 0, 0, 255}).SaveToFile(dir / path);
    test::WriteFileBytes(dir / c.Xml.first, c.Xml.second);
    const TProjectAudit audit = AuditProject(dir.Path());
    // Asserted because the next line reads the first element.
    ASSERT_EQ(audit.Missing.size(), c.Copies.size());
    EXPECT_EQ(audit.Missing[0].Source.Shown, c.Source);
    TFillRecord record;
    const TFillOutcome outcome = FillMissingCopies(dir.Path(), audit.Missing, {}, record.Report);
    EXPECT_EQ(outcome.Written, int(c.Copies.size())) << testing::PrintToString(record.Skipped);
    const bool vector = c.Source.ends_with(".xml");
    for (const auto& [path, side] : c.Copies) {
      TAlphaBitmap copy;
      copy.LoadFromFile(dir / path);
      EXPECT_EQ(copy.Width(), side) << path;
      EXPECT_EQ(copy.Height(), side) << path;
      // The middle pixel, for instance row 24 and column 24 of a 48 pixel copy, lies away from the
      // edges, where drawing or scaling might blend colours.
      EXPECT_EQ(copy.ScanLine(side / 2)[side / 2], (vector ? TBGRAPixel{0, 0, 255, 255} : TBGRAPixel{255, 0, 0, 255}))
          << path;
    }
  }
}

}  // namespace
}  // namespace quillfen
