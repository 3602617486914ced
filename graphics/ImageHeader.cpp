// Signatures and header fields of the formats an Android project holds.
// Every read is bounds-checked: the bytes come from any file at all.
#include "graphics/ImageHeader.h"

#include "files/FileUtils.h"
#include "files/InputFile.h"

namespace quillfen {
namespace {

// The cast makes 0xFF read as 255 where plain char is signed, not as -1. The index is the caller's
// duty: each header reader checks the size first.
unsigned Byte(std::string_view data, std::size_t at)
{
  return static_cast<unsigned char>(data[at]);
}

unsigned BigEndian16(std::string_view data, std::size_t at)
{
  return Byte(data, at) << 8 | Byte(data, at + 1);
}

unsigned LittleEndian16(std::string_view data, std::size_t at)
{
  return Byte(data, at) | Byte(data, at + 1) << 8;
}

unsigned LittleEndian24(std::string_view data, std::size_t at)
{
  return LittleEndian16(data, at) | Byte(data, at + 2) << 16;
}

std::uint32_t BigEndian32(std::string_view data, std::size_t at)
{
  return static_cast<std::uint32_t>(BigEndian16(data, at)) << 16 | BigEndian16(data, at + 2);
}

// PNG widths and heights are at most 2^31 - 1; others are damage.
int PngDimension(std::uint32_t value)
{
  // A 0 stands for "size not known", and the test keeps the cast to int from going negative.
  return value <= 0x7FFFFFFFU ? static_cast<int>(value) : 0;
}

TImageHeader PngHeader(std::string_view data)
{
  TImageHeader header{TImageFormat::Png};
  // The signature takes 8 bytes and the chunk's length 4, so the chunk type lies at 12, the width
  // at 16 and the height at 20, ending at 24.
  if (data.size() >= 24 && data.substr(12, 4) == "IHDR") {
    header.Width = PngDimension(BigEndian32(data, 16));
    header.Height = PngDimension(BigEndian32(data, 20));
  }
  return header;
}

// The first start-of-frame marker's size: the markers before it are walked
// by their lengths.
TImageHeader JpegHeader(std::string_view data)
{
  TImageHeader header{TImageFormat::Jpeg};
  // Past the two-byte start-of-image marker; from here on, at points to the 0xFF that opens a
  // marker.
  std::size_t at = 2;
  // Four bytes hold a marker and its length. Truncated data, or a byte other than 0xFF where a
  // marker is due, ends the walk with the size left at 0.
  while (at + 4 <= data.size() && Byte(data, at) == 0xFF) {
    const unsigned marker = Byte(data, at + 1);
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    // 0xC4, 0xC8 and 0xCC lie in the same range but do not start a frame, so they are stepped over
    // like other segments.
    const bool startOfFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (startOfFrame) {
      // After the marker come the length (2 bytes), the precision (1), then height before width: 9
      // bytes in all.
      if (at + 9 <= data.size()) {
        header.Height = static_cast<int>(BigEndian16(data, at + 5));
        header.Width = static_cast<int>(BigEndian16(data, at + 7));
      }
      break;
    }
    const bool standalone = marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);
    // The length counts its own two bytes but not the marker: a length of 16 moves at by 18. A
    // step is at least 2, so even a length of 0 cannot stall the loop.
    at += standalone ? 2 : 2 + BigEndian16(data, at + 2);
  }
  return header;
}

TImageHeader WebPHeader(std::string_view data)
{
  TImageHeader header{TImageFormat::WebP};
  // 30 bytes cover the furthest read below, the VP8X height in bytes 27 to 29.
  if (data.size() < 30)
    return header;
  const std::string_view chunk = data.substr(12, 4);
  if (chunk == "VP8 " && Byte(data, 23) == 0x9D && Byte(data, 24) == 0x01 && Byte(data, 25) == 0x2A) {
    // The low 14 bits are the size; the upper two hold a scaling hint and are masked off.
    header.Width = static_cast<int>(LittleEndian16(data, 26) & 0x3FFF);
    header.Height = static_cast<int>(LittleEndian16(data, 28) & 0x3FFF);
  } else if (chunk == "VP8L" && Byte(data, 20) == 0x2F) {
    // Two 14-bit fields, each one less than the size: 100 x 50 is stored as 99 | 49 << 14.
    const std::uint32_t bits = Byte(data, 21) | Byte(data, 22) << 8 | Byte(data, 23) << 16 |
                               static_cast<std::uint32_t>(Byte(data, 24)) << 24;
    header.Width = static_cast<int>((bits & 0x3FFF) + 1);
    header.Height = static_cast<int>(((bits >> 14) & 0x3FFF) + 1);
  } else if (chunk == "VP8X") {
    header.Width = static_cast<int>(LittleEndian24(data, 24) + 1);
    header.Height = static_cast<int>(LittleEndian24(data, 27) + 1);
  }
  return header;
}

TImageHeader GifHeader(std::string_view data)
{
  TImageHeader header{TImageFormat::Gif};
  if (data.size() >= 10) {
    header.Width = static_cast<int>(LittleEndian16(data, 6));
    header.Height = static_cast<int>(LittleEndian16(data, 8));
  }
  return header;
}

// XML: after an optional byte-order mark and white space, "<". The first
// element that is not a declaration, comment or doctype names the kind.
TImageHeader XmlHeader(std::string_view data)
{
  if (data.starts_with("\xEF\xBB\xBF"))
    data.remove_prefix(3);
  const std::size_t first = data.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos || data[first] != '<')
    return {};
  for (std::size_t at = data.find('<', first); at != std::string_view::npos; at = data.find('<', at + 1)) {
    const std::string_view tag = data.substr(at + 1);
    if (tag.starts_with("?") || tag.starts_with("!"))
      continue;
    // The character after the name is tested so that a longer name such as "svgfoo" stays Xml; the
    // size test guards tag[3] when the data ends there.
    const bool svg = tag.starts_with("svg") && tag.size() > 3 && (tag[3] == ' ' || tag[3] == '>' || tag[3] == '\n' ||
                                                                  tag[3] == '\t' || tag[3] == '\r' || tag[3] == '/');
    return {svg ? TImageFormat::Svg : TImageFormat::Xml};
  }
  return {TImageFormat::Xml};
}

}  // namespace

// Only the text after the last dot counts, lower-cased for ASCII letters alone: "icon.9.PNG" gives
// Png. A trailing dot leaves an empty extension, which is Unknown.
TImageFormat NamedFormat(std::string_view FileName)
{
  const std::size_t dot = FileName.rfind('.');
  if (dot == std::string_view::npos)
    return TImageFormat::Unknown;
  std::string extension(FileName.substr(dot + 1));
  for (char& c : extension)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  if (extension == "png")
    return TImageFormat::Png;
  if (extension == "jpg" || extension == "jpeg")
    return TImageFormat::Jpeg;
  if (extension == "webp")
    return TImageFormat::WebP;
  if (extension == "gif")
    return TImageFormat::Gif;
  if (extension == "xml")
    return TImageFormat::Xml;
  return TImageFormat::Unknown;
}

bool IsBitmapFormat(TImageFormat Format)
{
  return Format == TImageFormat::Png || Format == TImageFormat::Jpeg || Format == TImageFormat::WebP ||
         Format == TImageFormat::Gif;
}

std::string_view ImageFormatName(TImageFormat Format)
{
  switch (Format) {
  case TImageFormat::Png: return "PNG";
  case TImageFormat::Jpeg: return "JPEG";
  case TImageFormat::WebP: return "WebP";
  case TImageFormat::Gif: return "GIF";
  case TImageFormat::Svg: return "SVG";
  case TImageFormat::Xml: return "XML";
  case TImageFormat::Unknown: break;
  }
  return "unknown";
}

// XML is tried last because it has no fixed signature. The 12-byte test must come before substr(8,
// 4), which throws when the data is shorter than 8 bytes.
TImageHeader IdentifyImage(std::string_view Head)
{
  if (Head.starts_with("\x89PNG\r\n\x1A\n"))
    return PngHeader(Head);
  if (Head.starts_with("\xFF\xD8\xFF"))
    return JpegHeader(Head);
  if (Head.size() >= 12 && Head.starts_with("RIFF") && Head.substr(8, 4) == "WEBP")
    return WebPHeader(Head);
  if (Head.starts_with("GIF87a") || Head.starts_with("GIF89a"))
    return GifHeader(Head);
  return XmlHeader(Head);
}

TImageHeader IdentifyImageFile(const std::string& Path)
{
  std::string head(ImageHeadBytes, '\0');
  try {
    // Only regular files: a named pipe or a device planted in a project must
    // not stall or feed the reader.
    TInputFile file;
    file.Open(Path, TInputKinds::RegularOnly);
    file.read(head.data(), static_cast<std::streamsize>(head.size()));
    // A file shorter than the buffer is cut to what was read, so that the zero filling is not
    // taken for content.
    head.resize(static_cast<std::size_t>(file.gcount()));
  } catch (const EInOutError&) {
    return {};
  }
  return IdentifyImage(head);
}

}  // namespace quillfen
