// Choosing the writer for a format.
#include "graphics/ImageFileWriter.h"

#include "graphics/PngFileWriter.h"
#include "graphics/WebpEncoder.h"

namespace quillfen {

std::optional<TCopyFormat> CopyFormatByName(std::string_view Name)
{
  // The names are indexed by the enum value, so CopyFormatNames must keep the order of
  // TCopyFormat. The match is exact: "PNG" finds nothing.
  for (TCopyFormat format : {ifPng, ifWebp})
    if (Name == CopyFormatNames[format])
      return format;
  return std::nullopt;
}

std::string OutputFormatText(const TOutputFormat& Format)
{
  if (Format.Format == ifPng)
    return "png";
  // Quality 0 means lossless, so no number is shown for it.
  return Format.Lossy() ? "webp lossy, quality " + std::to_string(Format.Quality) : "webp lossless";
}

std::string FormatSizeFault(TCopyFormat Format, int Width, int Height)
{
  // A side of exactly MaxWebpSide still fits; one side beyond it is enough to refuse. PNG gets no
  // size check here.
  if (Format != ifWebp || (Width <= MaxWebpSide && Height <= MaxWebpSide))
    return {};
  return "WebP holds at most " + std::to_string(MaxWebpSide) + " x " + std::to_string(MaxWebpSide) +
         " pixels, not " + std::to_string(Width) + " x " + std::to_string(Height);
}

std::unique_ptr<TImageFileWriter> NewImageFileWriter(const TOutputFormat& Format, const std::string& FileName,
                                                     int Width, int Height, TLinkPolicy Links, bool Opaque)
{
  // Opaque goes to the PNG writer alone, and Quality to the WebP writer alone.
  if (Format.Format == ifWebp)
    return std::make_unique<TWebpFileWriter>(FileName, Width, Height, Links, Format.Quality);
  return std::make_unique<TPngFileWriter>(FileName, Width, Height, Links, Opaque);
}

}  // namespace quillfen
