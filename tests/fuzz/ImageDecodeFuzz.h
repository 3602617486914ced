// What the JPEG and WebP fuzz targets check of a decode under a project's
// limits (small enough that no input spends the run on one huge allocation):
// it fails with EImageError, or gives a bitmap within the pixel limit.
#pragma once

#include "graphics/AlphaBitmap.h"
#include "graphics/Limits.h"
#include "tests/fuzz/FuzzInput.h"

#include <string_view>

namespace quillfen::fuzz {

template <typename TDecode>
void CheckDecode(const std::uint8_t* Data, std::size_t Size, TDecode Decode)
{
  TAlphaBitmap bitmap;
  try {
    bitmap = Decode(std::string_view(reinterpret_cast<const char*>(Data), Size), ProjectLimits);
  } catch (const EImageError&) {
    return;
  }
  Check(!bitmap.Empty(), "a decoded image has pixels");
  Check(static_cast<std::int64_t>(bitmap.PixelCount()) <= ProjectLimits.Pixels, "the pixel limit holds");
}

}  // namespace quillfen::fuzz
