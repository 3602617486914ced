// The format is told from the first bytes, peeked so that a pipe still
// reaches the PNG reader whole.
#include "graphics/ImageFile.h"

#include "graphics/JpegCodec.h"
#include "graphics/VectorImage.h"
#include "graphics/WebpCodec.h"
#include "strings/ShellQuote.h"

#include <iterator>

namespace quillfen {

namespace {

// GIFs and XML that is neither SVG nor a vector drawable are recognised
// only to say what they are.
std::string UnsupportedText(TImageFormat format)
{
  return "a " + std::string(ImageFormatName(format)) +
         " file is not an image that can be resized (PNG, JPEG, WebP or SVG)";
}

}  // namespace

std::string ReadImageBytes(TInputFile& file, const TImageLimits& limits)
{
  std::string data;
  char buffer[64 * 1024];
  // The last, partial block makes read fail but still leaves a count, so the tail is appended
  // before the loop ends.
  while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
    data.append(buffer, static_cast<std::size_t>(file.gcount()));
    // Checked after each block, so an endless pipe is refused at most 64 KiB past the limit.
    if (static_cast<std::int64_t>(data.size()) > limits.EncodedBytes)
      throw EImageError("File too large: more than " + std::to_string(limits.EncodedBytes) + " bytes");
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
  case TImageFormat::Xml:
    // Only the head is examined to tell a vector drawable from other XML, the same length the
    // constructor peeks at.
    if (IsVectorDrawable(Data.substr(0, ImageHeadBytes))) {
      const TVectorImage vector(Data);
      return vector.Image().Render(vector.Image().Width(), vector.Image().Height());
    }
    throw EImageError(UnsupportedText(Format));
  default: throw EImageError(UnsupportedText(Format));
  }
}

// Leaves one of FPng, FJpeg, FSvg and FPixels filled, and the other methods choose their path by
// which one it is. PNG and upright or mirrored JPEG can be read by rows; the rest is drawn or
// decoded whole.
TImageFile::TImageFile(const std::string& FileName, TInputKinds Kinds, const TImageLimits& Limits)
    : FFileName(FileName)
{
  // Held by pointer because the PNG reader takes the open file over and goes on reading from it.
  auto file = std::make_unique<TInputFile>();
  OpenImageFile(FileName, *file, Kinds);
  FFormat = IdentifyImage(file->Peek(ImageHeadBytes)).Format;
  // Unrecognised content goes to the PNG reader too, which then reports what is wrong with it.
  if (FFormat == TImageFormat::Png || FFormat == TImageFormat::Unknown) {
    FPng.emplace(FileName, std::move(file), Limits);  // its errors name the file already
    return;
  }
  try {
    switch (FFormat) {
    case TImageFormat::Jpeg: {
      // Rows come top to bottom only when the picture is upright or mirrored.
      auto jpeg = std::make_unique<TJpegRowReader>(ReadImageBytes(*file, Limits), Limits);
      // Orientations from 3 on need the bottom row first or columns turned into rows, so the
      // picture is decoded whole, from the bytes the reader already holds.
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
        throw EImageError(UnsupportedText(FFormat));
      // Its @color/ references come from the values of the resources it is in.
      FSvg.emplace(TVectorImage(ReadImageBytes(*file, Limits), ValuesColors(VectorResources(FileName))).Svg(), Limits);
      break;
    default: throw EImageError(UnsupportedText(FFormat));
    }
  } catch (const EImageError& error) {
    Fail(error);
  }
}

// Gives 0 once ReadImage has handed over a JPEG or WebP, so the size has to be asked for before
// that.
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
      // Released only after success; from then on the object counts as handed over.
      FJpeg.reset();
      return pixels;
    } catch (const EImageError& error) {
      Fail(error);
    }
  }
  if (FPixels) {
    TAlphaBitmap pixels = std::move(*FPixels);
    // A moved-from optional still holds a value, so without the reset a second call would return
    // the emptied bitmap instead of an error.
    FPixels.reset();
    return pixels;
  }
  if (!FSvg)
    Fail(EImageError("the image was handed over already"));
  try {
    // The drawing is kept, so an SVG or vector drawable can be rendered again.
    return FSvg->Render(FSvg->Width(), FSvg->Height());
  } catch (const EImageError& error) {
    Fail(error);
  }
}

bool TImageFile::Opaque() const
{
  // True for a JPEG only while it is read by rows; pixels decoded whole, a turned JPEG's among
  // them, answer false.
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
  // Pictures held whole or as a drawing have no row reader; they must be fetched with ReadImage.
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
  // With no row reader there is nothing to finish, so the call does nothing.
  if (!FJpeg)
    return;
  try {
    FJpeg->ReadEnd();
  } catch (const EImageError& error) {
    Fail(error);
  }
}

void TImageFile::Fail(const std::exception& Error) const
{
  // Always throws, which is why callers need no return after it. PNG errors bypass it so that the
  // file is not named twice.
  throw EImageError("Cannot read image " + QuotedName(FFileName) + ": " + Error.what());
}

}  // namespace quillfen
