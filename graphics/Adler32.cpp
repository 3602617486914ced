#include "graphics/Adler32.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quillfen {
namespace {

constexpr std::uint64_t Base = 65521;
// The most bytes after which the sums, started below Base, still fit in 32
// bits (zlib's NMAX); a multiple of 16.
constexpr std::size_t Chunk = 5552;

#if defined(__SSE2__)
std::uint64_t Sum(__m128i v)
{
  alignas(16) std::uint32_t lanes[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(lanes), v);
  return std::uint64_t{lanes[0]} + lanes[1] + lanes[2] + lanes[3];
}

// Blocks of 16 bytes: s1 gains their sum; s2 gains s1 for each byte, that is
// s1 times the length plus each byte times the bytes from it to the end.
// Within a block the weights 16..1 give the second part; each earlier block's
// sum counts 16 more times for every block after it.
void Blocks(std::uint64_t& s1, std::uint64_t& s2, const std::uint8_t* data, std::size_t blocks)
{
  const __m128i zero = _mm_setzero_si128();
  const __m128i low = _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9);
  const __m128i high = _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1);
  __m128i sums = zero, weighted = zero, earlier = zero;
  s2 += s1 * blocks * 16;
  for (std::size_t i = 0; i < blocks; ++i, data += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data));
    earlier = _mm_add_epi32(earlier, sums);
    sums = _mm_add_epi32(sums, _mm_sad_epu8(v, zero));
    weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpacklo_epi8(v, zero), low));
    weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpackhi_epi8(v, zero), high));
  }
  s1 += Sum(sums);
  s2 += Sum(weighted) + 16 * Sum(earlier);
}
#endif

}  // namespace

std::uint32_t Adler32(std::uint32_t Adler, const std::uint8_t* Data, std::size_t Size)
{
  std::uint64_t s1 = Adler & 0xFFFF;
  std::uint64_t s2 = Adler >> 16;
  while (Size > 0) {
    std::size_t n = std::min(Size, Chunk);
    Size -= n;
#if defined(__SSE2__)
    const std::size_t blocks = n / 16;
    Blocks(s1, s2, Data, blocks);
    Data += blocks * 16;
    n -= blocks * 16;
#endif
    for (; n > 0; --n) {
      s1 += *Data++;
      s2 += s1;
    }
    s1 %= Base;
    s2 %= Base;
  }
  return static_cast<std::uint32_t>(s2 << 16 | s1);
}

}  // namespace quillfen
