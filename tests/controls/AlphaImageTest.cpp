// TAlphaImage on the offscreen platform: what it paints (read back from the
// rendered parent), its checker tile, and how it takes a bitmap.
#include "controls/AlphaImage.h"

#include "tests/support/PngFixtures.h"
#include "tests/support/TempDir.h"
#include "tests/support/Widgets.h"

#include <gtest/gtest.h>

namespace quillfen {
namespace {

using test::PixelAt;
using test::Render;

// Differs from Silver and White in every channel, so a pixel tells whether the parent or the
// checkerboard shows.
const QColor Background(10, 20, 200);
const QColor Silver(0xC0, 0xC0, 0xC0);
const QColor White(0xFF, 0xFF, 0xFF);

// Turns the blue-first pixel into Qt's red-first order and drops alpha, so it suits opaque pixels
// only.
QColor Rgb(const TBGRAPixel& pixel)
{
  return QColor(pixel.red, pixel.green, pixel.blue);
}

// Opaque, and every pixel tells where it came from: red = x, green = y.
TAlphaBitmap CoordinateImage(int width, int height)
{
  // Coordinates are stored in 8 bits, so they are unique only up to 255; the largest image used
  // here is 110 pixels wide. Blue is 77 throughout, unlike the 200 of Background.
  TAlphaBitmap bitmap(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      bitmap.ScanLine(y)[x] = {77, static_cast<std::uint8_t>(y), static_cast<std::uint8_t>(x), 255};
  return bitmap;
}

// A shown window with a solid background and one TAlphaImage on it; tests
// read the pixels of the whole window, so the control is seen over its parent.
class AlphaImageTest : public testing::Test {
protected:
  AlphaImageTest()
  {
    QPalette palette = Host.palette();
    palette.setColor(QPalette::Window, Background);
    Host.setPalette(palette);
    // A plain QWidget paints its palette's Window colour only with this set.
    Host.setAutoFillBackground(true);
    Host.resize(200, 150);
    // Control is already a child at this point, since members are initialised before the
    // constructor's body, so showing the parent shows it too.
    Host.show();
  }

  // The rendered window cut to the control's rectangle.
  QImage RenderControl() { return Render(Host).copy(Control->geometry()); }

  // Has to stay declared before Control, which is built with it as parent. Host also owns Control
  // and deletes it, so the fixture has no destructor.
  QWidget Host;
  TAlphaImage* Control = new TAlphaImage(&Host);
};

TEST_F(AlphaImageTest, Defaults)
{
  EXPECT_EQ(Control->size(), QSize(105, 105));
  EXPECT_EQ(Control->BorderColor(), clBtnShadow);
  EXPECT_EQ(Control->CheckerColor1(), clWhite);
  EXPECT_EQ(Control->CheckerColor2(), clSilver);
  EXPECT_EQ(Control->CheckerSize(), 8);
  EXPECT_FALSE(Control->CheckerDraw());
  EXPECT_TRUE(Control->CheckerTile().isNull());
  EXPECT_TRUE(Control->Image().Empty());
}

// The pattern starts at the control's own corner (placed off the parent's
// grid here), silver first; a border keeps the outer ring and does not shift
// the pattern.
TEST_F(AlphaImageTest, CheckerboardPhaseAndCellSize)
{
  struct TCase {
    int Size;
    bool Border;
    TColor BorderColor;
  };
  // The rows share one control, so the loop sets every property again for each. The first row
  // gives a border colour with the border off, which must not show.
  for (const TCase c : {TCase{8, false, clBtnShadow}, TCase{4, true, RGBToColor(200, 0, 0)}, TCase{1, false, 0},
                        TCase{3, true, clBtnShadow}}) {
    SCOPED_TRACE("size " + std::to_string(c.Size) + (c.Border ? " with border" : ""));
    Control->setGeometry(3, 5, 41, 30);
    Control->SetCheckerSize(c.Size);
    Control->SetCheckerDraw(true);
    Control->SetBorderDraw(c.Border);
    Control->SetBorderColor(c.BorderColor);
    const QImage image = RenderControl();
    const QColor border = ToQColor(c.BorderColor);
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const bool ring = x == 0 || y == 0 || x == image.width() - 1 || y == image.height() - 1;
        // With cells of 8, pixel (7, 0) gives 0 + 0 and is silver, (8, 0) gives 1 + 0 and is
        // white, and (8, 8) gives 1 + 1 and is silver again. The border is tested first and x and
        // y are not reduced by it, so the pattern stays where it was.
        const QColor expected = c.Border && ring ? border : (x / c.Size + y / c.Size) % 2 == 0 ? Silver : White;
        // ASSERT stops at the first wrong pixel; a shifted pattern would otherwise report hundreds
        // of the 1230.
        ASSERT_EQ(PixelAt(image, x, y), expected) << "at " << x << ", " << y;
      }
  }
}

// Sizes are held to 1 to 32. The tile is two cells each way, the smallest piece that repeats: a
// size of 100 becomes 32 and gives a tile of 64 by 64.
TEST_F(AlphaImageTest, CheckerSizeIsClamped)
{
  struct TCase {
    int Value;
    int Expected;
  };
  // Needed for the size check below, as there is no tile while the checkerboard is off.
  Control->SetCheckerDraw(true);
  for (const TCase c : {TCase{0, 1}, {-5, 1}, {1, 1}, {32, 32}, {33, 32}, {100, 32}, {17, 17}}) {
    SCOPED_TRACE("set " + std::to_string(c.Value));
    Control->SetCheckerSize(c.Value);
    EXPECT_EQ(Control->CheckerSize(), c.Expected);
    EXPECT_EQ(Control->CheckerTile().size(), QSize(2 * c.Expected, 2 * c.Expected));
  }
}

// A QImage's cacheKey changes when its content is replaced or modified, so an equal key shows that
// the tile was not built again. The new value must therefore be clamped before it is compared: 100
// counts as 32, and -7 as 1.
TEST_F(AlphaImageTest, ValueThatClampsToTheCurrentSizeKeepsTheTile)
{
  Control->SetCheckerDraw(true);
  for (const auto& [current, value] : {std::pair{32, 100}, {32, 33}, {1, 0}, {1, -7}, {12, 12}}) {
    SCOPED_TRACE(std::to_string(current) + " then " + std::to_string(value));
    Control->SetCheckerSize(current);
    const qint64 key = Control->CheckerTile().cacheKey();
    Control->SetCheckerSize(value);
    EXPECT_EQ(Control->CheckerSize(), current);
    EXPECT_EQ(Control->CheckerTile().cacheKey(), key);
  }
}

TEST_F(AlphaImageTest, NoTileWhileTheCheckerboardIsOff)
{
  // While the checkerboard is off the setters only store their values; switching it on builds the
  // tile from them.
  Control->SetCheckerColor1(RGBToColor(1, 2, 3));
  Control->SetCheckerColor2(RGBToColor(4, 5, 6));
  Control->SetCheckerSize(5);
  EXPECT_TRUE(Control->CheckerTile().isNull());

  Control->SetCheckerDraw(true);
  const QImage& tile = Control->CheckerTile();
  ASSERT_EQ(tile.size(), QSize(10, 10));
  // Cells of 5 pixels: (0, 0) and (9, 9) lie in the two cells of the second colour, (5, 0) and (0,
  // 5) in the two of the first.
  EXPECT_EQ(tile.pixelColor(0, 0), QColor(4, 5, 6));
  EXPECT_EQ(tile.pixelColor(9, 9), QColor(4, 5, 6));
  EXPECT_EQ(tile.pixelColor(5, 0), QColor(1, 2, 3));
  EXPECT_EQ(tile.pixelColor(0, 5), QColor(1, 2, 3));

  Control->SetCheckerDraw(false);
  EXPECT_TRUE(Control->CheckerTile().isNull());
  // A change of size after switching off must not bring the tile back.
  Control->SetCheckerSize(9);
  EXPECT_TRUE(Control->CheckerTile().isNull());
}

// While a window resource is read the tile waits; Loaded builds it from the
// values set meanwhile.
TEST_F(AlphaImageTest, LoadedBuildsTheTileSetWhileLoading)
{
  Control->BeginLoading();
  Control->SetCheckerDraw(true);
  Control->SetCheckerSize(6);
  Control->SetCheckerColor2(RGBToColor(9, 8, 7));
  // The checkerboard is on here, so only the loading state holds the tile back.
  EXPECT_TRUE(Control->CheckerTile().isNull());

  Control->Loaded();
  EXPECT_FALSE(Control->Loading());
  ASSERT_EQ(Control->CheckerTile().size(), QSize(12, 12));
  EXPECT_EQ(Control->CheckerTile().pixelColor(0, 0), QColor(9, 8, 7));
}

TEST_F(AlphaImageTest, EmptyImagePaintsOnlyBorderAndCheckerboard)
{
  int calls = 0;
  // Counts the calls to show that OnPaint is not run for an empty image, even when border and
  // checkerboard are painted.
  Control->OnPaint = [&calls](QObject*) { ++calls; };
  Control->setGeometry(0, 0, 20, 20);

  QImage image = RenderControl();
  EXPECT_EQ(PixelAt(image, 0, 0), Background);
  EXPECT_EQ(PixelAt(image, 10, 10), Background);

  Control->SetBorderDraw(true);
  Control->SetBorderColor(RGBToColor(0, 150, 0));
  Control->SetCheckerDraw(true);
  image = RenderControl();
  EXPECT_EQ(PixelAt(image, 0, 0), QColor(0, 150, 0));
  // (1, 1) is the first pixel inside the border, and (8, 1) begins the second cell at the default
  // size of 8.
  EXPECT_EQ(PixelAt(image, 1, 1), Silver);
  EXPECT_EQ(PixelAt(image, 8, 1), White);
  EXPECT_EQ(calls, 0);
}

TEST_F(AlphaImageTest, OnPaintRunsOncePerPaintWithTheControlAsSender)
{
  std::vector<QObject*> senders;
  Control->OnPaint = [&senders](QObject* sender) { senders.push_back(sender); };
  // Without an image OnPaint would not run at all.
  Control->SetImage(test::MakeUniform(4, 4, {0, 0, 255, 255}));
  (void)Render(Host);
  (void)Render(Host);
  EXPECT_EQ(senders, (std::vector<QObject*>{Control, Control}));
}

// Unstretched images are centred with offsets truncated toward zero; a larger
// image is cut off at the control's edges.
TEST_F(AlphaImageTest, CentresTheImageAtItsOwnSize)
{
  struct TCase {
    int Image;
    int Control;
    int Offset;
  };
  // The offset is half the difference in integer division: 110 in 105 gives -5 / 2 = -2 and 9 in 8
  // gives 0, where rounding down would give -3 and -1.
  for (const TCase c : {TCase{110, 105, -2}, {96, 113, 8}, {5, 8, 1}, {9, 8, 0}, {4, 4, 0}}) {
    SCOPED_TRACE(std::to_string(c.Image) + " in " + std::to_string(c.Control));
    Control->setGeometry(2, 3, c.Control, c.Control);
    Control->SetImage(CoordinateImage(c.Image, c.Image));
    const QImage image = RenderControl();
    for (int y = 0; y < c.Control; ++y)
      for (int x = 0; x < c.Control; ++x) {
        // Maps a control pixel back to the image. For 110 in 105, x = 0 shows column 2 and x = 104
        // shows column 106, so two columns are lost on the left and three on the right.
        const int sx = x - c.Offset;
        const int sy = y - c.Offset;
        const bool inside = sx >= 0 && sy >= 0 && sx < c.Image && sy < c.Image;
        ASSERT_EQ(PixelAt(image, x, y), inside ? Rgb(Control->Image().ScanLine(sy)[sx]) : Background)
            << "at " << x << ", " << y;
      }
  }
}

TEST_F(AlphaImageTest, StretchedStripFillsTheWholeControl)
{
  // The control reaches to x = 656, beyond the fixture's width of 200, and would be cut off in the
  // rendered window.
  Host.resize(700, 50);
  Control->setGeometry(40, 10, 616, 6);
  Control->SetStretch(true);
  TAlphaBitmap shadow = CoordinateImage(6, 6);
  Control->SetImage(shadow);
  const QImage image = RenderControl();
  // The height equals the image's, so each row must keep its own green value while the 6 columns
  // spread over 616. Red is checked only at the two ends, where the first and the last column must
  // arrive.
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 616; ++x) {
      const QColor pixel = PixelAt(image, x, y);
      ASSERT_EQ(pixel.blue(), 77) << "at " << x << ", " << y;  // an image pixel, not the background
      ASSERT_EQ(pixel.green(), y) << "at " << x << ", " << y;
    }
  EXPECT_EQ(PixelAt(image, 0, 0).red(), 0);
  EXPECT_EQ(PixelAt(image, 615, 5).red(), 5);
}

TEST_F(AlphaImageTest, StretchedImageCoversTheBorder)
{
  Control->setGeometry(0, 0, 30, 20);
  Control->SetBorderDraw(true);
  Control->SetBorderColor(RGBToColor(0, 150, 0));
  Control->SetStretch(true);
  Control->SetImage(test::MakeUniform(3, 2, {40, 50, 60, 255}));
  const QImage image = RenderControl();
  // The four corners and a point on the top edge lie on the border ring, the last point in the
  // middle; all must show the image.
  for (const auto& [x, y] : {std::pair{0, 0}, {29, 0}, {0, 19}, {29, 19}, {15, 0}, {15, 10}})
    EXPECT_EQ(PixelAt(image, x, y), QColor(60, 50, 40)) << "at " << x << ", " << y;
}

// Transparent parts show what lies below: the parent's surface, or the
// checkerboard when it is on.
TEST_F(AlphaImageTest, CompositesOverWhatLiesBelow)
{
  TAlphaBitmap bitmap(2, 1);
  bitmap.ScanLine(0)[0] = {0, 0, 255, 128};  // half-transparent red
  bitmap.ScanLine(0)[1] = {0, 255, 0, 0};    // fully transparent, colour must not show
  Control->setGeometry(7, 9, 2, 1);
  Control->SetImage(bitmap);

  QImage image = RenderControl();
  const QColor blended = PixelAt(image, 0, 0);
  // Alpha 128 leaves 127 parts of 255 for the background: red is (255 * 128 + 10 * 127) / 255,
  // about 133. The tolerance of 1 allows for rounding.
  EXPECT_NEAR(blended.red(), (255 * 128 + Background.red() * 127) / 255.0, 1.0);
  EXPECT_NEAR(blended.green(), Background.green() * 127 / 255.0, 1.0);
  EXPECT_NEAR(blended.blue(), Background.blue() * 127 / 255.0, 1.0);
  EXPECT_EQ(PixelAt(image, 1, 0), Background);

  // With cells of one pixel the half-transparent pixel lies over silver and the fully transparent
  // one over white.
  Control->SetCheckerSize(1);
  Control->SetCheckerDraw(true);
  image = RenderControl();
  EXPECT_NEAR(PixelAt(image, 0, 0).green(), 0xC0 * 127 / 255.0, 1.0);
  EXPECT_EQ(PixelAt(image, 1, 0), White);
}

TEST_F(AlphaImageTest, SetImageCopiesAnotherBitmapAndIgnoresItsOwn)
{
  TAlphaBitmap other = test::MakeUniform(3, 2, {1, 2, 3, 255});
  Control->SetImage(other);
  // Changing and then shrinking the source shows that the control holds pixels of its own.
  other.ScanLine(0)[0] = {9, 9, 9, 9};
  other.SetSize(1, 1);
  ASSERT_EQ(Control->Image().Width(), 3);
  ASSERT_EQ(Control->Image().Height(), 2);
  EXPECT_EQ(Control->Image().ScanLine(0)[0], (TBGRAPixel{1, 2, 3, 255}));

  // An unchanged address shows that the bitmap was kept. Resizing or clearing the target before
  // copying would destroy the source here, as both are the same object.
  const TBGRAPixel* pixels = Control->Image().Data();
  Control->SetImage(Control->Image());
  EXPECT_EQ(Control->Image().Data(), pixels);
  EXPECT_EQ(Control->Image().Width(), 3);
  EXPECT_EQ(Control->Image().ScanLine(1)[2], (TBGRAPixel{1, 2, 3, 255}));
}

TEST_F(AlphaImageTest, LoadFromFileAndClear)
{
  test::TTempDir dir;
  test::MakeUniform(5, 4, {1, 2, 3, 200}).SaveToFile(dir / "a.png");
  Control->LoadFromFile(dir / "a.png");
  EXPECT_EQ(Control->Image().Width(), 5);
  // The alpha of 200 has to come through the file and the load with the colours unchanged.
  EXPECT_EQ(Control->Image().ScanLine(3)[4], (TBGRAPixel{1, 2, 3, 200}));

  Control->Clear();
  EXPECT_TRUE(Control->Image().Empty());
  EXPECT_ANY_THROW(Control->LoadFromFile(dir / "missing.png"));
}

}  // namespace
}  // namespace quillfen
