// WebP decoding over libwebp: a still image, or an animation's first frame.
#pragma once

#include "graphics/AlphaBitmap.h"
#include "graphics/Limits.h"

#include <string_view>

namespace quillfen {

// Decodes a whole WebP (lossy or lossless, with or without alpha; of an
// animation, its first frame on the canvas). Throws EImageError with the
// cause, or ImageTooLargeText beyond the limits' pixels, before any pixel
// store is allocated.
[[nodiscard]] TAlphaBitmap DecodeWebp(std::string_view Data, const TImageLimits& Limits = SourceLimits);

}  // namespace quillfen
