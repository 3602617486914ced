// Fuzz target: any bytes decoded as a WebP, still or animated.
#include "graphics/WebpCodec.h"
#include "tests/fuzz/ImageDecodeFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
  quillfen::fuzz::CheckDecode(Data, Size, quillfen::DecodeWebp);
  return 0;
}
