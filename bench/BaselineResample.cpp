// The first working version of the resampler, copied unchanged (scalar, one
// channel at a time) but for the alpha normalisation added since, so that the
// benchmark can report the optimised one next to it and check that both give
// the same pixels.
#include "bench/BaselineResample.h"

#include "graphics/WeightTable.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace quillfen::bench {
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

// Alpha is the total over the weights' sum; below one half it gives a fully
// transparent pixel, zeros throughout.
TBGRAPixel OutputPixel(const TSums& total, float weightSum)
{
  const float normal = weightSum > 0.0f ? total.Alpha / weightSum : total.Alpha;
  if (!(normal >= 0.5f))
    return {0, 0, 0, 0};
  const float alpha = normal > 255.0f ? 255.0f : std::nearbyint(normal);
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
               const std::vector<float>& columnWeightSums, float rowWeightSum, TBGRAPixel* destination)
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
    destination[xd] = OutputPixel(total, columnWeightSums[static_cast<std::size_t>(xd)] * rowWeightSum);
  }
}

}  // namespace

TAlphaBitmap BaselineResample(const TAlphaBitmap& Source, int NewWidth, int NewHeight)
{
  if (NewWidth < 0 || NewHeight < 0)
    throw std::invalid_argument("BaselineResample: negative size");
  if (Source.Empty())
    return TAlphaBitmap(NewWidth, NewHeight);
  TAlphaBitmap result = TAlphaBitmap::ForOverwrite(NewWidth, NewHeight);
  if (result.Empty())
    return result;

  const TWeightTable horizontal = BuildWeightTable(NewWidth, Source.Width());
  const TWeightTable vertical = BuildWeightTable(NewHeight, Source.Height());
  const int first = horizontal.FirstIndex();
  std::vector<TSums> line(static_cast<std::size_t>(horizontal.LastIndex() - first + 1));
  std::vector<float> columnWeightSums;
  for (int xd = 0; xd < NewWidth; ++xd)
    columnWeightSums.push_back(WeightSum(horizontal.List(xd)));
  for (int yd = 0; yd < NewHeight; ++yd) {
    FilterColumns(Source, vertical.List(yd), first, line);
    FilterRow(line, horizontal, first, columnWeightSums, WeightSum(vertical.List(yd)), result.ScanLine(yd));
  }
  return result;
}

}  // namespace quillfen::bench
