// A PNG file read a row at a time, with the same errors as
// TAlphaBitmap::LoadFromFile: the headless run streams its source through it.
#pragma once

#include "graphics/PngCodec.h"

#include <fstream>
#include <optional>
#include <string>

namespace quillfen {

// Opens FileName for reading as LoadFromFile does; throws EInOutError naming
// the file when it cannot be opened (a folder included).
void OpenImageFile(const std::string& FileName, std::ifstream& File);

// The errors of every operation name the file, as LoadFromFile's do:
// EInOutError when it cannot be opened, EImageError when it is not a
// readable PNG.
class TPngFileReader {
public:
  // Opens the file and reads everything before the image data.
  explicit TPngFileReader(const std::string& FileName);
  // The decoder keeps the address of the file stream.
  TPngFileReader(const TPngFileReader&) = delete;
  TPngFileReader& operator=(const TPngFileReader&) = delete;

  [[nodiscard]] int Width() const { return FReader->Width(); }
  [[nodiscard]] int Height() const { return FReader->Height(); }
  [[nodiscard]] bool Interlaced() const { return FReader->Interlaced(); }
  void ReadRow(TBGRAPixel* Row);
  void ReadEnd();
  [[nodiscard]] TAlphaBitmap ReadImage();

private:
  [[noreturn]] void Fail(const EImageError& Error) const;

  std::string FFileName;
  std::ifstream FFile;
  std::optional<TPngRowReader> FReader;
};

}  // namespace quillfen
