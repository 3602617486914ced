// JSON strings and URI paths from arbitrary bytes.
#include "strings/JsonText.h"

#include <cstdint>

namespace quillfen {
namespace {

// Copies text into a quoted JSON string or a percent-encoded path. JsonQuoted and JsonQuotedBytes
// both run Quoted, which asks Utf8Length about each byte from 0x80 up that starts a step and
// copies a valid sequence whole; they differ only in what they write for a byte outside one.
// UriPath works byte by byte without decoding, so a two-byte character becomes two escapes.
constexpr char Hex[] = "0123456789ABCDEF";

// The length of the valid UTF-8 sequence at Text[At], or 0: no overlong
// forms, no surrogates, nothing beyond U+10FFFF.
std::size_t Utf8Length(std::string_view text, std::size_t at)
{
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  const std::uint8_t lead = byte(at);
  std::size_t length = 0;
  // The range allowed for the second byte. E0 80 80 fails as overlong because 80 is below A0, and
  // ED A0 80 fails as a surrogate because A0 is above 9F.
  std::uint8_t low = 0x80;
  std::uint8_t high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF)
    length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    low = lead == 0xE0 ? 0xA0 : 0x80;
    high = lead == 0xED ? 0x9F : 0xBF;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    low = lead == 0xF0 ? 0x90 : 0x80;
    high = lead == 0xF4 ? 0x8F : 0xBF;
  } else
    return 0;
  // The size is tested first, so a sequence cut off by the end of the text gives 0 before a byte
  // past it is read.
  if (at + length > text.size() || byte(at + 1) < low || byte(at + 1) > high)
    return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (byte(at + i) < 0x80 || byte(at + i) > 0xBF)
      return 0;
  return length;
}

std::string Quoted(std::string_view Text, bool escapeBytes)
{
  std::string json = "\"";
  for (std::size_t at = 0; at < Text.size();) {
    const auto c = static_cast<std::uint8_t>(Text[at]);
    if (c >= 0x80) {
      const std::size_t length = Utf8Length(Text, at);
      if (length != 0)
        json += Text.substr(at, length);
      else if (escapeBytes)
        json += std::string("\\uDC") + Hex[c >> 4] + Hex[c & 0xF];
      else
        json += "\xEF\xBF\xBD";
      // A bad byte is passed alone and decoding resumes at the next one: E2 82 41 gives two
      // replacements, then "A".
      at += length != 0 ? length : 1;
      continue;
    }
    ++at;
    switch (c) {
    case '"':
      json += "\\\"";
      break;
    case '\\':
      json += "\\\\";
      break;
    case '\n':
      json += "\\n";
      break;
    case '\r':
      json += "\\r";
      break;
    case '\t':
      json += "\\t";
      break;
    default:
      if (c < 0x20 || c == 0x7F) {
        json += "\\u00";
        json += Hex[c >> 4];
        json += Hex[c & 0xF];
      } else
        json += static_cast<char>(c);
    }
  }
  return json + "\"";
}

}  // namespace

std::string JsonQuoted(std::string_view Text)
{
  return Quoted(Text, false);
}

std::string JsonQuotedBytes(std::string_view Text)
{
  return Quoted(Text, true);
}

std::string UriPath(std::string_view Path)
{
  std::string uri;
  for (const char ch : Path) {
    const auto c = static_cast<std::uint8_t>(ch);
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '.' || c == '_' || c == '~' || c == '/';
    if (plain)
      uri += ch;
    else {
      uri += '%';
      uri += Hex[c >> 4];
      uri += Hex[c & 0xF];
    }
  }
  return uri;
}

}  // namespace quillfen
