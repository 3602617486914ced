// A second resampler, written as plainly as the algorithm reads: nested weight
// lists, one source column at a time. Slow; the optimised code must match it
// bit for bit.
#pragma once

#include "graphics/AlphaBitmap.h"

#include <utility>
#include <vector>

namespace quillfen::test {

using TReferenceList = std::vector<std::pair<int, float>>;

[[nodiscard]] std::vector<TReferenceList> ReferenceWeights(int DestSize, int SourceSize);
// NormaliseAlpha false gives the earlier rule: alpha is the total itself.
[[nodiscard]] TAlphaBitmap ReferenceResample(const TAlphaBitmap& Source, int NewWidth, int NewHeight,
                                             bool NormaliseAlpha = true);

}  // namespace quillfen::test
