// The bitmap's pixel store and its file input and output.
#include "graphics/AlphaBitmap.h"

#include "files/FileUtils.h"
#include "files/SafeFile.h"
#include "graphics/ImageFile.h"
#include "graphics/ImageHeader.h"
#include "graphics/PngCodec.h"
#include "graphics/PngFileReader.h"

#include <algorithm>
#include <fstream>
#include <istream>
#include <ostream>

namespace quillfen {

TAlphaBitmap::TAlphaBitmap(int Width, int Height)
{
  SetSize(Width, Height);
}

TAlphaBitmap TAlphaBitmap::ForOverwrite(int Width, int Height)
{
  TAlphaBitmap bitmap;
  bitmap.Allocate(Width, Height);
  return bitmap;
}

TAlphaBitmap::TAlphaBitmap(const TAlphaBitmap& Source)
{
  Assign(Source);
}

TAlphaBitmap& TAlphaBitmap::operator=(const TAlphaBitmap& Source)
{
  Assign(Source);
  return *this;
}

std::string ImageTooLargeText(std::int64_t Width, std::int64_t Height, std::int64_t Most)
{
  return "Image too large: " + std::to_string(Width) + " x " + std::to_string(Height) + " pixels (at most " +
         std::to_string(Most) + " pixels)";
}

void TAlphaBitmap::Allocate(int Width, int Height)
{
  const int width = std::max(Width, 0);
  const int height = std::max(Height, 0);
  if (std::int64_t{width} * height > MaxBitmapPixels)
    throw EImageError(ImageTooLargeText(width, height));
  FPixels = std::make_unique_for_overwrite<TBGRAPixel[]>(std::size_t(width) * std::size_t(height));
  FWidth = width;
  FHeight = height;
}

void TAlphaBitmap::SetSize(int Width, int Height)
{
  Allocate(Width, Height);
  std::fill_n(FPixels.get(), PixelCount(), TBGRAPixel{0, 0, 0, 0});
}

// A PNG round trip would give exactly these pixels; copying them directly
// gives the same bitmap without the encoding work or its failure paths.
void TAlphaBitmap::Assign(const TAlphaBitmap& Source)
{
  if (&Source == this)
    return;
  if (Source.Empty()) {
    SetSize(0, 0);
    return;
  }
  Allocate(Source.FWidth, Source.FHeight);
  std::copy_n(Source.FPixels.get(), PixelCount(), FPixels.get());
}

void TAlphaBitmap::DefineProperties(TStreamFiler& Filer)
{
  TPersistent::DefineProperties(Filer);
  Filer.DefineBinaryProperty(
      "Data", [this](std::istream& stream) { LoadFromStream(stream); },
      [this](std::ostream& stream) { SaveToStream(stream); }, !Empty());
}

void TAlphaBitmap::LoadFromFile(const std::string& FileName)
{
  TInputFile file;
  OpenImageFile(FileName, file);
  try {
    // Other formats are told by content; anything else gets the PNG decoder's verdict.
    const TImageFormat format = IdentifyImage(file.Peek(ImageHeadBytes)).Format;
    if (format == TImageFormat::Png || format == TImageFormat::Unknown)
      LoadFromStream(file);
    else
      *this = DecodeImage(format, ReadImageBytes(file));
  } catch (const EImageError& error) {
    throw EImageError("Cannot read image \"" + FileName + "\": " + error.what());
  }
}

void TAlphaBitmap::LoadFromStream(std::istream& Stream)
{
  *this = DecodePng(Stream);
}

void TAlphaBitmap::SaveToFile(const std::string& FileName) const
{
  SaveFileSafely(FileName, Empty() ? std::string() : EncodePng(*this));
}

void TAlphaBitmap::SaveToStream(std::ostream& Stream) const
{
  if (Empty())
    return;
  const std::string bytes = EncodePng(*this);
  Stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace quillfen
