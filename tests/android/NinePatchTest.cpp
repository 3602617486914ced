// Nine-patch frames: reading the guides, refusing bad frames, and copies at
// shrinking and growing sizes whose frames stay valid, whose guides cover the
// same fraction of each edge and whose picture is resampled like any image.
// Android's own compiler, aapt2, checks every copy when it is installed.
#include "android/NinePatch.h"

#include "graphics/Resample.h"
#include "tests/support/Aapt2.h"
#include "tests/support/PixelAsserts.h"
#include "tests/support/PngFixtures.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace quillfen {

// googletest finds this overload by argument-dependent lookup, so it stays out of the unnamed
// namespace below. A failed comparison then prints {4, 6, red}.
void PrintTo(const TGuideRun& run, std::ostream* out)
{
  *out << "{" << run.Start << ", " << run.Length << (run.LayoutBounds ? ", red}" : "}");
}

namespace {

// The bytes run blue, green, red, alpha, which is why Red has its 255 in third place.
constexpr TBGRAPixel Black{0, 0, 0, 255};
constexpr TBGRAPixel Red{0, 0, 255, 255};

// A hand-made nine-patch: a picture of Width x Height inside a frame with
// these guide runs.
struct TFixture {
  const char* Name;
  int Width;
  int Height;
  // Starts count from the picture's edge, not the frame's: Start 0 is frame pixel 1, just past the
  // corner. An empty list is an edge without guides.
  std::vector<TGuideRun> Top, Left, Bottom, Right;
};

// The bad-frame test patches the first entry at fixed coordinates, so changing its size or runs
// means changing those cases too. All three pictures are 20 x 12, the size that CopySizes shrinks
// and grows.
const TFixture Fixtures[] = {
    {"button", 20, 12, {{6, 8, false}}, {{4, 4, false}}, {{3, 14, false}}, {{2, 8, false}}},
    {"two stretch areas", 20, 12, {{2, 3, false}, {12, 4, false}}, {{1, 2, false}, {7, 3, false}}, {}, {}},
    {"padding and layout bounds", 20, 12, {{9, 2, false}}, {{5, 2, false}},
     {{0, 2, true}, {4, 10, false}, {18, 2, true}}, {{0, 1, true}, {3, 5, false}, {10, 2, true}}},
};

// Puts the picture one pixel in from each side and then paints the guides into the border. Border
// pixels that no run covers stay as the new bitmap has them, and the tests rely on their being
// transparent.
TAlphaBitmap MakeNinePatch(const TFixture& f)
{
  const TAlphaBitmap picture = test::MakePhotoLike(f.Width, f.Height, 7);
  TAlphaBitmap bitmap(f.Width + 2, f.Height + 2);
  for (int y = 0; y < f.Height; ++y)
    std::copy_n(picture.ScanLine(y), f.Width, bitmap.ScanLine(y + 1) + 1);
  // The caller's lambda turns a position along an edge into a pixel reference, so one loop paints
  // both rows and columns.
  const auto draw = [](const std::vector<TGuideRun>& runs, auto pixel) {
    for (const TGuideRun& run : runs)
      for (int i = run.Start; i < run.Start + run.Length; ++i)
        pixel(i) = run.LayoutBounds ? Red : Black;
  };
  const int right = f.Width + 1;
  const int bottom = f.Height + 1;
  // The + 1 skips the corner: the button's top run {6, 8} paints x = 7 to 14 of row 0.
  draw(f.Top, [&](int i) -> TBGRAPixel& { return bitmap.ScanLine(0)[i + 1]; });
  draw(f.Bottom, [&](int i) -> TBGRAPixel& { return bitmap.ScanLine(bottom)[i + 1]; });
  draw(f.Left, [&](int i) -> TBGRAPixel& { return bitmap.ScanLine(i + 1)[0]; });
  draw(f.Right, [&](int i) -> TBGRAPixel& { return bitmap.ScanLine(i + 1)[right]; });
  return bitmap;
}

// Takes inset pixels off every side, so an inset of 1 turns a 22 x 14 nine-patch into its 20 x 12
// picture.
TAlphaBitmap Crop(const TAlphaBitmap& bitmap, int inset)
{
  TAlphaBitmap inner(bitmap.Width() - 2 * inset, bitmap.Height() - 2 * inset);
  for (int y = 0; y < inner.Height(); ++y)
    std::copy_n(bitmap.ScanLine(y + inset) + inset, inner.Width(), inner.ScanLine(y));
  return inner;
}

// Same runs in the same order and colours, each end within one pixel of
// where the original's fraction of the edge falls.
void ExpectScaledRuns(const std::vector<TGuideRun>& copy, const std::vector<TGuideRun>& source, int from, int to)
{
  // Stops this helper before the loop could index past the end of a shorter copy. The calling test
  // goes on.
  ASSERT_EQ(copy.size(), source.size());
  for (std::size_t k = 0; k < source.size(); ++k) {
    SCOPED_TRACE("run " + std::to_string(k));
    EXPECT_EQ(copy[k].LayoutBounds, source[k].LayoutBounds);
    // For example, {6, 8} on an edge going from 20 to 11 scales by 0.55 to 3.3 and 7.7, so a start
    // of 3 or 4 and an end of 7 or 8 pass.
    const double scale = double(to) / double(from);
    EXPECT_LE(std::abs(copy[k].Start - source[k].Start * scale), 1.0);
    // Compares ends rather than lengths, because a length carries the rounding of both its start
    // and its end.
    EXPECT_LE(std::abs(copy[k].Start + copy[k].Length - (source[k].Start + source[k].Length) * scale), 1.0);
  }
}

// Picture sizes that shrink, keep and grow the 20 x 12 picture.
const std::pair<int, int> CopySizes[] = {{11, 7}, {15, 9}, {20, 12}, {33, 20}, {61, 37}};

TEST(NinePatch, ReadsTheGuidesOfHandMadeFrames)
{
  for (const TFixture& f : Fixtures) {
    SCOPED_TRACE(f.Name);
    // The starts must come back as the fixture gives them, with the corner pixel already
    // subtracted.
    const TNinePatchFrame frame = ReadNinePatchFrame(MakeNinePatch(f));
    EXPECT_EQ(frame.Width, f.Width);
    EXPECT_EQ(frame.Height, f.Height);
    EXPECT_EQ(frame.Top, f.Top);
    EXPECT_EQ(frame.Left, f.Left);
    EXPECT_EQ(frame.Bottom, f.Bottom);
    EXPECT_EQ(frame.Right, f.Right);
  }
}

TEST(NinePatch, CopiesKeepAValidFrameAroundTheResampledPicture)
{
  for (const TFixture& f : Fixtures) {
    const TAlphaBitmap source = MakeNinePatch(f);
    // Read once from the source and used for every size, so rounding does not build up from one
    // copy to the next.
    const TNinePatchFrame frame = ReadNinePatchFrame(source);
    for (const auto& [width, height] : CopySizes) {
      SCOPED_TRACE(std::string(f.Name) + " at " + std::to_string(width) + " x " + std::to_string(height));
      const TAlphaBitmap copy = ResampleNinePatch(source, frame, width + 2, height + 2);
      ASSERT_EQ(copy.Width(), width + 2);
      ASSERT_EQ(copy.Height(), height + 2);
      // The picture must equal the cropped source resampled on its own. Any guide pixel blended
      // into the picture's border would break this.
      test::ExpectSamePixels(Crop(copy, 1), ResampleBitmap(Crop(source, 1), width, height));
      // An assertion, because ReadNinePatchFrame below throws on a faulty frame.
      ASSERT_EQ(NinePatchFault(copy), std::nullopt);
      // Stricter than NinePatchFault, which lets a black or green bottom-right corner pass: copies
      // must have all four corners fully zero.
      for (auto [x, y] : {std::pair{0, 0}, {width + 1, 0}, {0, height + 1}, {width + 1, height + 1}})
        EXPECT_EQ(copy.ScanLine(y)[x], (TBGRAPixel{0, 0, 0, 0}));
      const TNinePatchFrame copied = ReadNinePatchFrame(copy);
      // Top and bottom runs scale with the width, left and right runs with the height.
      ExpectScaledRuns(copied.Top, f.Top, f.Width, width);
      ExpectScaledRuns(copied.Bottom, f.Bottom, f.Width, width);
      ExpectScaledRuns(copied.Left, f.Left, f.Height, height);
      ExpectScaledRuns(copied.Right, f.Right, f.Height, height);
    }
  }
}

// A pixel belongs to the scaled run when its centre, at p + 0.5, lies in the half-open interval
// from start to end. A run too short to hold a centre still gets one pixel, so no guide vanishes.
TEST(NinePatch, RunsMapToThePixelsWhoseCentresTheyCover)
{
  const struct {
    TGuideRun run;
    int from, to;
    TGuideRun scaled;
  } cases[] = {
      {{3, 4, false}, 10, 10, {3, 4, false}},  // same size
      {{2, 3, true}, 10, 20, {4, 6, true}},    // doubled
      {{0, 10, false}, 10, 4, {0, 4, false}},  // the whole edge
      {{4, 2, false}, 10, 5, {2, 1, false}},   // [2, 3): centre 2.5 inside
      {{5, 2, false}, 10, 5, {2, 1, false}},   // [2.5, 3.5): centre 2.5 in, 3.5 out
      {{0, 1, false}, 10, 3, {0, 1, false}},   // [0, 0.3): no centre, the pixel under it
      {{9, 1, false}, 10, 3, {2, 1, false}},   // [2.7, 3): no centre, the last pixel
      {{1, 1, false}, 1000, 3, {0, 1, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.run.Start) + "+" + std::to_string(c.run.Length) + " of " + std::to_string(c.from) +
                 " to " + std::to_string(c.to));
    // Doubling {2, 3} gives [4, 10), which holds the centres 4.5 to 9.5: start 4, length 6. The
    // red mark is carried over.
    EXPECT_EQ(ScaleGuideRun(c.run, c.from, c.to), c.scaled);
  }
}

TEST(NinePatch, BadFramesNameTheFirstBadPixel)
{
  // The button's guides lie at x 7 to 14 on top, y 5 to 8 on the left, x 4 to 17 at the bottom and
  // y 3 to 10 on the right. The cases below hit or miss them on purpose.
  const TAlphaBitmap good = MakeNinePatch(Fixtures[0]);  // 22 x 14
  // The frame with opaque white where it has no guides (corners included).
  std::vector<std::tuple<int, int, TBGRAPixel>> whiteFrame;
  for (int y = 0; y < good.Height(); ++y)
    for (int x = 0; x < good.Width(); ++x)
      if ((y == 0 || y == good.Height() - 1 || x == 0 || x == good.Width() - 1) && good.ScanLine(y)[x].alpha == 0)
        whiteFrame.push_back({x, y, {255, 255, 255, 255}});
  auto whiteFrameButOne = whiteFrame;
  // Pixels are applied in list order, so this entry undoes the white already listed for (0, 1). In
  // a white frame a transparent pixel is the odd one out, and the message names white instead of
  // transparent.
  whiteFrameButOne.push_back({0, 1, {0, 0, 0, 0}});
  const struct {
    const char* name;
    // Changes made to the good frame, as x, y and colour. Colours are checked over the whole frame
    // before runs are counted, so (1, 13) is reported although the extra run at (21, 12) comes
    // first in reading order.
    std::vector<std::tuple<int, int, TBGRAPixel>> pixels;
    std::optional<std::string> fault;
  } cases[] = {
      {"as made", {}, std::nullopt},
      {"transparent with colour", {{0, 5, {10, 200, 30, 0}}}, std::nullopt},
      {"black corner", {{21, 13, Black}}, std::nullopt},
      {"half-transparent black", {{0, 5, {0, 0, 0, 128}}},
       "frame pixel (0, 5) is neither opaque black, opaque red nor transparent"},
      {"opaque white on top", {{3, 0, {255, 255, 255, 255}}},
       "frame pixel (3, 0) is neither opaque black, opaque red nor transparent"},
      {"green corner", {{21, 13, {0, 255, 0, 255}}}, std::nullopt},
      {"the first in reading order", {{0, 9, {9, 9, 9, 255}}, {21, 3, {9, 9, 9, 255}}},
       "frame pixel (21, 3) is neither opaque black, opaque red nor transparent"},
      {"colours before runs", {{21, 12, Black}, {1, 13, {9, 9, 9, 255}}},
       "frame pixel (1, 13) is neither opaque black, opaque red nor transparent"},
      {"red on top", {{4, 0, Red}}, "frame pixel (4, 0) is opaque red, which marks layout bounds only on the bottom "
                                    "and right edges"},
      {"padding of the bottom edge before that of the right",
       {{20, 13, Black}, {21, 12, Black}},
       "the bottom edge has more than one padding run (the second starts at (20, 13))"},
      {"white frame", whiteFrame, std::nullopt},
      {"white frame, one pixel transparent", whiteFrameButOne,
       "frame pixel (0, 1) is neither opaque black, opaque red nor opaque white"},
      {"black top-left corner", {{0, 0, Black}},
       "the top-left corner pixel (0, 0) is neither transparent nor opaque white"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts again from the good frame, so changes do not add up.
    TAlphaBitmap bitmap = good;
    for (const auto& [x, y, pixel] : c.pixels)
      bitmap.ScanLine(y)[x] = pixel;
    const std::optional<std::string> fault = NinePatchFault(bitmap);
    if (!c.fault) {
      EXPECT_EQ(fault, std::nullopt);
      continue;
    }
    const std::string expected = "not a nine-patch: " + *c.fault;
    EXPECT_EQ(fault, expected);
    // Reading must refuse with the same words that NinePatchFault returns, as an exception.
    try {
      (void)ReadNinePatchFrame(bitmap);
      ADD_FAILURE() << "no error";
    } catch (const ENinePatchError& error) {
      EXPECT_EQ(error.what(), expected);
    }
  }
  // A width or height of 2 is all frame: 2 x 5 leaves a picture of 0 x 3.
  for (auto [width, height] : {std::pair{2, 5}, {5, 2}, {0, 0}})
    EXPECT_EQ(NinePatchFault(TAlphaBitmap(width, height)), "not a nine-patch: the picture inside its frame is empty");
  // The smallest nine-patch holds a single picture pixel, and having no guides at all is no fault.
  EXPECT_EQ(NinePatchFault(TAlphaBitmap(3, 3)), std::nullopt);
}

TEST(NinePatch, AndroidsCompilerAcceptsEveryCopy)
{
  QUILLFEN_REQUIRE_AAPT2();
  test::TTempDir dir;
  // aapt2 treats a PNG as a nine-patch only when its name ends in .9.png, and it expects a
  // resource folder such as drawable-hdpi around it.
  const std::string drawable = dir.MakeDir("res/drawable-hdpi") + "/x.9.png";
  for (const TFixture& f : Fixtures) {
    SCOPED_TRACE(f.Name);
    const TAlphaBitmap source = MakeNinePatch(f);
    source.SaveToFile(drawable);
    // An empty refusal means acceptance. Checking the source first ensures that a later refusal
    // comes from the resampling and not from the fixture.
    ASSERT_EQ(test::Aapt2Refusal(drawable), "") << "the hand-made source";
    const TNinePatchFrame frame = ReadNinePatchFrame(source);
    for (const auto& [width, height] : CopySizes) {
      SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
      ResampleNinePatch(source, frame, width + 2, height + 2).SaveToFile(drawable);
      EXPECT_EQ(test::Aapt2Refusal(drawable), "");
    }
  }
  // The fault the copies must avoid: a frame resampled with the picture.
  ResampleBitmap(MakeNinePatch(Fixtures[0]), 15, 9).SaveToFile(drawable);
  // Shows that the check can fail at all: resampling the guides along with the picture blends them
  // into colours that a frame may not have.
  EXPECT_NE(test::Aapt2Refusal(drawable), "");
}

}  // namespace
}  // namespace quillfen
