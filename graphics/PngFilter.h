// Paeth-filtering 8-bit RGB and RGBA rows for writing. Every byte's
// predictor comes from unfiltered bytes only, so a whole row is filtered in
// independent lanes: SSE2 where the compiler targets it, plain C everywhere
// else; both give the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quillfen {

// Filters Size bytes of Row (pixels of Channels bytes, 3 or 4) against
// Previous, the unfiltered row above (zeros above the first row), into
// Filtered. Simd false takes the plain path even where the vector code exists.
void FilterPaethRow(const std::uint8_t* Row, const std::uint8_t* Previous, std::uint8_t* Filtered, std::size_t Size,
                    int Channels, bool Simd = true);

}  // namespace quillfen
