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
constexpr TBGRAPixel OpaqueWhite{255, 255, 255, 255};

enum TFramePixel { fpClear, fpGuide, fpBounds, fpBad };

// What stands for "no guide" in a frame: Android's compiler takes it from the
// top-left corner, which must be transparent or opaque white, and holds every
// other unmarked frame pixel to it.
enum class TNeutral { Transparent, White, Neither };

TNeutral NeutralOf(const TAlphaBitmap& source)
{
  const TBGRAPixel corner = source.ScanLine(0)[0];
  if (corner.alpha == 0)
    return TNeutral::Transparent;
  return corner == OpaqueWhite ? TNeutral::White : TNeutral::Neither;
}

TFramePixel ClassifyFramePixel(TBGRAPixel p, TNeutral neutral)
{
  if (neutral == TNeutral::White ? p == OpaqueWhite : p.alpha == 0)
    return fpClear;
  if (p == GuideBlack)
    return fpGuide;
  if (p == GuideRed)
    return fpBounds;
  return fpBad;
}

// One edge without its corners, read as runs: Pixel(i) for i in 0..Length-1.
template <typename PixelAt>
std::vector<TGuideRun> ReadRuns(int Length, TNeutral neutral, PixelAt Pixel)
{
  std::vector<TGuideRun> runs;
  TFramePixel current = fpClear;
  for (int i = 0; i < Length; ++i) {
    const TFramePixel kind = ClassifyFramePixel(Pixel(i), neutral);
    if (kind != fpClear && kind == current)
      ++runs.back().Length;
    else if (kind != fpClear)
      runs.push_back({i, 1, kind == fpBounds});
    current = kind;
  }
  return runs;
}

std::string At(int x, int y)
{
  return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

std::string PixelFault(const TAlphaBitmap& source, int x, int y, TNeutral neutral)
{
  const TFramePixel kind = ClassifyFramePixel(source.ScanLine(y)[x], neutral);
  if (kind == fpBad)
    return "not a nine-patch: frame pixel " + At(x, y) + " is neither opaque black, opaque red nor " +
           (neutral == TNeutral::White ? "opaque white" : "transparent");
  // Layout bounds belong to the padding edges only.
  if (kind == fpBounds && (x == 0 || y == 0))
    return "not a nine-patch: frame pixel " + At(x, y) + " is opaque red, which marks layout bounds only on the " +
           "bottom and right edges";
  return {};
}

// The first pixel fault in reading order. The corners carry no guides: only
// the top-left one, which sets the neutral colour, has been looked at.
std::string FindPixelFault(const TAlphaBitmap& source, TNeutral neutral)
{
  const int right = source.Width() - 1;
  const int bottom = source.Height() - 1;
  std::string fault;
  for (int y = 0; y <= bottom && fault.empty(); ++y) {
    if (y == 0 || y == bottom) {
      for (int x = 1; x < right && fault.empty(); ++x)
        fault = PixelFault(source, x, y, neutral);
    } else {
      fault = PixelFault(source, 0, y, neutral);
      if (fault.empty())
        fault = PixelFault(source, right, y, neutral);
    }
  }
  return fault;
}

// A padding edge holds at most one padding run, and each layout bounds run
// starts or ends at a corner. Position(i) is the frame pixel of the edge's
// i-th guide pixel.
template <typename PositionOf>
std::string PaddingEdgeFault(const std::vector<TGuideRun>& runs, int length, const char* edge, PositionOf Position)
{
  int padding = 0;
  for (const TGuideRun& run : runs) {
    const auto [x, y] = Position(run.Start);
    if (!run.LayoutBounds && ++padding > 1)
      return std::string("not a nine-patch: the ") + edge + " edge has more than one padding run (the second " +
             "starts at " + At(x, y) + ")";
    if (run.LayoutBounds && run.Start != 0 && run.Start + run.Length != length)
      return "not a nine-patch: the layout bounds at " + At(x, y) + " touch neither end of the " + edge + " edge";
  }
  return {};
}

// The runs of every edge, whatever they are.
TNinePatchFrame ReadFrame(const TAlphaBitmap& source, TNeutral neutral)
{
  TNinePatchFrame frame;
  frame.Width = source.Width() - 2;
  frame.Height = source.Height() - 2;
  const int right = source.Width() - 1;
  const int bottom = source.Height() - 1;
  frame.Top = ReadRuns(frame.Width, neutral, [&](int i) { return source.ScanLine(0)[i + 1]; });
  frame.Bottom = ReadRuns(frame.Width, neutral, [&](int i) { return source.ScanLine(bottom)[i + 1]; });
  frame.Left = ReadRuns(frame.Height, neutral, [&](int i) { return source.ScanLine(i + 1)[0]; });
  frame.Right = ReadRuns(frame.Height, neutral, [&](int i) { return source.ScanLine(i + 1)[right]; });
  return frame;
}

std::string FindFault(const TAlphaBitmap& source)
{
  if (source.Width() < 3 || source.Height() < 3)
    return "not a nine-patch: the picture inside its frame is empty";
  const TNeutral neutral = NeutralOf(source);
  if (neutral == TNeutral::Neither)
    return "not a nine-patch: the top-left corner pixel (0, 0) is neither transparent nor opaque white";
  if (std::string fault = FindPixelFault(source, neutral); !fault.empty())
    return fault;
  const TNinePatchFrame frame = ReadFrame(source, neutral);
  const int right = source.Width() - 1;
  const int bottom = source.Height() - 1;
  std::string fault =
      PaddingEdgeFault(frame.Bottom, frame.Width, "bottom", [&](int i) { return std::pair{i + 1, bottom}; });
  if (fault.empty())
    fault = PaddingEdgeFault(frame.Right, frame.Height, "right", [&](int i) { return std::pair{right, i + 1}; });
  return fault;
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
  return ReadFrame(Source, NeutralOf(Source));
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
