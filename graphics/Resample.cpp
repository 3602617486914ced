// A separable two-pass cubic resampler with alpha weighting.
//
// Each axis picks its kernel by what it does: the Mitchell-Netravali cubic on
// an axis that shrinks (soft, little ringing), Catmull-Rom on an axis that
// grows or keeps its size (sharp, and it reproduces source pixels exactly
// where the grids meet). The grid is aligned at the corner pixels.
//
// Colour is weighted by alpha so that transparent pixels do not bleed their
// (invisible) colour into visible ones: averaging a 1 %-opaque white pixel with
// a 99 %-opaque black one must give almost black, not grey. So the passes sum
// colour * alpha * weight and alpha * weight, and the output divides the colour
// sums by the alpha sum. The weights are deliberately not normalised: alpha
// keeps whatever the kernel sums to (an opaque source may come out at 249),
// and is clamped to 255 above.
//
// For each destination row the vertical pass filters the source columns that
// the horizontal lists use into one line of four float sums; the horizontal
// pass then reads that line. Every stored value is a 32-bit float and every
// sum is accumulated in list order, so the result is the same bit for bit on
// every machine built without floating-point contraction.
#include "graphics/Resample.h"

#include "graphics/WeightTable.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace quillfen {
namespace {

struct TSums {
  float Blue = 0.0f;
  float Green = 0.0f;
  float Red = 0.0f;
  float Alpha = 0.0f;
};

std::uint8_t ToLevel(float value)
{
  return static_cast<std::uint8_t>(std::clamp(std::nearbyint(value), 0.0f, 255.0f));
}

// Alpha totals below one half give a fully transparent pixel, zeros throughout.
TBGRAPixel OutputPixel(const TSums& total)
{
  if (!(total.Alpha >= 0.5f))
    return {0, 0, 0, 0};
  const float alpha = total.Alpha > 255.0f ? 255.0f : std::nearbyint(total.Alpha);
  return {ToLevel(total.Blue / total.Alpha), ToLevel(total.Green / total.Alpha),
          ToLevel(total.Red / total.Alpha), static_cast<std::uint8_t>(alpha)};
}

// line[x - first] = sum over the list of alpha-weighted source pixels of column x.
void FilterColumns(const TAlphaBitmap& source, std::span<const TWeightEntry> list, int first,
                   std::vector<TSums>& line)
{
  std::fill(line.begin(), line.end(), TSums{});
  for (const TWeightEntry& entry : list) {
    const TBGRAPixel* row = source.ScanLine(entry.Index) + first;
    for (std::size_t x = 0; x < line.size(); ++x) {
      const float aw = static_cast<float>(row[x].alpha) * entry.Weight;
      TSums& sums = line[x];
      sums.Alpha += aw;
      sums.Blue += static_cast<float>(row[x].blue) * aw;
      sums.Green += static_cast<float>(row[x].green) * aw;
      sums.Red += static_cast<float>(row[x].red) * aw;
    }
  }
}

void FilterRow(const std::vector<TSums>& line, const TWeightTable& horizontal, int first,
               TBGRAPixel* destination)
{
  for (int xd = 0; xd < horizontal.Size(); ++xd) {
    TSums total;
    for (const TWeightEntry& entry : horizontal.List(xd)) {
      const TSums& sums = line[static_cast<std::size_t>(entry.Index - first)];
      total.Blue += entry.Weight * sums.Blue;
      total.Green += entry.Weight * sums.Green;
      total.Red += entry.Weight * sums.Red;
      total.Alpha += entry.Weight * sums.Alpha;
    }
    destination[xd] = OutputPixel(total);
  }
}

}  // namespace

TAlphaBitmap ResampleBitmap(const TAlphaBitmap& Source, int NewWidth, int NewHeight)
{
  if (NewWidth < 0 || NewHeight < 0)
    throw std::invalid_argument("ResampleBitmap: negative size");
  if (Source.Empty())
    return TAlphaBitmap(NewWidth, NewHeight);
  TAlphaBitmap result = TAlphaBitmap::ForOverwrite(NewWidth, NewHeight);
  if (result.Empty())
    return result;

  const TWeightTable horizontal = BuildWeightTable(NewWidth, Source.Width());
  const TWeightTable vertical = BuildWeightTable(NewHeight, Source.Height());
  const int first = horizontal.FirstIndex();
  std::vector<TSums> line(static_cast<std::size_t>(horizontal.LastIndex() - first + 1));
  for (int yd = 0; yd < NewHeight; ++yd) {
    FilterColumns(Source, vertical.List(yd), first, line);
    FilterRow(line, horizontal, first, result.ScanLine(yd));
  }
  return result;
}

}  // namespace quillfen
