/*
 * Decodes WebP bytes with libwebp straight into a bitmap's memory and measures how far two bitmaps
 * differ to the eye. Bytes that cannot be decoded give an empty bitmap.
 */
#include "tests/support/WebpFiles.h"

#include "tests/support/TempDir.h"

#include <cstdlib>
#include <webp/decode.h>

namespace quillfen::test {

TAlphaBitmap DecodeTestWebp(const std::string& Bytes)
{
  const auto* data = reinterpret_cast<const std::uint8_t*>(Bytes.data());
  int width = 0;
  int height = 0;
  // Reads just the header, to learn the size before the bitmap is allocated.
  if (!WebPGetInfo(data, Bytes.size(), &width, &height))
    return {};
  TAlphaBitmap bitmap(width, height);
  const std::size_t stride = std::size_t(width) * 4;
  if (!WebPDecodeBGRAInto(data, Bytes.size(), reinterpret_cast<std::uint8_t*>(bitmap.Data()),
                          stride * std::size_t(height), static_cast<int>(stride)))
    return {};
  return bitmap;
}

TAlphaBitmap LoadTestWebp(const std::string& Path)
{
  return DecodeTestWebp(ReadFileBytes(Path));
}

// Walks both bitmaps by A's pixel count, so B must match A in size and A must not be empty.
double MeanVisibleDifference(const TAlphaBitmap& A, const TAlphaBitmap& B)
{
  double sum = 0;
  for (std::size_t i = 0; i < A.PixelCount(); ++i) {
    const TBGRAPixel a = A.Data()[i];
    const TBGRAPixel b = B.Data()[i];
    // A channel of 200 at alpha 51 counts as 200 * 51 / 255 = 40.
    const auto seen = [](int channel, int alpha) { return channel * alpha / 255.0; };
    sum += std::abs(seen(a.blue, a.alpha) - seen(b.blue, b.alpha)) +
           std::abs(seen(a.green, a.alpha) - seen(b.green, b.alpha)) +
           std::abs(seen(a.red, a.alpha) - seen(b.red, b.alpha)) + std::abs(a.alpha - b.alpha);
  }
  return sum / (4.0 * double(A.PixelCount()));
}

}  // namespace quillfen::test
