// The IDAT chunks read in pieces of at most 64 KiB with their CRCs checked and
// inflated a batch of rows at a time (on the second thread when the image has
// more than one batch); each batch's Adler-32 computed when the rows' reader
// takes it, and each row unfiltered in place against the one above as it is
// given out, and converted into the caller's row.
#include "graphics/PngDataReader.h"

#include "graphics/Adler32.h"
#include "graphics/PngUnfilter.h"

#include <algorithm>
#include <cstring>
#include <istream>
#include <zlib.h>

namespace quillfen {
namespace {

constexpr std::size_t InputSize = 64 * 1024;
constexpr std::size_t BatchBytes = 256 * 1024;
constexpr std::uint32_t LargestChunk = 0x7FFFFFFF;

std::uint32_t Big32(const std::uint8_t* p)
{
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

std::uint32_t Crc(std::uint32_t crc, const void* data, std::size_t size)
{
  return static_cast<std::uint32_t>(crc32(crc, static_cast<const Bytef*>(data), static_cast<uInt>(size)));
}

// Four letters, the first lower case: a chunk that a decoder may ignore.
bool IsAncillaryType(const std::uint8_t* type)
{
  const auto letter = [](std::uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  return std::all_of(type, type + 4, letter) && (type[0] & 0x20) != 0;
}

}  // namespace

struct TPngDataReader::TInflate {
  TInflate()
  {
    // Window size 0: the one the stream's header declares, as libpng reads
    // it, so that a distance beyond it fails here too. zlib's Adler-32 is
    // left off: it runs byte by byte on the inflating thread, which is the
    // longer of the two; the rows' reader checks it with vector code.
    Ready = inflateInit2(&Stream, 0) == Z_OK && inflateValidate(&Stream, 0) == Z_OK;
  }
  TInflate(const TInflate&) = delete;
  TInflate& operator=(const TInflate&) = delete;
  ~TInflate()
  {
    if (Ready)
      inflateEnd(&Stream);
  }

  z_stream Stream{};
  bool Ready = false;
};

TPngDataReader::TPngDataReader(std::istream& Stream, std::uint32_t FirstLength, int Width, int Height,
                               int Channels, bool Simd)
    : FStream(Stream),
      FWidth(Width),
      FHeight(Height),
      FChannels(Channels),
      FSimd(Simd),
      FRowBytes(static_cast<std::size_t>(Width) * static_cast<std::size_t>(Channels)),
      FInflate(std::make_unique<TInflate>()),
      FInput(InputSize)
{
  // A bound at or under libpng's own, so that no chunk it refuses is read here.
  const std::uint64_t filtered = std::uint64_t(FHeight) * (FRowBytes + 1);
  FLengthLimit = static_cast<std::uint32_t>(std::min<std::uint64_t>(LargestChunk, std::max<std::uint64_t>(PngChunkMallocMax, filtered)));
  FBatchSize = static_cast<int>(std::clamp<std::size_t>(BatchBytes / (FRowBytes + 1), 1, std::size_t(FHeight)));
  // The vector code reads a little past the end of a row.
  FAbove.assign(FRowBytes + UnfilterPadding, 0);
  const bool ahead = FBatchSize < FHeight;
  for (TBatch& batch : FBatches)
    if (ahead || &batch == FBatches)
      batch.Bytes.assign(std::size_t(FBatchSize) * (FRowBytes + 1) + UnfilterPadding, 0);
  if (!FInflate->Ready || !StartChunk(FirstLength)) {
    FBatches[0].Failed = FBatches[0].Full = true;
    return;
  }
  if (ahead)
    FWorker = std::thread(&TPngDataReader::InflateAhead, this);
}

TPngDataReader::~TPngDataReader()
{
  {
    const std::lock_guard<std::mutex> lock(FLock);
    FStop = true;
  }
  FChanged.notify_all();
  if (FWorker.joinable())
    FWorker.join();
}

// Inflates the batch's rows from FirstRow on. With the image's last row the
// stream must end, and its IDAT chunk with it, CRC right: libpng checks that
// much when it gives the last row, and IEND only after.
bool TPngDataReader::FillBatch(TBatch& Batch, int FirstRow)
{
  Batch.Rows = std::min(FBatchSize, FHeight - FirstRow);
  if (!Inflate(Batch.Bytes.data(), std::size_t(Batch.Rows) * (FRowBytes + 1)))
    return false;
  if (FirstRow + Batch.Rows < FHeight)
    return true;
  if (!FinishStream() || !FinishChunk())
    return false;
  FEndRight = CheckEnd();
  return true;
}

// The second thread: fills the two batches in turn as the rows' reader
// gives them back, until the image ends, something is wrong or it is told to stop.
void TPngDataReader::InflateAhead()
{
  for (int row = 0, n = 0; row < FHeight; ++n) {
    TBatch& batch = FBatches[n % 2];
    {
      std::unique_lock<std::mutex> lock(FLock);
      FChanged.wait(lock, [&] { return !batch.Full || FStop; });
      if (FStop)
        return;
    }
    const bool filled = FillBatch(batch, row);
    row += batch.Rows;
    {
      const std::lock_guard<std::mutex> lock(FLock);
      batch.Failed = !filled;
      batch.Full = true;
    }
    FChanged.notify_all();
    if (!filled)
      return;
  }
}

// Gives the current batch back and takes the next, inflated here or by the
// second thread; false when it could not be inflated.
bool TPngDataReader::NextBatch()
{
  const std::size_t stride = FRowBytes + 1;
  if (FBatch != nullptr)
    std::memcpy(FAbove.data(), FBatch->Bytes.data() + std::size_t(FBatch->Rows - 1) * stride + 1, FRowBytes);
  FBatchNext = 0;
  FUnfiltered = 0;
  if (!FWorker.joinable()) {
    FBatch = FBatches;
    if (FBatch->Failed)
      return false;
    FBatch->Failed = !FillBatch(*FBatch, FRow);
    return !FBatch->Failed && CheckBatch();
  }
  TBatch* next = FBatch == nullptr || FBatch == FBatches + 1 ? FBatches : FBatches + 1;
  std::unique_lock<std::mutex> lock(FLock);
  if (FBatch != nullptr) {
    FBatch->Full = false;
    FChanged.notify_all();
  }
  FBatch = next;
  FChanged.wait(lock, [&] { return FBatch->Full; });
  const bool failed = FBatch->Failed;
  lock.unlock();
  return !failed && CheckBatch();
}

// Adds the batch, still filtered, to the Adler-32; with the last one it must
// be the value stored after the stream, or libpng reads the file again and
// gives its verdict on it.
bool TPngDataReader::CheckBatch()
{
  FAdler = Adler32(FAdler, FBatch->Bytes.data(), std::size_t(FBatch->Rows) * (FRowBytes + 1));
  return FRow + FBatch->Rows < FHeight || FAdler == FStoredAdler;
}

bool TPngDataReader::ReadRow(TBGRAPixel* Row)
{
  if (FRow >= FHeight)
    return false;
  if ((FBatch == nullptr || FBatchNext == FBatch->Rows) && !NextBatch())
    return false;
  const std::size_t stride = FRowBytes + 1;
  std::uint8_t* filtered = FBatch->Bytes.data() + std::size_t(FBatchNext) * stride;
  if (FUnfiltered == FBatchNext) {
    const std::uint8_t* above = FBatchNext == 0 ? FAbove.data() : filtered - stride + 1;
    std::uint8_t* next = filtered + stride;
    constexpr std::uint8_t paeth = 4;
    if (FBatchNext + 1 < FBatch->Rows && filtered[0] == paeth && next[0] == paeth &&
        UnfilterPaethPair(filtered + 1, next + 1, above, FRowBytes, FChannels, FSimd))
      FUnfiltered += 2;
    else if (UnfilterRow(filtered[0], filtered + 1, above, FRowBytes, FChannels, FSimd))
      ++FUnfiltered;
    else
      return false;
  }
  RgbToBgra(filtered + 1, Row, static_cast<std::size_t>(FWidth), FChannels, FSimd);
  ++FBatchNext;
  ++FRow;
  return true;
}

bool TPngDataReader::ReadEnd()
{
  if (FRow < FHeight)
    return false;
  if (FWorker.joinable())
    FWorker.join();  // it has filled the last batch and checked the end
  return FEndRight;
}

// After the last IDAT chunk: ancillary chunks (text, time, EXIF), skipped as
// libpng skips what it does not use once their CRCs are right, then IEND,
// empty. Anything else, a wrong CRC included, is left to libpng's verdict.
bool TPngDataReader::CheckEnd()
{
  static constexpr std::uint8_t iend[8] = {0, 0, 0, 0, 'I', 'E', 'N', 'D'};
  static constexpr std::uint8_t iendCrc[4] = {0xAE, 0x42, 0x60, 0x82};
  for (;;) {
    std::uint8_t header[8];
    if (!ReadBytes(header, sizeof header))
      return false;
    if (std::memcmp(header, iend, sizeof iend) == 0) {
      std::uint8_t crc[4];
      return ReadBytes(crc, sizeof crc) && std::memcmp(crc, iendCrc, sizeof crc) == 0;
    }
    if (!IsAncillaryType(header + 4) || !SkipChunk(header + 4, Big32(header)))
      return false;
  }
}

// Reads past a chunk's data in pieces, true when its stored CRC is right.
bool TPngDataReader::SkipChunk(const std::uint8_t* Type, std::uint32_t Length)
{
  if (Length > LargestChunk)
    return false;
  std::uint32_t crc = Crc(Crc(0, nullptr, 0), Type, 4);
  for (std::uint32_t left = Length; left > 0;) {
    const std::size_t size = std::min<std::size_t>(left, FInput.size());
    if (!ReadBytes(FInput.data(), size))
      return false;
    crc = Crc(crc, FInput.data(), size);
    left -= static_cast<std::uint32_t>(size);
  }
  std::uint8_t stored[4];
  return ReadBytes(stored, sizeof stored) && Big32(stored) == crc;
}

bool TPngDataReader::Inflate(std::uint8_t* Output, std::size_t Size)
{
  z_stream& z = FInflate->Stream;
  z.next_out = Output;
  z.avail_out = static_cast<uInt>(Size);
  while (z.avail_out > 0) {
    if (FStreamEnded || (z.avail_in == 0 && !NextInput()))
      return false;  // too little data
    const std::uint8_t* in = z.next_in;
    const int status = inflate(&z, Z_NO_FLUSH);
    KeepLast(in, z.next_in);
    if (status == Z_STREAM_END)
      FStreamEnded = true;
    else if (status != Z_OK)
      return false;
  }
  return true;
}

// After the last row the compressed stream must end, Adler-32 included, with
// no data after it.
bool TPngDataReader::FinishStream()
{
  z_stream& z = FInflate->Stream;
  while (!FStreamEnded) {
    std::uint8_t extra;
    z.next_out = &extra;
    z.avail_out = 1;
    if (z.avail_in == 0 && !NextInput())
      return false;
    const std::uint8_t* in = z.next_in;
    const int status = inflate(&z, Z_NO_FLUSH);
    KeepLast(in, z.next_in);
    if (z.avail_out == 0 || (status != Z_OK && status != Z_STREAM_END))
      return false;
    FStreamEnded = status == Z_STREAM_END;
  }
  return z.avail_in == 0 && FChunkLeft == 0;
}

// The last four bytes that inflate has taken, which at the end of the stream
// are its Adler-32, big-endian.
void TPngDataReader::KeepLast(const std::uint8_t* From, const std::uint8_t* To)
{
  for (const std::uint8_t* p = To - From > 4 ? To - 4 : From; p < To; ++p)
    FStoredAdler = FStoredAdler << 8 | *p;
}

// The next piece of compressed data, from this IDAT chunk or the next ones.
bool TPngDataReader::NextInput()
{
  while (FChunkLeft == 0) {
    std::uint8_t header[8];
    if (!FinishChunk() || !ReadBytes(header, sizeof header) || std::memcmp(header + 4, "IDAT", 4) != 0 ||
        !StartChunk(Big32(header)))
      return false;
  }
  const std::size_t size = std::min<std::size_t>(FChunkLeft, FInput.size());
  if (!ReadBytes(FInput.data(), size))
    return false;
  FCrc = Crc(FCrc, FInput.data(), size);
  FChunkLeft -= static_cast<std::uint32_t>(size);
  FInflate->Stream.next_in = FInput.data();
  FInflate->Stream.avail_in = static_cast<uInt>(size);
  return true;
}

bool TPngDataReader::StartChunk(std::uint32_t Length)
{
  if (Length > FLengthLimit)
    return false;
  FChunkLeft = Length;
  FCrc = Crc(Crc(0, nullptr, 0), "IDAT", 4);
  return true;
}

// The stored CRC of the current chunk, once all its data has been read.
bool TPngDataReader::FinishChunk()
{
  std::uint8_t stored[4];
  return FChunkLeft == 0 && ReadBytes(stored, sizeof stored) && Big32(stored) == FCrc;
}

bool TPngDataReader::ReadBytes(void* Data, std::size_t Size)
{
  try {
    FStream.read(static_cast<char*>(Data), static_cast<std::streamsize>(Size));
    return FStream.gcount() == static_cast<std::streamsize>(Size);
  } catch (...) {
    return false;
  }
}

}  // namespace quillfen
