// The format is told from the first bytes, peeked so that a pipe still
// reaches the PNG reader whole.
#include "vector/ImageFile.h"

#include "graphics/ImageDecode.h"
#include "graphics/JpegCodec.h"
#include "vector/VectorImage.h"
#include "graphics/WebpCodec.h"
#include "strings/ShellQuote.h"

namespace quillfen {

// Opens an image by its content and offers it either whole or row by row. LoadImageFile leaves all
// but XML to TAlphaBitmap and uses a TImageFile for a vector drawable. The constructor of
// TImageFile settles on one of four holders (PNG reader, JPEG reader, SVG document or decoded
// pixels), and the other methods ask which one is filled. Handing over a JPEG or decoded pixels
// empties its holder, after which the size reads 0.
TAlphaBitmap LoadImageFile(const std::string& FileName, const TColoursOf& Colours)
{
  TInputFile file;
  OpenImageFile(FileName, file);
  if (IdentifyImage(file.Peek(ImageHeadBytes)).Format != TImageFormat::Xml) {
    TAlphaBitmap image;
    image.LoadFromFile(FileName);
    return image;
  }
  return TImageFile(FileName, TInputKinds::RegularOnly, SourceLimits, Colours).ReadImage();
}

TImageFile::TImageFile(const std::string& FileName, TInputKinds Kinds, const TImageLimits& Limits,
                       const TColoursOf& Colours)
    : FFileName(FileName)
{
  auto file = std::make_unique<TInputFile>();
  OpenImageFile(FileName, *file, Kinds);
  FFormat = IdentifyImage(file->Peek(ImageHeadBytes)).Format;
  // Kept outside the try block, since passing these errors through Fail would put the file's name
  // in the message twice.
  if (FFormat == TImageFormat::Png || FFormat == TImageFormat::Unknown) {
    FPng.emplace(FileName, std::move(file), Limits);  // its errors name the file already
    return;
  }
  try {
    switch (FFormat) {
    case TImageFormat::Jpeg: {
      // Rows come top to bottom only when the picture is upright or mirrored.
      auto jpeg = std::make_unique<TJpegRowReader>(ReadImageBytes(*file, Limits), Limits);
      // Orientations above 2 flip the picture vertically or turn it, so its first output row would
      // need data from further down. The compressed bytes already held by the reader are decoded
      // whole instead of reading the file again.
      if (jpeg->Orientation() <= 2)
        FJpeg = std::move(jpeg);
      else
        FPixels = DecodeJpeg(jpeg->Data(), Limits);
      break;
    }
    case TImageFormat::WebP: FPixels = DecodeImage(FFormat, ReadImageBytes(*file, Limits), Limits); break;
    case TImageFormat::Svg: FSvg.emplace(ReadImageBytes(*file, Limits), Limits); break;
    case TImageFormat::Xml:
      // A vector drawable is drawn, like an SVG, at each copy's size.
      if (!IsVectorDrawable(file->Peek(ImageHeadBytes)))
        throw EImageError(UnsupportedImageText(FFormat));
      // Its @color/ references come from the values of the resources it is in.
      FSvg.emplace(TVectorImage(ReadImageBytes(*file, Limits),
                                Colours ? Colours(VectorResources(FileName)) : ValuesColors({}), Limits)
                       .Svg(),
                   Limits);
      break;
    default: throw EImageError(UnsupportedImageText(FFormat));
    }
  } catch (const EImageError& error) {
    // Only image errors get the file's name added here; other exceptions pass through unchanged.
    Fail(error);
  }
}

int TImageFile::Width() const
{
  return FPng ? FPng->Width() : FJpeg ? FJpeg->Width() : FSvg ? FSvg->Width() : FPixels ? FPixels->Width() : 0;
}

int TImageFile::Height() const
{
  return FPng ? FPng->Height() : FJpeg ? FJpeg->Height() : FSvg ? FSvg->Height() : FPixels ? FPixels->Height() : 0;
}

TAlphaBitmap TImageFile::ReadImage()
{
  if (FPng)
    return FPng->ReadImage();
  if (FJpeg) {
    try {
      TAlphaBitmap pixels = FJpeg->ReadImage();
      // Emptying the holder makes a second call fail with the message below instead of reading a
      // spent reader.
      FJpeg.reset();
      return pixels;
    } catch (const EImageError& error) {
      Fail(error);
    }
  }
  if (FPixels) {
    TAlphaBitmap pixels = std::move(*FPixels);
    // A moved-from optional still counts as filled, so it must be reset explicitly.
    FPixels.reset();
    return pixels;
  }
  if (!FSvg)
    Fail(EImageError("the image was handed over already"));
  try {
    return FSvg->Render(FSvg->Width(), FSvg->Height());
  } catch (const EImageError& error) {
    Fail(error);
  }
}

bool TImageFile::Opaque() const
{
  // A JPEG has no alpha channel, hence true. Decoded pixels and SVG documents report false without
  // being examined.
  return FPng ? FPng->Opaque() : FJpeg != nullptr;
}

bool TImageFile::Interlaced() const
{
  return FPng && FPng->Interlaced();
}

void TImageFile::ReadRow(TBGRAPixel* Row)
{
  if (FPng)
    return FPng->ReadRow(Row);
  // Decoded pixels and SVG documents have no row access and raise an error here, whereas ReadEnd
  // simply returns for them.
  if (!FJpeg)
    Fail(EImageError("no rows to read"));
  try {
    FJpeg->ReadRow(Row);
  } catch (const EImageError& error) {
    Fail(error);
  }
}

void TImageFile::ReadEnd()
{
  if (FPng)
    return FPng->ReadEnd();
  if (!FJpeg)
    return;
  try {
    FJpeg->ReadEnd();
  } catch (const EImageError& error) {
    Fail(error);
  }
}

// Throws on every path, which is why callers need no return after it. Must run inside or after the
// constructor's initialiser list has set the file name.
void TImageFile::Fail(const std::exception& Error) const
{
  throw EImageError("Cannot read image " + QuotedName(FFileName) + ": " + Error.what());
}

}  // namespace quillfen
