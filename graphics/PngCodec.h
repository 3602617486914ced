// PNG decoding into and encoding from the bitmap's pixel layout, over libpng.
#pragma once

#include "graphics/AlphaBitmap.h"

#include <iosfwd>
#include <string>

namespace quillfen {

// Decodes one PNG image (any colour type, 1 to 16 bits, tRNS, interlaced) to
// blue, green, red, alpha bytes; 16-bit samples keep their high byte.
// Throws EImageError with libpng's reason.
[[nodiscard]] TAlphaBitmap DecodePng(std::istream& Stream);

// Encodes a non-empty bitmap: bit depth 8, colour type 6 when any pixel has
// alpha below 255 and 2 otherwise, no interlace, no ancillary chunks,
// zlib's default level.
[[nodiscard]] std::string EncodePng(const TAlphaBitmap& Bitmap);

}  // namespace quillfen
