// Assertions on bitmaps for the tests: same size and the same pixels, with
// the first differing pixel named.
#pragma once

#include "graphics/AlphaBitmap.h"

#include <gtest/gtest.h>

namespace quillfen::test {

inline void ExpectSamePixels(const TAlphaBitmap& actual, const TAlphaBitmap& expected)
{
  ASSERT_EQ(actual.Width(), expected.Width());
  ASSERT_EQ(actual.Height(), expected.Height());
  for (int y = 0; y < expected.Height(); ++y)
    for (int x = 0; x < expected.Width(); ++x)
      ASSERT_EQ(actual.ScanLine(y)[x], expected.ScanLine(y)[x]) << "at " << x << ", " << y;
}

}  // namespace quillfen::test
