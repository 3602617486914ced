// The size model: pixel sizes per density, normalising, formatting and
// reading typed sizes.
#include "core/ImageDetails.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace quillfen {
namespace {

using TSizes = TDensityArray<TImageSize>;

// Fills in the fields that ComputeSizes reads and runs it, so the result holds derived values.
// Size can come back different from what was passed in, because ComputeSizes writes the clamped
// size back: 7 inches returns as 5. FileName stays unset, and tests that format the details set it
// afterwards.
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
  EXPECT_EQ(DensityDotsPerCentimeter,
            (TDensityArray<float>{47.244095f, 62.992126f, 94.48819f, 125.98425f, 188.97638f, 251.9685f}));
  EXPECT_EQ(DensityFolderNames, (TDensityArray<std::string_view>{"ldpi", "mdpi", "hdpi", "xhdpi", "xxhdpi", "xxxhdpi"}));
  EXPECT_EQ(DensityLabels, (TDensityArray<std::string_view>{"low", "medium", "high", "x-high", "xx-high", "xxx-high"}));
  // The per-centimeter table above must stay in step with this one: 160 / 2.54 gives 62.992126.
  // All these arrays share one order, lowest density first, so a new density needs an entry at the
  // same place in each.
  EXPECT_EQ(DensityDotsPerInch, (TDensityArray<float>{120, 160, 240, 320, 480, 640}));
  EXPECT_EQ(UnitAbbreviations[ukCentimeter], "cm");
}

TEST(SizeModel, PixelSizesPerDensity)
{
  // Height follows from the unrounded width. At 1 cm on mdpi, 100 x 50 gives 62.99 x 31.496, so 63
  // x 31; halving the already rounded 63 would give 31.5 and round to 32. Nothing lifts a thin
  // copy to one pixel: 1000 x 1 at half an inch is 60 x 0.06 on ldpi, so its height is 0.
  const struct {
    int width, height;
    float size;
    TUnitKind units;
    // One width and height pair per density, from ldpi to xxxhdpi.
    TSizes expected;
  } cases[] = {
      {100, 50, 1.0f, ukInch, {{{120, 60}, {160, 80}, {240, 120}, {320, 160}, {480, 240}, {640, 320}}}},
      {100, 50, 1.0f, ukCentimeter, {{{47, 24}, {63, 31}, {94, 47}, {126, 63}, {189, 94}, {252, 126}}}},
      {300, 200, 1.5f, ukInch, {{{180, 120}, {240, 160}, {360, 240}, {480, 320}, {720, 480}, {960, 640}}}},
      {100, 100, 2.54f, ukCentimeter, {{{120, 120}, {160, 160}, {240, 240}, {320, 320}, {480, 480}, {640, 640}}}},
      {48, 48, 0.05f, ukCentimeter, {{{2, 2}, {3, 3}, {5, 5}, {6, 6}, {9, 9}, {13, 13}}}},
      {1000, 1, 0.5f, ukInch, {{{60, 0}, {80, 0}, {120, 0}, {160, 0}, {240, 0}, {320, 0}}}},
      // Without an image the widths still follow the size.
      {0, 50, 1.0f, ukInch, {{{120, 0}, {160, 0}, {240, 0}, {320, 0}, {480, 0}, {640, 0}}}},
      {100, 0, 1.0f, ukInch, {{{120, 0}, {160, 0}, {240, 0}, {320, 0}, {480, 0}, {640, 0}}}},
      // Clamped to 0.05 .. 5.
      {10, 10, 7.0f, ukInch, {{{600, 600}, {800, 800}, {1200, 1200}, {1600, 1600}, {2400, 2400}, {3200, 3200}}}},
      {10, 10, -3.0f, ukInch, {{{6, 6}, {8, 8}, {12, 12}, {16, 16}, {24, 24}, {32, 32}}}},
      {10, 10, std::numeric_limits<float>::quiet_NaN(), ukInch, {{{6, 6}, {8, 8}, {12, 12}, {16, 16}, {24, 24}, {32, 32}}}},
      // dp: the exact factors 0.75, 1, 1.5, 2, 3 and 4, halves to even.
      {48, 48, 48.0f, ukDp, {{{36, 36}, {48, 48}, {72, 72}, {96, 96}, {144, 144}, {192, 192}}}},
      {14, 14, 14.0f, ukDp, {{{10, 10}, {14, 14}, {21, 21}, {28, 28}, {42, 42}, {56, 56}}}},  // 10.5 -> 10
      {100, 50, 48.0f, ukDp, {{{36, 18}, {48, 24}, {72, 36}, {96, 48}, {144, 72}, {192, 96}}}},
      {100, 30, 10.0f, ukDp, {{{8, 2}, {10, 3}, {15, 4}, {20, 6}, {30, 9}, {40, 12}}}},  // 4.5 high -> 4
      // The smallest and largest dp sizes, and clamping to them.
      {30, 20, 8.0f, ukDp, {{{6, 4}, {8, 5}, {12, 8}, {16, 11}, {24, 16}, {32, 21}}}},
      {30, 20, 800.0f, ukDp, {{{600, 400}, {800, 533}, {1200, 800}, {1600, 1067}, {2400, 1600}, {3200, 2133}}}},
      {10, 10, 1.0f, ukDp, {{{6, 6}, {8, 8}, {12, 12}, {16, 16}, {24, 24}, {32, 32}}}},
      {10, 10, 1000.0f, ukDp, {{{600, 600}, {800, 800}, {1200, 1200}, {1600, 1600}, {2400, 2400}, {3200, 3200}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " at " + std::to_string(c.size));
    EXPECT_EQ(Details(c.width, c.height, c.size, c.units).Sizes, c.expected);
  }
}

TEST(SizeModel, DerivedValues)
{
  // The height must come from the clamped size: 5 x 50 / 100 is 2.5, while the 7 passed in would
  // give 3.5.
  const TImageDetails details = Details(100, 50, 7.0f, ukInch);
  EXPECT_EQ(details.Size, 5.0f);
  EXPECT_EQ(details.PhysicalHeight, 2.5f);
  // Zero width has no aspect ratio to divide by, so the height is 0 rather than infinity or NaN.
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
  // Built by hand because NinePatch has to be set before ComputeSizes runs, and Details has no
  // parameter for it.
  TImageDetails details;
  details.Width = 102;
  details.Height = 52;
  details.Size = 1.0f;
  details.NinePatch = true;
  ComputeSizes(details);
  // The ratio is taken inside the frame, 50 / 100. The whole file's 52 / 102 would give about
  // 0.51.
  EXPECT_EQ(details.PhysicalHeight, 0.5f);
  // The frame is added after scaling and is not scaled itself: ldpi is 120 x 60 plus 2 each way,
  // hence 122 x 62, and xxxhdpi also gains only 2.
  EXPECT_EQ(details.Sizes, (TSizes{{{122, 62}, {162, 82}, {242, 122}, {322, 162}, {482, 242}, {642, 322}}}));
  EXPECT_EQ(FramePixels(details), 2);
  details.FileName = "bg_button.9.png";
  // The pixel line shows the file's 102 x 52, frame included, while the inches describe the
  // picture inside it. The last two lines tell the reader about that difference.
  EXPECT_EQ(FormatDetails(details),
            "Source\n  bg_button.9.png\nSize\n  102 x 52\n  1 in by 0.5 in\nSize at dpis\n"
            "  low 122 x 62\n  medium 162 x 82\n  high 242 x 122\n  x-high 322 x 162\n"
            "  xx-high 482 x 242\n  xxx-high 642 x 322\n"
            "Nine-patch\n  size inside the frame\n  pixels with the frame\n");
  // The picture is now 0 wide, so its height falls to 0 as it does without an image, and the
  // frame's 2 pixels are all that remain of it.
  details.Width = 2;  // a frame around nothing
  ComputeSizes(details);
  EXPECT_EQ(details.Sizes[dpiLow], (TImageSize{122, 2}));
  // A picture 1 pixel wide and almost 2^31 high, scaled to 3200 wide on xxxhdpi, is far past the
  // 32-bit range. The height has to stay at the maximum even with the frame's 2 pixels added,
  // where a plain sum would overflow.
  details.Width = 3;
  details.Height = std::numeric_limits<std::int32_t>::max();
  details.Size = 5.0f;
  ComputeSizes(details);
  EXPECT_EQ(details.Sizes[dpiExtraHigh].Height, std::numeric_limits<std::int32_t>::max());
}

TEST(SizeModel, NormalizeSize)
{
  // Rounding is to thousandths, with exact ties to even: 0.0625 and 8.0625 are exact in binary and
  // end in .062. The floats nearest 0.9995 and 1.0005 lie just below the tie, so both go down, to
  // 0.999 and 1.
  const struct {
    float in;
    TUnitKind units;
    const char* text;
  } cases[] = {
      {7.0f, ukInch, "5"},        {0.01f, ukInch, "0.05"},   {1.23456f, ukInch, "1.235"}, {1.0005f, ukInch, "1"},
      {0.0625f, ukInch, "0.062"}, {0.9995f, ukInch, "0.999"}, {2.54f, ukInch, "2.54"},     {1.0f, ukInch, "1"},
      {0.05f, ukInch, "0.05"},    {-1.0f, ukInch, "0.05"},   {7.0f, ukCentimeter, "5"},  {0.01f, ukCentimeter, "0.05"},
      // dp: 8 to 800, in thousandths too.
      {48.0f, ukDp, "48"},        {1.0f, ukDp, "8"},          {1000.0f, ukDp, "800"},      {12.3456f, ukDp, "12.346"},
      {47.9996f, ukDp, "48"},     {8.0625f, ukDp, "8.062"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.in) + " " + std::string(UnitAbbreviations[c.units]));
    const TNormalizedSize normalized = NormalizeSize(c.in, c.units);
    EXPECT_EQ(normalized.Text, c.text);
    // Value must be the number that Text reads back as, not the unrounded input. 1.23456 therefore
    // becomes 1.235 in both, and a size shown and then parsed again does not drift.
    EXPECT_EQ(normalized.Value, ParseSize(c.text).value());
  }
  EXPECT_EQ(NormalizeSize(2.54f, ukInch).Value, 2.54f);
}

TEST(SizeModel, FormatSize)
{
  // At most three decimals, without trailing zeros or a bare point, though 100 keeps its zeros.
  // Unlike NormalizeSize this does not clamp, so 0 stays "0" and 0.0004 rounds down to it.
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
  // The whole text must be one number. Leading spaces and tabs are skipped, but a leading newline
  // or a trailing space is refused. A point needs a digit on at least one side, an exponent needs
  // digits, and the decimal sign is a point, not a comma. Too large a number, such as 1e99, gives
  // no value instead of infinity.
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
      // Below the float range a number still is one: it rounds to zero.
      {"1e-50", 0.0f},      {"-1e-50", -0.0f},   {"0.0000000000000000000000000000000000000000000000001", 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    // Negative zero compares equal to zero, so the "-1e-50" row does not check the sign of the
    // result.
    EXPECT_EQ(ParseSize(c.text), c.value);
  }
}

TEST(SizeModel, DetailsText)
{
  TImageDetails details = Details(96, 96, 0.5f, ukInch);
  // Only the last part of the path appears in the text. The last case below does the same with
  // backslashes.
  details.FileName = "/art/icons/icon.png";
  EXPECT_EQ(FormatDetails(details),
            "Source\n  icon.png\nSize\n  96 x 96\n  0.5 in by 0.5 in\nSize at dpis\n"
            "  low 60 x 60\n  medium 80 x 80\n  high 120 x 120\n  x-high 160 x 160\n"
            "  xx-high 240 x 240\n  xxx-high 320 x 320\n");
  details = Details(48, 48, 48.0f, ukDp);
  details.FileName = "ic_launcher.png";
  EXPECT_EQ(FormatDetails(details),
            "Source\n  ic_launcher.png\nSize\n  48 x 48\n  48 dp by 48 dp\nSize at dpis\n"
            "  low 36 x 36\n  medium 48 x 48\n  high 72 x 72\n  x-high 96 x 96\n"
            "  xx-high 144 x 144\n  xxx-high 192 x 192\n");
  details = Details(100, 50, 1.0f, ukCentimeter);
  details.FileName = "C:\\art\\wide.png";
  EXPECT_EQ(FormatDetails(details),
            "Source\n  wide.png\nSize\n  100 x 50\n  1 cm by 0.5 cm\nSize at dpis\n"
            "  low 47 x 24\n  medium 63 x 31\n  high 94 x 47\n  x-high 126 x 63\n"
            "  xx-high 189 x 94\n  xxx-high 252 x 126\n");
}

}  // namespace
}  // namespace quillfen
