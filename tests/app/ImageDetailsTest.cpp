// The size model: pixel sizes per density, normalising, formatting and
// reading typed sizes.
#include "app/ImageDetails.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace quillfen {
namespace {

using TSizes = TDensityArray<TImageSize>;

// Fills the four inputs first and calls ComputeSizes last, because the derived values come from
// those fields. FileName and NinePatch keep their defaults, so a test that needs a name sets it on
// the returned value.
TImageDetails Details(int width, int height, float size, TUnitKind units)
{
  TImageDetails details;
  details.Width = width;
  details.Height = height;
  details.Size = size;
  details.Units = units;
  ComputeSizes(details);
  return details;
}

TEST(SizeModel, ConstantTables)
{
  // The float nearest to dpi / 2.54, as printed to eight significant digits.
  EXPECT_EQ(DensityDotsPerCentimeter, (TDensityArray<float>{47.244095f, 62.992126f, 94.48819f, 125.98425f}));
  EXPECT_EQ(DensityFolderNames[dpiExtraHigh], "xhdpi");
  EXPECT_EQ(DensityLabels[dpiExtraHigh], "x-high");
  EXPECT_EQ(UnitAbbreviations[ukCentimeter], "cm");
}

TEST(SizeModel, PixelSizesPerDensity)
{
  // Heights come from the unrounded size, not from the rounded width. At 1 cm and medium density,
  // 100 x 50 gives 62.992 wide, so 63, and 31.496 high, so 31; half of the rounded 63 would have
  // given 32. A very flat image may round to a height of 0, as 1000 x 1 does.
  const struct {
    int width, height;
    float size;
    TUnitKind units;
    TSizes expected;
  } cases[] = {
      {100, 50, 1.0f, ukInch, {{{120, 60}, {160, 80}, {240, 120}, {320, 160}}}},
      {100, 50, 1.0f, ukCentimeter, {{{47, 24}, {63, 31}, {94, 47}, {126, 63}}}},
      {300, 200, 1.5f, ukInch, {{{180, 120}, {240, 160}, {360, 240}, {480, 320}}}},
      {100, 100, 2.54f, ukCentimeter, {{{120, 120}, {160, 160}, {240, 240}, {320, 320}}}},
      {48, 48, 0.05f, ukCentimeter, {{{2, 2}, {3, 3}, {5, 5}, {6, 6}}}},
      {1000, 1, 0.5f, ukInch, {{{60, 0}, {80, 0}, {120, 0}, {160, 0}}}},
      // Without an image the widths still follow the size.
      {0, 50, 1.0f, ukInch, {{{120, 0}, {160, 0}, {240, 0}, {320, 0}}}},
      {100, 0, 1.0f, ukInch, {{{120, 0}, {160, 0}, {240, 0}, {320, 0}}}},
      // Clamped to 0.05 .. 5.
      {10, 10, 7.0f, ukInch, {{{600, 600}, {800, 800}, {1200, 1200}, {1600, 1600}}}},
      {10, 10, -3.0f, ukInch, {{{6, 6}, {8, 8}, {12, 12}, {16, 16}}}},
      {10, 10, std::numeric_limits<float>::quiet_NaN(), ukInch, {{{6, 6}, {8, 8}, {12, 12}, {16, 16}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " at " + std::to_string(c.size));
    EXPECT_EQ(Details(c.width, c.height, c.size, c.units).Sizes, c.expected);
  }
}

TEST(SizeModel, DerivedValues)
{
  // The clamp is written back to Size: 7 becomes 5, and the physical height follows the clamped
  // value, 5 * 50 / 100 = 2.5. A width of 0 gives a height of 0 instead of a division by zero.
  const TImageDetails details = Details(100, 50, 7.0f, ukInch);
  EXPECT_EQ(details.Size, 5.0f);
  EXPECT_EQ(details.PhysicalHeight, 2.5f);
  EXPECT_EQ(Details(0, 50, 1.0f, ukInch).PhysicalHeight, 0.0f);
  // Height / width in double, then one rounding to float.
  EXPECT_EQ(Details(3, 1, 1.0f, ukInch).PhysicalHeight, static_cast<float>(1.0 / 3.0));
  // Extreme aspect ratios saturate instead of overflowing.
  EXPECT_EQ(Details(1, std::numeric_limits<std::int32_t>::max(), 5.0f, ukInch).Sizes[dpiExtraHigh].Height,
            std::numeric_limits<std::int32_t>::max());
}

// A nine-patch's size is its picture's, inside the frame that every copy
// keeps: 100 x 50 inside a 102 x 52 file.
TEST(SizeModel, NinePatchSizesArePictureSizesPlusTheFrame)
{
  // The frame takes 2 pixels off each axis before the scaling and is added again after it: 102 - 2
  // = 100 wide gives 120 at low density, stored as 122, and the height goes 52 - 2 = 50, 60, 62.
  TImageDetails details;
  details.Width = 102;
  details.Height = 52;
  details.Size = 1.0f;
  details.NinePatch = true;
  ComputeSizes(details);
  EXPECT_EQ(details.PhysicalHeight, 0.5f);
  EXPECT_EQ(details.Sizes, (TSizes{{{122, 62}, {162, 82}, {242, 122}, {322, 162}}}));
  EXPECT_EQ(FramePixels(details), 2);
  details.FileName = "bg_button.9.png";
  EXPECT_EQ(FormatDetails(details),
            "Source\n  bg_button.9.png\nSize\n  102 x 52\n  1 in by 0.5 in\nSize at dpis\n"
            "  low 122 x 62\n  medium 162 x 82\n  high 242 x 122\n  x-high 322 x 162\n"
            "Nine-patch\n  size inside the frame\n  pixels with the frame\n");
  details.Width = 2;  // a frame around nothing
  ComputeSizes(details);
  EXPECT_EQ(details.Sizes[dpiLow], (TImageSize{122, 2}));
  // One picture column inside the frame and the tallest possible file: the scaled height
  // saturates, and adding the frame to it must not wrap round to a negative number.
  details.Width = 3;
  details.Height = std::numeric_limits<std::int32_t>::max();
  details.Size = 5.0f;
  ComputeSizes(details);
  EXPECT_EQ(details.Sizes[dpiExtraHigh].Height, std::numeric_limits<std::int32_t>::max());
}

TEST(SizeModel, NormalizeSize)
{
  // Values are clamped to 0.05 .. 5 and rounded to three decimals. 0.0625 is an exact tie and goes
  // to the even digit, 0.062. 1.0005f and 0.9995f look like ties, but the nearest floats lie just
  // below them, so both round down.
  const struct {
    float in;
    const char* text;
  } cases[] = {
      {7.0f, "5"},       {0.01f, "0.05"},   {1.23456f, "1.235"}, {1.0005f, "1"},    {0.0625f, "0.062"},
      {0.9995f, "0.999"}, {2.54f, "2.54"},  {1.0f, "1"},         {0.05f, "0.05"},  {-1.0f, "0.05"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    const TNormalizedSize normalized = NormalizeSize(c.in);
    EXPECT_EQ(normalized.Text, c.text);
    // Text and Value must describe the same number, so that reading the shown text back gives
    // exactly the stored float.
    EXPECT_EQ(normalized.Value, ParseSize(c.text).value());
  }
  EXPECT_EQ(NormalizeSize(2.54f).Value, 2.54f);
}

TEST(SizeModel, FormatSize)
{
  // Up to three decimals with the trailing zeros dropped, and no clamping: 100 stays 100, and
  // 0.0004 rounds to 0.
  const struct {
    float in;
    const char* text;
  } cases[] = {{1.0f, "1"}, {10.5f, "10.5"}, {1.25f, "1.25"}, {0.05f, "0.05"}, {0.0f, "0"},
               {2.5f, "2.5"}, {0.333333f, "0.333"}, {100.0f, "100"}, {0.0004f, "0"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(FormatSize(c.in), c.text);
  }
}

TEST(SizeModel, ParseSizeGrammar)
{
  // Leading blanks and tabs are skipped, but a newline or anything after the number refuses the
  // whole text. Range is not judged here, so -2 is read as it stands, while 1e99 is refused
  // because no float holds it.
  const struct {
    const char* text;
    std::optional<float> value;
  } cases[] = {
      {"1", 1.0f},          {"0.0625", 0.0625f}, {".5", 0.5f},         {"5.", 5.0f},
      {"+2", 2.0f},         {"-2", -2.0f},       {"  \t1.5", 1.5f},    {"1e1", 10.0f},
      {"1E+1", 10.0f},      {"25e-1", 2.5f},     {"12", 12.0f},
      {"", std::nullopt},   {"abc", std::nullopt}, {"1,5", std::nullopt}, {"2 ", std::nullopt},
      {".", std::nullopt},  {"+", std::nullopt}, {"1e", std::nullopt},  {"1e+", std::nullopt},
      {"--1", std::nullopt}, {"1.5.", std::nullopt}, {"0x10", std::nullopt}, {"inf", std::nullopt},
      {"nan", std::nullopt}, {"1e99", std::nullopt}, {"\n1", std::nullopt}, {" ,1", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    EXPECT_EQ(ParseSize(c.text), c.value);
  }
}

TEST(SizeModel, DetailsText)
{
  TImageDetails details = Details(96, 96, 0.5f, ukInch);
  details.FileName = "/art/icons/icon.png";
  EXPECT_EQ(FormatDetails(details),
            "Source\n  icon.png\nSize\n  96 x 96\n  0.5 in by 0.5 in\nSize at dpis\n"
            "  low 60 x 60\n  medium 80 x 80\n  high 120 x 120\n  x-high 160 x 160\n");
  // The assignment replaces the whole value, file name included, so the name has to be set again.
  // Its backslashes count as separators just as the slashes above do.
  details = Details(100, 50, 1.0f, ukCentimeter);
  details.FileName = "C:\\art\\wide.png";
  EXPECT_EQ(FormatDetails(details),
            "Source\n  wide.png\nSize\n  100 x 50\n  1 cm by 0.5 cm\nSize at dpis\n"
            "  low 47 x 24\n  medium 63 x 31\n  high 94 x 47\n  x-high 126 x 63\n");
}

}  // namespace
}  // namespace quillfen
