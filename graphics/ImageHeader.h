// What an image file is, by its content rather than its name, and its pixel
// size from its header alone: enough to choose a decoder, to tell a JPEG
// named ".png" from a PNG, and to compare a project's copies without
// decoding them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quillfen {

enum class TImageFormat : std::uint8_t { Unknown, Png, Jpeg, WebP, Gif, Svg, Xml };

// "PNG", "JPEG", "WebP", "GIF", "SVG", "XML", "unknown".
[[nodiscard]] std::string_view ImageFormatName(TImageFormat Format);

struct TImageHeader {
  TImageFormat Format = TImageFormat::Unknown;
  int Width = 0;  // 0 when the header does not give it (SVG, XML, or damage)
  int Height = 0;
};

// The format that a file name's extension names, in any case: ".png",
// ".jpg"/".jpeg", ".webp", ".gif", ".xml"; Unknown for any other (the
// Android build takes such a file in a drawable folder as a raw file).
[[nodiscard]] TImageFormat NamedFormat(std::string_view FileName);

// A bitmap format the build reads: PNG, JPEG, WebP or GIF.
[[nodiscard]] bool IsBitmapFormat(TImageFormat Format);

// How many bytes of a file's start IdentifyImage needs at most for the
// bitmap formats; a JPEG's size may lie further in (after its EXIF data),
// which IdentifyImage reports as a size of 0 when Head ends before it.
inline constexpr std::size_t ImageHeadBytes = 64 * 1024;

// The format and size that the bytes at the start of a file give. An SVG is
// XML whose first element is <svg>; other XML (a vector drawable, an
// adaptive icon) is Xml.
[[nodiscard]] TImageHeader IdentifyImage(std::string_view Head);

// IdentifyImage of the first ImageHeadBytes of the file at Path; Unknown
// when it cannot be read.
[[nodiscard]] TImageHeader IdentifyImageFile(const std::string& Path);

}  // namespace quillfen
