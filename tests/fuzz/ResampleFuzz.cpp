// Fuzz target: the resampler on small sources of any pixels and any target
// size, compared bit for bit with the plain reference resampler of the tests.
#include "graphics/Resample.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/graphics/ResampleReference.h"

#include <algorithm>

using namespace quillfen;
using quillfen::fuzz::Check;
using quillfen::fuzz::TFuzzInput;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
  TFuzzInput input(Data, Size);
  // Sizes 0 included: an empty source or target is a case of its own.
  const int sourceWidth = input.Number(24);
  const int sourceHeight = input.Number(24);
  const int width = input.Number(80);
  const int height = input.Number(80);
  TAlphaBitmap source(sourceWidth, sourceHeight);
  // The remaining bytes are the pixels, repeated to fill the source; few
  // distinct levels make flat areas and hard edges likely.
  const std::string_view pixels = input.Rest();
  auto* bytes = reinterpret_cast<std::uint8_t*>(source.Data());
  for (std::size_t i = 0; i < source.PixelCount() * 4 && !pixels.empty(); ++i)
    bytes[i] = static_cast<std::uint8_t>(pixels[i % pixels.size()]);

  const TAlphaBitmap result = ResampleBitmap(source, width, height);
  Check(result.Width() == width && result.Height() == height, "the result has the size asked for");
  const TAlphaBitmap expected = test::ReferenceResample(source, width, height);
  Check(std::equal(result.Data(), result.Data() + result.PixelCount(), expected.Data()),
        "the resampler matches the reference");
  return 0;
}
