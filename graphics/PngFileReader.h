// A PNG file read a row at a time, with the same errors as
// TAlphaBitmap::LoadFromFile: the headless run streams its source through it.
#pragma once

#include "files/InputFile.h"
#include "graphics/PngCodec.h"
#include "graphics/RowSource.h"

#include <memory>
#include <optional>
#include <string>

namespace quillfen {

// Opens FileName for reading as LoadFromFile does, without blocking on a
// named pipe or a device; throws EInOutError naming the file when it cannot
// be opened or is not of the kinds allowed (only regular files by default).
void OpenImageFile(const std::string& FileName, TInputFile& File, TInputKinds Kinds = TInputKinds::RegularOnly);

// "Interlaced image too large: <w> x <h> pixels (at most 67108864 pixels)",
// or the limit given. An interlaced image is read whole before its rows can
// be used, so it has a limit of its own.
[[nodiscard]] std::string InterlacedTooLargeText(std::int64_t Width, std::int64_t Height,
                                                 std::int64_t Most = SourceLimits.InterlacedPixels);

// The errors of every operation name the file, as LoadFromFile's do:
// EInOutError when it cannot be opened, EImageError when it is not a
// readable PNG.
class TPngFileReader final : public IRowSource {
public:
  // Opens the file and reads everything before the image data. An image
  // beyond the limits (pixels, interlaced pixels) is refused here.
  explicit TPngFileReader(const std::string& FileName, TInputKinds Kinds = TInputKinds::RegularOnly,
                          const TImageLimits& Limits = SourceLimits);
  // The same from a file opened already (by OpenImageFile), at its start.
  TPngFileReader(const std::string& FileName, std::unique_ptr<TInputFile> File,
                 const TImageLimits& Limits = SourceLimits);
  // The decoder keeps the address of the file stream.
  TPngFileReader(const TPngFileReader&) = delete;
  TPngFileReader& operator=(const TPngFileReader&) = delete;

  [[nodiscard]] int Width() const override { return FReader->Width(); }
  [[nodiscard]] int Height() const override { return FReader->Height(); }
  [[nodiscard]] bool Interlaced() const override { return FReader->Interlaced(); }
  [[nodiscard]] bool Opaque() const override { return FReader->Opaque(); }
  void ReadRow(TBGRAPixel* Row) override;
  void ReadEnd() override;
  [[nodiscard]] TAlphaBitmap ReadImage() override;

private:
  [[noreturn]] void Fail(const EImageError& Error) const;

  std::string FFileName;
  std::unique_ptr<TInputFile> FFile;
  std::optional<TPngRowReader> FReader;
};

}  // namespace quillfen
