// Reading a nine-patch's guides and rebuilding them around a resampled picture.
#include "android/NinePatch.h"

#include "graphics/Resample.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace quillfen {
namespace {

constexpr TBGRAPixel GuideBlack{0, 0, 0, 255};
constexpr TBGRAPixel GuideRed{0, 0, 255, 255};

enum TFramePixel { fpClear, fpGuide, fpBounds, fpBad };

TFramePixel ClassifyFramePixel(TBGRAPixel p)
{
  if (p.alpha == 0)
    return fpClear;
  if (p == GuideBlack)
    return fpGuide;
  if (p == GuideRed)
    return fpBounds;
  return fpBad;
}

// One edge without its corners, read as runs: Pixel(i) for i in 0..Length-1.
template <typename PixelAt>
std::vector<TGuideRun> ReadRuns(int Length, PixelAt Pixel)
{
  std::vector<TGuideRun> runs;
  TFramePixel current = fpClear;
  for (int i = 0; i < Length; ++i) {
    const TFramePixel kind = ClassifyFramePixel(Pixel(i));
    if (kind != fpClear && kind == current)
      ++runs.back().Length;
    else if (kind != fpClear)
      runs.push_back({i, 1, kind == fpBounds});
    current = kind;
  }
  return runs;
}

std::string BadPixelText(int x, int y)
{
  return "not a nine-patch: frame pixel (" + std::to_string(x) + ", " + std::to_string(y) +
         ") is neither opaque black, opaque red nor transparent";
}

std::string FindFault(const TAlphaBitmap& source)
{
  if (source.Width() < 3 || source.Height() < 3)
    return "not a nine-patch: the picture inside its frame is empty";
  const int right = source.Width() - 1;
  const int bottom = source.Height() - 1;
  const auto bad = [&](int x, int y) { return ClassifyFramePixel(source.ScanLine(y)[x]) == fpBad; };
  for (int y = 0; y <= bottom; ++y) {
    if (y == 0 || y == bottom) {
      for (int x = 0; x <= right; ++x)
        if (bad(x, y))
          return BadPixelText(x, y);
    } else if (bad(0, y) || bad(right, y)) {
      return BadPixelText(bad(0, y) ? 0 : right, y);
    }
  }
  return {};
}

// Integer division rounding up, for any sign of the dividend.
std::int64_t CeilDiv(std::int64_t a, std::int64_t b)
{
  return a >= 0 ? (a + b - 1) / b : -(-a / b);
}

// The first pixel of an edge of To pixels whose centre lies at or after the
// point At of an edge of From pixels, scaled: (2i + 1) From >= 2 At To.
int FirstCentreFrom(std::int64_t at, int from, int to)
{
  return static_cast<int>(std::clamp<std::int64_t>(CeilDiv(2 * at * to - from, 2 * std::int64_t{from}), 0, to));
}

TAlphaBitmap Interior(const TAlphaBitmap& source)
{
  TAlphaBitmap interior = TAlphaBitmap::ForOverwrite(source.Width() - 2, source.Height() - 2);
  for (int y = 0; y < interior.Height(); ++y)
    std::copy_n(source.ScanLine(y + 1) + 1, interior.Width(), interior.ScanLine(y));
  return interior;
}

// Draws Runs, scaled from an edge of From pixels, along the edge of Copy that
// Pixel addresses.
template <typename PixelAt>
void DrawRuns(const std::vector<TGuideRun>& runs, int from, int to, PixelAt Pixel)
{
  for (const TGuideRun& run : runs) {
    const TGuideRun scaled = ScaleGuideRun(run, from, to);
    for (int i = scaled.Start; i < scaled.Start + scaled.Length; ++i)
      Pixel(i) = run.LayoutBounds ? GuideRed : GuideBlack;
  }
}

}  // namespace

std::optional<std::string> NinePatchFault(const TAlphaBitmap& Source)
{
  std::string fault = FindFault(Source);
  if (fault.empty())
    return std::nullopt;
  return fault;
}

TNinePatchFrame ReadNinePatchFrame(const TAlphaBitmap& Source)
{
  if (const auto fault = NinePatchFault(Source))
    throw ENinePatchError(*fault);
  TNinePatchFrame frame;
  frame.Width = Source.Width() - 2;
  frame.Height = Source.Height() - 2;
  const int right = Source.Width() - 1;
  const int bottom = Source.Height() - 1;
  frame.Top = ReadRuns(frame.Width, [&](int i) { return Source.ScanLine(0)[i + 1]; });
  frame.Bottom = ReadRuns(frame.Width, [&](int i) { return Source.ScanLine(bottom)[i + 1]; });
  frame.Left = ReadRuns(frame.Height, [&](int i) { return Source.ScanLine(i + 1)[0]; });
  frame.Right = ReadRuns(frame.Height, [&](int i) { return Source.ScanLine(i + 1)[right]; });
  return frame;
}

TGuideRun ScaleGuideRun(const TGuideRun& Run, int From, int To)
{
  const int first = FirstCentreFrom(Run.Start, From, To);
  const int end = FirstCentreFrom(std::int64_t{Run.Start} + Run.Length, From, To);
  if (end > first)
    return {first, end - first, Run.LayoutBounds};
  // No centre inside: the pixel under the middle, (Start + Length / 2) To / From.
  const std::int64_t middle = (2 * std::int64_t{Run.Start} + Run.Length) * To / (2 * std::int64_t{From});
  return {static_cast<int>(std::min<std::int64_t>(middle, To - 1)), 1, Run.LayoutBounds};
}

TAlphaBitmap ResampleNinePatch(const TAlphaBitmap& Source, const TNinePatchFrame& Frame, int NewWidth,
                               int NewHeight)
{
  if (NewWidth < 3 || NewHeight < 3)
    throw std::invalid_argument("A nine-patch copy needs at least 3 x 3 pixels");
  const TAlphaBitmap picture = ResampleBitmap(Interior(Source), NewWidth - 2, NewHeight - 2);
  TAlphaBitmap copy(NewWidth, NewHeight);
  for (int y = 0; y < picture.Height(); ++y)
    std::copy_n(picture.ScanLine(y), picture.Width(), copy.ScanLine(y + 1) + 1);

  const int right = NewWidth - 1;
  const int bottom = NewHeight - 1;
  DrawRuns(Frame.Top, Frame.Width, picture.Width(), [&](int i) -> TBGRAPixel& { return copy.ScanLine(0)[i + 1]; });
  DrawRuns(Frame.Bottom, Frame.Width, picture.Width(),
           [&](int i) -> TBGRAPixel& { return copy.ScanLine(bottom)[i + 1]; });
  DrawRuns(Frame.Left, Frame.Height, picture.Height(), [&](int i) -> TBGRAPixel& { return copy.ScanLine(i + 1)[0]; });
  DrawRuns(Frame.Right, Frame.Height, picture.Height(),
           [&](int i) -> TBGRAPixel& { return copy.ScanLine(i + 1)[right]; });
  return copy;
}

}  // namespace quillfen
