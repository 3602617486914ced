// Fuzz target: any bytes read as a vector drawable and, when they read,
// drawn at a small size.
#include "vector/VectorImage.h"
#include "tests/fuzz/FuzzInput.h"

#include <string_view>

using namespace quillfen;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
  try {
    const TVectorImage image(std::string_view(reinterpret_cast<const char*>(Data), Size),
                             [](std::string_view) { return std::optional<std::string>("@color/loop"); });
    (void)image.Image().Render(12, 9);
  } catch (const EImageError&) {
  }
  return 0;
}
