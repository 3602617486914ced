// The first working version of the resampler, copied unchanged (scalar, one
// channel at a time) so that the benchmark can report the optimised one next
// to it and check that both give the same pixels.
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
  for (int yd = 0; yd < NewHeight; ++yd) {
    FilterColumns(Source, vertical.List(yd), first, line);
    FilterRow(line, horizontal, first, result.ScanLine(yd));
  }
  return result;
}

}  // namespace quillfen::bench
