// Copies in another format than PNG: their names, the same pixels as the PNG
// copies (lossless) or close to them and smaller (lossy), on both the
// streamed and the whole-bitmap path; the module's minimum SDK deciding
// whether WebP may be written; and a nine-patch staying PNG.
#include "core/CopyRun.h"

#include "strings/ShellQuote.h"
#include "tests/support/PixelAsserts.h"
#include "tests/support/PngFixtures.h"
#include "tests/support/TempDir.h"
#include "tests/support/WebpFiles.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>

namespace quillfen {
namespace {

using test::ListDir;
using test::TTempDir;

// Answers no to these questions, so a test has to prepare everything its run needs: the density
// folders must exist, and other files of the same resource must be gone beforehand.
class TQuietFrontEnd : public IRunFrontEnd {
public:
  bool MakeFolders(const TProjectFolders&, const TFolderSet&) override { return false; }
  bool UseSuggestedName(const std::string&, const std::string&) override { return false; }
  bool ReplaceFiles(const std::vector<TResourceFile>&) override { return false; }
};

TEST(OutputFormat, CopyNames)
{
  // Only the last extension is exchanged, so my.icon.png becomes my.icon.webp, and the new one is
  // in lower case. A given name replaces the source's base name, and an image extension typed with
  // it gives way to the format's. Whether the copy is a nine-patch depends on the source:
  // "bg_button" for bg.9.png becomes bg_button.9.png.
  const struct {
    const char* source;
    // Empty when no name was asked for; the copies are then named after the source.
    std::optional<std::string> name;
    TCopyFormat format;
    const char* copies;
  } cases[] = {
      {"/a/icon.png", {}, ifPng, "icon.png"},
      {"/a/icon.png", {}, ifWebp, "icon.webp"},
      {"/a/icon.PNG", {}, ifPng, "icon.png"},
      {"/a/shot.jpg", {}, ifPng, "shot.png"},
      {"/a/shot.jpg", {}, ifWebp, "shot.webp"},
      {"/a/shot.webp", {}, ifPng, "shot.png"},
      {"/a/my.icon.png", {}, ifWebp, "my.icon.webp"},
      {"/a/icon", {}, ifPng, "icon"},  // no extension: the name as it is
      {"/a/icon", {}, ifWebp, "icon.webp"},
      {"/a/bg.9.png", {}, ifWebp, "bg.9.png"},  // a nine-patch stays PNG
      {"/a/bg.9.PNG", {}, ifPng, "bg.9.png"},
      {"/a/icon.png", "ic_star", ifWebp, "ic_star.webp"},
      {"/a/icon.png", "ic_star.png", ifWebp, "ic_star.webp"},
      {"/a/icon.png", "ic_star.WEBP", ifPng, "ic_star.png"},
      {"/a/icon.png", "ic_star.png", ifPng, "ic_star.png"},
      {"/a/bg.9.png", "bg_button", ifWebp, "bg_button.9.png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.source) + " " + c.name.value_or("") + " " + std::string(CopyFormatNames[c.format]));
    EXPECT_EQ(RequestedFileName(c.source, c.name, c.format), c.copies);
  }
}

class OutputFormatRun : public ::testing::Test {
protected:
  // Only two of the six densities have a folder, so a run makes two copies. At the default 0.4
  // inch the 90 x 60 photo becomes 64 x 43 on mdpi and 192 x 128 on xxhdpi, which covers both
  // shrinking and enlarging.
  OutputFormatRun()
  {
    test::MakePhotoLike(90, 60).SaveToFile(Dir / "photo.png");
    Dir.MakeDir("app/src/main/res/drawable-mdpi");
    Dir.MakeDir("app/src/main/res/drawable-xxhdpi");
  }

  // The run's copies of Name (photo.png) in Format at Size inches, read
  // from the file or handed over whole.
  TRunOutcome Run(const TOutputFormat& format, bool whole = false, const std::string& name = "photo.png",
                  float size = 0.4f)
  {
    TRunRequest request;
    request.Size = size;
    request.Project = Dir / "app";
    request.Format = format;
    // The source is given this bitmap's address, so it is declared out here to live until the run
    // has returned.
    TAlphaBitmap pixels;
    if (whole)
      pixels.LoadFromFile(Dir / name);
    TRunSource source = whole ? TRunSource(Dir / name, &pixels, {}) : TRunSource(Dir / name, TInputKinds::RegularOnly);
    TQuietFrontEnd frontEnd;
    return RunResizeAndCopy(request, source, frontEnd);
  }

  std::string Copy(const char* density, const char* name) const
  {
    return Dir / ("app/src/main/res/drawable-" + std::string(density) + "/" + name);
  }

  void WriteBuildFile(const std::string& name, const std::string& text) const
  {
    test::WriteFileBytes(Dir / ("app/" + name), text);
  }

  // googletest builds a new fixture for each test, so no copies or build files carry over from one
  // test to another. Within a test they do, from one Run to the next.
  TTempDir Dir;
};

TEST_F(OutputFormatRun, LosslessCopiesHoldThePngCopiesPixelsAndLossyOnesAreSmallerAndClose)
{
  // The PNG copies' pixels; their files go, as a WebP copy beside them would
  // be a second file of their resource.
  ASSERT_FALSE(Run({}).Failure);
  std::map<std::string, TAlphaBitmap> pngs;
  for (const char* density : {"mdpi", "xxhdpi"}) {
    pngs[density].LoadFromFile(Copy(density, "photo.png"));
    std::filesystem::remove(Copy(density, "photo.png"));
  }
  // The second pass writes over the first pass's photo.webp. That goes through although the front
  // end refuses replacements.
  for (bool whole : {false, true}) {
    SCOPED_TRACE(whole ? "whole" : "streamed");
    // The 0 asks for lossless WebP, which FormatOutputDetails shows as "webp lossless". The lossy
    // run below passes 75 instead.
    const TRunOutcome lossless = Run({ifWebp, 0}, whole);
    ASSERT_FALSE(lossless.Failure) << lossless.Failure->Cause;
    // Stops the test here if the count is wrong, before Copies[0] is read.
    ASSERT_EQ(lossless.Plan.Copies.size(), 2u);
    EXPECT_EQ(lossless.Plan.Copies[0].Format, (TOutputFormat{ifWebp, 0}));
    for (const char* density : {"mdpi", "xxhdpi"}) {
      SCOPED_TRACE(density);
      test::ExpectSamePixels(test::LoadTestWebp(Copy(density, "photo.webp")), pngs[density]);
    }
  }
  // Has to be read now, because the lossy run below writes to the same path.
  const std::string losslessBytes = test::ReadFileBytes(Copy("xxhdpi", "photo.webp"));
  ASSERT_FALSE(Run({ifWebp, 75}).Failure);
  const std::string lossyBytes = test::ReadFileBytes(Copy("xxhdpi", "photo.webp"));
  EXPECT_LT(lossyBytes.size(), losslessBytes.size() / 2);
  // Compared with the lossless copy, which the loop has shown to hold the PNG copy's pixels, so
  // the difference comes from lossy encoding alone.
  EXPECT_LT(test::MeanVisibleDifference(test::DecodeTestWebp(lossyBytes), test::DecodeTestWebp(losslessBytes)), 4.0);
}

TEST_F(OutputFormatRun, TheModulesMinimumSdkDecidesWhetherWebpMayBeWritten)
{
  Dir.MakeDir("gradle");
  // The version catalog lies beside the app folder, not in it. Only the case that names
  // libs.versions.minSdk takes its 17 from here; the others state a number themselves or have no
  // build file.
  test::WriteFileBytes(Dir / "gradle/libs.versions.toml", "[versions]\nminSdk = \"17\"\n");
  // 17 and 18 sit on either side of the limit. Without a build file 21 is assumed, which allows
  // WebP.
  const struct {
    const char* file;
    const char* text;  // empty: no build file
    bool refused;
    const char* minSdkLine;
  } cases[] = {
      {"build.gradle.kts", "android { defaultConfig { minSdk = 16 } }", true, "16, from"},
      {"build.gradle", "android { defaultConfig { minSdkVersion 17 } }", true, "17, from"},
      {"build.gradle.kts", "android { defaultConfig { minSdk = libs.versions.minSdk.get().toInt() } }", true,
       "17, from"},
      {"build.gradle", "android { defaultConfig { minSdk 18 } }", false, "18, from"},
      {"build.gradle.kts", "", false, "21, assumed: no build.gradle.kts or build.gradle in"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + ": " + c.text);
    // Both names are cleared, since the cases alternate between them and a file left from the
    // previous case could decide this one.
    std::filesystem::remove(Dir / "app/build.gradle");
    std::filesystem::remove(Dir / "app/build.gradle.kts");
    if (*c.text)
      WriteBuildFile(c.file, c.text);
    const TRunOutcome outcome = Run({ifWebp, 0});
    // An assertion that ends the test, because the refused branch below reads through Failure.
    ASSERT_EQ(outcome.Failure.has_value(), c.refused);
    // The minimum SDK is in the plan even when the run is refused, so the details can still show
    // where the number came from.
    ASSERT_TRUE(outcome.Plan.MinSdk);
    const std::string details = FormatOutputDetails(outcome.Plan.Format, outcome.Plan.Details, outcome.Plan.MinSdk);
    // Searching backwards from position 0 can only match at the start, so this checks that the
    // details begin with the text.
    EXPECT_EQ(details.rfind(std::string("Format\n  webp lossless\nMinimum SDK\n  ") + c.minSdkLine, 0), 0u) << details;
    if (c.refused) {
      EXPECT_EQ(outcome.Failure->Check, TRunCheck::Project);
      EXPECT_EQ(outcome.Failure->Message, WebpMinSdkMessage);
      EXPECT_NE(outcome.Failure->Cause.find("need API level 18 (Android 4.3)"), std::string::npos);
      // The build file is named even where the number itself came from the version catalog.
      EXPECT_NE(outcome.Failure->Cause.find(Dir / ("app/" + std::string(c.file))), std::string::npos)
          << outcome.Failure->Cause;
    }
    // This relies on the order of the cases. The refused ones come first, while the folder is
    // still empty; photo.webp stays once an accepted case has written it, so a refused case added
    // after that would fail here.
    EXPECT_EQ(ListDir(Dir / "app/src/main/res/drawable-mdpi"),
              c.refused ? std::vector<std::string>{} : std::vector<std::string>{"photo.webp"});
  }
  // A build file that cannot be read in full is no reason to assume a minimum SDK.
  WriteBuildFile("build.gradle", "android { defaultConfig { minSdk 24 } }\n" + std::string(std::size_t{2} << 20, ' '));
  // The 24 at the top of the file would allow WebP, but two MiB of spaces after it make the file
  // too large to be read in full. The run must refuse rather than trust the part it saw or fall
  // back to 21.
  const TRunOutcome unknown = Run({ifWebp, 0});
  ASSERT_TRUE(unknown.Failure);
  EXPECT_EQ(unknown.Failure->Message, WebpMinSdkUnknownMessage);
  EXPECT_EQ(unknown.Failure->Cause.rfind("cannot tell the minimum SDK: Cannot read file \"" + Dir / "app/build.gradle", 0),
            0u)
      << unknown.Failure->Cause;
  // MinSdk carries the reason for the failed reading, so the details say "unknown" with that
  // reason instead of a number.
  EXPECT_NE(FormatOutputDetails(unknown.Plan.Format, unknown.Plan.Details, unknown.Plan.MinSdk)
                .find("Minimum SDK\n  unknown: Cannot read file"),
            std::string::npos);
  std::filesystem::remove(Dir / "app/build.gradle");

  // PNG copies need nothing of the module, and say nothing of it.
  std::filesystem::remove(Dir / "app/src/main/res/drawable-mdpi/photo.webp");
  // Left in place, the WebP copies would be second files of the resource beside the new PNGs, and
  // the front end refuses to replace them.
  std::filesystem::remove(Dir / "app/src/main/res/drawable-xxhdpi/photo.webp");
  const TRunOutcome png = Run({});
  EXPECT_FALSE(png.Failure);
  EXPECT_FALSE(png.Plan.MinSdk);
  EXPECT_EQ(FormatOutputDetails(png.Plan.Format, png.Plan.Details, png.Plan.MinSdk), "");
}

TEST_F(OutputFormatRun, ANinePatchStaysPngWhateverTheFormatAndTheModule)
{
  // 14 is below WebP's limit of 18, so this run would be refused if the module were judged by the
  // requested format instead of the one written.
  WriteBuildFile("build.gradle", "android { defaultConfig { minSdkVersion 14 } }");
  test::MakeNinePatchButton(40, 24).SaveToFile(Dir / "bg.9.png");
  const TRunOutcome outcome = Run({ifWebp, 60}, false, "bg.9.png", 0.2f);
  ASSERT_FALSE(outcome.Failure) << outcome.Failure->Cause;
  EXPECT_EQ(ListDir(Dir / "app/src/main/res/drawable-mdpi"), std::vector<std::string>{"bg.9.png"});
  TAlphaBitmap copy;
  copy.LoadFromFile(Copy("mdpi", "bg.9.png"));  // a PNG, or this throws
  // The details give the format really used and why, with no minimum SDK section, since a PNG does
  // not depend on it.
  EXPECT_EQ(FormatOutputDetails(outcome.Plan.Format, outcome.Plan.Details, outcome.Plan.MinSdk),
            "Format\n  png: a nine-patch stays .9.png\n");
}

// A tall source at a large size: a copy within the bitmap limit but beyond
// WebP's side fails the size check before any copy is written.
TEST_F(OutputFormatRun, ACopyBeyondWebpsSideIsRefusedBeforeAnyIsWritten)
{
  // 1 x 7 at 5 inches is 2400 wide on xxhdpi and so 16800 high, above the 16383 limit. The mdpi
  // copy, 800 x 5600, would fit.
  test::MakeUniform(1, 7, {9, 9, 9, 255}).SaveToFile(Dir / "tall.png");
  const TRunOutcome outcome = Run({ifWebp, 0}, false, "tall.png", 5.0f);
  ASSERT_TRUE(outcome.Failure);
  EXPECT_EQ(outcome.Failure->Check, TRunCheck::Size);
  EXPECT_EQ(outcome.Failure->Message, SizeTooLargeMessage);
  EXPECT_EQ(outcome.Failure->Cause, QuotedName(Dir / "tall.png") +
                                      ": the xxhdpi copy would be 2400 x 16800 pixels, WebP holds at most 16383 x "
                                      "16383 pixels, not 2400 x 16800");
  // The mdpi copy is within the limit, so an empty folder shows that all sizes are checked before
  // the first write, not copy by copy.
  EXPECT_TRUE(ListDir(Dir / "app/src/main/res/drawable-mdpi").empty());
}

}  // namespace
}  // namespace quillfen
