/*
 * Builds PNG files from their parts and mends the checksums of altered ones. To build, PngStart
 * gives the signature and header, FilterRows the raw rows, DeflateBytes their zlib stream and
 * IdatAndEnd the chunks that carry it; PngChunk frames each chunk. To mend, RepairChecksums walks
 * the chunks, joins and inflates the IDAT data, and writes the checksums back in place.
 */
#include "tests/support/PngChunks.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <zlib.h>

namespace quillfen::test {
namespace {

const std::string Signature("\x89PNG\r\n\x1a\n", 8);

std::string Big32(std::uint32_t value)
{
  return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
          static_cast<char>(value)};
}

std::uint32_t ReadBig32(const std::string& bytes, std::size_t at)
{
  std::uint32_t value = 0;
  // Without the cast, a byte such as 0x89 could be sign-extended and overwrite the higher bytes
  // with ones.
  for (std::size_t i = 0; i < 4; ++i)
    value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

void PutBig32(std::string& bytes, std::size_t at, std::uint32_t value)
{
  const std::string big = Big32(value);
  bytes.replace(at, 4, big);
}

std::uint32_t Crc(const char* data, std::size_t size)
{
  return static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(data), static_cast<uInt>(size)));
}

int Paeth(int a, int b, int c)
{
  // These are the distances of a + b - c from a, b and c, simplified. Ties prefer a, then b. For a
  // = 10, b = 20, c = 12 they are 8, 2 and 6, so b is chosen.
  const int pa = std::abs(b - c);
  const int pb = std::abs(a - c);
  const int pc = std::abs(a + b - 2 * c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

struct TChunkPlace {
  std::size_t At;  // of the length field
  std::uint32_t Length;
};

// The whole chunks after the signature, in order.
std::vector<TChunkPlace> Chunks(const std::string& png)
{
  std::vector<TChunkPlace> chunks;
  std::size_t at = Signature.size();
  // A chunk takes 12 bytes besides its data: length, type and CRC.
  while (at + 12 <= png.size()) {
    const std::uint32_t length = ReadBig32(png, at);
    // Compared by subtraction, which the loop condition keeps from wrapping, so a huge claimed
    // length cannot overflow a sum. The walk ends at the first chunk that does not fit.
    if (length > png.size() - at - 12)
      break;
    chunks.push_back({at, length});
    at += 12 + std::size_t{length};
  }
  return chunks;
}

// Where the zlib stream's Adler-32 stands in the IDAT data joined together,
// and the value its inflated bytes give; false when it does not inflate to
// its end (checksum aside) within a bound.
bool InflatedAdler(const std::string& data, std::size_t& trailer, std::uint32_t& adler)
{
  z_stream z{};
  if (inflateInit2(&z, 0) != Z_OK)
    return false;
  // Turns off zlib's own checksum test; otherwise a stream with a wrong Adler-32, the very case to
  // repair, would end in an error.
  inflateValidate(&z, 0);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  std::vector<Bytef> out(65536);
  uLong sum = adler32(0, nullptr, 0);
  int status = Z_OK;
  // At most 1024 rounds of 65536 bytes, 64 MiB, so a small stream that inflates enormously cannot
  // run on.
  for (int rounds = 0; status == Z_OK && rounds < 1024; ++rounds) {
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    status = inflate(&z, Z_NO_FLUSH);
    sum = adler32(sum, out.data(), static_cast<uInt>(out.size() - z.avail_out));
  }
  const bool ended = status == Z_STREAM_END && z.total_in >= 4;
  // total_in includes the 4 checksum bytes, so this is where they start. The value means something
  // only when the function returns true.
  trailer = z.total_in - 4;
  adler = static_cast<std::uint32_t>(sum);
  inflateEnd(&z);
  return ended;
}

}  // namespace

std::string PngChunk(const std::string& Type, const std::string& Data)
{
  // The CRC covers the type and the data but not the length.
  const std::string body = Type + Data;
  return Big32(static_cast<std::uint32_t>(Data.size())) + body + Big32(Crc(body.data(), body.size()));
}

std::string PngStart(std::uint32_t Width, std::uint32_t Height, int ColorType, bool Interlaced)
{
  const std::string header = Big32(Width) + Big32(Height) +
                             std::string{8, static_cast<char>(ColorType), 0, 0, static_cast<char>(Interlaced)};
  return Signature + PngChunk("IHDR", header);
}

std::string FilterRows(const std::vector<std::uint8_t>& Pixels, int Width, int Height, int Channels,
                       const std::vector<int>& Filters)
{
  const auto rowBytes = static_cast<std::size_t>(Width) * static_cast<std::size_t>(Channels);
  const auto bpp = static_cast<std::size_t>(Channels);
  const std::vector<std::uint8_t> zeros(rowBytes, 0);
  std::string filtered;
  for (int y = 0; y < Height; ++y) {
    const std::uint8_t* row = Pixels.data() + static_cast<std::size_t>(y) * rowBytes;
    // The first row is predicted from a row of zeros, as PNG prescribes.
    const std::uint8_t* above = y == 0 ? zeros.data() : row - rowBytes;
    const int filter = Filters[static_cast<std::size_t>(y) % Filters.size()];
    filtered += static_cast<char>(filter);
    for (std::size_t i = 0; i < rowBytes; ++i) {
      // Filters work on whole bytes one pixel apart, so the first pixel of a row has 0 to its
      // left.
      const int a = i < bpp ? 0 : row[i - bpp];
      const int b = above[i];
      const int c = i < bpp ? 0 : above[i - bpp];
      const int predicted = filter == 1 ? a : filter == 2 ? b : filter == 3 ? (a + b) / 2 : filter == 4 ? Paeth(a, b, c) : 0;
      // Differences wrap modulo 256, which the reader undoes by adding: 5 - 250 = -245 is stored
      // as 11.
      filtered += static_cast<char>((row[i] - predicted) & 0xFF);
    }
  }
  return filtered;
}

std::string DeflateBytes(const std::string& Data, TDeflateKind Kind)
{
  const int level = Kind == TDeflateKind::Stored ? 0 : Z_DEFAULT_COMPRESSION;
  const int strategy = Kind == TDeflateKind::Fixed       ? Z_FIXED
                       : Kind == TDeflateKind::RunLength ? Z_RLE
                                                         : Z_DEFAULT_STRATEGY;
  z_stream z{};
  if (deflateInit2(&z, level, Z_DEFLATED, 15, 8, strategy) != Z_OK)
    throw std::runtime_error("deflateInit2 failed");
  // With deflateBound's room, a single deflate call with Z_FINISH can complete the stream.
  std::string out(deflateBound(&z, static_cast<uLong>(Data.size())), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Data.data()));
  z.avail_in = static_cast<uInt>(Data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  const int status = deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  if (status != Z_STREAM_END)
    throw std::runtime_error("deflate did not finish");
  return out;
}

std::string IdatAndEnd(const std::string& Compressed, const std::vector<std::size_t>& Pieces)
{
  std::string chunks;
  std::size_t at = 0;
  for (std::size_t i = 0; at < Compressed.size(); ++i) {
    // Five bytes with Pieces {3, 0} give chunks of 3, 0 and 2 bytes. Pieces needs an entry above
    // 0, or the loop would never advance.
    const std::size_t piece = std::min(Pieces[i % Pieces.size()], Compressed.size() - at);
    chunks += PngChunk("IDAT", Compressed.substr(at, piece));
    at += piece;
  }
  return chunks + PngChunk("IEND", "");
}

std::string RepairChecksums(std::string Png)
{
  if (Png.compare(0, Signature.size(), Signature) != 0)
    return Png;
  const std::vector<TChunkPlace> chunks = Chunks(Png);
  std::string data;
  // The Adler-32 may be split between two IDAT chunks, so its bytes are placed one by one through
  // this map.
  std::vector<std::size_t> offsets;  // in the file, of each byte of data
  for (const TChunkPlace& chunk : chunks) {
    if (Png.compare(chunk.At + 4, 4, "IDAT") != 0)
      continue;
    data += Png.substr(chunk.At + 8, chunk.Length);
    for (std::size_t i = 0; i < chunk.Length; ++i)
      offsets.push_back(chunk.At + 8 + i);
  }
  std::size_t trailer = 0;
  std::uint32_t adler = 0;
  if (InflatedAdler(data, trailer, adler)) {
    const std::string big = Big32(adler);
    for (std::size_t i = 0; i < 4; ++i)
      Png[offsets[trailer + i]] = big[i];
  }
  // The CRCs come last because the new Adler-32 lies inside the IDAT data they cover.
  for (const TChunkPlace& chunk : chunks)
    PutBig32(Png, chunk.At + 8 + chunk.Length, Crc(Png.data() + chunk.At + 4, std::size_t{chunk.Length} + 4));
  return Png;
}

}  // namespace quillfen::test
