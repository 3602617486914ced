// The resampling core: takes the source rows top to bottom, four at a time, and
// writes each destination row as soon as the last source row it needs has come.
// ResampleBitmap feeds it from a bitmap; the headless run from the PNG decoder.
#pragma once

#include "graphics/AlphaBitmap.h"
#include "graphics/WeightTable.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace quillfen {

// Four floats in one vector register. GCC's generic vectors become SSE2 code
// on x86-64 and plain code elsewhere; every lane is an ordinary float operation,
// so the results are those of the scalar arithmetic.
using TFloat4 = float __attribute__((vector_size(16)));

// One source row as the vertical pass reads it: the pixels in blocks of four,
// each block four vectors {the four blues}, {greens}, {reds}, {alphas}, so
// that one vector operation does one step of the arithmetic for four pixels.
// The last block is filled up with zeros. Converted once, read by every
// resampler that needs it.
class TSourceRow {
public:
  void Assign(const TBGRAPixel* Pixels, int Width);
  [[nodiscard]] const TFloat4* Blocks() const { return FBlocks.data(); }

private:
  std::vector<TFloat4> FBlocks;
};

// One resampling of a SourceWidth x SourceHeight source (both >= 1) to a
// destination of at least one pixel.
//
// Every destination row's vertical sums run over its list in list order, and
// a list's source indices ascend, so adding each source row's entries as the
// row arrives gives exactly the sums of a pass over the whole bitmap. Only the
// destination rows whose lists have begun and not ended hold sums and weights,
// so the memory depends on the widths, not on the heights.
class TRowResampler {
public:
  // Into Result, which must outlive the resampler and is written row by row.
  TRowResampler(int SourceWidth, int SourceHeight, TAlphaBitmap& Result);
  // Each destination row, top to bottom, to OnRow as soon as it is done;
  // the pixels stay valid only during the call.
  using TRowHandler = std::function<void(const TBGRAPixel* Row)>;
  TRowResampler(int SourceWidth, int SourceHeight, int Width, int Height, TRowHandler OnRow);

  // Source rows come in groups of this many, so that each sum is loaded and
  // stored once for up to four rows' terms.
  static constexpr int RowGroup = 4;

  // Whether a source row up to LastRow is read by a destination row still to
  // come; a group for which this is false may be pushed without converting it.
  [[nodiscard]] bool Needs(int LastRow) const;
  // Source rows FirstRow .. FirstRow + Count - 1, one TSourceRow each. Groups
  // come in ascending order from row 0, each once; FirstRow is a multiple of
  // RowGroup and Count is RowGroup or, for the last group, what is left. A
  // group may be left out only when Needs(its last row) is false.
  void Push(int FirstRow, const TSourceRow* Rows, int Count);

private:
  // A destination row whose list has begun and not ended: its vertical sums,
  // in the source rows' blocks of four columns, and its entries still to come.
  struct TOpenRow {
    std::vector<TFloat4> Sums;  // four per block of the span
    std::vector<TWeightEntry> List;
    float WeightSum = 0.0f;     // of List, which normalises the row's alpha
    bool Started = false;       // whether any term has been added to Sums yet
    const TWeightEntry* Next = nullptr;
    const TWeightEntry* End = nullptr;
  };

  TRowResampler(int SourceWidth, int SourceHeight, int Width, int Height, TAlphaBitmap* Result,
                TRowHandler OnRow);
  [[nodiscard]] int OpensAt(int DestRow) const { return FVertical.FirstBound(DestRow); }
  [[nodiscard]] TOpenRow& Slot(int DestRow) { return FOpen[static_cast<std::size_t>(DestRow) % FOpen.size()]; }
  void Open(int DestRow);
  void AddTerms(TOpenRow& Open);
  void Finish(int DestRow);

  // One entry that reads a row of the group being pushed: its row, its weight.
  struct TTerm {
    const TSourceRow* Row;
    float Weight;
  };

  TAlphaBitmap* FResult;  // or, when null, each row to FOnRow through FRow
  TRowHandler FOnRow;
  std::vector<TBGRAPixel> FRow;
  int FWidth;
  TWeightAxis FVertical;
  int FFirstBlock = 0;  // the first source block that the horizontal lists read
  int FBlockCount = 0;  // the blocks from there to the last one they read
  // A horizontal list's entry as Finish reads it: the weight in every lane and
  // the column's sums as an offset in vectors from the first block's.
  struct TColumnTerm {
    TFloat4 Weight;
    std::ptrdiff_t Column;
  };
  // The horizontal lists for Finish, one after another, and each one's length.
  std::vector<TColumnTerm> FColumnTerms;
  std::vector<int> FColumnCounts;
  std::vector<float> FColumnWeightSums;  // each list's, which normalises its column's alpha
  int FLow = 0;   // the first destination row not yet written
  int FHigh = 0;  // the first destination row not yet begun
  std::vector<TOpenRow> FOpen;  // a ring: destination row d in slot d % size
  std::vector<TTerm> FTerms;    // one open row's terms in the group, kept to reuse its memory
};

// Feeds Resampler the rows of Source (not empty) that it needs, in groups.
void PushBitmapRows(const TAlphaBitmap& Source, TRowResampler& Resampler);

}  // namespace quillfen
