// The image data of the common PNG, read without libpng: 8-bit RGB or RGBA,
// not interlaced, no palette. libpng has read the chunks before the data;
// this reader takes the stream from there, walks the IDAT chunks, checks
// every CRC, inflates with zlib (which checks the Adler-32) and undoes the
// row filters with vector code. It reports no errors of its own: anything it
// does not expect makes it stop, and the caller reads the file again with
// libpng, which then gives its own verdict and message.
#pragma once

#include "graphics/AlphaBitmap.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <vector>

namespace quillfen {

class TPngDataReader {
public:
  // Stream stands just after the type of the first IDAT chunk, whose data is
  // FirstLength bytes long; Channels is 3 (RGB) or 4 (RGBA). Simd false
  // takes the plain unfiltering even where the vector code exists.
  TPngDataReader(std::istream& Stream, std::uint32_t FirstLength, int Width, int Height, int Channels, bool Simd);
  TPngDataReader(const TPngDataReader&) = delete;
  TPngDataReader& operator=(const TPngDataReader&) = delete;
  ~TPngDataReader();

  // The next row into Width pixels. After the last row the compressed
  // stream must end there. False on anything unexpected; the reader is then
  // not used again.
  [[nodiscard]] bool ReadRow(TBGRAPixel* Row);
  // After the last row: the last IDAT chunk ends with the compressed data
  // and IEND follows it. False on anything else.
  [[nodiscard]] bool ReadEnd();

private:
  struct TInflate;

  bool Inflate(std::uint8_t* Output, std::size_t Size);
  bool FinishStream();
  bool NextInput();
  bool FinishChunk();
  bool StartChunk(std::uint32_t Length);
  bool ReadBytes(void* Data, std::size_t Size);

  std::istream& FStream;
  int FWidth;
  int FHeight;
  int FChannels;
  bool FSimd;
  std::size_t FRowBytes;
  std::unique_ptr<TInflate> FInflate;
  std::vector<std::uint8_t> FInput;
  std::uint32_t FChunkLeft = 0;  // data bytes of the current IDAT not yet read
  std::uint32_t FCrc = 0;        // of the current chunk so far
  std::uint32_t FLengthLimit;    // the longest IDAT that libpng accepts for this image
  // The row above the batch, then the batch: rows inflated together, each
  // its filter byte and its pixels, so that zlib copies less of its output
  // into its window.
  std::vector<std::uint8_t> FRows;
  std::uint8_t* FAbove;
  std::uint8_t* FBatch;
  int FBatchSize;
  int FBatchRows = 0;  // rows inflated into the batch
  int FBatchNext = 0;  // the next of them to give out
  int FUnfiltered = 0; // rows of the batch already unfiltered
  int FRow = 0;
  bool FStreamEnded = false;
};

}  // namespace quillfen
