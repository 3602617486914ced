// The two cubic kernels of the resampler, both of half-width 2: Mitchell-
// Netravali (B = C = 1/3) for an axis that shrinks, and Keys' cubic
// convolution with k = 0.5 (Catmull-Rom) for an axis that grows or keeps its
// size. Every step is a 32-bit float operation, so results are the same on
// every machine built without contraction.
#pragma once

#include <cmath>

namespace quillfen {

inline constexpr float KernelHalfWidth = 2.0f;

// 16/18 at 0, 1/18 at +-1, 0 from +-2 on.
[[nodiscard]] inline float ShrinkKernel(float t)
{
  const float x = std::fabs(t);
  const float x2 = x * x;
  const float x3 = x2 * x;
  if (x < 1.0f)
    return (21.0f * x3 - 36.0f * x2 + 16.0f) / 18.0f;
  if (x < 2.0f)
    return (-7.0f * x3 + 36.0f * x2 - 60.0f * x + 32.0f) / 18.0f;
  return 0.0f;
}

// 1 at 0 and exactly 0 at every other integer, so a destination pixel whose
// centre falls on a source pixel copies it.
[[nodiscard]] inline float EnlargeKernel(float t)
{
  constexpr float k = 0.5f;
  const float x = std::fabs(t);
  const float x2 = x * x;
  const float x3 = x2 * x;
  if (x < 1.0f)
    return (2.0f - k) * x3 - (3.0f - k) * x2 + 1.0f;
  if (x < 2.0f)
    return -k * (x3 - 5.0f * x2 + 8.0f * x - 4.0f);
  return 0.0f;
}

}  // namespace quillfen
