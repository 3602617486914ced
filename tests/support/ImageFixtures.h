// JPEG and WebP files made by the libraries' own encoders, so that the
// decoders under test are checked against independent writers.
#pragma once

#include "graphics/AlphaBitmap.h"

#include <string>
#include <vector>

namespace quillfen::test {

// A JPEG of Bitmap's colours (alpha dropped; in shades of grey when Grey)
// at the given quality; with an EXIF APP1 segment holding Orientation when
// it is not 0, written in big-endian ("MM") byte order when BigEndian.
[[nodiscard]] std::string EncodeTestJpeg(const TAlphaBitmap& Bitmap, int Quality = 95, int Orientation = 0,
                                         bool BigEndian = false, bool Grey = false);

// A lossless WebP that keeps every pixel exactly, colour under alpha 0 too.
[[nodiscard]] std::string EncodeTestWebpLossless(const TAlphaBitmap& Bitmap);

// An animated WebP whose frames are these bitmaps (all of one size), in order.
[[nodiscard]] std::string EncodeTestWebpAnimation(const std::vector<TAlphaBitmap>& Frames);

// Hostile files, made small on purpose.

// A progressive grey JPEG of Side x Side flat pixels (a DC scan, then one
// scan of the rest) whose last scan is repeated Repeats more times: each
// repeat is valid and costs a pass over the whole picture.
[[nodiscard]] std::string JpegScanBomb(int Side, int Repeats);

// Bitmap's JPEG whose frame header claims Width x Height, holding the data
// of Bitmap's size only.
[[nodiscard]] std::string JpegSizeClaim(const TAlphaBitmap& Bitmap, int Width, int Height);

// An animated WebP of one 1 x 1 opaque red frame at (0, 0) on a canvas of
// Width x Height (each at most 16384): about 90 bytes.
[[nodiscard]] std::string WebpCanvasClaim(int Width, int Height);

}  // namespace quillfen::test
