// A separable two-pass cubic resampler with alpha weighting.
//
// Each axis picks its kernel by what it does: the Mitchell-Netravali cubic on
// an axis that shrinks (soft, little ringing), Catmull-Rom on an axis that
// grows or keeps its size (sharp, and it reproduces source pixels exactly
// where the grids meet). The grid is aligned at the corner pixels.
//
// Colour is weighted by alpha so that transparent pixels do not bleed their
// (invisible) colour into visible ones: averaging a 1 %-opaque white pixel with
// a 99 %-opaque black one must give almost black, not grey. So the passes sum
// colour * alpha * weight and alpha * weight, and the output divides the colour
// sums by the alpha sum. The weights are used as they are, not normalised;
// only alpha is divided by the pixel's sum of weights at the end, so that an
// opaque source gives opaque copies where the kernel does not add up to
// exactly 1, and is clamped to 255 above.
//
// For each destination row the vertical pass filters the source columns that
// the horizontal lists use into one line of four float sums; the horizontal
// pass then reads that line. Every stored value is a 32-bit float and every
// sum is accumulated in list order, so the result is the same bit for bit on
// every machine built without floating-point contraction. The passes live in
// TRowResampler, which takes the source a row at a time; here it is fed from
// the bitmap in memory.
#include "graphics/Resample.h"

#include "graphics/RowResampler.h"

#include <stdexcept>

namespace quillfen {

TAlphaBitmap ResampleBitmap(const TAlphaBitmap& Source, int NewWidth, int NewHeight)
{
  if (NewWidth < 0 || NewHeight < 0)
    throw std::invalid_argument("ResampleBitmap: negative size");
  if (Source.Empty())
    return TAlphaBitmap(NewWidth, NewHeight);
  TAlphaBitmap result = TAlphaBitmap::ForOverwrite(NewWidth, NewHeight);
  if (result.Empty())
    return result;
  TRowResampler resampler(Source.Width(), Source.Height(), result);
  PushBitmapRows(Source, resampler);
  return result;
}

}  // namespace quillfen
