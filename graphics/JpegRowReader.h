// A JPEG decoded a row at a time with libjpeg's scanline interface, so that
// a photo's copies need memory for its width, not its area.
#pragma once

#include "graphics/Limits.h"
#include "graphics/RowSource.h"

#include <memory>
#include <string>

namespace quillfen {

class TJpegRowReader final : public IRowSource {
public:
  // Reads the header of the JPEG held in Data (grey, colour or CMYK). Throws
  // EImageError with libjpeg's reason, or ImageTooLargeText beyond the
  // limits' pixels. The limits' scans bound the reading.
  explicit TJpegRowReader(std::string Data, const TImageLimits& Limits = SourceLimits);
  TJpegRowReader(const TJpegRowReader&) = delete;
  TJpegRowReader& operator=(const TJpegRowReader&) = delete;
  ~TJpegRowReader() override;

  // The EXIF orientation, 1 to 8. The rows come as stored, mirrored when it
  // is 2: only 1 and 2 give the picture's rows top to bottom.
  [[nodiscard]] int Orientation() const;
  // The JPEG's bytes, for the decoder that turns a picture whole.
  [[nodiscard]] const std::string& Data() const;

  // As stored.
  [[nodiscard]] int Width() const override;
  [[nodiscard]] int Height() const override;
  [[nodiscard]] bool Opaque() const override { return true; }
  [[nodiscard]] bool Interlaced() const override { return false; }
  // Throws EImageError with libjpeg's reason (damage included), without the file's name.
  void ReadRow(TBGRAPixel* Row) override;
  void ReadEnd() override;
  // Beyond the limits' pixels: ImageTooLargeText, before any pixel store is allocated.
  [[nodiscard]] TAlphaBitmap ReadImage() override;

private:
  struct TState;
  [[noreturn]] void Fail();

  std::unique_ptr<TState> FState;
};

}  // namespace quillfen
