// The resampling core's two passes. The vertical pass works on four columns
// at a time, one channel per 4-float vector; the horizontal pass on one pixel,
// its four channels in one vector. Either way each vector lane does the scalar
// arithmetic in the same order: nothing is contracted or reassociated.
#include "graphics/RowResampler.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quillfen {
namespace {

// Four vectors of four lanes turned about their diagonal, in place: lane j of
// vector i goes to lane i of vector j.
inline void Transpose4(TFloat4& v0, TFloat4& v1, TFloat4& v2, TFloat4& v3)
{
  const TFloat4 low01 = __builtin_shufflevector(v0, v1, 0, 4, 1, 5);
  const TFloat4 low23 = __builtin_shufflevector(v2, v3, 0, 4, 1, 5);
  const TFloat4 high01 = __builtin_shufflevector(v0, v1, 2, 6, 3, 7);
  const TFloat4 high23 = __builtin_shufflevector(v2, v3, 2, 6, 3, 7);
  v0 = __builtin_shufflevector(low01, low23, 0, 1, 4, 5);
  v1 = __builtin_shufflevector(low01, low23, 2, 3, 6, 7);
  v2 = __builtin_shufflevector(high01, high23, 0, 1, 4, 5);
  v3 = __builtin_shufflevector(high01, high23, 2, 3, 6, 7);
}

inline TFloat4 ClampAndRound(TFloat4 level)
{
  level = level >= 0.0f ? level : 0.0f;
  level = level > 255.0f ? 255.0f : level;
  return (level + 8388608.0f) - 8388608.0f;
}

// Four destination pixels from their totals {blue, green, red, alpha} and
// the sums of their weights (horizontal list's times vertical list's).
//
// Alpha is the total divided by the weight sum, so that an opaque source stays
// opaque where the kernel's weights do not add up to exactly 1 (a weight sum
// of 0 or less leaves the total as it is). Below one half it gives a fully
// transparent pixel, zeros throughout. Otherwise colour is total / alpha total
// (the weight sums cancel out of it) and alpha the normalised total, each
// clamped to 0..255 and rounded half to even: clamping first and rounding after
// gives the same integer, as the bounds are integers. Adding and taking away
// 2^23 rounds a float in 0..2^23 to an integer in the current (nearest-even) mode.
//
// The four pixels are worked on a channel per vector, so four divisions serve
// them all, and without a branch: where alpha is below one half the division
// may give infinities or NaNs, which the clamps turn into 0..255 (NaN to 0) and
// the mask then drops.
inline void OutputPixels(TFloat4 p0, TFloat4 p1, TFloat4 p2, TFloat4 p3, TFloat4 weightSums,
                         TBGRAPixel* destination)
{
  Transpose4(p0, p1, p2, p3);
  const TFloat4 total = p3;
  const TFloat4 alpha = weightSums > 0.0f ? total / weightSums : total;
  p0 /= total;
  p1 /= total;
  p2 /= total;
  p0 = ClampAndRound(p0);
  p1 = ClampAndRound(p1);
  p2 = ClampAndRound(p2);
  p3 = ClampAndRound(alpha);
  Transpose4(p0, p1, p2, p3);
  using TInt4 = std::int32_t __attribute__((vector_size(16)));
  const TInt4 visible = alpha >= 0.5f;  // all ones where the pixel is kept
#if defined(__SSE2__)
  // The sixteen whole numbers in 0..255 narrowed to bytes in one register, in
  // pixel order, and the dropped pixels' four bytes cleared.
  const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(_mm_cvttps_epi32(p0), _mm_cvttps_epi32(p1)),
                                         _mm_packs_epi32(_mm_cvttps_epi32(p2), _mm_cvttps_epi32(p3)));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(destination),
                   _mm_and_si128(bytes, reinterpret_cast<__m128i>(visible)));
#else
  const TFloat4 pixels[] = {p0, p1, p2, p3};
  for (int i = 0; i < 4; ++i) {
    const TInt4 whole = __builtin_convertvector(pixels[i], TInt4) & visible[i];
    destination[i] = {static_cast<std::uint8_t>(whole[0]), static_cast<std::uint8_t>(whole[1]),
                      static_cast<std::uint8_t>(whole[2]), static_cast<std::uint8_t>(whole[3])};
  }
#endif
}

// One source row's term for a block of four columns: each column's sums gain
// colour * (alpha * weight) and alpha * weight.
inline void AddTerm(TFloat4& blue, TFloat4& green, TFloat4& red, TFloat4& alpha, const TFloat4* block,
                    float weight)
{
  const TFloat4 alphaWeight = block[3] * weight;
  blue += block[0] * alphaWeight;
  green += block[1] * alphaWeight;
  red += block[2] * alphaWeight;
  alpha += alphaWeight;
}

// K terms (source rows and weights) added in order to the sums of every block,
// the four sums held in registers between them. The first terms of a row start
// from zero instead of loading the sums.
template <int K, bool First>
void AddRows(TFloat4* sums, const TFloat4* const* rows, const float* weight, int blocks)
{
  // The terms in locals: read from the arrays, they would be loaded again for
  // every block.
  const TFloat4* r0 = rows[0];
  const TFloat4* r1 = rows[K > 1 ? 1 : 0];
  const TFloat4* r2 = rows[K > 2 ? 2 : 0];
  const TFloat4* r3 = rows[K > 3 ? 3 : 0];
  const float w0 = weight[0];
  const float w1 = weight[K > 1 ? 1 : 0];
  const float w2 = weight[K > 2 ? 2 : 0];
  const float w3 = weight[K > 3 ? 3 : 0];
  for (std::size_t at = 0, end = 4 * static_cast<std::size_t>(blocks); at < end; at += 4) {
    TFloat4 blue{}, green{}, red{}, alpha{};
    if constexpr (!First) {
      blue = sums[at];
      green = sums[at + 1];
      red = sums[at + 2];
      alpha = sums[at + 3];
    }
    AddTerm(blue, green, red, alpha, r0 + at, w0);
    if constexpr (K > 1)
      AddTerm(blue, green, red, alpha, r1 + at, w1);
    if constexpr (K > 2)
      AddTerm(blue, green, red, alpha, r2 + at, w2);
    if constexpr (K > 3)
      AddTerm(blue, green, red, alpha, r3 + at, w3);
    sums[at] = blue;
    sums[at + 1] = green;
    sums[at + 2] = red;
    sums[at + 3] = alpha;
  }
}

template <bool First>
void AddRows(TFloat4* sums, const TFloat4* const* rows, const float* weight, int count, int blocks)
{
  switch (count) {
  case 1: AddRows<1, First>(sums, rows, weight, blocks); break;
  case 2: AddRows<2, First>(sums, rows, weight, blocks); break;
  case 3: AddRows<3, First>(sums, rows, weight, blocks); break;
  default: AddRows<4, First>(sums, rows, weight, blocks); break;
  }
}

// Turns blocks of {blues}, {greens}, {reds}, {alphas} into one {blue, green,
// red, alpha} vector per column, in place.
void BlocksToColumns(TFloat4* sums, int blocks)
{
  for (std::size_t at = 0, end = 4 * static_cast<std::size_t>(blocks); at < end; at += 4)
    Transpose4(sums[at], sums[at + 1], sums[at + 2], sums[at + 3]);
}

// Four pixels' bytes as floats, one vector per channel.
void ConvertBlock(const TBGRAPixel* pixels, TFloat4* block)
{
  if constexpr (std::endian::native == std::endian::little) {
    using TInt4 = std::int32_t __attribute__((vector_size(16)));
    TInt4 words;
    std::memcpy(&words, pixels, sizeof words);
    block[0] = __builtin_convertvector(words & 0xFF, TFloat4);
    block[1] = __builtin_convertvector((words >> 8) & 0xFF, TFloat4);
    block[2] = __builtin_convertvector((words >> 16) & 0xFF, TFloat4);
    block[3] = __builtin_convertvector((words >> 24) & 0xFF, TFloat4);
  } else {
    for (int i = 0; i < 4; ++i) {
      block[0][i] = pixels[i].blue;
      block[1][i] = pixels[i].green;
      block[2][i] = pixels[i].red;
      block[3][i] = pixels[i].alpha;
    }
  }
}

}  // namespace

void TSourceRow::Assign(const TBGRAPixel* Pixels, int Width)
{
  const auto width = static_cast<std::size_t>(Width);
  const std::size_t whole = width / 4;
  FBlocks.resize(4 * ((width + 3) / 4));
  for (std::size_t b = 0; b < whole; ++b)
    ConvertBlock(Pixels + 4 * b, FBlocks.data() + 4 * b);
  if (whole * 4 < width) {
    TBGRAPixel last[4] = {};
    std::copy(Pixels + 4 * whole, Pixels + width, last);
    ConvertBlock(last, FBlocks.data() + 4 * whole);
  }
}

TRowResampler::TRowResampler(int SourceWidth, int SourceHeight, TAlphaBitmap& Result)
    : TRowResampler(SourceWidth, SourceHeight, Result.Width(), Result.Height(), &Result, nullptr)
{
}

TRowResampler::TRowResampler(int SourceWidth, int SourceHeight, int Width, int Height, TRowHandler OnRow)
    : TRowResampler(SourceWidth, SourceHeight, Width, Height, nullptr, std::move(OnRow))
{
  FRow.resize(static_cast<std::size_t>(Width));
}

TRowResampler::TRowResampler(int SourceWidth, int SourceHeight, int Width, int Height, TAlphaBitmap* Result,
                             TRowHandler OnRow)
    : FResult(Result), FOnRow(std::move(OnRow)), FWidth(Width), FVertical(Height, SourceHeight)
{
  const TWeightTable horizontal = BuildWeightTable(Width, SourceWidth);
  FFirstBlock = horizontal.FirstIndex() / 4;
  FBlockCount = horizontal.LastIndex() / 4 - FFirstBlock + 1;
  for (int xd = 0; xd < horizontal.Size(); ++xd) {
    const auto list = horizontal.List(xd);
    FColumnCounts.push_back(static_cast<int>(list.size()));
    FColumnWeightSums.push_back(WeightSum(list));
    for (const TWeightEntry& entry : list)
      FColumnTerms.push_back({TFloat4{} + entry.Weight, entry.Index - 4 * FFirstBlock});
  }
  // Whole blocks of four for OutputPixels; the weights past the last column are never used.
  FColumnWeightSums.resize((FColumnWeightSums.size() + 3) / 4 * 4, 1.0f);

  // A row opens once the source reaches the lowest index its list can hold,
  // which never decreases from row to row, so the open rows are a contiguous
  // range; it may open a group early, before its first entry, which only
  // costs a slot. The ring holds the most rows that are ever open, counted
  // with the lists' bounds, which close no earlier than the lists.
  const int rows = FVertical.Size();
  int most = 1;
  for (int y = 0, low = 0, high = 0; y < SourceHeight && low < rows; y += RowGroup) {
    const int last = std::min(y + RowGroup, SourceHeight) - 1;
    while (high < rows && OpensAt(high) <= last)
      ++high;
    most = std::max(most, high - low);
    while (low < high && FVertical.LastBound(low) <= last)
      ++low;
  }
  FOpen.resize(static_cast<std::size_t>(most));
  for (TOpenRow& open : FOpen)
    open.Sums.resize(4 * static_cast<std::size_t>(FBlockCount));
}

bool TRowResampler::Needs(int LastRow) const
{
  return FLow < FVertical.Size() && OpensAt(FLow) <= LastRow;
}

void TRowResampler::Open(int DestRow)
{
  TOpenRow& open = Slot(DestRow);
  open.Started = false;
  FVertical.List(DestRow, open.List);
  open.WeightSum = WeightSum(open.List);
  open.Next = open.List.data();
  open.End = open.List.data() + open.List.size();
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
  const TFloat4* rows[RowGroup];
  float weight[RowGroup];
  for (std::size_t t = 0; t < FTerms.size(); t += RowGroup) {
    const int count = static_cast<int>(std::min<std::size_t>(RowGroup, FTerms.size() - t));
    for (int k = 0; k < count; ++k) {
      const TTerm& term = FTerms[t + static_cast<std::size_t>(k)];
      rows[k] = term.Row->Blocks() + 4 * static_cast<std::size_t>(FFirstBlock);
      weight[k] = term.Weight;
    }
    if (Open.Started)
      AddRows<false>(Open.Sums.data(), rows, weight, count, FBlockCount);
    else
      AddRows<true>(Open.Sums.data(), rows, weight, count, FBlockCount);
    Open.Started = true;
  }
}

// The horizontal pass of one destination row over its vertical sums.
void TRowResampler::Finish(int DestRow)
{
  TOpenRow& open = Slot(DestRow);
  TFloat4* sums = open.Sums.data();
  BlocksToColumns(sums, FBlockCount);
  const float rowWeightSum = open.WeightSum;
  const float* columnWeightSums = FColumnWeightSums.data();
  // The weight sums of destination pixels xd .. xd + 3.
  const auto weightSums = [&](int xd) {
    TFloat4 columns;
    std::memcpy(&columns, columnWeightSums + xd, sizeof columns);
    return columns * rowWeightSum;
  };
  // Locals only: the pixel stores are byte stores, which may alias anything,
  // so members would be loaded again after every one.
  const TColumnTerm* term = FColumnTerms.data();
  const int* count = FColumnCounts.data();
  const int width = FWidth;
  TBGRAPixel* destination = FResult != nullptr ? FResult->ScanLine(DestRow) : FRow.data();
  // Each list's terms in order; the lists follow each other in FColumnTerms.
  const auto next = [&](int xd) {
    TFloat4 total = {0.0f, 0.0f, 0.0f, 0.0f};
    const TColumnTerm* end = term + count[xd];
    for (; end - term >= 4; term += 4) {
      total += sums[term[0].Column] * term[0].Weight;
      total += sums[term[1].Column] * term[1].Weight;
      total += sums[term[2].Column] * term[2].Weight;
      total += sums[term[3].Column] * term[3].Weight;
    }
    for (; term != end; ++term)
      total += sums[term->Column] * term->Weight;
    return total;
  };
  int xd = 0;
  for (; xd + 4 <= width; xd += 4) {
    const TFloat4 p0 = next(xd), p1 = next(xd + 1), p2 = next(xd + 2), p3 = next(xd + 3);
    OutputPixels(p0, p1, p2, p3, weightSums(xd), destination + xd);
  }
  if (xd < width) {
    TFloat4 totals[4] = {};
    for (int k = 0; xd + k < width; ++k)
      totals[k] = next(xd + k);
    TBGRAPixel last[4];
    OutputPixels(totals[0], totals[1], totals[2], totals[3], weightSums(xd), last);
    std::copy(last, last + (width - xd), destination + xd);
  }
  if (FOnRow)
    FOnRow(destination);
}

void PushBitmapRows(const TAlphaBitmap& Source, TRowResampler& Resampler)
{
  constexpr int group = TRowResampler::RowGroup;
  TSourceRow rows[group];
  for (int y = 0; y < Source.Height(); y += group) {
    const int count = std::min(group, Source.Height() - y);
    if (!Resampler.Needs(y + count - 1))
      continue;
    for (int k = 0; k < count; ++k)
      rows[k].Assign(Source.ScanLine(y + k), Source.Width());
    Resampler.Push(y, rows, count);
  }
}

}  // namespace quillfen
