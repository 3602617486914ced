// Boyer-Moore-Horspool search over bytes in place, and the routines built on
// it. The shift table lives on the stack and is rebuilt for each call.
// StrFindAll searches twice (count, then record) so its result is sized once.
#include "strings/StringUtils.h"

#include <array>

namespace quillfen {

namespace {

constexpr unsigned char Exact(char C) { return static_cast<unsigned char>(C); }

constexpr unsigned char Upper(char C)
{
  const auto b = static_cast<unsigned char>(C);
  return (b >= 'a' && b <= 'z') ? static_cast<unsigned char>(b - ('a' - 'A')) : b;
}

// 1-based position of the first occurrence, or 0. Map is applied to every
// byte of both strings before use.
template <unsigned char (*Map)(char)>
std::int32_t Horspool(std::string_view Text, std::string_view Pattern)
{
  const std::size_t n = Text.size();
  const std::size_t m = Pattern.size();
  if (n == 0 || m == 0 || m > n)
    return 0;
  std::array<std::size_t, 256> shift;
  shift.fill(m);
  for (std::size_t i = 0; i + 1 < m; ++i)
    shift[Map(Pattern[i])] = m - 1 - i;
  const unsigned char last = Map(Pattern[m - 1]);
  // pos is the 0-based index of the text byte under the pattern's last byte.
  for (std::size_t pos = m - 1; pos < n;) {
    const unsigned char c = Map(Text[pos]);
    if (c == last) {
      const std::size_t from = pos + 1 - m;
      std::size_t i = 0;
      while (i + 1 < m && Map(Pattern[i]) == Map(Text[from + i]))
        ++i;
      if (i + 1 == m)
        return static_cast<std::int32_t>(from + 1);
    }
    pos += shift[c];
  }
  return 0;
}

std::int32_t Kernel(std::string_view Text, std::string_view Pattern, bool IgnoreCase)
{
  return IgnoreCase ? Horspool<Upper>(Text, Pattern) : Horspool<Exact>(Text, Pattern);
}

}  // namespace

std::int32_t StrSearch(std::string_view Text, std::string_view Pattern, bool IgnoreCase)
{
  return Kernel(Text, Pattern, IgnoreCase);
}

std::int32_t StrSearchFrom(std::string_view Text, std::string_view Pattern, std::int32_t Start,
                           bool IgnoreCase)
{
  if (Start < 1 || static_cast<std::size_t>(Start) > Text.size())
    return 0;
  const std::int32_t hit = Kernel(Text.substr(static_cast<std::size_t>(Start) - 1), Pattern, IgnoreCase);
  return hit == 0 ? 0 : Start - 1 + hit;
}

std::int32_t StrCount(std::string_view Text, std::string_view Pattern, bool IgnoreCase)
{
  std::int32_t count = 0;
  for (std::int32_t hit = StrSearchFrom(Text, Pattern, 1, IgnoreCase); hit != 0;
       hit = StrSearchFrom(Text, Pattern, hit + 1, IgnoreCase))
    ++count;
  return count;
}

IntArray StrFindAll(std::string_view Text, std::string_view Pattern, bool IgnoreCase)
{
  IntArray hits(static_cast<std::size_t>(StrCount(Text, Pattern, IgnoreCase)));
  std::int32_t start = 1;
  for (std::int32_t& hit : hits) {
    hit = StrSearchFrom(Text, Pattern, start, IgnoreCase);
    start = hit + 1;
  }
  return hits;
}

}  // namespace quillfen
