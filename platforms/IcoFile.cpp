/*
 * Writes and reads the directory of a Windows icon file: a 6-byte header, one 16-byte entry per
 * image, then the images themselves. Both directions go through a pair of little-endian helpers,
 * so the byte order does not depend on the machine. The reader checks sizes before it touches the
 * bytes concerned, because the helpers do not check bounds.
 */
#include "platforms/IcoFile.h"

#include <stdexcept>

namespace quillfen {
namespace {

constexpr std::size_t DirectoryBytes = 6;
constexpr std::size_t EntryBytes = 16;
constexpr std::string_view PngSignature = "\x89PNG\r\n\x1a\n";

void PutLittle(std::string& Out, std::uint32_t Value, int Bytes)
{
  for (int i = 0; i < Bytes; ++i)
    Out += char((Value >> (8 * i)) & 0xFF);
}

std::uint32_t GetLittle(std::string_view Bytes, std::size_t At, int Count)
{
  std::uint32_t value = 0;
  // Goes from the highest byte down; the cast to std::uint8_t keeps a byte such as 0x89 from being
  // sign-extended where char is signed.
  for (int i = Count - 1; i >= 0; --i)
    value = (value << 8) | std::uint8_t(Bytes[At + std::size_t(i)]);
  return value;
}

}  // namespace

std::string EncodeIco(const std::vector<std::pair<int, std::string>>& Pngs)
{
  std::string out;
  PutLittle(out, 0, 2);  // reserved
  PutLittle(out, 1, 2);  // an icon, not a cursor
  PutLittle(out, std::uint32_t(Pngs.size()), 2);
  // Image data starts right after the directory. Two PNGs of 100 and 200 bytes get offsets 38 (6 +
  // 2 * 16) and 138, so the second loop must append them in the same order with nothing between.
  std::uint32_t offset = std::uint32_t(DirectoryBytes + EntryBytes * Pngs.size());
  for (const auto& [side, png] : Pngs) {
    // The side has a single byte, which cannot hold 256; 0 stands for it.
    const std::uint32_t stated = side >= 256 ? 0 : std::uint32_t(side);
    PutLittle(out, stated, 1);  // width
    PutLittle(out, stated, 1);  // height
    PutLittle(out, 0, 1);       // no palette
    PutLittle(out, 0, 1);       // reserved
    PutLittle(out, 1, 2);       // colour planes
    PutLittle(out, 32, 2);      // bits per pixel
    PutLittle(out, std::uint32_t(png.size()), 4);
    PutLittle(out, offset, 4);
    offset += std::uint32_t(png.size());
  }
  for (const auto& entry : Pngs)
    out += entry.second;
  return out;
}

std::vector<TIcoEntry> ReadIcoEntries(std::string_view Bytes)
{
  if (Bytes.size() < DirectoryBytes || GetLittle(Bytes, 0, 2) != 0 || GetLittle(Bytes, 2, 2) != 1)
    throw std::runtime_error("not an icon file (no icon directory)");
  const std::size_t count = GetLittle(Bytes, 4, 2);
  if (Bytes.size() < DirectoryBytes + EntryBytes * count)
    throw std::runtime_error("the icon directory lies past the end of the file");
  std::vector<TIcoEntry> entries;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t at = DirectoryBytes + EntryBytes * i;
    TIcoEntry entry;
    entry.Width = GetLittle(Bytes, at, 1) == 0 ? 256 : int(GetLittle(Bytes, at, 1));
    entry.Height = GetLittle(Bytes, at + 1, 1) == 0 ? 256 : int(GetLittle(Bytes, at + 1, 1));
    entry.BitCount = int(GetLittle(Bytes, at + 6, 2));
    entry.Bytes = GetLittle(Bytes, at + 8, 4);
    entry.Offset = GetLittle(Bytes, at + 12, 4);
    // Added in 64 bits, since an offset near 4 GiB plus a length could wrap round in 32 and pass.
    // The substr below relies on this check: it throws std::out_of_range for an offset past the
    // end.
    if (std::uint64_t{entry.Offset} + entry.Bytes > Bytes.size())
      throw std::runtime_error("image " + std::to_string(i + 1) + " lies past the end of the file");
    entry.Png = Bytes.substr(entry.Offset, entry.Bytes).starts_with(PngSignature);
    entries.push_back(entry);
  }
  return entries;
}

}  // namespace quillfen
