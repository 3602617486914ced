// Opening an image file, and the PNG row reader with the file's name in its errors.
#include "graphics/PngFileReader.h"

#include "xml/FileUtils.h"

#include <cerrno>
#include <sys/stat.h>

namespace quillfen {

void OpenImageFile(const std::string& FileName, std::ifstream& File)
{
  struct stat info {};
  if (::stat(FileName.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
    throw EInOutError(FileErrorText("open", FileName, EISDIR));
  File.open(FileName, std::ios::binary);
  if (!File.is_open())
    throw EInOutError(FileErrorText("open", FileName, errno));
}

TPngFileReader::TPngFileReader(const std::string& FileName) : FFileName(FileName)
{
  OpenImageFile(FileName, FFile);
  try {
    FReader.emplace(FFile);
  } catch (const EImageError& error) {
    Fail(error);
  }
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
    Fail(error);
  }
}

void TPngFileReader::Fail(const EImageError& Error) const
{
  throw EImageError("Cannot read image \"" + FFileName + "\": " + Error.what());
}

}  // namespace quillfen
