// TAlphaSpeedButton on the offscreen platform: where its picture lands in each
// state, and the grey copy it keeps while disabled. The picture is a colour
// the style never uses, so it can be found among the face the style draws.
#include "controls/AlphaSpeedButton.h"

#include "tests/support/PngFixtures.h"
#include "tests/support/Widgets.h"

#include <cmath>
#include <gtest/gtest.h>

namespace quillfen {
namespace {

using test::Render;

const TBGRAPixel Magenta{255, 0, 255, 255};
const TBGRAPixel Teal{128, 128, 0, 255};

// The bounding box of the pixels of exactly this colour; null when there are none.
QRect FindColour(const QImage& image, const QColor& colour)
{
  QRect box;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y) == colour)
        box |= QRect(x, y, 1, 1);
  return box;
}

QColor Rgb(const TBGRAPixel& pixel)
{
  return QColor(pixel.red, pixel.green, pixel.blue);
}

// The grey level of an opaque colour: luminance of linear light.
int GreyLevel(const TBGRAPixel& pixel)
{
  const auto linear = [](int c) { return std::pow(c / 255.0, 1.7); };
  const double y = (306 * linear(pixel.red) + 601 * linear(pixel.green) + 117 * linear(pixel.blue)) / 1024;
  return static_cast<int>(std::nearbyint(255 * std::pow(y, 1 / 1.7)));
}

QColor Grey(const TBGRAPixel& pixel)
{
  const int level = GreyLevel(pixel);
  return QColor(level, level, level);
}

class AlphaSpeedButtonTest : public testing::Test {
protected:
  AlphaSpeedButtonTest()
  {
    Host.resize(100, 100);
    Button->setGeometry(10, 10, 32, 32);
    Host.show();
  }

  QWidget Host;
  TAlphaSpeedButton* Button = new TAlphaSpeedButton(&Host);
};

TEST_F(AlphaSpeedButtonTest, ImageSizeBecomesTheGlyphSize)
{
  Button->SetImage(test::MakeUniform(24, 20, Magenta));
  EXPECT_EQ(Button->GlyphSize(), QSize(24, 20));
  Button->SetImage(TAlphaBitmap());
  EXPECT_EQ(Button->GlyphSize(), QSize(0, 0));
}

TEST_F(AlphaSpeedButtonTest, SetImageCopiesAndIgnoresItsOwnBitmap)
{
  TAlphaBitmap other = test::MakeUniform(4, 3, Magenta);
  Button->SetImage(other);
  other.SetSize(1, 1);
  EXPECT_EQ(Button->Image().Width(), 4);
  EXPECT_EQ(Button->Image().ScanLine(2)[3], Magenta);

  Button->setEnabled(false);
  (void)Render(*Button);
  const TAlphaBitmap* grey = Button->DisabledImage();
  ASSERT_NE(grey, nullptr);
  const TBGRAPixel* pixels = Button->Image().Data();
  Button->SetImage(Button->Image());
  EXPECT_EQ(Button->Image().Data(), pixels);
  EXPECT_EQ(Button->DisabledImage(), grey);
  EXPECT_EQ(Button->GlyphSize(), QSize(4, 3));
}

// The picture is centred on the whole button, offsets truncated toward zero.
TEST_F(AlphaSpeedButtonTest, PictureIsCentredOnTheButton)
{
  struct TCase {
    QSize Button;
    QSize Image;
    QPoint At;
  };
  for (const TCase& c : {TCase{{32, 32}, {24, 24}, {4, 4}}, TCase{{31, 40}, {24, 20}, {3, 10}},
                         TCase{{75, 25}, {16, 16}, {29, 4}}}) {
    SCOPED_TRACE(std::to_string(c.Image.width()) + " x " + std::to_string(c.Image.height()) + " in " +
                 std::to_string(c.Button.width()) + " x " + std::to_string(c.Button.height()));
    Button->resize(c.Button);
    Button->SetImage(test::MakeUniform(c.Image.width(), c.Image.height(), Magenta));
    EXPECT_EQ(FindColour(Render(*Button), Rgb(Magenta)), QRect(c.At, c.Image));
  }
}

// Pressed by the mouse (the button's own pressed state) or held down through
// the Down property: one pixel right and down.
TEST_F(AlphaSpeedButtonTest, PressedOrDownShiftsThePictureByOnePixel)
{
  Button->SetImage(test::MakeUniform(24, 24, Magenta));
  Button->setDown(true);
  EXPECT_EQ(FindColour(Render(*Button), Rgb(Magenta)), QRect(5, 5, 24, 24));
  Button->setDown(false);
  EXPECT_EQ(FindColour(Render(*Button), Rgb(Magenta)), QRect(4, 4, 24, 24));

  Button->SetDown(true);
  EXPECT_TRUE(Button->Down());
  EXPECT_EQ(FindColour(Render(*Button), Rgb(Magenta)), QRect(5, 5, 24, 24));
  Button->SetDown(false);
  EXPECT_FALSE(Button->Down());
  EXPECT_EQ(FindColour(Render(*Button), Rgb(Magenta)), QRect(4, 4, 24, 24));
}

TEST_F(AlphaSpeedButtonTest, DisabledButtonShowsAGreyCopyMadeOnce)
{
  Button->SetImage(test::MakeUniform(24, 24, Magenta));
  EXPECT_EQ(Button->DisabledImage(), nullptr);
  (void)Render(*Button);
  EXPECT_EQ(Button->DisabledImage(), nullptr);  // made on the first disabled paint only

  Button->setEnabled(false);
  QImage image = Render(*Button);
  EXPECT_TRUE(FindColour(image, Rgb(Magenta)).isNull());
  EXPECT_EQ(FindColour(image, Grey(Magenta)), QRect(4, 4, 24, 24));
  const TAlphaBitmap* grey = Button->DisabledImage();
  ASSERT_NE(grey, nullptr);
  EXPECT_EQ(grey->ScanLine(0)[0].alpha, 255);

  // Pixels changed behind the button's back do not renew the grey copy.
  Button->Image().ScanLine(0)[0] = Teal;
  image = Render(*Button);
  EXPECT_EQ(Button->DisabledImage(), grey);
  EXPECT_EQ(FindColour(image, Grey(Magenta)), QRect(4, 4, 24, 24));

  // Setting the image drops it; the next disabled paint makes a new one.
  Button->SetImage(test::MakeUniform(24, 24, Teal));
  EXPECT_EQ(Button->DisabledImage(), nullptr);
  image = Render(*Button);
  EXPECT_EQ(FindColour(image, Grey(Teal)), QRect(4, 4, 24, 24));
  ASSERT_NE(Button->DisabledImage(), nullptr);

  Button->setEnabled(true);
  EXPECT_EQ(FindColour(Render(*Button), Rgb(Teal)), QRect(4, 4, 24, 24));
}

TEST_F(AlphaSpeedButtonTest, EmptyImageDrawsNoPicture)
{
  Button->setEnabled(false);
  (void)Render(*Button);
  EXPECT_EQ(Button->DisabledImage(), nullptr);
}

}  // namespace
}  // namespace quillfen
