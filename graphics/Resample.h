// ResampleBitmap: the exact cubic resampler that makes every density's copy.
#pragma once

#include "graphics/AlphaBitmap.h"

namespace quillfen {

// A new bitmap of NewWidth x NewHeight (both >= 0) resampled from Source,
// which is only read. A size of 0 gives an empty bitmap. A Source without
// pixels along an axis has nothing to sample: the result is then fully
// transparent (every channel 0). Throws std::invalid_argument for a negative size.
[[nodiscard]] TAlphaBitmap ResampleBitmap(const TAlphaBitmap& Source, int NewWidth, int NewHeight);

}  // namespace quillfen
