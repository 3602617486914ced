// Trimming, splitting and the identifier tests; the search lives in
// StrSearch.cpp.
#include "strings/StringUtils.h"

#include <algorithm>

namespace quillfen {

std::string StrLowerAscii(std::string_view S)
{
  std::string lower(S);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

std::string StrTrim(std::string_view S)
{
  const auto first = std::find_if_not(S.begin(), S.end(), IsWhitespace);
  const auto last = std::find_if_not(S.rbegin(), S.rend(), IsWhitespace).base();
  return first < last ? std::string(first, last) : std::string();
}

StringArray StrSplit(std::string_view S, std::string_view Separator)
{
  if (S.empty() || Separator.empty())
    return {};
  const IntArray cuts = StrFindAll(S, Separator, false);
  StringArray pieces;
  pieces.reserve(cuts.size() + 1);
  // Positions are 1-based; a cut at or before the start gives an empty piece,
  // which is how overlapping separators cut.
  std::size_t start = 1;
  for (const std::int32_t cut : cuts) {
    const auto at = static_cast<std::size_t>(cut);
    pieces.emplace_back(at > start ? S.substr(start - 1, at - start) : std::string_view());
    start = at + Separator.size();
  }
  pieces.emplace_back(start <= S.size() ? S.substr(start - 1) : std::string_view());
  return pieces;
}

bool IsIdentifier(std::string_view S)
{
  if (S.empty() || !(IsLetter(S.front()) || IsUnderscore(S.front())))
    return false;
  const bool allowed = std::all_of(S.begin(), S.end(), [](char c) {
    return IsLetter(c) || IsDigit(c) || IsUnderscore(c);
  });
  return allowed && std::any_of(S.begin(), S.end(), IsLetter);
}

bool IsAttributeName(std::string_view S)
{
  return S.size() >= 2 && S.front() == '@' && IsIdentifier(S.substr(1));
}

}  // namespace quillfen
