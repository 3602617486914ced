// Fuzz target: any bytes converted from SVG to a vector drawable (also as a
// launcher icon's layer); a result must hold plain decimals only and read
// back as a vector drawable.
#include "graphics/AlphaBitmap.h"
#include "vector/SvgToVector.h"
#include "vector/VectorImage.h"
#include "tests/fuzz/FuzzInput.h"

#include <string_view>

using namespace quillfen;
using quillfen::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
  if (Size < 1)
    return 0;
  // The first byte: the width, and whether the picture is placed on a canvas
  // (a launcher icon's square layer, or a wide one as a splash branding's).
  TVectorOptions options;
  options.WidthDp = 1 + Data[0] % 64;
  options.LayerDp = (Data[0] & 0x40) != 0 ? 108 : 0;
  options.LayerHeightDp = (Data[0] & 0x80) != 0 ? 40 : 0;
  TVectorDrawable vector;
  try {
    vector = ConvertSvgToVector(std::string_view(reinterpret_cast<const char*>(Data) + 1, Size - 1), options);
  } catch (const EImageError&) {
    return 0;
  } catch (const ENotVectorDrawable&) {
    return 0;
  }
  for (std::size_t at = vector.Xml.find("pathData=\""); at != std::string::npos;
       at = vector.Xml.find("pathData=\"", at + 1)) {
    const std::string_view data(vector.Xml.data() + at + 10, vector.Xml.find('"', at + 10) - at - 10);
    Check(data.find_first_of("eE") == std::string_view::npos, "path data without exponents");
    Check(data.find(",.") == std::string_view::npos && data.find(" .") == std::string_view::npos,
          "path data without a leading point");
  }
  try {
    const TVectorImage image(vector.Xml);
    (void)image.Image().Render(8, 8);
  } catch (const EImageError&) {
    Check(false, "the converter's own result reads back");
  }
  return 0;
}
