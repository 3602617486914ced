// The bitmap's pixel store and its file input and output.
#include "graphics/AlphaBitmap.h"

#include "files/FileUtils.h"
#include "files/SafeFile.h"
#include "graphics/ImageDecode.h"
#include "graphics/ImageHeader.h"
#include "graphics/PngCodec.h"
#include "graphics/PngFileReader.h"
#include "strings/ShellQuote.h"

#include <algorithm>
#include <cstdlib>
#include <new>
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
  bitmap.Allocate(Width, Height, false);
  return bitmap;
}

TAlphaBitmap::TAlphaBitmap(const TAlphaBitmap& Source)
{
  // During construction this runs TAlphaBitmap's own Assign, even when a derived class overrides
  // it.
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

void TAlphaBitmap::TPixelsFree::operator()(TBGRAPixel* Pixels) const
{
  // The block comes from malloc or calloc, so delete[] would be wrong here.
  std::free(Pixels);
}

void TAlphaBitmap::Allocate(int Width, int Height, bool Cleared)
{
  const int width = std::max(Width, 0);
  const int height = std::max(Height, 0);
  // Multiplied in 64 bits: 65536 x 65536 would overflow an int and could slip under the limit.
  if (std::int64_t{width} * height > MaxBitmapPixels)
    throw EImageError(ImageTooLargeText(width, height));
  // At least one pixel is requested, because malloc(0) may return null, which would be taken for
  // lack of memory.
  const std::size_t count = std::max<std::size_t>(std::size_t(width) * std::size_t(height), 1);
  void* pixels = Cleared ? std::calloc(count, sizeof(TBGRAPixel)) : std::malloc(count * sizeof(TBGRAPixel));
  if (!pixels)
    throw std::bad_alloc();
  // Members change only once the new block is there, so either throw above leaves the bitmap as it
  // was. The old pixels are freed, not carried over.
  FPixels.reset(static_cast<TBGRAPixel*>(pixels));
  FWidth = width;
  FHeight = height;
}

void TAlphaBitmap::SetSize(int Width, int Height)
{
  Allocate(Width, Height, true);
}

// A PNG round trip would give exactly these pixels; copying them directly
// gives the same bitmap without the encoding work or its failure paths.
void TAlphaBitmap::Assign(const TAlphaBitmap& Source)
{
  // Without this, Allocate would free the very pixels about to be copied.
  if (&Source == this)
    return;
  // A source of 5 x 0 counts as empty too, and the copy becomes 0 x 0.
  if (Source.Empty()) {
    SetSize(0, 0);
    return;
  }
  Allocate(Source.FWidth, Source.FHeight, false);
  std::copy_n(Source.FPixels.get(), PixelCount(), FPixels.get());
}

void TAlphaBitmap::DefineProperties(TStreamFiler& Filer)
{
  TPersistent::DefineProperties(Filer);
  // Both callbacks hold this, so the filer may call them only while the bitmap lives.
  Filer.DefineBinaryProperty(
      "Data", [this](std::istream& stream) { LoadFromStream(stream); },
      [this](std::ostream& stream) { SaveToStream(stream); }, !Empty());
}

void TAlphaBitmap::LoadFromFile(const std::string& FileName)
{
  // Opened outside the try, so errors from opening pass through without the prefix added below.
  TInputFile file;
  OpenImageFile(FileName, file);
  try {
    // Other formats are told by content; anything else gets the PNG decoder's verdict.
    const TImageFormat format = IdentifyImage(file.Peek(ImageHeadBytes)).Format;
    // Peek consumed nothing, so the chosen decoder still gets the file from its first byte.
    if (format == TImageFormat::Png || format == TImageFormat::Unknown)
      LoadFromStream(file);
    else
      *this = DecodeImage(format, ReadImageBytes(file));
  } catch (const EImageError& error) {
    // Rethrown as a plain EImageError: a more derived type does not survive.
    throw EImageError("Cannot read image " + QuotedName(FileName) + ": " + error.what());
  }
}

// Decoding ends before the assignment begins, so a decoder that throws leaves the old pixels in
// place.
void TAlphaBitmap::LoadFromStream(std::istream& Stream)
{
  *this = DecodePng(Stream);
}

void TAlphaBitmap::SaveToFile(const std::string& FileName) const
{
  // The PNG is encoded before SaveFileSafely starts, so a failed encoding never touches the
  // target.
  SaveFileSafely(FileName, Empty() ? std::string() : EncodePng(*this));
}

void TAlphaBitmap::SaveToStream(std::ostream& Stream) const
{
  if (Empty())
    return;
  // Encoded whole first, so an encoder that throws leaves nothing half-written in the stream.
  const std::string bytes = EncodePng(*this);
  Stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace quillfen
