// The row filters undone byte by byte (the plain path) or a pixel at a time
// in vector registers (SSE2). Each filter's prediction for a byte depends on
// the byte one pixel to its left, so the vector code works along the row a
// pixel at a time, all channels of the pixel in one register.
#include "graphics/PngUnfilter.h"

#include "graphics/PngFilter.h"

#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quillfen {
namespace {

enum TFilter { ftNone, ftSub, ftUp, ftAverage, ftPaeth };

void UnfilterPlain(int filter, std::uint8_t* row, const std::uint8_t* previous, std::size_t size,
                   std::size_t bpp)
{
  switch (filter) {
  case ftSub:
    for (std::size_t i = bpp; i < size; ++i)
      row[i] = static_cast<std::uint8_t>(row[i] + row[i - bpp]);
    break;
  case ftUp:
    for (std::size_t i = 0; i < size; ++i)
      row[i] = static_cast<std::uint8_t>(row[i] + previous[i]);
    break;
  case ftAverage:
    for (std::size_t i = 0; i < size; ++i) {
      const int left = i < bpp ? 0 : row[i - bpp];
      row[i] = static_cast<std::uint8_t>(row[i] + ((left + previous[i]) >> 1));
    }
    break;
  case ftPaeth:
    for (std::size_t i = 0; i < size; ++i) {
      const int left = i < bpp ? 0 : row[i - bpp];
      const int upperLeft = i < bpp ? 0 : previous[i - bpp];
      row[i] = static_cast<std::uint8_t>(row[i] + PaethPredictor(left, previous[i], upperLeft));
    }
    break;
  default:
    break;
  }
}

#if defined(__SSE2__)

__m128i LoadPixel(const std::uint8_t* p)
{
  std::int32_t value;
  std::memcpy(&value, p, sizeof value);
  return _mm_cvtsi32_si128(value);
}

// Writes the pixel's own bytes only: with three channels a fourth byte would
// overwrite the next pixel's filtered byte before it is read.
template <std::size_t bpp>
void StorePixel(std::uint8_t* p, __m128i pixel)
{
  const std::int32_t value = _mm_cvtsi128_si32(pixel);
  std::memcpy(p, &value, bpp);
}

// The Paeth predictor on 16-bit lanes: pa = |b - c|, pb = |a - c|,
// pc = |a + b - 2c|; a where pa is the least, else b where pb is, else c.
// |v| is max(v, -v), as SSE2 has no absolute value on words.
__m128i Paeth(__m128i a, __m128i b, __m128i c, __m128i pa, __m128i bc)
{
  const __m128i zero = _mm_setzero_si128();
  const __m128i ac = _mm_sub_epi16(a, c);
  const __m128i pb = _mm_max_epi16(ac, _mm_sub_epi16(zero, ac));
  const __m128i sum = _mm_add_epi16(ac, bc);
  const __m128i pc = _mm_max_epi16(sum, _mm_sub_epi16(zero, sum));
  const __m128i least = _mm_min_epi16(_mm_min_epi16(pa, pb), pc);
  const __m128i bOrC = _mm_xor_si128(c, _mm_and_si128(_mm_xor_si128(b, c), _mm_cmpeq_epi16(pb, least)));
  return _mm_xor_si128(bOrC, _mm_and_si128(_mm_xor_si128(a, bOrC), _mm_cmpeq_epi16(pa, least)));
}

template <std::size_t bpp>
void UnfilterSimd(int filter, std::uint8_t* row, const std::uint8_t* previous, std::size_t size)
{
  const __m128i zero = _mm_setzero_si128();
  switch (filter) {
  case ftSub: {
    __m128i a = zero;
    for (std::size_t i = 0; i < size; i += bpp) {
      a = _mm_add_epi8(LoadPixel(row + i), a);
      StorePixel<bpp>(row + i, a);
    }
    break;
  }
  case ftUp: {
    std::size_t i = 0;
    for (; i + 16 <= size; i += 16) {
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(previous + i));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), _mm_add_epi8(x, b));
    }
    for (; i < size; ++i)
      row[i] = static_cast<std::uint8_t>(row[i] + previous[i]);
    break;
  }
  case ftAverage: {
    // avg_epu8 rounds up; the filter takes the floor, one less where a + b is odd.
    const __m128i one = _mm_set1_epi8(1);
    __m128i a = zero;
    for (std::size_t i = 0; i < size; i += bpp) {
      const __m128i b = LoadPixel(previous + i);
      const __m128i mean = _mm_sub_epi8(_mm_avg_epu8(a, b), _mm_and_si128(_mm_xor_si128(a, b), one));
      a = _mm_add_epi8(LoadPixel(row + i), mean);
      StorePixel<bpp>(row + i, a);
    }
    break;
  }
  case ftPaeth: {
    const __m128i low = _mm_set1_epi16(0xFF);
    __m128i a = zero;
    __m128i c = zero;
    for (std::size_t i = 0; i < size; i += bpp) {
      const __m128i b = _mm_unpacklo_epi8(LoadPixel(previous + i), zero);
      const __m128i bc = _mm_sub_epi16(b, c);
      const __m128i pa = _mm_max_epi16(bc, _mm_sub_epi16(zero, bc));
      const __m128i x = _mm_unpacklo_epi8(LoadPixel(row + i), zero);
      a = _mm_and_si128(_mm_add_epi16(x, Paeth(a, b, c, pa, bc)), low);
      StorePixel<bpp>(row + i, _mm_packus_epi16(a, a));
      c = b;
    }
    break;
  }
  default:
    break;
  }
}

// Two Paeth rows side by side: each step takes the next pixel of the upper
// row in the low half of a register and, one pixel behind, the pixel of the
// lower row below it in the high half. The lower pixel's neighbours above
// are then already done, and one chain of dependent steps makes two pixels.
template <std::size_t bpp>
void PaethPairSimd(std::uint8_t* upper, std::uint8_t* lower, const std::uint8_t* above, std::size_t size)
{
  const __m128i zero = _mm_setzero_si128();
  const __m128i low = _mm_set1_epi16(0xFF);
  // Results {upper pixel k - 1, lower pixel k - 2}, and the pixels above
  // them {above pixel k - 1, upper pixel k - 2}: the a and c of step k.
  __m128i a = zero;
  __m128i c = zero;
  const auto step = [&](__m128i overUpper, __m128i filtered) {
    const __m128i b = _mm_unpacklo_epi64(overUpper, a);
    const __m128i bc = _mm_sub_epi16(b, c);
    const __m128i pa = _mm_max_epi16(bc, _mm_sub_epi16(zero, bc));
    a = _mm_and_si128(_mm_add_epi16(filtered, Paeth(a, b, c, pa, bc)), low);
    c = b;
    return _mm_packus_epi16(a, a);
  };
  const auto widen = [&](const std::uint8_t* p) { return _mm_unpacklo_epi8(LoadPixel(p), zero); };
  const std::size_t end = size - size % bpp;
  StorePixel<bpp>(upper, step(widen(above), widen(upper)));
  for (std::size_t i = bpp; i < end; i += bpp) {
    const __m128i done = step(widen(above + i), _mm_unpacklo_epi64(widen(upper + i), widen(lower + i - bpp)));
    StorePixel<bpp>(upper + i, done);
    StorePixel<bpp>(lower + i - bpp, _mm_srli_si128(done, 4));
  }
  StorePixel<bpp>(lower + end - bpp, _mm_srli_si128(step(zero, _mm_unpacklo_epi64(zero, widen(lower + end - bpp))), 4));
}

#endif

}  // namespace

bool UnfilterRow(int Filter, std::uint8_t* Row, const std::uint8_t* Previous, std::size_t Size, int Channels,
                 bool Simd)
{
  if (Filter < ftNone || Filter > ftPaeth)
    return false;
  const auto bpp = static_cast<std::size_t>(Channels);
#if defined(__SSE2__)
  if (Simd) {
    if (bpp == 3)
      UnfilterSimd<3>(Filter, Row, Previous, Size);
    else
      UnfilterSimd<4>(Filter, Row, Previous, Size);
    return true;
  }
#else
  (void)Simd;
#endif
  UnfilterPlain(Filter, Row, Previous, Size, bpp);
  return true;
}

bool UnfilterPaethPair(std::uint8_t* Upper, std::uint8_t* Lower, const std::uint8_t* Above, std::size_t Size,
                       int Channels, bool Simd)
{
#if defined(__SSE2__)
  if (Simd) {
    if (Channels == 3)
      PaethPairSimd<3>(Upper, Lower, Above, Size);
    else
      PaethPairSimd<4>(Upper, Lower, Above, Size);
    return true;
  }
#else
  (void)Upper, (void)Lower, (void)Above, (void)Size, (void)Channels, (void)Simd;
#endif
  return false;
}

void RgbToBgra(const std::uint8_t* Source, TBGRAPixel* Destination, std::size_t Width, int Channels, bool Simd)
{
  std::size_t x = 0;
  if (Channels == 3) {
    for (; x < Width; ++x, Source += 3)
      Destination[x] = {Source[2], Source[1], Source[0], 255};
    return;
  }
#if defined(__SSE2__)
  // Red and blue trade places within each 32-bit pixel.
  if (Simd) {
    const __m128i greenAlpha = _mm_set1_epi32(static_cast<int>(0xFF00FF00u));
    for (; x + 4 <= Width; x += 4) {
      const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Source + 4 * x));
      const __m128i redBlue = _mm_andnot_si128(greenAlpha, pixels);
      const __m128i swapped = _mm_or_si128(_mm_slli_epi32(redBlue, 16), _mm_srli_epi32(redBlue, 16));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(Destination + x),
                       _mm_or_si128(_mm_and_si128(greenAlpha, pixels), swapped));
    }
  }
#else
  (void)Simd;
#endif
  for (; x < Width; ++x) {
    const std::uint8_t* p = Source + 4 * x;
    Destination[x] = {p[2], p[1], p[0], p[3]};
  }
}

}  // namespace quillfen
