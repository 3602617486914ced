/*
 * Subtracts from each byte of a row its Paeth prediction and stores the difference in a separate
 * buffer. FilterPaethRow gives the first pixel to the plain loop, the middle to the vector loop
 * where that is compiled in and wanted, and the rest to the plain loop, from the index the vector
 * loop returns. Later bytes still need the unfiltered ones, so Filtered must not overlap Row or
 * Previous.
 */
#include "graphics/PngFilter.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quillfen {
namespace {

void FilterPlain(const std::uint8_t* row, const std::uint8_t* previous, std::uint8_t* filtered, std::size_t from,
                 std::size_t size, std::size_t channels)
{
  for (std::size_t i = from; i < size; ++i) {
    const int left = i >= channels ? row[i - channels] : 0;
    const int upLeft = i >= channels ? previous[i - channels] : 0;
    // The difference wraps modulo 256: 5 less a prediction of 250 is -245, stored as 11.
    filtered[i] = static_cast<std::uint8_t>(row[i] - PaethPredictor(left, previous[i], upLeft));
  }
}

#if defined(__SSE2__)
// Eight bytes at a time in 16-bit lanes: the predictor's three distances and
// its choice with the same ties as the plain code (left, then up).
__m128i Load8(const std::uint8_t* bytes)
{
  return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes)), _mm_setzero_si128());
}

__m128i Absolute(__m128i value)
{
  return _mm_max_epi16(value, _mm_sub_epi16(_mm_setzero_si128(), value));
}

__m128i Select(__m128i mask, __m128i ifSet, __m128i otherwise)
{
  return _mm_or_si128(_mm_and_si128(mask, ifSet), _mm_andnot_si128(mask, otherwise));
}

std::size_t FilterSse2(const std::uint8_t* row, const std::uint8_t* previous, std::uint8_t* filtered,
                       std::size_t size, std::size_t channels)
{
  std::size_t i = channels;  // the first pixel has no left neighbour: the plain code takes it
  // With 20 bytes and 3 channels, i goes 3, 11, 19, and byte 19 is left to the plain code.
  for (; i + 8 <= size; i += 8) {
    const __m128i left = Load8(row + i - channels);
    const __m128i up = Load8(previous + i);
    const __m128i upLeft = Load8(previous + i - channels);
    const __m128i toLeft = Absolute(_mm_sub_epi16(up, upLeft));
    const __m128i toUp = Absolute(_mm_sub_epi16(left, upLeft));
    const __m128i toUpLeft = Absolute(_mm_sub_epi16(_mm_add_epi16(left, up), _mm_add_epi16(upLeft, upLeft)));
    // Strict comparisons leave ties to left. For left 10, up 20 and upLeft 12 the distances are 8,
    // 2 and 6, so up is chosen.
    const __m128i notLeft = _mm_or_si128(_mm_cmpgt_epi16(toLeft, toUp), _mm_cmpgt_epi16(toLeft, toUpLeft));
    const __m128i upOrUpLeft = Select(_mm_cmpgt_epi16(toUp, toUpLeft), upLeft, up);
    const __m128i predictor = Select(notLeft, upOrUpLeft, left);
    // The lanes hold 0 to 255, so the saturating pack changes no value.
    const __m128i packed = _mm_packus_epi16(predictor, predictor);
    const __m128i current = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + i));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(filtered + i), _mm_sub_epi8(current, packed));
  }
  return i;
}
#endif

}  // namespace

void FilterPaethRow(const std::uint8_t* Row, const std::uint8_t* Previous, std::uint8_t* Filtered, std::size_t Size,
                    int Channels, bool Simd)
{
  const auto channels = static_cast<std::size_t>(Channels);
  std::size_t done = 0;
#if defined(__SSE2__)
  // A row shorter than one pixel stays out, as the first call would read past its end.
  if (Simd && Size >= channels) {
    FilterPlain(Row, Previous, Filtered, 0, channels, channels);
    done = FilterSse2(Row, Previous, Filtered, Size, channels);
  }
#else
  (void)Simd;
#endif
  FilterPlain(Row, Previous, Filtered, done, Size, channels);
}

}  // namespace quillfen
