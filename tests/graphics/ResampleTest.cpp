// The resampler: the weight lists, the documented exact cases, properties over
// a table of size ratios, and agreement bit for bit with the plain reference.
#include "graphics/Resample.h"
#include "graphics/WeightTable.h"

#include "tests/graphics/ResampleReference.h"
#include "tests/support/PngFixtures.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace quillfen {
namespace {

// Copies the list out of the table so that whole lists, with their order and repeated indexes, can
// be compared in one check.
std::vector<TWeightEntry> ListOf(const TWeightTable& table, int index)
{
  const auto list = table.List(index);
  return {list.begin(), list.end()};
}

std::string Describe(int sw, int sh, int dw, int dh)
{
  return std::to_string(sw) + "x" + std::to_string(sh) + " -> " + std::to_string(dw) + "x" + std::to_string(dh);
}

// Target centres fall at 0, 0.5 and 1 in the source. The outer two hit a pixel and need one entry.
// The middle one reaches distances 1.5, 0.5, 0.5 and 1.5, and the outer two of those lie off the
// edge, so they repeat indexes 0 and 1 as separate entries.
TEST(WeightTable, GrowingTwoToThree)
{
  const TWeightTable table = BuildWeightTable(3, 2);
  ASSERT_EQ(table.Size(), 3);
  EXPECT_EQ(ListOf(table, 0), (std::vector<TWeightEntry>{{0, 1.0f}}));
  EXPECT_EQ(ListOf(table, 1),
            (std::vector<TWeightEntry>{{0, -0.0625f}, {0, 0.5625f}, {1, 0.5625f}, {1, -0.0625f}}));
  EXPECT_EQ(ListOf(table, 2), (std::vector<TWeightEntry>{{1, 1.0f}}));
}

// Sizes for which the usual step between centres cannot be formed: no source pixels, a single
// source pixel, and a single target pixel.
TEST(WeightTable, SpecialSizes)
{
  EXPECT_TRUE(BuildWeightTable(5, 0).IsEmpty());
  const TWeightTable fromOne = BuildWeightTable(4, 1);
  ASSERT_EQ(fromOne.Size(), 4);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(ListOf(fromOne, i), (std::vector<TWeightEntry>{{0, 1.0f}}));
  // One destination pixel takes the middle source pixel, the later of two.
  for (auto [source, middle] : {std::pair{3, 1}, {4, 2}, {2, 1}, {512, 256}})
    EXPECT_EQ(ListOf(BuildWeightTable(1, source), 0), (std::vector<TWeightEntry>{{middle, 1.0f}}));
}

TEST(WeightTable, ShrinkListsSpanAboutFourStepsAndMatchTheReference)
{
  // The step is 511 / 119, about 4.29 source pixels, and the kernel reaches two steps to each
  // side. That is a span of about 17.2, which covers 17 or 18 whole positions. Entries clamped to
  // an edge count too, so the first and last lists are as long as the others.
  const TWeightTable table = BuildWeightTable(120, 512);
  for (int i = 0; i < table.Size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_GE(table.List(i).size(), 17u);
    EXPECT_LE(table.List(i).size(), 18u);
  }
  // The pairs are target, then source. All shrink but the last, 320 to 640, which grows and so
  // takes the other kernel.
  for (auto [dest, source] : {std::pair{120, 512}, {320, 512}, {3, 4}, {7, 1000}, {320, 2048}, {999, 1000}, {640, 320}}) {
    SCOPED_TRACE(std::to_string(source) + " -> " + std::to_string(dest));
    const auto reference = test::ReferenceWeights(dest, source);
    const TWeightTable table2 = BuildWeightTable(dest, source);
    // Must stop on a mismatch, as the loop below indexes the reference lists by the table's size.
    ASSERT_EQ(table2.Size(), static_cast<int>(reference.size()));
    for (int i = 0; i < table2.Size(); ++i) {
      std::vector<TWeightEntry> expected;
      for (auto [index, weight] : reference[i])
        expected.push_back({index, weight});
      ASSERT_EQ(ListOf(table2, i), expected) << "list " << i;
    }
  }
}

// At equal sizes each list is one entry of weight 1, so nothing is blended. Colour under zero
// alpha is not kept, because a pixel whose alpha total is below 0.5 is written as all zeros.
TEST(Resample, SameSizeCopiesExceptTransparentPixelsBecomeZero)
{
  TAlphaBitmap source = test::MakePhotoLike(31, 17);
  // Makes sure that at least one transparent pixel still carries colour; without it the zeroing
  // might go untested.
  source.ScanLine(0)[0] = {50, 60, 70, 0};
  const TAlphaBitmap result = ResampleBitmap(source, 31, 17);
  for (int y = 0; y < 17; ++y)
    for (int x = 0; x < 31; ++x) {
      const TBGRAPixel in = source.ScanLine(y)[x];
      const TBGRAPixel expected = in.alpha == 0 ? TBGRAPixel{0, 0, 0, 0} : in;
      ASSERT_EQ(result.ScanLine(y)[x], expected) << x << ", " << y;
    }
}

TEST(Resample, OnePixelAxesTakeTheMiddleOrRepeatTheSource)
{
  // The middle is size / 2 rounded down: column 4 / 2 = 2 and row 3 / 2 = 1.
  const TAlphaBitmap source = test::MakePhotoLike(4, 3);
  // One destination row and column: source (2, 1), unblended.
  EXPECT_EQ(ResampleBitmap(source, 1, 1).ScanLine(0)[0], source.ScanLine(1)[2]);
  // Only the width collapses here; the height stays at 3, so each row keeps its own pixel from
  // column 2.
  const TAlphaBitmap column = ResampleBitmap(source, 1, 3);
  for (int y = 0; y < 3; ++y)
    EXPECT_EQ(column.ScanLine(y)[0], source.ScanLine(y)[2]);

  const TAlphaBitmap onePixel = test::MakeUniform(1, 1, {10, 20, 30, 200});
  const TAlphaBitmap repeated = ResampleBitmap(onePixel, 5, 4);
  for (int i = 0; i < 20; ++i)
    EXPECT_EQ(repeated.Data()[i], (TBGRAPixel{10, 20, 30, 200}));
}

// The middle pixel gives each source pixel a total weight of 0.5, that is -0.0625 + 0.5625. Alpha
// is 25 + 75 = 100. Blue is 200 * 25 / 100 = 50, green 100 * 75 / 100 = 75, and red (100 * 25 +
// 200 * 75) / 100 = 175.
TEST(Resample, GrowingTwoToThreeAveragesWeightedByAlpha)
{
  TAlphaBitmap source(2, 1);
  source.ScanLine(0)[0] = {200, 0, 100, 50};   // blue, green, red, alpha
  source.ScanLine(0)[1] = {0, 100, 200, 150};
  const TAlphaBitmap result = ResampleBitmap(source, 3, 1);
  EXPECT_EQ(result.ScanLine(0)[0], source.ScanLine(0)[0]);
  EXPECT_EQ(result.ScanLine(0)[2], source.ScanLine(0)[1]);
  // Alpha: the mean of 50 and 150; colour: weighted 1 : 3.
  EXPECT_EQ(result.ScanLine(0)[1], (TBGRAPixel{50, 75, 175, 100}));
}

// The kernels' weights do not add up to exactly 1, so alpha is divided by
// their sum: an opaque source gives opaque copies at every size, which the
// unnormalised totals did not (alpha 249 to 255 at 512 -> 320).
TEST(Resample, OpaqueSourcesGiveOpaqueCopies)
{
  TAlphaBitmap photo = test::MakePhotoLike(512, 512, 3);
  // The generated picture has transparent parts, so alpha is forced to 255 before it can serve as
  // an opaque source.
  for (std::size_t i = 0; i < photo.PixelCount(); ++i)
    photo.Data()[i].alpha = 255;
  // Covers shrinking and growing, the one-pixel case, and sizes one off the source, where the
  // centres drift slowly against the pixels.
  for (int side : {120, 160, 240, 320, 480, 640, 1, 2, 511, 513}) {
    SCOPED_TRACE(side);
    const TAlphaBitmap result = ResampleBitmap(photo, side, side);
    for (std::size_t i = 0; i < result.PixelCount(); ++i)
      ASSERT_EQ(result.Data()[i].alpha, 255) << "pixel " << i;
  }
  const TAlphaBitmap uniform = ResampleBitmap(test::MakeUniform(512, 512, {12, 34, 56, 255}), 320, 320);
  for (std::size_t i = 0; i < uniform.PixelCount(); ++i)
    ASSERT_EQ(uniform.Data()[i], (TBGRAPixel{12, 34, 56, 255})) << "pixel " << i;
}

// Only alpha changes with the normalisation: wherever a pixel is visible
// before and after, its colour is the same bit for bit, also where the
// source is partly transparent.
TEST(Resample, NormalisingAlphaLeavesColoursAsTheyWere)
{
  for (auto [side, dest] : {std::pair{512, 120}, {512, 320}, {64, 200}, {301, 97}}) {
    SCOPED_TRACE(Describe(side, side, dest, dest));
    const TAlphaBitmap source = test::MakePhotoLike(side, side, 11);  // transparent towards the corners
    const TAlphaBitmap before = test::ReferenceResample(source, dest, dest, false);
    const TAlphaBitmap after = ResampleBitmap(source, dest, dest);
    int alphaChanged = 0;
    for (std::size_t i = 0; i < after.PixelCount(); ++i) {
      const TBGRAPixel b = before.Data()[i];
      const TBGRAPixel a = after.Data()[i];
      // The two rules can fall on different sides of the 0.5 limit for a faint pixel, and a
      // dropped pixel has no colour left to compare.
      if (a.alpha == 0 || b.alpha == 0)
        continue;
      ASSERT_EQ((TBGRAPixel{a.blue, a.green, a.red, 0}), (TBGRAPixel{b.blue, b.green, b.red, 0})) << "pixel " << i;
      alphaChanged += a.alpha != b.alpha;
    }
    // The growing kernel's weights add up to 1 apart from rounding, so 64 to 200 may leave every
    // alpha alone. When shrinking, the sums stray from 1 and some alpha has to differ, or the
    // comparison would prove nothing.
    if (dest < side) {
      EXPECT_GT(alphaChanged, 0);
    }
  }
}

TEST(Resample, SharpEdgesClampAndDropFaintAlpha)
{
  // Opaque white next to transparent black: Catmull-Rom overshoots on both sides.
  TAlphaBitmap source(4, 1);
  source.ScanLine(0)[0] = {255, 255, 255, 255};
  source.ScanLine(0)[1] = {255, 255, 255, 255};
  source.ScanLine(0)[2] = {0, 0, 0, 0};
  source.ScanLine(0)[3] = {0, 0, 0, 0};
  // The centres are a third of a pixel apart. At x = 2 the transparent neighbour takes a weight of
  // about -0.074, so the opaque ones add up to about 1.074 and alpha must be capped at 255. At x =
  // 7 only an opaque pixel of weight -0.074 counts, so the total is negative and the pixel becomes
  // zero.
  const TAlphaBitmap result = ResampleBitmap(source, 10, 1);
  bool sawZero = false;
  for (int x = 0; x < 10; ++x) {
    const TBGRAPixel p = result.ScanLine(0)[x];
    if (p.alpha == 0) {
      EXPECT_EQ(p, (TBGRAPixel{0, 0, 0, 0}));
      sawZero = true;
    } else {
      EXPECT_EQ(p.red, 255);  // colour clamped, never wrapped
    }
  }
  EXPECT_TRUE(sawZero);
  EXPECT_EQ(result.ScanLine(0)[0], (TBGRAPixel{255, 255, 255, 255}));
}

// The table mixes axes that grow, shrink, stay or have one pixel, often differently in x and y. In
// a uniform image the weights cancel in colour total / alpha total, so the colour must survive any
// ratio.
TEST(Resample, SizesAndUniformColourOverManyRatios)
{
  const TBGRAPixel colour{40, 90, 200, 255};
  const struct {
    int sw, sh, dw, dh;
  } cases[] = {{1, 1, 1, 1},   {1, 1, 7, 3},     {1, 9, 4, 4},   {9, 1, 1, 1},     {5, 5, 5, 5},
               {100, 37, 13, 100}, {3, 1000, 2, 7}, {17, 19, 23, 29}, {256, 256, 1, 255}, {10, 10, 640, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(Describe(c.sw, c.sh, c.dw, c.dh));
    const TAlphaBitmap result = ResampleBitmap(test::MakeUniform(c.sw, c.sh, colour), c.dw, c.dh);
    ASSERT_EQ(result.Width(), c.dw);
    ASSERT_EQ(result.Height(), c.dh);
    for (std::size_t i = 0; i < result.PixelCount(); ++i) {
      const TBGRAPixel p = result.Data()[i];
      // Alpha is set to 0 on both sides so that a colour error and an alpha error are reported
      // apart.
      ASSERT_EQ((TBGRAPixel{p.blue, p.green, p.red, 0}), (TBGRAPixel{40, 90, 200, 0})) << "pixel " << i;
      ASSERT_EQ(p.alpha, 255) << "pixel " << i;
    }
  }
}

TEST(Resample, EmptySizesAndSources)
{
  const TAlphaBitmap source = test::MakePhotoLike(8, 8);
  // An empty result still reports the requested size: 0 x 5 keeps its height of 5.
  for (auto [w, h] : {std::pair{0, 0}, {0, 5}, {5, 0}}) {
    const TAlphaBitmap result = ResampleBitmap(source, w, h);
    EXPECT_TRUE(result.Empty());
    EXPECT_EQ(result.Width(), w);
    EXPECT_EQ(result.Height(), h);
  }
  EXPECT_THROW((void)ResampleBitmap(source, -1, 5), std::invalid_argument);
  // Nothing to sample: transparent pixels of the requested size.
  for (const TAlphaBitmap& empty : {TAlphaBitmap(0, 4), TAlphaBitmap(4, 0)}) {
    const TAlphaBitmap result = ResampleBitmap(empty, 3, 2);
    ASSERT_EQ(result.Width(), 3);
    ASSERT_EQ(result.Height(), 2);
    for (std::size_t i = 0; i < result.PixelCount(); ++i)
      EXPECT_EQ(result.Data()[i], (TBGRAPixel{0, 0, 0, 0}));
  }
}

// Sizes are picked for their paths. For 48 to 2 the kernel reaches 94 pixels to each side, so most
// entries are clamped to an edge. For 3 x 3 to 1 x 7 only column 1 is read, and target rows 0, 3
// and 6 land on source rows while the others blend four entries.
TEST(Resample, MatchesThePlainReferenceBitForBit)
{
  const struct {
    int sw, sh, dw, dh;
  } cases[] = {{512, 512, 120, 120}, {512, 512, 320, 320}, {64, 64, 320, 320}, {300, 200, 180, 120},
               {48, 48, 2, 2},       {100, 50, 47, 24},    {33, 80, 90, 20},   {80, 33, 20, 90},
               {2, 2, 3, 3},         {7, 5, 7, 5},         {1000, 3, 160, 1},  {5, 1, 640, 2},
               // odd widths (vector tails), a column span that starts mid-row, and
               // growing lists that land exactly on a source row (one entry) between
               // lists of four
               {37, 101, 13, 9},     {1001, 7, 1, 5},      {13, 37, 25, 100},  {3, 3, 1, 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(Describe(c.sw, c.sh, c.dw, c.dh));
    // The seed depends on the sizes, which varies the picture between cases yet repeats it on
    // every run.
    const TAlphaBitmap source = test::MakePhotoLike(c.sw, c.sh, static_cast<std::uint32_t>(c.sw + c.dh));
    const TAlphaBitmap expected = test::ReferenceResample(source, c.dw, c.dh);
    const TAlphaBitmap actual = ResampleBitmap(source, c.dw, c.dh);
    // The sizes must agree before the loop, which walks both bitmaps by the expected pixel count.
    ASSERT_EQ(actual.Width(), c.dw);
    ASSERT_EQ(actual.Height(), c.dh);
    for (std::size_t i = 0; i < expected.PixelCount(); ++i)
      ASSERT_EQ(actual.Data()[i], expected.Data()[i]) << "pixel " << i;
  }
}

}  // namespace
}  // namespace quillfen
