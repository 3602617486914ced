// Byte-string routines over UTF-8 text: trimming, splitting, searching, and
// the byte classes that decide what may name an XML element or attribute.
// Positions count bytes from 1; 0 means "not found". No locale is consulted.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillfen {

using StringArray = std::vector<std::string>;
using IntArray = std::vector<std::int32_t>;

// Bytes 'A'..'Z' and 'a'..'z' only; UTF-8 bytes (>= 0x80) are never letters.
[[nodiscard]] constexpr bool IsLetter(char C)
{
  return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z');
}
[[nodiscard]] constexpr bool IsDigit(char C) { return C >= '0' && C <= '9'; }
[[nodiscard]] constexpr bool IsUnderscore(char C) { return C == '_'; }
// Every byte at or below the blank, NUL and all control bytes included.
[[nodiscard]] constexpr bool IsWhitespace(char C) { return static_cast<unsigned char>(C) <= 32; }

// S without leading and trailing whitespace; "" when nothing else is left.
[[nodiscard]] std::string StrTrim(std::string_view S);

// S with A-Z turned into a-z and every other byte kept, whatever the locale.
[[nodiscard]] std::string StrLowerAscii(std::string_view S);

// The pieces of S between every occurrence of Separator, empty pieces kept.
// An empty S or Separator gives no pieces.
[[nodiscard]] StringArray StrSplit(std::string_view S, std::string_view Separator);

// Position of the first occurrence of Pattern in Text; 0 when there is none
// or either is empty. IgnoreCase folds only 'a'..'z'.
[[nodiscard]] std::int32_t StrSearch(std::string_view Text, std::string_view Pattern, bool IgnoreCase);

// As StrSearch over Text from Start on, the result counted in the whole Text;
// 0 for a Start below 1 or past the end.
[[nodiscard]] std::int32_t StrSearchFrom(std::string_view Text, std::string_view Pattern,
                                         std::int32_t Start, bool IgnoreCase);

// Number of occurrences, overlapping ones included ("aaaa" holds "aa" 3 times).
[[nodiscard]] std::int32_t StrCount(std::string_view Text, std::string_view Pattern, bool IgnoreCase);

// Positions of all occurrences, overlapping ones included, ascending.
[[nodiscard]] IntArray StrFindAll(std::string_view Text, std::string_view Pattern, bool IgnoreCase);

// Non-empty; a letter or "_" first; then letters, digits or "_"; and at least
// one letter somewhere ("_x1" yes; "_", "_1", "1a", "a-b" no).
[[nodiscard]] bool IsIdentifier(std::string_view S);

// "@" followed by an identifier.
[[nodiscard]] bool IsAttributeName(std::string_view S);

}  // namespace quillfen
