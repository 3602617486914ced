// JPEG decoding over libjpeg-turbo, with the EXIF orientation applied, so a
// photo taken upright stays upright whatever way the camera stored it.
#pragma once

#include "graphics/AlphaBitmap.h"
#include "graphics/Limits.h"

#include <string_view>

namespace quillfen {

// The EXIF orientation (1 to 8) of a JPEG's APP1 segment data (starting at
// "Exif\0\0"); 1 when it has none or it cannot be read.
[[nodiscard]] int ExifOrientation(std::string_view App1);

// Decodes a whole JPEG (grey, colour or CMYK) into opaque pixels, turned or
// mirrored as its EXIF orientation says. Throws EImageError with libjpeg's
// reason, or ImageTooLargeText beyond the limits' pixels, before any pixel
// store is allocated.
[[nodiscard]] TAlphaBitmap DecodeJpeg(std::string_view Data, const TImageLimits& Limits = SourceLimits);

}  // namespace quillfen
