// Opening an image file, and the PNG row reader with the file's name in its errors.
#include "graphics/PngFileReader.h"

#include "files/FileUtils.h"
#include "strings/ShellQuote.h"

namespace quillfen {

void OpenImageFile(const std::string& FileName, TInputFile& File, TInputKinds Kinds)
{
  File.Open(FileName, Kinds);
}

std::string InterlacedTooLargeText(std::int64_t Width, std::int64_t Height, std::int64_t Most)
{
  return "Interlaced image too large: " + std::to_string(Width) + " x " + std::to_string(Height) +
         " pixels (at most " + std::to_string(Most) + " pixels)";
}

namespace {

// The file lives on the heap so that the stream keeps its address when the pointer moves into
// FFile, where the decoder goes on using it. A failure to open leaves from here, before the other
// constructor's body runs, and so does not pass through Fail.
std::unique_ptr<TInputFile> OpenedFile(const std::string& fileName, TInputKinds kinds)
{
  auto file = std::make_unique<TInputFile>();
  OpenImageFile(fileName, *file, kinds);
  return file;
}

}  // namespace

TPngFileReader::TPngFileReader(const std::string& FileName, TInputKinds Kinds, const TImageLimits& Limits)
    : TPngFileReader(FileName, OpenedFile(FileName, Kinds), Limits)
{
}

TPngFileReader::TPngFileReader(const std::string& FileName, std::unique_ptr<TInputFile> File,
                               const TImageLimits& Limits)
    : FFileName(FileName), FFile(std::move(File))
{
  try {
    FReader.emplace(*FFile, TPngDecoder::Own, Limits);
  } catch (const EImageError& error) {
    Fail(error);
  }
  // The product is taken in 64 bits: 65536 x 65536 is 4294967296, which a 32-bit int cannot hold.
  // An image of exactly the limit passes.
  if (Interlaced() && std::int64_t{Width()} * Height() > Limits.InterlacedPixels)
    Fail(EImageError(InterlacedTooLargeText(Width(), Height(), Limits.InterlacedPixels)));
}

void TPngFileReader::ReadRow(TBGRAPixel* Row)
{
  try {
    FReader->ReadRow(Row);
  } catch (const EImageError& error) {
    Fail(error);
  }
}

void TPngFileReader::ReadEnd()
{
  try {
    FReader->ReadEnd();
  } catch (const EImageError& error) {
    Fail(error);
  }
}

TAlphaBitmap TPngFileReader::ReadImage()
{
  try {
    return FReader->ReadImage();
  } catch (const EImageError& error) {
    // Fail does not return, so this path needs no return value.
    Fail(error);
  }
}

void TPngFileReader::Fail(const EImageError& Error) const
{
  // The new exception has the type of the one caught, so callers handle EImageError alone; the
  // first text follows the name.
  throw EImageError("Cannot read image " + QuotedName(FFileName) + ": " + Error.what());
}

}  // namespace quillfen
