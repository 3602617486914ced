// The PNG writer: the signature, IHDR, the rows Paeth-filtered and deflated
// by zlib into IDAT chunks, IEND. The bytes are those libpng writes with the
// same settings (one filter, run-length matching, zlib's default level), so
// files do not change with the writer; filtering here runs in vector lanes
// where libpng's runs a byte at a time.
#include "graphics/PngCodec.h"

#include "graphics/PngFilter.h"

#include <array>
#include <cstring>
#include <new>
#include <vector>
#include <zlib.h>

namespace quillfen {
namespace {

// libpng's IDAT size: deflate's output goes out in chunks of this many bytes.
constexpr std::size_t IdatSize = 8192;
constexpr std::uint8_t NoFilter = 0;
constexpr std::uint8_t PaethFilter = 4;

void AppendUint32(std::string& out, std::uint32_t value)
{
  for (int shift = 24; shift >= 0; shift -= 8)
    out += static_cast<char>(value >> shift & 0xFF);
}

void AppendChunk(std::string& out, const char* type, const std::uint8_t* data, std::size_t size)
{
  AppendUint32(out, static_cast<std::uint32_t>(size));
  const std::size_t start = out.size();
  out.append(type, 4);
  out.append(reinterpret_cast<const char*>(data), size);
  const auto crc = ::crc32(0, reinterpret_cast<const Bytef*>(out.data() + start), static_cast<uInt>(size + 4));
  AppendUint32(out, static_cast<std::uint32_t>(crc));
}

// The window deflate needs for the whole image data, as libpng chooses it:
// smaller windows for small images, which changes the zlib header.
int WindowBits(std::size_t dataSize)
{
  int bits = 15;
  if (dataSize <= 16384)
    for (std::size_t half = std::size_t{1} << (bits - 1); dataSize + 262 <= half; half >>= 1)
      --bits;
  return bits;
}

// libpng's last touch to the first IDAT: the zlib header names the smallest
// window that holds the whole data, which inflaters may use to save memory.
void NarrowWindowInHeader(std::uint8_t* header, std::size_t dataSize)
{
  if (dataSize > 16384)
    return;
  unsigned cmf = header[0];
  if ((cmf & 0x0F) != 8 || (cmf & 0xF0) > 0x70)
    return;
  unsigned info = cmf >> 4;
  std::size_t half = std::size_t{1} << (info + 7);
  if (dataSize > half)
    return;
  do {
    half >>= 1;
    --info;
  } while (info > 0 && dataSize <= half);
  cmf = (cmf & 0x0F) | (info << 4);
  header[0] = static_cast<std::uint8_t>(cmf);
  unsigned flags = header[1] & 0xE0;
  flags += 0x1F - ((cmf << 8) + flags) % 0x1F;
  header[1] = static_cast<std::uint8_t>(flags);
}

}  // namespace

struct TPngRowWriter::TState {
  TState(int width, int height, bool alpha)
      : Channels(alpha ? 4 : 3),
        Width(static_cast<std::size_t>(width)),
        RowBytes(Width * static_cast<std::size_t>(Channels)),
        DataSize((RowBytes + 1) * static_cast<std::size_t>(height)),
        Row(RowBytes),
        Previous(RowBytes, 0),
        Filtered(RowBytes + 1),
        // A row alone or a column alone has nothing to predict from: libpng
        // leaves such images unfiltered.
        Paeth(width > 1 && height > 1)
  {
    Filtered[0] = Paeth ? PaethFilter : NoFilter;
    if (deflateInit2(&Stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, WindowBits(DataSize), 8, Z_RLE) != Z_OK)
      throw std::bad_alloc();
    Stream.next_out = Idat.data();
    Stream.avail_out = IdatSize;
  }
  TState(const TState&) = delete;
  TState& operator=(const TState&) = delete;
  ~TState() { deflateEnd(&Stream); }

  void Convert(const TBGRAPixel* pixels)
  {
    std::uint8_t* out = Row.data();
    for (std::size_t x = 0; x < Width; ++x, out += Channels) {
      out[0] = pixels[x].red;
      out[1] = pixels[x].green;
      out[2] = pixels[x].blue;
      if (Channels == 4)
        out[3] = pixels[x].alpha;
    }
  }

  void WriteIdat(std::size_t size)
  {
    if (FirstIdat)
      NarrowWindowInHeader(Idat.data(), DataSize);
    FirstIdat = false;
    AppendChunk(Bytes, "IDAT", Idat.data(), size);
    Stream.next_out = Idat.data();
    Stream.avail_out = IdatSize;
  }

  // Feeds deflate until it has taken the input (or, finishing, written all).
  void Deflate(const std::uint8_t* data, std::size_t size, int flush)
  {
    Stream.next_in = const_cast<Bytef*>(data);  // zlib's interface is not const; it only reads
    Stream.avail_in = static_cast<uInt>(size);
    for (;;) {
      const int result = deflate(&Stream, flush);
      if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR)
        throw EImageError("zlib: " + std::string(Stream.msg ? Stream.msg : "deflate failed"));
      if (Stream.avail_out == 0)
        WriteIdat(IdatSize);
      if (result == Z_STREAM_END) {
        if (Stream.avail_out < IdatSize)
          WriteIdat(IdatSize - Stream.avail_out);
        return;
      }
      if (flush == Z_NO_FLUSH && Stream.avail_in == 0 && Stream.avail_out > 0)
        return;
    }
  }

  const int Channels;
  const std::size_t Width;
  const std::size_t RowBytes;
  const std::size_t DataSize;
  std::vector<std::uint8_t> Row;
  std::vector<std::uint8_t> Previous;
  std::vector<std::uint8_t> Filtered;  // the filter type, then the filtered row
  const bool Paeth;
  std::array<std::uint8_t, IdatSize> Idat{};
  z_stream Stream{};
  bool FirstIdat = true;
  std::string Bytes;
};

TPngRowWriter::TPngRowWriter(int Width, int Height, bool Alpha)
{
  if (Width < 1 || Height < 1)
    throw EImageError("Image size " + std::to_string(Width) + " x " + std::to_string(Height) + " cannot be written");
  FState = std::make_unique<TState>(Width, Height, Alpha);
  static constexpr std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  FState->Bytes.append(reinterpret_cast<const char*>(signature), sizeof signature);
  std::string header;
  AppendUint32(header, static_cast<std::uint32_t>(Width));
  AppendUint32(header, static_cast<std::uint32_t>(Height));
  header += std::string{8, static_cast<char>(Alpha ? 6 : 2), 0, 0, 0};  // depth, colour type, methods, no interlace
  AppendChunk(FState->Bytes, "IHDR", reinterpret_cast<const std::uint8_t*>(header.data()), header.size());
}

TPngRowWriter::~TPngRowWriter() = default;

void TPngRowWriter::WriteRow(const TBGRAPixel* Row)
{
  TState& state = *FState;
  state.Convert(Row);
  if (state.Paeth)
    FilterPaethRow(state.Row.data(), state.Previous.data(), state.Filtered.data() + 1, state.RowBytes, state.Channels);
  else
    std::memcpy(state.Filtered.data() + 1, state.Row.data(), state.RowBytes);
  state.Row.swap(state.Previous);
  state.Deflate(state.Filtered.data(), state.Filtered.size(), Z_NO_FLUSH);
}

void TPngRowWriter::Finish()
{
  FState->Deflate(nullptr, 0, Z_FINISH);
  AppendChunk(FState->Bytes, "IEND", nullptr, 0);
}

std::string& TPngRowWriter::Output()
{
  return FState->Bytes;
}

std::string EncodePng(const TAlphaBitmap& Bitmap)
{
  TPngRowWriter writer(Bitmap.Width(), Bitmap.Height(), HasTransparency(Bitmap));
  for (int y = 0; y < Bitmap.Height(); ++y)
    writer.WriteRow(Bitmap.ScanLine(y));
  writer.Finish();
  return std::move(writer.Output());
}

}  // namespace quillfen
