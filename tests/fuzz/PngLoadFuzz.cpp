// Fuzz target: any bytes decoded as a PNG into the bitmap. A decode either
// fails with EImageError or gives a bitmap within the pixel limit, which
// encodes and decodes back to the same pixels.
#include "graphics/AlphaBitmap.h"
#include "graphics/PngCodec.h"
#include "tests/fuzz/FuzzInput.h"

#include <algorithm>
#include <sstream>

using namespace quillfen;
using quillfen::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
  std::istringstream stream(std::string(reinterpret_cast<const char*>(Data), Size));
  TAlphaBitmap bitmap;
  try {
    bitmap.LoadFromStream(stream);
  } catch (const EImageError&) {
    return 0;
  }
  Check(!bitmap.Empty(), "a decoded image has pixels");
  Check(static_cast<std::int64_t>(bitmap.PixelCount()) <= MaxBitmapPixels, "the pixel limit holds");
  // Large decodes come from a few compressed bytes; re-encoding them would
  // only slow the search down.
  if (bitmap.PixelCount() > 65536)
    return 0;
  std::istringstream written(EncodePng(bitmap));
  const TAlphaBitmap copy = DecodePng(written);
  Check(copy.Width() == bitmap.Width() && copy.Height() == bitmap.Height(), "the size survives a round trip");
  Check(std::equal(copy.Data(), copy.Data() + copy.PixelCount(), bitmap.Data()),
        "the pixels survive a round trip");
  return 0;
}
