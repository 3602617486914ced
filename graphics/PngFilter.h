// Paeth-filtering 8-bit RGB and RGBA rows for writing. Every byte's
// predictor comes from unfiltered bytes only, so a whole row is filtered in
// independent lanes: SSE2 where the compiler targets it, plain C everywhere
// else; both give the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace quillfen {

// The byte that the Paeth filter predicts from the left, upper and upper
// left bytes: the one nearest to left + up - upLeft, ties to left, then up.
inline std::uint8_t PaethPredictor(int Left, int Up, int UpLeft)
{
  const int toLeft = std::abs(Up - UpLeft);
  const int toUp = std::abs(Left - UpLeft);
  const int toUpLeft = std::abs(Left + Up - 2 * UpLeft);
  if (toLeft <= toUp && toLeft <= toUpLeft)
    return static_cast<std::uint8_t>(Left);
  return static_cast<std::uint8_t>(toUp <= toUpLeft ? Up : UpLeft);
}

// Filters Size bytes of Row (pixels of Channels bytes, 3 or 4) against
// Previous, the unfiltered row above (zeros above the first row), into
// Filtered. Simd false takes the plain path even where the vector code exists.
void FilterPaethRow(const std::uint8_t* Row, const std::uint8_t* Previous, std::uint8_t* Filtered, std::size_t Size,
                    int Channels, bool Simd = true);

}  // namespace quillfen
