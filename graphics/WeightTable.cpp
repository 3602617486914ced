// Weight lists of one axis. The grid is aligned at the corner pixels: the
// centre of destination i lies at i * (S - 1) / (N - 1) in the source, so the
// first and last pixels coincide. Indices outside the image are clamped,
// repeating the edge pixels; weights are used as they come, not normalised.
#include "graphics/WeightTable.h"

#include "graphics/CubicKernels.h"

#include <algorithm>
#include <cmath>

namespace quillfen {
namespace {

std::int32_t Clamp(double index, int sourceSize)
{
  return static_cast<std::int32_t>(std::clamp(index, 0.0, double(sourceSize - 1)));
}

// Shrinking: the kernel is stretched by step = 1 / scale and its values
// scaled down by scale, so each list averages about 4 * step + 1 pixels.
void AddShrinkLists(TWeightTable& table, int destSize, int sourceSize, float scale)
{
  const float step = 1.0f / scale;
  const float support = step * KernelHalfWidth;
  for (int i = 0; i < destSize; ++i) {
    const float centre = static_cast<float>(i) * step;
    const auto first = static_cast<std::int64_t>(std::floor(centre - support));
    const auto last = static_cast<std::int64_t>(std::ceil(centre + support));
    table.StartList();
    bool any = false;
    for (std::int64_t j = first; j <= last; ++j) {
      const float offset = (centre - static_cast<float>(j)) * scale;
      const float weight = ShrinkKernel(offset) * scale;
      if (weight != 0.0f) {
        table.Append(Clamp(double(j), sourceSize), weight);
        any = true;
      }
    }
    if (!any)
      table.Append(Clamp(double(std::floor(centre)), sourceSize), 1.0f);
  }
}

// Growing or keeping the size: the kernel keeps its half-width of 2, so each
// list holds 4 entries, or 1 where the centre falls on a source pixel.
void AddEnlargeLists(TWeightTable& table, int destSize, int sourceSize, float scale)
{
  const float step = 1.0f / scale;
  for (int i = 0; i < destSize; ++i) {
    const float centre = static_cast<float>(i) * step;
    const auto first = static_cast<std::int64_t>(std::floor(centre - KernelHalfWidth));
    const auto last = static_cast<std::int64_t>(std::ceil(centre + KernelHalfWidth));
    table.StartList();
    for (std::int64_t j = first; j <= last; ++j) {
      const float weight = EnlargeKernel(centre - static_cast<float>(j));
      if (weight != 0.0f)
        table.Append(Clamp(double(j), sourceSize), weight);
    }
  }
}

}  // namespace

TWeightTable BuildWeightTable(int DestSize, int SourceSize)
{
  TWeightTable table;
  if (SourceSize <= 0 || DestSize <= 0)
    return table;
  if (SourceSize == 1) {
    for (int i = 0; i < DestSize; ++i) {
      table.StartList();
      table.Append(0, 1.0f);
    }
    return table;
  }
  // Exact integers below 2^24, so the float division is the correctly
  // rounded quotient.
  const float scale = static_cast<float>(DestSize - 1) / static_cast<float>(SourceSize - 1);
  if (scale == 0.0f) {
    // One destination pixel takes the middle source pixel, unblended.
    table.StartList();
    table.Append(SourceSize / 2, 1.0f);
  } else if (scale < 1.0f) {
    AddShrinkLists(table, DestSize, SourceSize, scale);
  } else {
    AddEnlargeLists(table, DestSize, SourceSize, scale);
  }
  return table;
}

}  // namespace quillfen
