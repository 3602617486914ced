// WebP files read back for the tests with libwebp's own decoder, and how
// close two bitmaps look.
#pragma once

#include "graphics/AlphaBitmap.h"

#include <string>

namespace quillfen::test {

// The pixels of a WebP file's bytes; fails the calling test's assertion
// (an empty bitmap) when libwebp cannot decode them.
[[nodiscard]] TAlphaBitmap DecodeTestWebp(const std::string& Bytes);
[[nodiscard]] TAlphaBitmap LoadTestWebp(const std::string& Path);

// The mean absolute difference per channel of two bitmaps of one size, the
// colours weighted by alpha, as they show over any background: colour under
// transparency does not count.
[[nodiscard]] double MeanVisibleDifference(const TAlphaBitmap& A, const TAlphaBitmap& B);

}  // namespace quillfen::test
