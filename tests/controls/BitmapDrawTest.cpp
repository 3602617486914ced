// The bitmap on a canvas: compositing at a point and into a rectangle, the
// simple stretch behind it, the grayscale copy of a disabled picture, and the
// "Data" byte block that carries a bitmap in a window resource.
#include "controls/BitmapDraw.h"
#include "graphics/AlphaBitmap.h"
#include "graphics/BitmapFilters.h"

#include "tests/support/PixelAsserts.h"
#include "tests/support/PngFixtures.h"

#include <QImage>
#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>
#include <sstream>

namespace quillfen {
namespace {

using test::ExpectSamePixels;

// Checks painting by reading pixels back from a small canvas of one known opaque colour, and
// checks the bitmap functions mostly against values worked out in the tests themselves.
// DrawOnCanvas sets up canvas and painter, so two drawings of equal size can be compared whole.
// The stretch tests run their cases both across and down, which holds the two axes to the same
// rule. The filer tests collect the callbacks a bitmap declares and run them later on string
// streams.
const QColor Canvas(10, 100, 200);

QImage BlankCanvas(int width, int height)
{
  // QImage's constructor leaves the pixels uninitialised, so the fill has to come before anything
  // is painted or compared.
  QImage canvas(width, height, QImage::Format_ARGB32);
  canvas.fill(Canvas);
  return canvas;
}

template <typename TDraw>
QImage DrawOnCanvas(int width, int height, TDraw draw)
{
  QImage canvas = BlankCanvas(width, height);
  QPainter painter(&canvas);
  draw(painter);
  return canvas;
}

TEST(BitmapDraw, CompositesSourceOverAtAPoint)
{
  // The braces list blue, green, red, alpha: {0, 0, 255, 255} is opaque red, not blue.
  TAlphaBitmap bitmap(3, 1);
  bitmap.ScanLine(0)[0] = {0, 255, 0, 0};     // transparent green: leaves the canvas
  bitmap.ScanLine(0)[1] = {0, 0, 255, 255};   // opaque red: replaces it
  bitmap.ScanLine(0)[2] = {255, 255, 255, 128};  // half-transparent white: blends
  const QImage canvas = DrawOnCanvas(6, 4, [&](QPainter& painter) { DrawBitmap(painter, bitmap, 2, 3, false); });

  EXPECT_EQ(canvas.pixelColor(2, 3), Canvas);
  EXPECT_EQ(canvas.pixelColor(3, 3), QColor(255, 0, 0));
  const QColor blended = canvas.pixelColor(4, 3);
  // Source-over with alpha 128 keeps 127/255 of the canvas: red is (32640 + 1270) / 255, about
  // 133. The tolerance of 1 allows for rounding.
  EXPECT_NEAR(blended.red(), (255 * 128 + Canvas.red() * 127) / 255.0, 1.0);
  EXPECT_NEAR(blended.green(), (255 * 128 + Canvas.green() * 127) / 255.0, 1.0);
  EXPECT_NEAR(blended.blue(), (255 * 128 + Canvas.blue() * 127) / 255.0, 1.0);
  EXPECT_EQ(blended.alpha(), 255);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x)
      if (y != 3 || x < 2 || x > 4) {
        EXPECT_EQ(canvas.pixelColor(x, y), Canvas) << "at " << x << ", " << y;
      }
}

// Drawing into a rectangle must equal SimpleStretch to its size followed by a draw at its corner,
// and must leave the source bitmap unchanged.
TEST(BitmapDraw, IntoARectangleStretchesACopy)
{
  const TAlphaBitmap bitmap = test::MakePhotoLike(5, 4);
  const TAlphaBitmap before = bitmap;
  // From 5 x 4 these grow the width and shrink the height, do the reverse, and keep the size as it
  // is.
  for (const QRect rect : {QRect(1, 2, 12, 3), QRect(0, 0, 2, 9), QRect(3, 1, 5, 4)}) {
    SCOPED_TRACE(std::to_string(rect.width()) + " x " + std::to_string(rect.height()));
    const QImage drawn = DrawOnCanvas(16, 12, [&](QPainter& painter) { DrawBitmap(painter, bitmap, rect, false); });
    const TAlphaBitmap stretched = SimpleStretch(bitmap, rect.width(), rect.height());
    const QImage expected =
        DrawOnCanvas(16, 12, [&](QPainter& painter) { DrawBitmap(painter, stretched, rect.x(), rect.y(), false); });
    EXPECT_EQ(drawn, expected);
    ExpectSamePixels(bitmap, before);
  }
}

// A source row of distinct pixels, numbered by their red channel.
TAlphaBitmap Numbered(int count, bool horizontal)
{
  TAlphaBitmap bitmap(horizontal ? count : 1, horizontal ? 1 : count);
  for (int i = 0; i < count; ++i)
    bitmap.Data()[i] = {7, 9, static_cast<std::uint8_t>(i), 255};
  return bitmap;
}

// Each source pixel fills one run of the destination, in order, and the runs
// differ in length by at most one.
TEST(SimpleStretch, GrowingRepeatsPixelsInEvenRuns)
{
  // 6 -> 616 leaves a remainder: 616 = 6 * 102 + 4, so four runs of 103 and two of 102. 1 -> 5
  // repeats a single pixel, and 4 -> 4 is a plain copy.
  for (const auto& [from, to] : {std::pair{1, 5}, {3, 10}, {6, 616}, {4, 4}, {7, 8}, {2, 255}}) {
    for (const bool horizontal : {true, false}) {
      SCOPED_TRACE(std::to_string(from) + " -> " + std::to_string(to) + (horizontal ? " across" : " down"));
      const TAlphaBitmap result = SimpleStretch(Numbered(from, horizontal), horizontal ? to : 1, horizontal ? 1 : to);
      ASSERT_EQ(result.Width(), horizontal ? to : 1);
      ASSERT_EQ(result.Height(), horizontal ? 1 : to);
      std::vector<int> runs(static_cast<std::size_t>(from), 0);
      int previous = 0;
      for (int i = 0; i < to; ++i) {
        const TBGRAPixel p = result.Data()[i];
        ASSERT_EQ(p.alpha, 255);
        ASSERT_EQ(p.blue, 7);
        // Red may stay or rise but not fall, which is how the source order is checked.
        ASSERT_GE(p.red, previous) << "at " << i;
        // This has to stop the test, as red indexes runs just below.
        ASSERT_LT(p.red, from) << "at " << i;
        previous = p.red;
        ++runs[p.red];
      }
      const auto [shortest, longest] = std::minmax_element(runs.begin(), runs.end());
      EXPECT_GE(*shortest, 1);
      EXPECT_LE(*longest - *shortest, 1);
    }
  }
}

// Halving four pixels averages them in pairs. Colour is weighted by alpha, while alpha itself is a
// plain mean: with red at alpha 255 and green at 85, alpha is 340 / 2 = 170, red 255 * 255 / 340 =
// 191 and green 255 * 85 / 340 = 64.
TEST(SimpleStretch, ShrinkingAveragesWithColourWeightedByAlpha)
{
  struct TCase {
    const char* Name;
    TBGRAPixel First;
    TBGRAPixel Second;
    TBGRAPixel Expected;
  };
  // In the last case the weights add up to 0, so there is no colour to average and the result is
  // all zeros.
  const TCase cases[] = {
      {"opaque", {0, 100, 200, 255}, {50, 200, 100, 255}, {25, 150, 150, 255}},
      {"transparent colour does not bleed", {0, 0, 255, 255}, {255, 255, 0, 0}, {0, 0, 255, 128}},
      {"weighted by alpha", {0, 0, 255, 255}, {0, 255, 0, 85}, {0, 64, 191, 170}},
      {"both transparent", {10, 20, 30, 0}, {40, 50, 60, 0}, {0, 0, 0, 0}},
  };
  for (const TCase& c : cases)
    for (const bool horizontal : {true, false}) {
      SCOPED_TRACE(std::string(c.Name) + (horizontal ? " across" : " down"));
      TAlphaBitmap source(horizontal ? 4 : 1, horizontal ? 1 : 4);
      // First and Second alternate, so both result pixels average one of each and share one
      // expected value.
      source.Data()[0] = source.Data()[2] = c.First;
      source.Data()[1] = source.Data()[3] = c.Second;
      const TAlphaBitmap result = SimpleStretch(source, horizontal ? 2 : 1, horizontal ? 1 : 2);
      ASSERT_EQ(result.PixelCount(), 2u);
      for (int i = 0; i < 2; ++i) {
        const TBGRAPixel p = result.Data()[i];
        // Halves may round either way.
        EXPECT_NEAR(p.red, c.Expected.red, 1);
        EXPECT_NEAR(p.green, c.Expected.green, 1);
        EXPECT_NEAR(p.blue, c.Expected.blue, 1);
        if (c.Expected.alpha == 0) {
          EXPECT_EQ(p.alpha, 0);
        } else {
          EXPECT_NEAR(p.alpha, c.Expected.alpha, 1);
        }
      }
    }
}

// One axis grows while the other shrinks: columns are repeated, rows averaged.
TEST(SimpleStretch, GrowingOneAxisWhileShrinkingTheOther)
{
  for (const bool wide : {true, false}) {
    SCOPED_TRACE(wide ? "wider, lower" : "narrower, taller");
    TAlphaBitmap source(wide ? 2 : 4, wide ? 4 : 2);
    for (int y = 0; y < source.Height(); ++y)
      for (int x = 0; x < source.Width(); ++x) {
        const int along = wide ? x : y;   // the growing axis
        const int across = wide ? y : x;  // the shrinking axis
        source.ScanLine(y)[x] = {static_cast<std::uint8_t>(100 * along), static_cast<std::uint8_t>(40 * across), 0,
                                 255};
      }
    const TAlphaBitmap result = SimpleStretch(source, wide ? 6 : 2, wide ? 2 : 6);
    for (int y = 0; y < result.Height(); ++y)
      for (int x = 0; x < result.Width(); ++x) {
        // Each source pixel covers three along the growing axis: 0 to 2 come from pixel 0, and 3
        // to 5 from pixel 1.
        const int along = (wide ? x : y) / 3;
        const int across = wide ? y : x;
        // Green steps by 40 in the source, so the means are (0 + 40) / 2 = 20 and (80 + 120) / 2 =
        // 100, which is 80 * across + 20.
        EXPECT_EQ(result.ScanLine(y)[x],
                  (TBGRAPixel{static_cast<std::uint8_t>(100 * along), static_cast<std::uint8_t>(80 * across + 20), 0,
                              255}))
            << "at " << x << ", " << y;
      }
  }
}

// Luminance of linear light, straight from the rule: each channel raised to
// 1.7, weighted 306, 601, 117 in 1024ths, the sum raised to 1 / 1.7.
int Luminance(int red, int green, int blue)
{
  const auto linear = [](int c) { return std::pow(c / 255.0, 1.7); };
  // The weights add up to 1024, so white gives 1 and comes back as 255; pure red gives 306 / 1024,
  // about 0.299, and comes back as 125.
  const double y = (306 * linear(red) + 601 * linear(green) + 117 * linear(blue)) / 1024;
  return static_cast<int>(std::nearbyint(255 * std::pow(y, 1 / 1.7)));
}

TEST(GrayscaleCopy, FollowsTheLinearLightRule)
{
  const TBGRAPixel pixels[] = {
      {255, 255, 255, 255}, {0, 0, 0, 255},     {0, 0, 255, 255},   {0, 255, 0, 255}, {255, 0, 0, 255},
      {255, 0, 255, 10},    {30, 160, 220, 0},  {128, 64, 32, 200}, {1, 2, 3, 1},
  };
  TAlphaBitmap source(static_cast<int>(std::size(pixels)), 1);
  std::copy(std::begin(pixels), std::end(pixels), source.Data());
  const TAlphaBitmap grey = source.GrayscaleCopy();
  ASSERT_EQ(grey.Width(), source.Width());
  ASSERT_EQ(grey.Height(), 1);
  for (int i = 0; i < source.Width(); ++i) {
    const TBGRAPixel p = pixels[i];
    SCOPED_TRACE("r " + std::to_string(p.red) + " g " + std::to_string(p.green) + " b " + std::to_string(p.blue));
    const auto level = static_cast<std::uint8_t>(Luminance(p.red, p.green, p.blue));
    EXPECT_EQ(grey.Data()[i], (TBGRAPixel{level, level, level, p.alpha}));
  }
  EXPECT_EQ(grey.Data()[0].red, 255);
  EXPECT_EQ(grey.Data()[1].red, 0);
  // Pure red, green and blue keep their order of brightness.
  EXPECT_LT(grey.Data()[4].red, grey.Data()[2].red);
  EXPECT_LT(grey.Data()[2].red, grey.Data()[3].red);
}

// With equal channels the weighted sum is the channel's own linear value, so the inverse power
// gives back the same level, whatever the alpha.
TEST(GrayscaleCopy, GreyStaysAsItIsAndAlphaIsKept)
{
  TAlphaBitmap source(256, 1);
  for (int i = 0; i < 256; ++i) {
    const auto c = static_cast<std::uint8_t>(i);
    source.Data()[i] = {c, c, c, static_cast<std::uint8_t>(255 - i)};
  }
  const TAlphaBitmap grey = source.GrayscaleCopy();
  ExpectSamePixels(grey, source);
  EXPECT_TRUE(TAlphaBitmap().GrayscaleCopy().Empty());
}

// Records what a bitmap declares to a window resource's filer.
class TRecordingFiler : public TStreamFiler {
public:
  struct TProperty {
    std::string Name;
    TReadProc Read;
    TWriteProc Write;
    bool HasData;
  };

  // Only keeps the callbacks. The tests run them after DefineProperties has returned, so the
  // bitmap must still exist by then.
  void DefineBinaryProperty(const std::string& Name, const TReadProc& ReadData, const TWriteProc& WriteData,
                            bool HasData) override
  {
    Properties.push_back({Name, ReadData, WriteData, HasData});
  }

  std::vector<TProperty> Properties;
};

TEST(DataProperty, DeclaredAndStoredOnlyWithPixels)
{
  // One zero side is enough to leave no pixels; the property is still declared, but with HasData
  // false.
  for (const auto& [width, height] : {std::pair{0, 0}, {0, 3}, {3, 0}}) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    TAlphaBitmap empty(width, height);
    TRecordingFiler filer;
    empty.DefineProperties(filer);
    ASSERT_EQ(filer.Properties.size(), 1u);
    EXPECT_EQ(filer.Properties[0].Name, "Data");
    EXPECT_FALSE(filer.Properties[0].HasData);
  }
  TAlphaBitmap bitmap(1, 1);
  TRecordingFiler filer;
  bitmap.DefineProperties(filer);
  ASSERT_EQ(filer.Properties.size(), 1u);
  EXPECT_EQ(filer.Properties[0].Name, "Data");
  EXPECT_TRUE(filer.Properties[0].HasData);
}

TEST(DataProperty, WritesACompletePngThatReadsBack)
{
  TAlphaBitmap source = test::MakePhotoLike(7, 5);
  TRecordingFiler writer;
  source.DefineProperties(writer);
  ASSERT_EQ(writer.Properties.size(), 1u);
  std::ostringstream out;
  writer.Properties[0].Write(out);
  const std::string png = out.str();
  // Guards the substr calls below: with fewer than 12 bytes, size() - 12 would wrap round. The 8
  // is the PNG signature, the 12 an empty chunk: length, type and CRC of 4 bytes each.
  ASSERT_GT(png.size(), 8u + 12u);
  EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  // The length is given because the literal starts with zero bytes, where a plain C string would
  // end. An IEND chunk in last place shows that the image was written to its end.
  EXPECT_EQ(png.substr(png.size() - 12), std::string("\0\0\0\0IEND\xae\x42\x60\x82", 12));

  // Another size and colour, so the test passes only if Read replaces both the dimensions and the
  // pixels.
  TAlphaBitmap target = test::MakeUniform(2, 2, {1, 1, 1, 1});
  TRecordingFiler reader;
  target.DefineProperties(reader);
  ASSERT_EQ(reader.Properties.size(), 1u);
  std::istringstream in(png);
  reader.Properties[0].Read(in);
  ExpectSamePixels(target, source);
}

}  // namespace
}  // namespace quillfen
