// Weight lists of one axis. The grid is aligned at the corner pixels: the
// centre of destination i lies at i * (S - 1) / (N - 1) in the source, so the
// first and last pixels coincide. Indices outside the image are clamped,
// repeating the edge pixels; weights are used as they come, not normalised
// (only alpha is divided by the weights' sum at the end).
#include "graphics/WeightTable.h"

#include "graphics/CubicKernels.h"

#include <algorithm>
#include <cmath>

namespace quillfen {

TWeightAxis::TWeightAxis(int DestSize, int SourceSize) : FDestSize(DestSize), FSourceSize(SourceSize)
{
  if (SourceSize == 1)
    return;
  // Exact integers below 2^24, so the float division is the correctly
  // rounded quotient.
  FScale = static_cast<float>(DestSize - 1) / static_cast<float>(SourceSize - 1);
  if (FScale == 0.0f) {
    FMode = TMode::OnePixelDest;
    return;
  }
  FStep = 1.0f / FScale;
  if (FScale < 1.0f) {
    // Shrinking: the kernel is stretched by step = 1 / scale and its values
    // scaled down by scale, so each list averages about 4 * step + 1 pixels.
    FMode = TMode::Shrink;
    FSupport = FStep * KernelHalfWidth;
  } else {
    // Growing or keeping the size: the kernel keeps its half-width of 2, so
    // each list holds 4 entries, or 1 where the centre falls on a source pixel.
    FMode = TMode::Enlarge;
    FSupport = KernelHalfWidth;
  }
}

int TWeightAxis::Clamped(double Index) const
{
  return static_cast<int>(std::clamp(Index, 0.0, double(FSourceSize - 1)));
}

template <typename TAppend>
void TWeightAxis::ForEachEntry(int Index, TAppend&& Append) const
{
  switch (FMode) {
  case TMode::OnePixelSource:
    Append(0, 1.0f);
    return;
  case TMode::OnePixelDest:
    // One destination pixel takes the middle source pixel, unblended.
    Append(FSourceSize / 2, 1.0f);
    return;
  case TMode::Shrink:
  case TMode::Enlarge:
    break;
  }
  const float centre = Centre(Index);
  const auto first = static_cast<std::int64_t>(std::floor(centre - FSupport));
  const auto last = static_cast<std::int64_t>(std::ceil(centre + FSupport));
  bool any = false;
  for (std::int64_t j = first; j <= last; ++j) {
    const float weight = FMode == TMode::Shrink ? ShrinkKernel((centre - static_cast<float>(j)) * FScale) * FScale
                                                 : EnlargeKernel(centre - static_cast<float>(j));
    if (weight != 0.0f) {
      Append(Clamped(double(j)), weight);
      any = true;
    }
  }
  // The enlarge kernel is never 0 within half a pixel of its centre; the
  // shrink kernel's list may come out empty only through rounding.
  if (!any)
    Append(Clamped(double(std::floor(centre))), 1.0f);
}

void TWeightAxis::List(int Index, std::vector<TWeightEntry>& Entries) const
{
  Entries.clear();
  ForEachEntry(Index, [&](std::int32_t index, float weight) { Entries.push_back({index, weight}); });
}

int TWeightAxis::FirstBound(int Index) const
{
  if (FMode == TMode::OnePixelSource)
    return 0;
  if (FMode == TMode::OnePixelDest)
    return FSourceSize / 2;
  return Clamped(double(std::floor(Centre(Index) - FSupport)));
}

int TWeightAxis::LastBound(int Index) const
{
  if (FMode == TMode::OnePixelSource)
    return 0;
  if (FMode == TMode::OnePixelDest)
    return FSourceSize / 2;
  return Clamped(double(std::ceil(Centre(Index) + FSupport)));
}

float WeightSum(std::span<const TWeightEntry> List)
{
  float sum = 0.0f;
  for (const TWeightEntry& entry : List)
    sum += entry.Weight;
  return sum;
}

TWeightTable BuildWeightTable(int DestSize, int SourceSize)
{
  TWeightTable table;
  if (SourceSize <= 0 || DestSize <= 0)
    return table;
  const TWeightAxis axis(DestSize, SourceSize);
  for (int i = 0; i < DestSize; ++i) {
    table.StartList();
    axis.ForEachEntry(i, [&](std::int32_t index, float weight) { table.Append(index, weight); });
  }
  return table;
}

}  // namespace quillfen
