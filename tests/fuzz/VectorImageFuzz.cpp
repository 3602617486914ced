// Fuzz target: any bytes read as a vector drawable and, when they read,
// drawn at a small size; a values file before them (up to a NUL) gives its
// @color/ names their colours.
#include "vector/VectorImage.h"
#include "tests/fuzz/FuzzInput.h"

#include <string_view>

using namespace quillfen;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
  const std::string_view input(reinterpret_cast<const char*>(Data), Size);
  // Bytes before a NUL are a values file, whose colours the drawable's
  // @color/ names take; without one, every name leads to another.
  TColorResolver colours = [](std::string_view) { return std::optional<std::string>("@color/loop"); };
  std::string_view drawable = input;
  if (const std::size_t nul = input.find('\0'); nul != std::string_view::npos) {
    colours = ValuesColors({input.substr(0, nul)});
    drawable = input.substr(nul + 1);
  }
  try {
    const TVectorImage image(drawable, colours);
    (void)image.Image().Render(12, 9);
  } catch (const EImageError&) {
  }
  return 0;
}
