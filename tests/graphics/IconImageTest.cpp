// Icon pixel work: the launcher masks, straight-alpha compositing and the
// placing of layers.
#include "graphics/IconImage.h"

#include "tests/support/PngFixtures.h"

#include <cmath>
#include <gtest/gtest.h>

namespace quillfen {
namespace {

constexpr TBGRAPixel Red{0, 0, 255, 255};

TEST(IconImage, MasksClearTheCornersKeepTheMiddleAndDifferInBetween)
{
  // Alpha at the corner, the middle, the middle of the top edge, and a point
  // a tenth of the side in from the corner along the diagonal.
  const struct {
    TIconMask mask;
    int corner, middle, edge, nearCorner;
  } cases[] = {{imCircle, 0, 255, 255, 0},
               {imSquircle, 0, 255, 255, 255},
               {imRoundedSquare, 0, 255, 255, 255},
               {imSquare, 255, 255, 255, 255}};
  for (const auto& c : cases) {
    TAlphaBitmap icon = FilledBitmap(100, 100, Red);
    ApplyMask(icon, c.mask);
    EXPECT_EQ(icon.ScanLine(0)[0].alpha, c.corner) << int(c.mask);
    EXPECT_EQ(icon.ScanLine(99)[99].alpha, c.corner) << int(c.mask);
    EXPECT_EQ(icon.ScanLine(50)[50], Red) << int(c.mask);
    EXPECT_EQ(icon.ScanLine(0)[50].alpha, c.edge) << int(c.mask);
    EXPECT_EQ(icon.ScanLine(10)[10].alpha, c.nearCorner) << int(c.mask);
  }
  // The edge of a shape is smoothed, and a cleared pixel keeps no colour.
  TAlphaBitmap circle = FilledBitmap(100, 100, Red);
  ApplyMask(circle, imCircle);
  int partial = 0;
  for (std::size_t i = 0; i < circle.PixelCount(); ++i) {
    partial += circle.Data()[i].alpha > 0 && circle.Data()[i].alpha < 255 ? 1 : 0;
    if (circle.Data()[i].alpha == 0) {
      EXPECT_EQ(circle.Data()[i], (TBGRAPixel{0, 0, 0, 0}));
    }
  }
  EXPECT_GT(partial, 100);
}

TEST(IconImage, DrawOverMixesStraightAlpha)
{
  TAlphaBitmap target = FilledBitmap(1, 1, {255, 0, 0, 255});  // opaque blue
  DrawOver(target, FilledBitmap(1, 1, {0, 0, 255, 128}));         // half red
  EXPECT_EQ(target.ScanLine(0)[0], (TBGRAPixel{127, 0, 128, 255}));

  TAlphaBitmap clear(1, 1);
  DrawOver(clear, FilledBitmap(1, 1, {0, 0, 255, 64}));
  EXPECT_EQ(clear.ScanLine(0)[0], (TBGRAPixel{0, 0, 255, 64})) << "over nothing a layer keeps its colour";
}

TEST(IconImage, LayersAreFittedCentredOrCovered)
{
  // A 40 x 20 source fitted into 10 pixels on a 16-pixel layer: 10 x 5, centred.
  const TAlphaBitmap layer = CenteredLayer(FilledBitmap(40, 20, Red), 16, 10);
  ASSERT_EQ(layer.Width(), 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      EXPECT_EQ(layer.ScanLine(y)[x].alpha, x >= 3 && x < 13 && y >= 5 && y < 10 ? 255 : 0) << x << ", " << y;

  // Covering a square with a wide source keeps the middle of it.
  TAlphaBitmap wide(30, 10);
  for (int y = 0; y < 10; ++y)
    for (int x = 10; x < 20; ++x)
      wide.ScanLine(y)[x] = Red;
  const TAlphaBitmap covered = CoverBitmap(wide, 10, 10);
  ASSERT_EQ(covered.Width(), 10);
  ASSERT_EQ(covered.Height(), 10);
  EXPECT_EQ(covered.ScanLine(5)[5], Red);
  EXPECT_EQ(covered.ScanLine(0)[0].alpha, 255) << "the middle third fills the square";

  const TAlphaBitmap white = WhiteWithAlpha(FilledBitmap(2, 1, {1, 2, 3, 77}));
  EXPECT_EQ(white.ScanLine(0)[1], (TBGRAPixel{255, 255, 255, 77}));
  EXPECT_FALSE(HasClearPixel(white));
  EXPECT_TRUE(HasClearPixel(layer));
}

// Trimming keeps exactly the rows and columns with a visible pixel, however
// faint; a bitmap with none stays as it is.
TEST(IconImage, TrimTransparentCutsOnlyTheClearMargin)
{
  TAlphaBitmap source(7, 5);
  source.ScanLine(1)[2] = {0, 0, 255, 1};
  source.ScanLine(3)[5] = Red;
  const TAlphaBitmap trimmed = TrimTransparent(source);
  ASSERT_EQ(trimmed.Width(), 4);
  ASSERT_EQ(trimmed.Height(), 3);
  EXPECT_EQ(trimmed.ScanLine(0)[0].alpha, 1);
  EXPECT_EQ(trimmed.ScanLine(2)[3], Red);

  for (const TAlphaBitmap& kept : {TAlphaBitmap(3, 2), FilledBitmap(3, 2, Red), TAlphaBitmap()}) {
    const TAlphaBitmap same = TrimTransparent(kept);
    EXPECT_EQ(same.Width(), kept.Width());
    EXPECT_EQ(same.Height(), kept.Height());
  }
}

// How far visible pixels reach past a centred zone, per side: a square zone
// by the pixels' edges, a circle by their farthest corners; faint
// anti-aliasing does not count.
TEST(IconImage, ZoneOvershootMeasuresEachSidePastTheZone)
{
  const auto filled = [](int left, int top, int right, int bottom, std::uint8_t alpha = 255) {
    TAlphaBitmap bitmap(100, 100);
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x)
        bitmap.ScanLine(y)[x] = {0, 0, 0, alpha};
    return bitmap;
  };
  struct TCase {
    const char* What;
    TAlphaBitmap Image;
    TIconMask Zone;
    double Most;                // dp of a 100 dp layer
    std::array<bool, 4> Sides;  // left, top, right, bottom: past the zone at all
  };
  const double corner = 40 * std::sqrt(2.0) - 30;  // an 80 dp square's corner past a 60 dp circle
  const TCase cases[] = {
      {"inside a square zone", filled(30, 30, 70, 70), imSquare, 0, {}},
      {"past a square zone on the left", filled(10, 40, 60, 60), imSquare, 10, {true, false, false, false}},
      {"a square's corners past a circle", filled(10, 10, 90, 90), imCircle, corner, {true, true, true, true}},
      {"a bar past a circle at the bottom", filled(45, 50, 55, 95), imCircle, std::hypot(5.0, 45.0) - 30,
       {false, false, false, true}},
      {"faint pixels do not count", filled(0, 0, 100, 100, 15), imCircle, 0, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    const TZoneOvershoot overshoot = ZoneOvershoot(c.Image, 100, 60, c.Zone);
    EXPECT_NEAR(overshoot.Most(), c.Most, 0.01);
    for (std::size_t side = 0; side < 4; ++side)
      EXPECT_EQ(overshoot.Sides[side] > 0.5, c.Sides[side]) << ZoneSideNames[side];
  }
}

// Foregrounds as real projects draw them: what a mask takes from them is
// solid content that crosses the zone and stops before the layer's edge.
TEST(IconImage, ClippedContentIsSolidArtThatStopsBeforeTheLayersEdge)
{
  const auto paint = [](TAlphaBitmap& bitmap, int left, int top, int right, int bottom, std::uint8_t alpha) {
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x)
        bitmap.ScanLine(y)[x] = {0, 0, 0, alpha};
  };
  const auto logo = [&](int left, int top, int right, int bottom) {
    TAlphaBitmap bitmap(100, 100);
    paint(bitmap, left, top, right, bottom, 255);
    return bitmap;
  };
  TAlphaBitmap shadow = logo(35, 35, 65, 65);  // a long shadow to the corner, alpha 72 at most
  for (int i = 0; i < 35; ++i)
    paint(shadow, 65 + i, 65 + i, 66 + i, 100, 72);
  TAlphaBitmap sheen(100, 100);
  paint(sheen, 0, 0, 100, 100, 22);
  paint(sheen, 35, 35, 65, 65, 255);
  const struct {
    const char* What;
    TAlphaBitmap Image;
    std::array<bool, 4> Sides;  // left, top, right, bottom: clipped there
  } cases[] = {
      {"a logo inside the zone", logo(35, 35, 65, 65), {}},
      {"a faint long shadow", shadow, {}},
      {"a faint sheen over the whole layer", sheen, {}},
      {"art that runs on to the layer's bottom edge", logo(30, 40, 70, 100), {}},
      {"a solid logo past the zone that stops inside the layer", logo(10, 35, 65, 65), {true, false, false, false}},
      {"a solid dot apart from the logo", [&] {
         TAlphaBitmap bitmap = logo(35, 35, 65, 65);
         paint(bitmap, 85, 85, 95, 95, 200);
         return bitmap;
       }(), {false, false, true, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    const TZoneOvershoot clipped = ClippedContent(c.Image, 100, 60);
    for (std::size_t side = 0; side < 4; ++side)
      EXPECT_EQ(clipped.Sides[side] > 0.5, c.Sides[side]) << ZoneSideNames[side];
  }
}

}  // namespace
}  // namespace quillfen
