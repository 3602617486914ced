// Fuzz target: any bytes parsed as an SVG document and, when it parses, drawn
// at a small size taken from the first byte.
#include "graphics/SvgImage.h"
#include "tests/fuzz/FuzzInput.h"

#include <string_view>

using namespace quillfen;
using quillfen::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
  if (Size < 1)
    return 0;
  const int side = 1 + Data[0] % 48;
  try {
    const TSvgImage svg(std::string_view(reinterpret_cast<const char*>(Data) + 1, Size - 1));
    Check(svg.Width() >= 1 && svg.Height() >= 1, "an SVG that parses has a size");
    const TAlphaBitmap drawn = svg.Render(side, side + 3);
    Check(drawn.Width() == side && drawn.Height() == side + 3, "the drawing has the size asked for");
  } catch (const EImageError&) {
  }
  return 0;
}
