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

// The table for DestSize >= 1 destination pixels from SourceSize source
// pixels; empty when SourceSize is 0.
[[nodiscard]] TWeightTable BuildWeightTable(int DestSize, int SourceSize);

}  // namespace quillfen
