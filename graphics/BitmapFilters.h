// Whole-bitmap filters for drawing on screen: the simple stretch that fits a
// bitmap into a rectangle, and the grayscale copy of a disabled button's
// picture. Neither touches a saved file.
#pragma once

#include "graphics/AlphaBitmap.h"

namespace quillfen {

// A copy of Width x Height. An axis that grows repeats source pixels (runs
// differ in length by at most one); an axis that shrinks averages the source
// pixels that fall into each destination pixel, colours weighted by alpha.
// The shrinking axis goes first.
[[nodiscard]] TAlphaBitmap SimpleStretch(const TAlphaBitmap& Source, int Width, int Height);

}  // namespace quillfen
