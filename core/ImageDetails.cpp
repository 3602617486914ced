// Size model arithmetic. Sizes are 32-bit floats; products of two floats are
// formed exactly in double and rounded to whole pixels with halves to even.
#include "core/ImageDetails.h"

#include "files/FileUtils.h"
#include "strings/ValueText.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace quillfen {
namespace {

// NaN, which no comparison lets through, becomes the minimum.
float ClampSize(float size, TUnitKind units)
{
  const TSizeRange range = SizeRange(units);
  if (!(size >= range.Min))
    return range.Min;
  return size > range.Max ? range.Max : size;
}

float PixelsPerUnit(TUnitKind units, TDotsPerInch density)
{
  switch (units) {
  case ukInch:
    return DensityDotsPerInch[density];
  case ukCentimeter:
    return DensityDotsPerCentimeter[density];
  case ukDp:
    return DensityPixelsPerDp[density];
  }
  return DensityDotsPerCentimeter[density];
}

// Halves to even (the default rounding mode); saturates outside int32.
std::int32_t RoundToPixels(double value)
{
  const double rounded = std::nearbyint(value);
  if (!(rounded > std::numeric_limits<std::int32_t>::min()))
    return std::numeric_limits<std::int32_t>::min();
  if (rounded >= std::numeric_limits<std::int32_t>::max())
    return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(rounded);
}

}  // namespace

int FramePixels(const TImageDetails& Details)
{
  return Details.NinePatch ? 2 : 0;
}

void ComputeSizes(TImageDetails& Details)
{
  Details.Size = ClampSize(Details.Size, Details.Units);
  const int frame = FramePixels(Details);
  const std::int32_t width = Details.Width - frame;
  const std::int32_t height = Details.Height - frame;
  if (width > 0 && height > 0)
    Details.PhysicalHeight = static_cast<float>(double(height) / double(width) * double(Details.Size));
  else
    Details.PhysicalHeight = 0.0f;
  for (TDotsPerInch d : AllDensities) {
    const float factor = PixelsPerUnit(Details.Units, d);
    // The frame is added before saturating, so that it cannot overflow.
    Details.Sizes[d] = {RoundToPixels(std::nearbyint(double(factor) * double(Details.Size)) + frame),
                        RoundToPixels(std::nearbyint(double(factor) * double(Details.PhysicalHeight)) + frame)};
  }
}

TNormalizedSize NormalizeSize(float Size, TUnitKind Units)
{
  const double thousandths = std::nearbyint(double(ClampSize(Size, Units)) * 1000.0);
  const auto rounded = static_cast<float>(thousandths / 1000.0);
  std::string text = FormatSize(rounded);
  return {text, ParseSize(text).value_or(rounded)};
}

std::string FormatSize(float Size)
{
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, double(Size), std::chars_format::fixed, 3);
  std::string text(buffer, result.ptr);
  while (!text.empty() && text.back() == '0')
    text.pop_back();
  if (!text.empty() && text.back() == '.')
    text.pop_back();
  return text;
}

std::optional<float> ParseSize(std::string_view Text)
{
  // The settings' reader takes the same grammar, and reads a number below the
  // float range as 0 (which the clamp then lifts) and one above it as no number.
  const float value = ReadFloatText(Text, std::numeric_limits<float>::quiet_NaN());
  if (std::isnan(value))
    return std::nullopt;
  return value;
}

std::string FormatDetails(const TImageDetails& Details)
{
  const std::string unit(UnitAbbreviations[Details.Units]);
  std::string text = "Source\n  " + ExtractFileName(Details.FileName) + "\nSize\n  " +
                     std::to_string(Details.Width) + " x " + std::to_string(Details.Height) + "\n  " +
                     FormatSize(Details.Size) + " " + unit + " by " +
                     FormatSize(Details.PhysicalHeight) + " " + unit + "\nSize at dpis\n";
  for (TDotsPerInch d : AllDensities)
    text += "  " + std::string(DensityLabels[d]) + " " + std::to_string(Details.Sizes[d].Width) +
            " x " + std::to_string(Details.Sizes[d].Height) + "\n";
  if (Details.NinePatch)
    text += "Nine-patch\n  size inside the frame\n  pixels with the frame\n";
  return text;
}

}  // namespace quillfen
