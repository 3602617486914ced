// PNG files put together chunk by chunk, for the tests and the fuzz target of
// the PNG reader: rows filtered by hand, deflated in a chosen way, the image
// data split into IDAT chunks at chosen places; and the repair of CRCs and
// the Adler-32 after a change to the bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quillfen::test {

// One chunk: length, type, data and its CRC.
[[nodiscard]] std::string PngChunk(const std::string& Type, const std::string& Data);

// "\x89PNG\r\n\x1a\n" and an IHDR chunk for an 8-bit image.
[[nodiscard]] std::string PngStart(std::uint32_t Width, std::uint32_t Height, int ColorType,
                                   bool Interlaced = false);

// Rows of Width pixels of Channels bytes each (Pixels holds them row after
// row), each filtered with Filters[row % Filters.size()] (0 to 4) and led by
// its filter byte: the bytes that PNG deflates.
[[nodiscard]] std::string FilterRows(const std::vector<std::uint8_t>& Pixels, int Width, int Height,
                                     int Channels, const std::vector<int>& Filters);

// How the filtered rows are deflated: stored blocks, fixed Huffman codes,
// dynamic codes, or run-length matching only.
enum class TDeflateKind { Stored, Fixed, Dynamic, RunLength };
[[nodiscard]] std::string DeflateBytes(const std::string& Data, TDeflateKind Kind);

// IDAT chunks of Pieces bytes in turn (repeated until the data ends; a 0
// gives an empty chunk), then IEND.
[[nodiscard]] std::string IdatAndEnd(const std::string& Compressed, const std::vector<std::size_t>& Pieces);

// Sets the Adler-32 of the image data to what its inflated bytes give, as far
// as they inflate, then the CRC of every chunk; bytes past the last whole
// chunk stay. Returns the file unchanged when it has no PNG signature.
[[nodiscard]] std::string RepairChecksums(std::string Png);

}  // namespace quillfen::test
