// Undoing the PNG row filters of 8-bit RGB and RGBA rows, and turning the
// rows into the bitmap's blue, green, red, alpha pixels. SSE2 where the
// compiler targets it, plain C everywhere else; both give the same bytes.
#pragma once

#include "graphics/AlphaBitmap.h"

#include <cstddef>
#include <cstdint>

namespace quillfen {

// Bytes that must be readable past the end of a row: the vector code loads
// whole pixels of four bytes (it never writes past the end).
inline constexpr std::size_t UnfilterPadding = 4;

// Undoes filter type Filter (0 none, 1 sub, 2 up, 3 average, 4 Paeth) on Row,
// Size bytes of pixels of Channels (3 or 4) bytes, in place; Previous is the
// row above, already unfiltered (zeros above the first row). Both have
// UnfilterPadding readable bytes after Size. Simd false takes the plain path even
// where the vector code exists. False when Filter is not a filter type.
[[nodiscard]] bool UnfilterRow(int Filter, std::uint8_t* Row, const std::uint8_t* Previous, std::size_t Size,
                               int Channels, bool Simd);

// Two rows that are both Paeth-filtered, Upper above Lower, Above the
// row above Upper, in one pass that works on both at once (about twice as
// fast). False, and nothing done, without the vector code.
[[nodiscard]] bool UnfilterPaethPair(std::uint8_t* Upper, std::uint8_t* Lower, const std::uint8_t* Above,
                                     std::size_t Size, int Channels, bool Simd);

// Width pixels of red, green, blue (Channels 3, opaque) or red, green, blue,
// alpha (Channels 4) into blue, green, red, alpha.
void RgbToBgra(const std::uint8_t* Source, TBGRAPixel* Destination, std::size_t Width, int Channels, bool Simd);

}  // namespace quillfen
