// WebP encoding over libwebp, from the bitmap's pixel layout: lossless with
// the exact pixels (colour under transparent pixels included), or lossy at a
// quality of 1 to 100 as cwebp takes it.
#pragma once

#include "graphics/AlphaBitmap.h"
#include "graphics/ImageFileWriter.h"

#include <memory>
#include <string>

namespace quillfen {

// Encodes a non-empty bitmap (at most MaxWebpSide each way). Quality 0 is
// lossless. Throws EImageError with libwebp's reason.
[[nodiscard]] std::string EncodeWebp(const TAlphaBitmap& Bitmap, int Quality = 0);

// A WebP file written a row at a time. libwebp encodes a whole picture, so
// the rows gather in it (4 bytes a pixel, as a bitmap of the copy's size
// would) and are encoded at Commit, into a temporary file that then takes
// the file's name.
class TWebpPicture;

class TWebpFileWriter : public TImageFileWriter {
public:
  // Creates the temporary file; throws EInOutError as TSafeFile does, and for
  // a size beyond MaxWebpSide.
  TWebpFileWriter(const std::string& FileName, int Width, int Height, TLinkPolicy Links, int Quality);
  ~TWebpFileWriter() override;

  void WriteRow(const TBGRAPixel* Row) override;
  void Commit() override;
  [[nodiscard]] const std::string& LinkText() const override { return FFile.LinkText(); }

private:
  std::string FFileName;
  int FQuality;
  int FRow = 0;
  TSafeFile FFile;
  std::unique_ptr<TWebpPicture> FPicture;
};

}  // namespace quillfen
