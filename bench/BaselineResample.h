// The project's first working ResampleBitmap, kept unchanged as the baseline
// that the optimised resampler is measured and checked against.
#pragma once

#include "graphics/AlphaBitmap.h"

namespace quillfen::bench {

[[nodiscard]] TAlphaBitmap BaselineResample(const TAlphaBitmap& Source, int NewWidth, int NewHeight);

}  // namespace quillfen::bench
