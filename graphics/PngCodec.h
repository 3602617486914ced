// PNG decoding into the bitmap's pixel layout (over libpng, with an own reader
// for the common images) and encoding from it (an own writer over zlib).
#pragma once

#include "graphics/AlphaBitmap.h"
#include "graphics/Limits.h"

#include <iosfwd>
#include <memory>
#include <string>

namespace quillfen {

// What reads the image data. libpng always reads the chunks before it and
// gives every verdict; the common images (8-bit RGB or RGBA, not interlaced,
// no palette or tRNS) are faster with the own reader, which hands back to
// libpng on anything it does not expect. OwnPlain and Libpng are for the
// tests that compare the three.
enum class TPngDecoder { Own, OwnPlain, Libpng };

// Decodes one PNG image (any colour type, 1 to 16 bits, tRNS, interlaced) to
// blue, green, red, alpha bytes; 16-bit samples keep their high byte.
// Throws EImageError with libpng's reason, or ImageTooLargeText beyond the
// limits' pixels.
[[nodiscard]] TAlphaBitmap DecodePng(std::istream& Stream, TPngDecoder Decoder = TPngDecoder::Own,
                                     const TImageLimits& Limits = SourceLimits);

// Decodes a PNG a row at a time, so that a caller can work on the rows as
// they come without holding the whole image. Every failure throws EImageError
// with libpng's reason; after one the reader must not be used again.
class TPngRowReader {
public:
  // Reads everything before the image data and checks the size against the
  // limits' pixels. A stream that cannot seek is read by libpng alone.
  explicit TPngRowReader(std::istream& Stream, TPngDecoder Decoder = TPngDecoder::Own,
                         const TImageLimits& Limits = SourceLimits);
  TPngRowReader(const TPngRowReader&) = delete;
  TPngRowReader& operator=(const TPngRowReader&) = delete;
  ~TPngRowReader();

  [[nodiscard]] int Width() const;
  [[nodiscard]] int Height() const;
  // An interlaced image's rows are complete only after the last pass, so it
  // can only be read whole.
  [[nodiscard]] bool Interlaced() const;
  // Whether every pixel is opaque by the file's colour type: no alpha channel
  // and no tRNS chunk.
  [[nodiscard]] bool Opaque() const;
  // True while the own reader reads the image data.
  [[nodiscard]] bool UsesOwnDecoder() const;

  // The next row, top to bottom, into Width() pixels; not for interlaced images.
  void ReadRow(TBGRAPixel* Row);
  // Then, after the last row, the chunks up to the end of the image.
  void ReadEnd();
  // Or the whole image (any interlacing), chunks up to the end included.
  [[nodiscard]] TAlphaBitmap ReadImage();

private:
  void FallBack();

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

// Whether any pixel of Bitmap has alpha below 255.
[[nodiscard]] bool HasTransparency(const TAlphaBitmap& Bitmap);

// Encodes a non-empty bitmap: bit depth 8, colour type 6 when any pixel has
// alpha below 255 and 2 otherwise, no interlace, no ancillary chunks,
// zlib's default level.
[[nodiscard]] std::string EncodePng(const TAlphaBitmap& Bitmap);

}  // namespace quillfen
