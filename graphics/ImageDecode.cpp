// Whole-file decoding of the raster formats and SVG, told apart by content.
#include "graphics/ImageDecode.h"

#include "graphics/JpegCodec.h"
#include "graphics/SvgImage.h"
#include "graphics/WebpCodec.h"

namespace quillfen {

// GIFs and XML that is neither SVG nor a vector drawable are recognised
// only to say what they are.
std::string UnsupportedImageText(TImageFormat Format)
{
  // The article as the name is said: "an XML", "an SVG", "a GIF".
  const std::string_view name = ImageFormatName(Format);
  const bool vowelSound = name == "XML" || name == "SVG" || name == "unknown";
  return std::string(vowelSound ? "an " : "a ") + std::string(name) +
         " file is not an image that can be resized (PNG, JPEG, WebP, SVG or a vector drawable)";
}

std::string ReadImageBytes(TInputFile& File, const TImageLimits& Limits)
{
  std::string data;
  char buffer[64 * 1024];
  while (File.read(buffer, sizeof buffer) || File.gcount() > 0) {
    data.append(buffer, static_cast<std::size_t>(File.gcount()));
    if (static_cast<std::int64_t>(data.size()) > Limits.EncodedBytes)
      throw EImageError("File too large: more than " + std::to_string(Limits.EncodedBytes) + " bytes");
  }
  return data;
}

TAlphaBitmap DecodeImage(TImageFormat Format, std::string_view Data, const TImageLimits& Limits)
{
  switch (Format) {
  case TImageFormat::Jpeg: return DecodeJpeg(Data, Limits);
  case TImageFormat::WebP: return DecodeWebp(Data, Limits);
  case TImageFormat::Svg: {
    const TSvgImage svg(Data, Limits);
    return svg.Render(svg.Width(), svg.Height());
  }
  default: throw EImageError(UnsupportedImageText(Format));
  }
}

}  // namespace quillfen
