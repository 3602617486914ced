// The resampling core's two passes. Each pixel's four sums sit in one 4-float
// vector, so one vector operation does the work of four scalar ones in the
// same order; nothing is contracted or reassociated.
#include "graphics/RowResampler.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quillfen {
namespace {

using TInt4 = std::int32_t __attribute__((vector_size(16)));

// 256 columns: 4 KiB of colour and 4 KiB of sums per open destination row.
constexpr int ColumnBlock = 256;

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
  const TInt4 whole = __builtin_convertvector(level, TInt4);
  return {static_cast<std::uint8_t>(whole[0]), static_cast<std::uint8_t>(whole[1]),
          static_cast<std::uint8_t>(whole[2]), static_cast<std::uint8_t>(whole[3])};
}

// sums[x] += colour[x] * (alpha[x] * weight): the alpha lane of colour is 1, so
// it gains exactly alpha * weight.
void AddRow(TFloat4* sums, const TFloat4* colour, const float* alpha, int span, float weight)
{
  for (int x = 0; x < span; ++x)
    sums[x] += colour[x] * (alpha[x] * weight);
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
  for (int y = 0, low = 0, high = 0; y < SourceHeight && low < rows; ++y) {
    while (high < rows && OpensAt(high) <= y)
      ++high;
    most = std::max(most, high - low);
    while (low < high && FVertical.List(low).back().Index <= y)
      ++low;
  }
  FOpen.resize(static_cast<std::size_t>(most));
}

bool TRowResampler::Needs(int Row) const
{
  return FLow < FVertical.Size() && OpensAt(FLow) <= Row;
}

void TRowResampler::Open(int DestRow)
{
  TOpenRow& open = Slot(DestRow);
  open.Sums.assign(static_cast<std::size_t>(FSpan), TFloat4{0.0f, 0.0f, 0.0f, 0.0f});
  const auto list = FVertical.List(DestRow);
  open.Next = list.data();
  open.End = list.data() + list.size();
}

void TRowResampler::Push(int Row, const TSourceRow& Source)
{
  if (!Needs(Row))
    return;
  while (FHigh < FVertical.Size() && OpensAt(FHigh) <= Row)
    Open(FHigh++);
  FAdds.clear();
  for (int d = FLow; d < FHigh; ++d) {
    TOpenRow& open = Slot(d);
    for (; open.Next != open.End && open.Next->Index == Row; ++open.Next)
      FAdds.push_back({open.Sums.data(), open.Next->Weight});
  }
  // In blocks of columns, so that the row's block and every open row's sums
  // for it stay in the first-level cache while all entries are added. Each
  // sum still takes its entries in list order.
  const TFloat4* colour = Source.Colour() + FFirstColumn;
  const float* alpha = Source.Alpha() + FFirstColumn;
  for (int x = 0; x < FSpan; x += ColumnBlock) {
    const int count = std::min(ColumnBlock, FSpan - x);
    for (const TAdd& add : FAdds)
      AddRow(add.Sums + x, colour + x, alpha + x, count, add.Weight);
  }
  while (FLow < FHigh && Slot(FLow).Next == Slot(FLow).End)
    Finish(FLow++);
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
