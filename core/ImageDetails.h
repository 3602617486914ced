// The size model: from a physical width and a unit to the pixel size of an
// image at each Android density, and the display forms of sizes. Plain values
// and pure functions, shared by the window and the headless command.
#pragma once

#include "android/Densities.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillfen {

// ukDp: density-independent pixels, 160 to the inch.
enum TUnitKind : std::uint8_t { ukInch, ukCentimeter, ukDp };

inline constexpr std::array<std::string_view, 3> UnitAbbreviations{"in", "cm", "dp"};
inline constexpr TDensityArray<std::string_view> DensityLabels{"low",    "medium",  "high",
                                                               "x-high", "xx-high", "xxx-high"};
inline constexpr TDensityArray<float> DensityDotsPerInch{
    static_cast<float>(DensityDpi[0]), static_cast<float>(DensityDpi[1]), static_cast<float>(DensityDpi[2]),
    static_cast<float>(DensityDpi[3]), static_cast<float>(DensityDpi[4]), static_cast<float>(DensityDpi[5])};
// The dots per inch divided by 2.54, each rounded to the nearest float.
inline constexpr TDensityArray<float> DensityDotsPerCentimeter{
    static_cast<float>(120.0 / 2.54), static_cast<float>(160.0 / 2.54), static_cast<float>(240.0 / 2.54),
    static_cast<float>(320.0 / 2.54), static_cast<float>(480.0 / 2.54), static_cast<float>(640.0 / 2.54)};
// Pixels per dp, the dots per inch over 160: exact in binary.
inline constexpr TDensityArray<float> DensityPixelsPerDp{0.75f, 1.0f, 1.5f, 2.0f, 3.0f, 4.0f};

// The desired size is kept within these bounds in inches or centimeters...
inline constexpr float MinSize = 0.05f;
inline constexpr float MaxSize = 5.0f;
// ...and within these in dp: the range in inches.
inline constexpr float MinDpSize = 8.0f;
inline constexpr float MaxDpSize = 800.0f;

struct TSizeRange {
  float Min;
  float Max;
};

[[nodiscard]] constexpr TSizeRange SizeRange(TUnitKind Units)
{
  return Units == ukDp ? TSizeRange{MinDpSize, MaxDpSize} : TSizeRange{MinSize, MaxSize};
}

struct TImageSize {
  std::int32_t Width = 0;
  std::int32_t Height = 0;

  friend bool operator==(const TImageSize&, const TImageSize&) = default;
};

// One source image's details. PhysicalHeight and Sizes are derived: change
// Width, Height, Units, Size or NinePatch, then call ComputeSizes.
struct TImageDetails {
  bool Valid = false;
  std::string FileName;
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  TUnitKind Units = ukInch;
  float Size = 0.0f;
  float PhysicalHeight = 0.0f;
  TDensityArray<TImageSize> Sizes{};
  // A nine-patch's desired size is its picture's, inside the one-pixel frame
  // that it and every copy keep: PhysicalHeight follows the picture, and
  // Sizes are the picture's plus the frame.
  bool NinePatch = false;
};

// The pixels that a nine-patch's frame adds along each axis: 2, or 0.
[[nodiscard]] int FramePixels(const TImageDetails& Details);

// Clamps Size to the range of Units and recomputes PhysicalHeight and Sizes.
// Without an image (Width or Height 0, or no picture inside a nine-patch's
// frame) the heights are 0 and the widths still follow Size.
void ComputeSizes(TImageDetails& Details);

struct TNormalizedSize {
  std::string Text;  // what the size field shows
  float Value;       // what Details.Size becomes
};

// Clamps to the range of Units, rounds to thousandths (halves to even) and
// formats a size; the value is the text read back.
[[nodiscard]] TNormalizedSize NormalizeSize(float Size, TUnitKind Units);

// "%.3f" with "." whatever the locale, then trailing zeros and a trailing "."
// removed: 1 -> "1", 10.5 -> "10.5", 0.05 -> "0.05".
[[nodiscard]] std::string FormatSize(float Size);

// Reads a typed size: optional leading blanks or tabs, an optional sign,
// digits with an optional "." and fraction (one digit at least), an optional
// exponent, nothing after it. Empty when the text is not such a number, holds
// a ",", or is out of the float range.
[[nodiscard]] std::optional<float> ParseSize(std::string_view Text);

// The details panel's text: the source's file name, pixel size, physical
// size and the pixel size at each density, each line ending in a line feed;
// for a nine-patch, two more lines say which sizes include its frame.
[[nodiscard]] std::string FormatDetails(const TImageDetails& Details);

}  // namespace quillfen
