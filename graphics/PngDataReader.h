// The image data of the common PNG, read without libpng: 8-bit RGB or RGBA,
// not interlaced, no palette. libpng has read the chunks before the data;
// this reader takes the stream from there, walks the IDAT chunks and the
// ancillary chunks after them up to IEND, checks every CRC, inflates with
// zlib, checks the Adler-32 and undoes the row filters with vector code. It reports no errors of its own: anything it
// does not expect makes it stop, and the caller reads the file again with
// libpng, which then gives its own verdict and message.
//
// An image of more than one batch of rows is read and inflated on a second
// thread, a batch ahead of the rows given out, so that inflating (most of the
// decoding) runs beside the unfiltering and whatever the caller does with the
// rows. Only that thread touches the stream until the last row is given out
// and ReadEnd has answered, or the reader is destroyed.
#pragma once

#include "graphics/AlphaBitmap.h"

#include <condition_variable>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace quillfen {

// The longest chunk other than IDAT that libpng reads whole, set on every
// read (libpng's own default): text, ICC profiles and EXIF fit easily, and a
// longer ancillary chunk is skipped unread. IDAT chunks may also be as long
// as the filtered image.
inline constexpr std::uint32_t PngChunkMallocMax = 8000000;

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
  // and IEND follows it, after ancillary chunks only. False on anything else.
  [[nodiscard]] bool ReadEnd();

private:
  struct TInflate;
  // Rows inflated together, each its filter byte and its pixels: zlib copies
  // less of its output into its window than when it inflates row by row.
  struct TBatch {
    std::vector<std::uint8_t> Bytes;
    int Rows = 0;
    bool Full = false;    // inflated, not yet given back by the rows' reader
    bool Failed = false;  // inflating it met something unexpected
  };

  bool FillBatch(TBatch& Batch, int FirstRow);
  bool NextBatch();
  bool CheckBatch();
  void InflateAhead();
  bool CheckEnd();
  bool SkipChunk(const std::uint8_t* Type, std::uint32_t Length);
  bool Inflate(std::uint8_t* Output, std::size_t Size);
  bool FinishStream();
  bool NextInput();
  void KeepLast(const std::uint8_t* From, const std::uint8_t* To);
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
  bool FStreamEnded = false;
  std::uint32_t FStoredAdler = 0;  // the last four bytes inflated from, written by the inflating side
  std::uint32_t FAdler = 1;        // of the batches taken so far, by the rows' reader
  int FBatchSize;  // rows
  // The row above the current batch, unfiltered, and two batches: the one
  // whose rows are given out and the one inflated meanwhile.
  std::vector<std::uint8_t> FAbove;
  TBatch FBatches[2];
  TBatch* FBatch = nullptr;  // the current one
  int FBatchNext = 0;        // the next of its rows to give out
  int FUnfiltered = 0;       // its rows already unfiltered
  int FRow = 0;
  // The second thread and what it shares: the batches' flags, whether the
  // chunks after the data are right, and the order to stop.
  std::thread FWorker;
  std::mutex FLock;
  std::condition_variable FChanged;
  bool FEndRight = false;
  bool FStop = false;
};

}  // namespace quillfen
