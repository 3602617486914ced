// A source image read a row at a time, top to bottom, so that a run holds
// only the rows its resamplers still need rather than the whole picture.
#pragma once

#include "graphics/AlphaBitmap.h"

namespace quillfen {

class IRowSource {
public:
  virtual ~IRowSource() = default;

  [[nodiscard]] virtual int Width() const = 0;
  [[nodiscard]] virtual int Height() const = 0;
  // Every pixel is opaque (its copies need no alpha).
  [[nodiscard]] virtual bool Opaque() const = 0;
  // The rows come only all at once, through ReadImage (an interlaced PNG).
  [[nodiscard]] virtual bool Interlaced() const = 0;
  // The next row, Width pixels. Throws EImageError naming the file.
  virtual void ReadRow(TBGRAPixel* Row) = 0;
  // After the last row: reads to the end of the data, which may still fail.
  virtual void ReadEnd() = 0;
  // Every row, as a bitmap; instead of ReadRow, not after it.
  [[nodiscard]] virtual TAlphaBitmap ReadImage() = 0;

protected:
  IRowSource() = default;
  IRowSource(const IRowSource&) = default;
  IRowSource& operator=(const IRowSource&) = default;
};

}  // namespace quillfen
