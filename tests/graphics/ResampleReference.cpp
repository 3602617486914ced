/*
 * Builds, for each target position along an axis, a list of source indexes and weights, then
 * resamples a bitmap with one such list per column and row. Each target row is first summed
 * vertically into a line of alpha-weighted floats, and that line is then summed horizontally into
 * pixels. Floats are added in list order, so merging or reordering entries can change the last
 * bits that the tests compare.
 */
#include "tests/graphics/ResampleReference.h"

#include <algorithm>
#include <cmath>

namespace quillfen::test {
namespace {

// The pieces meet at 1/18 for t = 1 and reach 0 at 2. The centre is 16/18, not 1, so it softens
// even a pixel it hits exactly.
float Mitchell(float t)
{
  const float x = std::fabs(t);
  if (x < 1.0f)
    return (21.0f * (x * x * x) - 36.0f * (x * x) + 16.0f) / 18.0f;
  if (x < 2.0f)
    return (-7.0f * (x * x * x) + 36.0f * (x * x) - 60.0f * x + 32.0f) / 18.0f;
  return 0.0f;
}

// 1 at 0 and 0 at every other whole distance, so a target that lands on a source pixel copies it.
float Keys(float t)
{
  const float x = std::fabs(t);
  if (x < 1.0f)
    return 1.5f * (x * x * x) - 2.5f * (x * x) + 1.0f;
  if (x < 2.0f)
    return -0.5f * ((x * x * x) - 5.0f * (x * x) + 8.0f * x - 4.0f);
  return 0.0f;
}

}  // namespace

std::vector<TReferenceList> ReferenceWeights(int N, int S)
{
  std::vector<TReferenceList> lists;
  if (S == 0)
    return lists;
  if (S == 1)
    return std::vector<TReferenceList>(N, TReferenceList{{0, 1.0f}});
  const float scale = float(N - 1) / float(S - 1);
  // Happens for one target pixel; 1 / scale would divide by zero.
  if (scale == 0.0f)
    return {TReferenceList{{S / 2, 1.0f}}};
  const bool shrink = scale < 1.0f;
  const float step = 1.0f / scale;
  const float support = shrink ? step * 2.0f : 2.0f;
  for (int i = 0; i < N; ++i) {
    const float c = float(i) * step;
    TReferenceList list;
    // The bounds may pass the support, where the kernel gives 0 and the entry is dropped.
    // Positions off the edge become further entries for the edge pixel.
    for (int j = int(std::floor(c - support)); j <= int(std::ceil(c + support)); ++j) {
      const float w = shrink ? Mitchell((c - float(j)) * scale) * scale : Keys(c - float(j));
      if (w != 0.0f)
        list.push_back({std::clamp(j, 0, S - 1), w});
    }
    if (list.empty())
      list.push_back({int(std::floor(c)), 1.0f});
    lists.push_back(list);
  }
  return lists;
}

TAlphaBitmap ReferenceResample(const TAlphaBitmap& Source, int NewWidth, int NewHeight, bool NormaliseAlpha)
{
  TAlphaBitmap result(NewWidth, NewHeight);
  if (NewWidth == 0 || NewHeight == 0 || Source.Empty())
    return result;
  const auto horizontal = ReferenceWeights(NewWidth, Source.Width());
  const auto vertical = ReferenceWeights(NewHeight, Source.Height());
  // Centres rise with the target index, so these are the outermost columns in use; 3 to 1 needs
  // column 1 alone.
  const int first = horizontal.front().front().first;
  const int last = horizontal.back().back().first;
  struct TSums {
    float b, g, r, a;
  };
  std::vector<TSums> line(last - first + 1);
  const auto sum = [](const TReferenceList& list) {
    float total = 0.0f;
    for (auto [p, w] : list)
      total += w;
    return total;
  };
  for (int yd = 0; yd < NewHeight; ++yd) {
    for (int x = first; x <= last; ++x) {
      TSums s{0, 0, 0, 0};
      for (auto [p, w] : vertical[yd]) {
        const TBGRAPixel px = Source.ScanLine(p)[x];
        const float aw = float(px.alpha) * w;
        s.a += aw;
        s.b += float(px.blue) * aw;
        s.g += float(px.green) * aw;
        s.r += float(px.red) * aw;
      }
      line[x - first] = s;
    }
    for (int xd = 0; xd < NewWidth; ++xd) {
      TSums t{0, 0, 0, 0};
      for (auto [p, w] : horizontal[xd]) {
        const TSums& s = line[p - first];
        t.b += w * s.b;
        t.g += w * s.g;
        t.r += w * s.r;
        t.a += w * s.a;
      }
      // Alpha normalised by the weights' sum; colour divided by the alpha total as it is.
      const float weightSum = sum(horizontal[xd]) * sum(vertical[yd]);
      const float a = NormaliseAlpha && weightSum > 0.0f ? t.a / weightSum : t.a;
      TBGRAPixel& out = result.ScanLine(yd)[xd];
      // Also catches totals below zero from negative weights, which keeps t.a positive for the
      // divisions below.
      if (a < 0.5f) {
        out = {0, 0, 0, 0};
        continue;
      }
      const auto level = [&](float c) { return std::uint8_t(std::clamp(std::nearbyint(c / t.a), 0.0f, 255.0f)); };
      out = {level(t.b), level(t.g), level(t.r), std::uint8_t(a > 255.0f ? 255.0f : std::nearbyint(a))};
    }
  }
  return result;
}

}  // namespace quillfen::test
