// Fuzz target: any bytes decoded as a JPEG, EXIF orientation included.
#include "graphics/JpegCodec.h"
#include "tests/fuzz/ImageDecodeFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
  quillfen::fuzz::CheckDecode(Data, Size, quillfen::DecodeJpeg);
  return 0;
}
