// The pieces that let the command make its copies without holding a whole
// image: destination rows handed out as they are done, weight lists made on
// demand, and a PNG file written a row at a time.
#include "graphics/PngCodec.h"
#include "graphics/PngFileWriter.h"
#include "graphics/Resample.h"
#include "graphics/RowResampler.h"
#include "graphics/WeightTable.h"
#include "tests/support/PixelAsserts.h"
#include "tests/support/PngFixtures.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quillfen {
namespace {

using test::ListDir;
using test::ReadFileBytes;
using test::TTempDir;

TEST(WeightAxis, BoundsHoldEveryListAndNeverDecrease)
{
  const std::pair<int, int> cases[] = {{1, 1}, {5, 1}, {1, 7}, {3, 2}, {120, 512}, {320, 64}, {333, 1000}, {7, 7}};
  for (const auto& [dest, source] : cases) {
    SCOPED_TRACE(std::to_string(source) + " to " + std::to_string(dest));
    const TWeightAxis axis(dest, source);
    const TWeightTable table = BuildWeightTable(dest, source);
    std::vector<TWeightEntry> list;
    for (int i = 0; i < dest; ++i) {
      axis.List(i, list);
      const auto expected = table.List(i);
      EXPECT_TRUE(std::equal(list.begin(), list.end(), expected.begin(), expected.end()));
      EXPECT_LE(axis.FirstBound(i), list.front().Index);
      EXPECT_GE(axis.LastBound(i), list.back().Index);
      if (i > 0) {
        EXPECT_LE(axis.FirstBound(i - 1), axis.FirstBound(i));
        EXPECT_LE(axis.LastBound(i - 1), axis.LastBound(i));
      }
    }
  }
}

// A destination row goes out as soon as the last source row it reads has
// come, long before the source ends; the rows are those of the whole-bitmap
// resampler.
TEST(RowResampler, HandsOutEachRowAsSoonAsItIsDone)
{
  const TAlphaBitmap source = test::MakePhotoLike(9, 400);
  const TAlphaBitmap expected = ResampleBitmap(source, 5, 100);
  std::vector<std::vector<TBGRAPixel>> rows;
  TRowResampler resampler(9, 400, 5, 100, [&rows](const TBGRAPixel* row) { rows.emplace_back(row, row + 5); });
  TSourceRow group[TRowResampler::RowGroup];
  for (int y = 0; y < 400; y += TRowResampler::RowGroup) {
    for (int k = 0; k < TRowResampler::RowGroup; ++k)
      group[k].Assign(source.ScanLine(y + k), 9);
    resampler.Push(y, group, TRowResampler::RowGroup);
    if (y + TRowResampler::RowGroup == 200) {
      // Rows up to about 48 read only the first 200 source rows.
      EXPECT_GE(rows.size(), 45u);
      EXPECT_LE(rows.size(), 50u);
    }
  }
  ASSERT_EQ(rows.size(), 100u);
  for (int y = 0; y < 100; ++y)
    EXPECT_TRUE(std::equal(rows[y].begin(), rows[y].end(), expected.ScanLine(y))) << "row " << y;
}

TAlphaBitmap WithTransparencyFrom(TAlphaBitmap bitmap, int firstRow)
{
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x)
      bitmap.ScanLine(y)[x].alpha = y < firstRow ? 255 : static_cast<std::uint8_t>(x * 7 % 256);
  return bitmap;
}

// The file is the one EncodePng makes of the whole image, whichever row the
// first transparent pixel is in, also when the opaque rows before it have
// gone to disk in several blocks.
TEST(PngFileWriter, WritesTheWholeImageEncoderBytes)
{
  const TAlphaBitmap noise = test::MakePhotoLike(300, 400, 7);
  const struct {
    const char* name;
    TAlphaBitmap image;
  } cases[] = {
      {"opaque", WithTransparencyFrom(noise, 400)},
      {"transparent from the first row", WithTransparencyFrom(noise, 0)},
      {"transparent from the second row", WithTransparencyFrom(noise, 1)},
      {"transparent from the last row", WithTransparencyFrom(noise, 399)},
      {"one pixel", test::MakeUniform(1, 1, {1, 2, 3, 4})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TTempDir dir;
    TPngFileWriter writer(dir / "copy.png", c.image.Width(), c.image.Height(), TLinkPolicy::Follow);
    for (int y = 0; y < c.image.Height(); ++y)
      writer.WriteRow(c.image.ScanLine(y));
    EXPECT_TRUE(ListDir(dir.Path()).empty());
    writer.Commit();
    EXPECT_EQ(ReadFileBytes(dir / "copy.png"), EncodePng(c.image));
    EXPECT_EQ(ListDir(dir.Path()), std::vector<std::string>{"copy.png"});
  }

  // Rows known to be opaque: one encoding, the same file.
  const TAlphaBitmap opaque = cases[0].image;
  TTempDir dir;
  TPngFileWriter writer(dir / "copy.png", opaque.Width(), opaque.Height(), TLinkPolicy::Follow, true);
  for (int y = 0; y < opaque.Height(); ++y)
    writer.WriteRow(opaque.ScanLine(y));
  writer.Commit();
  EXPECT_EQ(ReadFileBytes(dir / "copy.png"), EncodePng(opaque));
}

TEST(PngFileWriter, WithoutCommitTheOldFileStays)
{
  TTempDir dir;
  test::WriteFileBytes(dir / "copy.png", "old");
  {
    const TAlphaBitmap image = WithTransparencyFrom(test::MakePhotoLike(300, 40), 30);
    TPngFileWriter writer(dir / "copy.png", image.Width(), image.Height(), TLinkPolicy::Replace);
    for (int y = 0; y < 35; ++y)
      writer.WriteRow(image.ScanLine(y));
  }
  EXPECT_EQ(ReadFileBytes(dir / "copy.png"), "old");
  EXPECT_EQ(ListDir(dir.Path()), std::vector<std::string>{"copy.png"});
}

}  // namespace
}  // namespace quillfen
