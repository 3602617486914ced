// The weights of one axis of the resampler: for every destination index an
// ordered list of (source index, weight) entries, kept as one flat array of
// entries and a {first, count} pair per destination index.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace quillfen {

struct TWeightEntry {
  std::int32_t Index;
  float Weight;

  friend bool operator==(const TWeightEntry&, const TWeightEntry&) = default;
};

class TWeightTable {
public:
  [[nodiscard]] int Size() const { return static_cast<int>(Lists.size()); }
  [[nodiscard]] bool IsEmpty() const { return Lists.empty(); }
  [[nodiscard]] std::span<const TWeightEntry> List(int Index) const
  {
    const TListRange range = Lists[static_cast<std::size_t>(Index)];
    return {Entries.data() + range.First, range.Count};
  }
  // The lowest and highest source index that any list refers to: the source
  // index of the first entry of the first list and of the last entry of the
  // last list (entries ascend within and across lists).
  [[nodiscard]] int FirstIndex() const { return List(0).front().Index; }
  [[nodiscard]] int LastIndex() const { return List(Size() - 1).back().Index; }

  void StartList() { Lists.push_back({static_cast<std::uint32_t>(Entries.size()), 0}); }
  void Append(std::int32_t Index, float Weight)
  {
    Entries.push_back({Index, Weight});
    ++Lists.back().Count;
  }

private:
  struct TListRange {
    std::uint32_t First;
    std::uint32_t Count;
  };
  std::vector<TWeightEntry> Entries;
  std::vector<TListRange> Lists;
};

// The weights of List added in list order, in floats. The weights are not
// normalised, so a destination pixel's alpha total is divided by the product
// of its two lists' sums: an opaque source then stays opaque.
[[nodiscard]] float WeightSum(std::span<const TWeightEntry> List);

// The table for DestSize >= 1 destination pixels from SourceSize source
// pixels; empty when SourceSize is 0.
[[nodiscard]] TWeightTable BuildWeightTable(int DestSize, int SourceSize);

// The lists of one axis one at a time, for a caller that needs each list only
// for a while: the lists of BuildWeightTable without holding them all, so
// that a very tall image costs no memory for its rows' weights.
class TWeightAxis {
public:
  // DestSize >= 1, SourceSize >= 1.
  TWeightAxis(int DestSize, int SourceSize);

  [[nodiscard]] int Size() const { return FDestSize; }
  // The list of destination index Index into Entries (replacing its content).
  void List(int Index, std::vector<TWeightEntry>& Entries) const;
  // Bounds of the source indices that list Index holds; neither ever
  // decreases as Index grows.
  [[nodiscard]] int FirstBound(int Index) const;
  [[nodiscard]] int LastBound(int Index) const;

private:
  friend TWeightTable BuildWeightTable(int DestSize, int SourceSize);
  // List Index, entry by entry, to Append(index, weight).
  template <typename TAppend>
  void ForEachEntry(int Index, TAppend&& Append) const;

  enum class TMode { OnePixelSource, OnePixelDest, Shrink, Enlarge };
  [[nodiscard]] float Centre(int Index) const { return static_cast<float>(Index) * FStep; }
  [[nodiscard]] int Clamped(double Index) const;

  int FDestSize;
  int FSourceSize;
  TMode FMode = TMode::OnePixelSource;
  float FScale = 1.0f;
  float FStep = 1.0f;
  float FSupport = 0.0f;  // the kernel's reach in source pixels
};

}  // namespace quillfen
