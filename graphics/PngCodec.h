// PNG decoding into and encoding from the bitmap's pixel layout, over libpng.
#pragma once

#include "graphics/AlphaBitmap.h"

#include <iosfwd>
#include <memory>
#include <string>

namespace quillfen {

// Decodes one PNG image (any colour type, 1 to 16 bits, tRNS, interlaced) to
// blue, green, red, alpha bytes; 16-bit samples keep their high byte.
// Throws EImageError with libpng's reason.
[[nodiscard]] TAlphaBitmap DecodePng(std::istream& Stream);

// Decodes a PNG a row at a time, so that a caller can work on the rows as
// they come without holding the whole image. Every failure throws EImageError
// with libpng's reason; after one the reader must not be used again.
class TPngRowReader {
public:
  // Reads everything before the image data and checks the size against
  // MaxBitmapPixels.
  explicit TPngRowReader(std::istream& Stream);
  TPngRowReader(const TPngRowReader&) = delete;
  TPngRowReader& operator=(const TPngRowReader&) = delete;
  ~TPngRowReader();

  [[nodiscard]] int Width() const;
  [[nodiscard]] int Height() const;
  // An interlaced image's rows are complete only after the last pass, so it
  // can only be read whole.
  [[nodiscard]] bool Interlaced() const;

  // The next row, top to bottom, into Width() pixels; not for interlaced images.
  void ReadRow(TBGRAPixel* Row);
  // Then, after the last row, the chunks up to the end of the image.
  void ReadEnd();
  // Or the whole image (any interlacing), chunks up to the end included.
  [[nodiscard]] TAlphaBitmap ReadImage();

private:
  struct TState;
  std::unique_ptr<TState> FState;
};

// Encodes a PNG a row at a time, as EncodePng does, so that a caller can
// write each row as it comes without holding the whole image. The encoded
// bytes gather in Output, which the caller empties as it writes them out.
// Every failure throws EImageError with libpng's reason.
class TPngRowWriter {
public:
  // Width x Height (both >= 1), colour type 6 with Alpha and 2 without.
  TPngRowWriter(int Width, int Height, bool Alpha);
  TPngRowWriter(const TPngRowWriter&) = delete;
  TPngRowWriter& operator=(const TPngRowWriter&) = delete;
  ~TPngRowWriter();

  // The next row, top to bottom; without Alpha, the alpha bytes are dropped.
  void WriteRow(const TBGRAPixel* Row);
  // After the last row: the end of the image data and IEND.
  void Finish();
  [[nodiscard]] std::string& Output();

private:
  struct TState;
  std::unique_ptr<TState> FState;
};

// Encodes a non-empty bitmap: bit depth 8, colour type 6 when any pixel has
// alpha below 255 and 2 otherwise, no interlace, no ancillary chunks,
// zlib's default level.
[[nodiscard]] std::string EncodePng(const TAlphaBitmap& Bitmap);

}  // namespace quillfen
