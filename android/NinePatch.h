// Nine-patch images: a PNG whose outermost one-pixel frame holds guides for
// Android instead of picture. Stretch areas are marked on the top and left
// edges in opaque black, any number of runs; content padding on the bottom
// and right in opaque black, at most one run on each; layout bounds in opaque
// red, only on the bottom and right, each run touching an end of its edge.
// Every other frame pixel is fully transparent, or opaque white when the
// top-left corner is. The other corners carry nothing. These are the rules of
// Android's resource compiler: a frame that breaks one fails the build.
//
// Resampling the frame with the picture would smear its marks into grey,
// half-transparent pixels, which Android's compiler rejects, and shift them
// against the picture. So a copy is made of two parts: the picture inside
// the frame, resampled like any image, and a transparent frame rebuilt at the
// new size, each guide run scaled to cover the same fraction of its edge.
#pragma once

#include "graphics/AlphaBitmap.h"

#include <optional>
#include <string>
#include <vector>

namespace quillfen {

// A run of equal guide pixels along one edge, counted from the first pixel
// inside the corner.
struct TGuideRun {
  int Start = 0;
  int Length = 0;
  bool LayoutBounds = false;  // red, not black

  friend bool operator==(const TGuideRun&, const TGuideRun&) = default;
};

// The guides of a nine-patch around a picture of Width x Height pixels. The
// corners hold no guides.
struct TNinePatchFrame {
  int Width = 0;
  int Height = 0;
  std::vector<TGuideRun> Top;
  std::vector<TGuideRun> Left;
  std::vector<TGuideRun> Bottom;
  std::vector<TGuideRun> Right;
};

// A bitmap that is not a nine-patch; the message is the cause, as
// "not a nine-patch: frame pixel (0, 17) is neither opaque black, opaque red
// nor transparent".
class ENinePatchError : public EImageError {
public:
  using EImageError::EImageError;
};

// Empty when Source is a nine-patch; otherwise the cause: the empty picture
// of a bitmap smaller than 3 x 3, a top-left corner that is neither
// transparent nor opaque white, the first frame pixel in reading order of a
// colour that is not allowed where it stands, or a padding edge's second
// padding run or layout bounds that touch neither of its ends.
[[nodiscard]] std::optional<std::string> NinePatchFault(const TAlphaBitmap& Source);

// Source's guides; throws ENinePatchError with the fault above.
[[nodiscard]] TNinePatchFrame ReadNinePatchFrame(const TAlphaBitmap& Source);

// Run scaled from an edge of From pixels to one of To (both at least 1): the
// pixels whose centres fall inside the scaled run, or, when none does, the
// one pixel that holds the scaled run's middle.
[[nodiscard]] TGuideRun ScaleGuideRun(const TGuideRun& Run, int From, int To);

// A copy of NewWidth x NewHeight pixels, frame included (each at least 3):
// the picture inside Source's frame resampled to NewWidth - 2 x NewHeight - 2
// by ResampleBitmap, inside Frame's guides scaled to it. Corners and the rest
// of the frame are transparent, every guide pixel opaque.
[[nodiscard]] TAlphaBitmap ResampleNinePatch(const TAlphaBitmap& Source, const TNinePatchFrame& Frame, int NewWidth,
                                             int NewHeight);

}  // namespace quillfen
