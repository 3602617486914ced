// Finding the density folders of a project and writing the copies into them.
#include "core/DensityRun.h"
#include "core/RunKit.h"

#include "android/NinePatch.h"
#include "files/FileUtils.h"
#include "graphics/PngFileReader.h"
#include "graphics/Resample.h"
#include "tests/support/PixelAsserts.h"
#include "tests/support/PngFixtures.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace quillfen {
namespace {

using test::ListDir;
using test::TTempDir;

// The first tests check rules that need no files: the smallest usable sizes, the faults of a
// source or a name, and the trimming of names. The others make density folders in a temporary
// directory, get their sizes through DetailsFor and run a writer; where it succeeds, each copy is
// read back and compared with a direct resample of the same source. Sizes and folders are indexed
// by the same densities, from ldpi to xxxhdpi. The last two tests look at what a failed run leaves
// behind.
TEST(DensityRun, SizesValidNeedsOnePixelEverywhere)
{
  TImageDetails details;
  details.Sizes = {{{2, 2}, {3, 3}, {5, 5}, {6, 6}, {9, 9}, {13, 13}}};
  EXPECT_TRUE(SizesValid(details));
  details.Sizes[dpiLow].Height = 0;
  EXPECT_FALSE(SizesValid(details));
  // One pixel is enough, but a single zero in the last density fails the whole set.
  details.Sizes = {{{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {0, 1}}};
  EXPECT_FALSE(SizesValid(details));
  // A nine-patch's picture needs the pixel inside its frame.
  details.NinePatch = true;
  // The frame takes one pixel on each side, so 3 x 3 still holds a picture of 1 x 1, while a width
  // of 2 holds none.
  details.Sizes = {{{3, 3}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}}};
  EXPECT_TRUE(SizesValid(details));
  details.Sizes[dpiLow].Width = 2;
  EXPECT_FALSE(SizesValid(details));
}

TEST(DensityRun, SourceAndNameFaults)
{
  TImageDetails details;
  details.FileName = "/art/bg.9.png";
  TAlphaBitmap notNinePatch = test::MakeUniform(8, 8, {0, 0, 0, 255});
  notNinePatch.ScanLine(0)[0] = {0, 0, 0, 0};
  // Black at alpha 100 is neither opaque nor transparent; the opaque black pixels before it pass
  // as frame pixels.
  notNinePatch.ScanLine(0)[3] = {0, 0, 0, 100};
  // The frame is not judged until NinePatch is set.
  EXPECT_EQ(SourceFault(notNinePatch, details), "");
  details.NinePatch = true;
  EXPECT_EQ(SourceFault(notNinePatch, details),
            "Cannot read image \"/art/bg.9.png\": not a nine-patch: frame pixel (3, 0) is neither opaque black, "
            "opaque red nor transparent");
  EXPECT_EQ(SourceFault(test::MakeNinePatchButton(6, 6), details), "");

  EXPECT_EQ(NameFault("ic_camera.png"), "");
  EXPECT_EQ(NameFault("ic-camera.png"),
            "\"ic-camera.png\": \"-\" is not allowed: a resource name holds only lowercase a-z, 0-9 and \"_\"");
}

TEST(DensityRun, Names)
{
  EXPECT_EQ(TrimSourceName(" \t/a/icon.png \n"), "/a/icon.png");
  // Character 1 is trimmed like a blank, but 0x7f is kept.
  EXPECT_EQ(TrimSourceName("\x01 x\x7f "), "x\x7f");
  EXPECT_EQ(TrimSourceName("   "), "");
  EXPECT_EQ(OutputFileName("/a/b/icon"), "icon");
  // A backslash separates folders just as a slash does.
  EXPECT_EQ(OutputFileName("C:\\res\\icon.png"), "icon.png");
}

TImageDetails DetailsFor(const TAlphaBitmap& source, float size)
{
  TImageDetails details;
  details.Valid = true;
  details.Width = source.Width();
  details.Height = source.Height();
  details.Size = size;
  // ComputeSizes works from the fields set above, so it comes last; a caller that changes one of
  // them afterwards must call it again.
  ComputeSizes(details);
  return details;
}

TEST(DensityRun, WritesEachExistingFolderInDensityOrder)
{
  TTempDir dir;
  // Entries go by density: ldpi, mdpi, hdpi, xhdpi, xxhdpi, xxxhdpi. There is no folder for mdpi
  // and xxhdpi here, so the run passes over them and reports four paths.
  TDpiFolders folders{dir.MakeDir("drawable-ldpi"), "", dir.MakeDir("drawable-hdpi"), dir.MakeDir("drawable-xhdpi"),
                      "", dir.MakeDir("drawable-xxxhdpi")};
  const TAlphaBitmap source = test::MakePhotoLike(64, 48);
  const TImageDetails details = DetailsFor(source, 0.25f);
  std::vector<std::string> written;
  WriteDensityCopies(source, details, folders, "icon.png",
                     [&written](const std::string& path) { written.push_back(path); });
  EXPECT_EQ(written, (std::vector<std::string>{folders[dpiLow] + "/icon.png", folders[dpiHigh] + "/icon.png",
                                               folders[dpiExtraHigh] + "/icon.png",
                                               folders[dpiExtraExtraExtraHigh] + "/icon.png"}));
  for (TDotsPerInch d : {dpiLow, dpiHigh, dpiExtraHigh, dpiExtraExtraExtraHigh}) {
    SCOPED_TRACE(DensityFolderNames[d]);
    TAlphaBitmap copy;
    copy.LoadFromFile(folders[d] + "/icon.png");
    const TAlphaBitmap expected = ResampleBitmap(source, details.Sizes[d].Width, details.Sizes[d].Height);
    // Checked first, as std::equal below reads as many pixels from expected as copy holds.
    ASSERT_EQ(copy.Width(), expected.Width());
    ASSERT_EQ(copy.Height(), expected.Height());
    EXPECT_TRUE(std::equal(copy.Data(), copy.Data() + copy.PixelCount(), expected.Data()));
  }
}

// An opaque source gives opaque copies at every density, written without an
// alpha channel (colour type 2), whether read whole or streamed from its file;
// a source with any transparency still gives RGBA copies.
TEST(DensityRun, OpaqueSourcesGiveRgbCopies)
{
  TTempDir dir;
  TDpiFolders folders;
  for (TDotsPerInch d : AllDensities)
    folders[d] = dir.MakeDir("drawable-" + std::string(DensityFolderNames[d]));
  TAlphaBitmap opaque = test::MakePhotoLike(300, 200, 9);
  for (std::size_t i = 0; i < opaque.PixelCount(); ++i)
    opaque.Data()[i].alpha = 255;
  TAlphaBitmap withHole = opaque;
  for (int y = 90; y < 110; ++y)
    for (int x = 140; x < 160; ++x)
      withHole.ScanLine(y)[x].alpha = 0;
  // Offset 25 is the colour type in a PNG: 8 signature bytes, 8 of chunk length and type, 4 each
  // of width and height, then 1 of bit depth. at() throws if the file is shorter.
  const auto colourType = [](const std::string& path) { return test::ReadFileBytes(path).at(25); };
  for (const auto& [source, type] : {std::pair{&opaque, 2}, {&withHole, 6}}) {
    source->SaveToFile(dir / "icon.png");
    ASSERT_EQ(colourType(dir / "icon.png"), type);
    const TImageDetails details = DetailsFor(*source, 1.0f);
    // Both ways write to the same paths, so the streamed round also replaces the files of the
    // whole one.
    for (bool streamed : {false, true}) {
      SCOPED_TRACE(std::string(streamed ? "streamed" : "whole") + ", colour type " + std::to_string(type));
      if (streamed) {
        TPngFileReader reader(dir / "icon.png");
        StreamDensityCopies(reader, details, folders, "icon.png", [](const std::string&) {});
      } else {
        WriteDensityCopies(*source, details, folders, "icon.png", [](const std::string&) {});
      }
      for (TDotsPerInch d : AllDensities) {
        const std::string path = folders[d] + "/icon.png";
        EXPECT_EQ(colourType(path), type) << path;
        TAlphaBitmap copy;
        copy.LoadFromFile(path);
        test::ExpectSamePixels(copy, ResampleBitmap(*source, details.Sizes[d].Width, details.Sizes[d].Height));
      }
    }
  }
}

// A nine-patch's copies are its picture resampled inside a rebuilt frame.
TEST(DensityRun, NinePatchCopiesKeepTheirFrame)
{
  TTempDir dir;
  TDpiFolders folders{dir.MakeDir("drawable-ldpi"), "", "", dir.MakeDir("drawable-xhdpi")};
  const TAlphaBitmap source = test::MakeNinePatchButton(48, 30);
  TImageDetails details = DetailsFor(source, 0.25f);
  details.NinePatch = true;
  // DetailsFor ran before the flag was set, so the sizes are computed again to allow for the
  // frame. At ldpi, 120 pixels per inch, 0.25 inch is 30 pixels, and 2 for the frame make 32.
  ComputeSizes(details);
  ASSERT_EQ(details.Sizes[dpiLow], (TImageSize{32, 21}));
  WriteDensityCopies(source, details, folders, "bg.9.png", [](const std::string&) {});
  const TNinePatchFrame frame = ReadNinePatchFrame(source);
  for (TDotsPerInch d : {dpiLow, dpiExtraHigh}) {
    SCOPED_TRACE(DensityFolderNames[d]);
    TAlphaBitmap copy;
    copy.LoadFromFile(folders[d] + "/bg.9.png");
    const TAlphaBitmap expected = ResampleNinePatch(source, frame, details.Sizes[d].Width, details.Sizes[d].Height);
    ASSERT_EQ(copy.Width(), expected.Width());
    ASSERT_EQ(copy.Height(), expected.Height());
    EXPECT_TRUE(std::equal(copy.Data(), copy.Data() + copy.PixelCount(), expected.Data()));
  }
}

TEST(DensityRun, AnErrorEndsTheRunAtThatDensity)
{
  TTempDir dir;
  TDpiFolders folders;
  for (TDotsPerInch d : AllDensities)
    folders[d] = dir.MakeDir(DensityFolderName(fkDrawable, d));
  dir.MakeDir("drawable-hdpi/icon.png");  // a folder where the file should go
  const TAlphaBitmap source = test::MakePhotoLike(20, 20);
  std::vector<std::string> written;
  EXPECT_THROW(WriteDensityCopies(source, DetailsFor(source, 0.1f), folders, "icon.png",
                                  [&written](const std::string& path) { written.push_back(path); }),
               EInOutError);
  // ldpi and mdpi come before hdpi, so their copies were already written when the run failed.
  EXPECT_EQ(written.size(), 2u);
  EXPECT_EQ(ListDir(folders[dpiMedium]), std::vector<std::string>{"icon.png"});
  EXPECT_TRUE(ListDir(folders[dpiExtraHigh]).empty());
  // The folder in the way is left as it was, with no partial file inside.
  EXPECT_TRUE(ListDir(folders[dpiHigh] + "/icon.png").empty());
}

// A tall source at a large size asks for copies beyond the bitmap limit: the
// run refuses before writing anything, naming the first copy too large.
TEST(DensityRun, CopiesBeyondThePixelLimitAreRefusedBeforeAnyIsWritten)
{
  TTempDir dir;
  TDpiFolders folders;
  for (TDotsPerInch d : AllDensities)
    folders[d] = dir.MakeDir(DensityFolderName(fkDrawable, d));
  const TAlphaBitmap source = test::MakeUniform(1, 400, {9, 9, 9, 255});
  const TImageDetails details = DetailsFor(source, 5.0f);
  // At 240 pixels per inch, 5 inches are 1200 pixels, and the 1 x 400 shape makes that 480000
  // high: 576000000 pixels. The mdpi copy, 800 x 320000 = 256000000, still fits under 268435456,
  // so hdpi is the first refused.
  ASSERT_EQ(details.Sizes[dpiHigh], (TImageSize{1200, 480000}));
  std::vector<std::string> written;
  try {
    WriteDensityCopies(source, details, folders, "icon.png", [&written](const std::string& path) { written.push_back(path); });
    // Records the failure without leaving the test, so the checks on the folders below still run.
    ADD_FAILURE() << "no error";
  } catch (const EImageError& error) {
    EXPECT_EQ(std::string(error.what()), "Cannot write file \"" + folders[dpiHigh] +
                                             "/icon.png\": Image too large: 1200 x 480000 pixels (at most 268435456 pixels)");
  }
  // The ldpi and mdpi copies would fit, yet they must be missing too: the limit is checked before
  // the first write.
  EXPECT_TRUE(written.empty());
  for (TDotsPerInch d : AllDensities)
    EXPECT_TRUE(ListDir(folders[d]).empty());
}

}  // namespace
}  // namespace quillfen
