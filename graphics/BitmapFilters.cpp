// Simple stretch and grayscale, in integer and double arithmetic; what they
// give only reaches the screen.
#include "graphics/BitmapFilters.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace quillfen {
namespace {

struct TAxis {
  int Size;
  bool Horizontal;
};

// Source range [first, last) of destination d when s pixels map onto n.
std::pair<int, int> SourceRange(int d, int s, int n)
{
  const auto first = static_cast<int>(std::int64_t{d} * s / n);
  const auto last = static_cast<int>(std::int64_t{d + 1} * s / n);
  return {first, std::max(last, first + 1)};
}

TBGRAPixel Average(const TBGRAPixel* first, std::ptrdiff_t stride, int count)
{
  std::uint64_t alpha = 0;
  std::array<std::uint64_t, 3> colour{};
  for (int i = 0; i < count; ++i) {
    const TBGRAPixel& p = first[i * stride];
    alpha += p.alpha;
    colour[0] += std::uint64_t{p.blue} * p.alpha;
    colour[1] += std::uint64_t{p.green} * p.alpha;
    colour[2] += std::uint64_t{p.red} * p.alpha;
  }
  if (alpha == 0)
    return {0, 0, 0, 0};
  const auto level = [alpha](std::uint64_t sum) { return static_cast<std::uint8_t>((sum + alpha / 2) / alpha); };
  return {level(colour[0]), level(colour[1]), level(colour[2]),
          static_cast<std::uint8_t>((alpha + count / 2) / static_cast<std::uint64_t>(count))};
}

// Stretches one axis; a growing axis maps each destination pixel to one
// source pixel, a shrinking one averages a run.
TAlphaBitmap StretchAxis(const TAlphaBitmap& source, TAxis axis)
{
  const int sourceSize = axis.Horizontal ? source.Width() : source.Height();
  const int width = axis.Horizontal ? axis.Size : source.Width();
  const int height = axis.Horizontal ? source.Height() : axis.Size;
  TAlphaBitmap result = TAlphaBitmap::ForOverwrite(width, height);
  const std::ptrdiff_t stride = axis.Horizontal ? 1 : source.Width();
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const int d = axis.Horizontal ? x : y;
      const auto [first, last] = SourceRange(d, sourceSize, axis.Size);
      const TBGRAPixel* start = axis.Horizontal ? source.ScanLine(y) + first : source.ScanLine(first) + x;
      result.ScanLine(y)[x] = axis.Size >= sourceSize ? *start : Average(start, stride, last - first);
    }
  return result;
}

}  // namespace

TAlphaBitmap SimpleStretch(const TAlphaBitmap& Source, int Width, int Height)
{
  if (Source.Empty() || Width <= 0 || Height <= 0)
    return TAlphaBitmap(std::max(Width, 0), std::max(Height, 0));
  const TAxis horizontal{Width, true};
  const TAxis vertical{Height, false};
  const bool horizontalFirst = Width < Source.Width();
  const TAxis first = horizontalFirst ? horizontal : vertical;
  const TAxis second = horizontalFirst ? vertical : horizontal;
  return StretchAxis(StretchAxis(Source, first), second);
}

// Luminance of linear light: each channel raised to 1.7, weighted 306, 601
// and 117 in 1024ths for red, green and blue, and the sum raised to 1 / 1.7.
TAlphaBitmap TAlphaBitmap::GrayscaleCopy() const
{
  static const std::array<double, 256> linear = [] {
    std::array<double, 256> table{};
    for (int c = 0; c < 256; ++c)
      table[c] = std::pow(c / 255.0, 1.7);
    return table;
  }();
  TAlphaBitmap result = ForOverwrite(Width(), Height());
  for (std::size_t i = 0; i < PixelCount(); ++i) {
    const TBGRAPixel p = Data()[i];
    const double y = (306 * linear[p.red] + 601 * linear[p.green] + 117 * linear[p.blue]) / 1024.0;
    const auto level = static_cast<std::uint8_t>(std::clamp(std::nearbyint(255.0 * std::pow(y, 1.0 / 1.7)), 0.0, 255.0));
    result.Data()[i] = {level, level, level, p.alpha};
  }
  return result;
}

}  // namespace quillfen
