// Images decoded whole from their bytes: JPEG, WebP, and SVG drawn at its
// own size. (Vector drawables are drawn by the vector module.)
#pragma once

#include "files/InputFile.h"
#include "graphics/AlphaBitmap.h"
#include "graphics/ImageHeader.h"
#include "graphics/Limits.h"

#include <string>
#include <string_view>

namespace quillfen {

// The rest of File, read whole: a JPEG, WebP or SVG is decoded from memory.
// Refused beyond the limits' encoded bytes (EImageError).
[[nodiscard]] std::string ReadImageBytes(TInputFile& File, const TImageLimits& Limits = SourceLimits);

// Decodes a whole JPEG or WebP file's bytes, or draws an SVG's at its
// intrinsic size, within the limits. Throws EImageError with the cause (no
// file name).
[[nodiscard]] TAlphaBitmap DecodeImage(TImageFormat Format, std::string_view Data,
                                       const TImageLimits& Limits = SourceLimits);

// "a GIF file is not an image that can be resized (...)", "an XML file ...".
[[nodiscard]] std::string UnsupportedImageText(TImageFormat Format);

}  // namespace quillfen
