// The resampling core's two passes. Each pixel's four sums sit in one 4-float
// vector, so one vector operation does the work of four scalar ones in the
// same order; nothing is contracted or reassociated.
#include "graphics/RowResampler.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quillfen {
namespace {

// Alpha totals below one half give a fully transparent pixel, zeros throughout.
// Otherwise colour is total / alpha and alpha the total itself, each clamped to
// 0..255 and rounded half to even: clamping first and rounding after gives the
// same integer, as the bounds are integers. Adding and taking away 2^23 rounds
// a float in 0..2^23 to an integer in the current (nearest-even) mode.
TBGRAPixel OutputPixel(TFloat4 total)
{
  const float alpha = total[3];
  if (!(alpha >= 0.5f))
    return {0, 0, 0, 0};
  const TFloat4 divisor = {alpha, alpha, alpha, 1.0f};
  TFloat4 level = total / divisor;
  level = level < 0.0f ? 0.0f : level;
  level = level > 255.0f ? 255.0f : level;
  level = (level + 8388608.0f) - 8388608.0f;
#if defined(__SSE2__)
  // The four whole numbers in 0..255 narrowed to bytes in one register.
  const __m128i whole = _mm_cvttps_epi32(level);
  const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(whole, whole), whole);
  const auto packed = static_cast<std::uint32_t>(_mm_cvtsi128_si32(bytes));
  TBGRAPixel pixel;
  std::memcpy(&pixel, &packed, sizeof pixel);
  return pixel;
#else
  using TInt4 = std::int32_t __attribute__((vector_size(16)));
  const TInt4 whole = __builtin_convertvector(level, TInt4);
  return {static_cast<std::uint8_t>(whole[0]), static_cast<std::uint8_t>(whole[1]),
          static_cast<std::uint8_t>(whole[2]), static_cast<std::uint8_t>(whole[3])};
#endif
}

// sums[x] += colour[x] * (alpha[x] * weight) for K terms in order, the sum held
// in a register between them. The alpha lane of colour is 1, so it gains
// exactly alpha * weight.
template <int K>
void AddRows(TFloat4* sums, const TFloat4* const* colour, const float* const* alpha, const float* weight,
             int span)
{
  // The terms written out, their pointers and weights in locals: a loop over
  // them stays a loop at -O2, and the arrays would be read again for every x.
  const TFloat4* c0 = colour[0];
  const TFloat4* c1 = colour[K > 1 ? 1 : 0];
  const TFloat4* c2 = colour[K > 2 ? 2 : 0];
  const TFloat4* c3 = colour[K > 3 ? 3 : 0];
  const float* a0 = alpha[0];
  const float* a1 = alpha[K > 1 ? 1 : 0];
  const float* a2 = alpha[K > 2 ? 2 : 0];
  const float* a3 = alpha[K > 3 ? 3 : 0];
  const float w0 = weight[0];
  const float w1 = weight[K > 1 ? 1 : 0];
  const float w2 = weight[K > 2 ? 2 : 0];
  const float w3 = weight[K > 3 ? 3 : 0];
  for (int x = 0; x < span; ++x) {
    TFloat4 sum = sums[x] + c0[x] * (a0[x] * w0);
    if constexpr (K > 1)
      sum += c1[x] * (a1[x] * w1);
    if constexpr (K > 2)
      sum += c2[x] * (a2[x] * w2);
    if constexpr (K > 3)
      sum += c3[x] * (a3[x] * w3);
    sums[x] = sum;
  }
}

}  // namespace

void TSourceRow::Assign(const TBGRAPixel* Pixels, int Width)
{
  const auto width = static_cast<std::size_t>(Width);
  if (FColour.size() != width) {
    FColour.resize(width);
    FAlpha.resize(width);
  }
  std::size_t x = 0;
#if defined(__SSE2__)
  // Four pixels at a time: the alpha bytes become floats on their own, then
  // each alpha byte is replaced by 1 and the pixels widen to 32 bits.
  const __m128i zero = _mm_setzero_si128();
  const __m128i colourBytes = _mm_set1_epi32(0x00FFFFFF);
  const __m128i one = _mm_set1_epi32(0x01000000);
  for (; x + 4 <= width; x += 4) {
    const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Pixels + x));
    _mm_storeu_ps(FAlpha.data() + x, _mm_cvtepi32_ps(_mm_srli_epi32(pixels, 24)));
    const __m128i opaque = _mm_or_si128(_mm_and_si128(pixels, colourBytes), one);
    const __m128i low = _mm_unpacklo_epi8(opaque, zero);
    const __m128i high = _mm_unpackhi_epi8(opaque, zero);
    float* colour = reinterpret_cast<float*>(FColour.data() + x);
    _mm_store_ps(colour, _mm_cvtepi32_ps(_mm_unpacklo_epi16(low, zero)));
    _mm_store_ps(colour + 4, _mm_cvtepi32_ps(_mm_unpackhi_epi16(low, zero)));
    _mm_store_ps(colour + 8, _mm_cvtepi32_ps(_mm_unpacklo_epi16(high, zero)));
    _mm_store_ps(colour + 12, _mm_cvtepi32_ps(_mm_unpackhi_epi16(high, zero)));
  }
#endif
  for (; x < width; ++x) {
    const TBGRAPixel p = Pixels[x];
    FColour[x] = TFloat4{static_cast<float>(p.blue), static_cast<float>(p.green), static_cast<float>(p.red), 1.0f};
    FAlpha[x] = static_cast<float>(p.alpha);
  }
}

TRowResampler::TRowResampler(int SourceWidth, int SourceHeight, TAlphaBitmap& Result)
    : FResult(Result),
      FHorizontal(BuildWeightTable(Result.Width(), SourceWidth)),
      FVertical(BuildWeightTable(Result.Height(), SourceHeight)),
      FFirstColumn(FHorizontal.FirstIndex()),
      FSpan(FHorizontal.LastIndex() - FFirstColumn + 1)
{
  // A list that lands exactly on a source pixel has one entry, so first
  // indices need not ascend from list to list: a row opens once every later
  // list begins at or after the current source row, which keeps the open rows
  // a contiguous range. The ring holds the most rows that are ever open.
  const int rows = FVertical.Size();
  FOpenAt.resize(static_cast<std::size_t>(rows));
  int earliest = SourceHeight;
  for (int d = rows - 1; d >= 0; --d) {
    earliest = std::min(earliest, FVertical.List(d).front().Index);
    FOpenAt[static_cast<std::size_t>(d)] = earliest;
  }
  int most = 1;
  for (int y = 0, low = 0, high = 0; y < SourceHeight && low < rows; y += RowGroup) {
    const int last = std::min(y + RowGroup, SourceHeight) - 1;
    while (high < rows && OpensAt(high) <= last)
      ++high;
    most = std::max(most, high - low);
    while (low < high && FVertical.List(low).back().Index <= last)
      ++low;
  }
  FOpen.resize(static_cast<std::size_t>(most));
}

bool TRowResampler::Needs(int LastRow) const
{
  return FLow < FVertical.Size() && OpensAt(FLow) <= LastRow;
}

void TRowResampler::Open(int DestRow)
{
  TOpenRow& open = Slot(DestRow);
  open.Sums.assign(static_cast<std::size_t>(FSpan), TFloat4{0.0f, 0.0f, 0.0f, 0.0f});
  const auto list = FVertical.List(DestRow);
  open.Next = list.data();
  open.End = list.data() + list.size();
}

void TRowResampler::Push(int FirstRow, const TSourceRow* Rows, int Count)
{
  const int last = FirstRow + Count - 1;
  if (!Needs(last))
    return;
  while (FHigh < FVertical.Size() && OpensAt(FHigh) <= last)
    Open(FHigh++);
  for (int d = FLow; d < FHigh; ++d) {
    TOpenRow& open = Slot(d);
    FTerms.clear();
    for (; open.Next != open.End && open.Next->Index <= last; ++open.Next)
      FTerms.push_back({&Rows[open.Next->Index - FirstRow], open.Next->Weight});
    AddTerms(open);
  }
  while (FLow < FHigh && Slot(FLow).Next == Slot(FLow).End)
    Finish(FLow++);
}

// The group's terms of one open row, in list order, up to four per pass.
void TRowResampler::AddTerms(TOpenRow& Open)
{
  const TFloat4* colour[RowGroup];
  const float* alpha[RowGroup];
  float weight[RowGroup];
  for (std::size_t t = 0; t < FTerms.size(); t += RowGroup) {
    const int count = static_cast<int>(std::min<std::size_t>(RowGroup, FTerms.size() - t));
    for (int k = 0; k < count; ++k) {
      const TTerm& term = FTerms[t + static_cast<std::size_t>(k)];
      colour[k] = term.Row->Colour() + FFirstColumn;
      alpha[k] = term.Row->Alpha() + FFirstColumn;
      weight[k] = term.Weight;
    }
    TFloat4* sums = Open.Sums.data();
    switch (count) {
    case 1: AddRows<1>(sums, colour, alpha, weight, FSpan); break;
    case 2: AddRows<2>(sums, colour, alpha, weight, FSpan); break;
    case 3: AddRows<3>(sums, colour, alpha, weight, FSpan); break;
    default: AddRows<4>(sums, colour, alpha, weight, FSpan); break;
    }
  }
}

// The horizontal pass of one destination row over its vertical sums.
void TRowResampler::Finish(int DestRow)
{
  const TFloat4* sums = Slot(DestRow).Sums.data();
  TBGRAPixel* destination = FResult.ScanLine(DestRow);
  for (int xd = 0; xd < FHorizontal.Size(); ++xd) {
    TFloat4 total = {0.0f, 0.0f, 0.0f, 0.0f};
    for (const TWeightEntry& entry : FHorizontal.List(xd))
      total += sums[entry.Index - FFirstColumn] * entry.Weight;
    destination[xd] = OutputPixel(total);
  }
}

}  // namespace quillfen
