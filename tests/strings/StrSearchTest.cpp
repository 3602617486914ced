// The search kernel and the routines on it, checked against
// std::string_view::find (with an independent ASCII fold for ignore-case).
#include "strings/StringUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace quillfen {
namespace {

// Subtracting 32 turns 'a' (97) into 'A' (65). UTF-8 bytes from 0x80 up fall outside a..z whether
// char is signed or not, so they stay as they are.
std::string FoldAscii(std::string_view s)
{
  std::string folded(s);
  for (char& c : folded)
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 32);
  return folded;
}

// 1-based position of the first occurrence at or after the 0-based From, or 0.
std::int32_t Reference(std::string_view text, std::string_view pattern, bool ignoreCase,
                       std::size_t from = 0)
{
  // find would report an empty pattern at once as a match, but the routines under test must answer
  // 0 for it.
  if (pattern.empty())
    return 0;
  const std::string t = ignoreCase ? FoldAscii(text) : std::string(text);
  const std::string p = ignoreCase ? FoldAscii(pattern) : std::string(pattern);
  // Folding changes no lengths, so a position in the folded copy is also the position in the text.
  const std::size_t at = std::string_view(t).find(p, from);
  return at == std::string_view::npos ? 0 : static_cast<std::int32_t>(at + 1);
}

// A 1-based hit handed back as the 0-based start means one byte past that hit, so overlapping
// matches are found: "aa" in "aaaa" gives 1, 2, 3, and the search from 3 ends the loop.
IntArray ReferenceAll(std::string_view text, std::string_view pattern, bool ignoreCase)
{
  IntArray all;
  for (std::int32_t hit = Reference(text, pattern, ignoreCase); hit != 0;
       hit = Reference(text, pattern, ignoreCase, static_cast<std::size_t>(hit)))
    all.push_back(hit);
  return all;
}

// The texts with embedded NULs need an explicit length, or they would end at the first one. '['
// and '{' differ by 32 just as letter cases do, so the last row catches a fold that is not limited
// to letters.
const struct {
  std::string text;
  std::string pattern;
} SearchCases[] = {
    {"hello", "lo"},          {"hello", ""},             {"", "x"},
    {"", ""},                 {"hello", "LO"},           {"ab", "abc"},
    {"aaaa", "aa"},           {"aaaaab", "aab"},         {"abcabcabd", "abcabd"},
    {"xyz", "z"},             {"xyz", "xyz"},            {"abababa", "aba"},
    {"the cat sat", "at"},    {"mississippi", "issi"},   {"mississippi", "ssippi"},
    {"\xC3\xA4\xC3\xB6\xC3\xA4", "\xC3\xA4"},          {"\xFF\x80\xFF", "\x80\xFF"},
    {"Straße STRASSE", "strasse"}, {"aAaA", "aa"},       {"a_b-c", "_B-"},
    {std::string("a\0b\0c", 5), std::string("\0c", 2)}, {"ZZ", "zz"},
    {"needle in a haystack with a needle", "needle"},   {"{[", "[{"},
};

TEST(StrSearchTest, MatchesStringViewFind)
{
  for (const auto& c : SearchCases)
    for (const bool ignoreCase : {false, true}) {
      SCOPED_TRACE(c.text + " / " + c.pattern + (ignoreCase ? " (ignore case)" : ""));
      EXPECT_EQ(StrSearch(c.text, c.pattern, ignoreCase), Reference(c.text, c.pattern, ignoreCase));
      EXPECT_EQ(StrFindAll(c.text, c.pattern, ignoreCase), ReferenceAll(c.text, c.pattern, ignoreCase));
      EXPECT_EQ(StrCount(c.text, c.pattern, ignoreCase),
                static_cast<std::int32_t>(ReferenceAll(c.text, c.pattern, ignoreCase).size()));
      // Starts run from -1 to one past the end. Outside 1..size the answer must be 0, and for an
      // empty text no start is in range.
      for (std::int32_t start = -1; start <= static_cast<std::int32_t>(c.text.size()) + 1; ++start) {
        const bool inRange = start >= 1 && start <= static_cast<std::int32_t>(c.text.size());
        const std::int32_t expected =
            inRange ? Reference(c.text, c.pattern, ignoreCase, static_cast<std::size_t>(start - 1)) : 0;
        EXPECT_EQ(StrSearchFrom(c.text, c.pattern, start, ignoreCase), expected) << "start " << start;
      }
    }
}

TEST(StrSearchTest, NamedCases)
{
  // Literal answers, which do not depend on Reference. In "hello" the second 'l' is byte 4: a
  // search from 4 still finds it, one from 5 does not.
  EXPECT_EQ(StrSearch("hello", "lo", false), 4);
  EXPECT_EQ(StrSearch("hello", "LO", false), 0);
  EXPECT_EQ(StrSearch("hello", "LO", true), 4);
  EXPECT_EQ(StrSearchFrom("hello", "l", 4, false), 4);
  EXPECT_EQ(StrSearchFrom("hello", "l", 5, false), 0);
  EXPECT_EQ(StrCount("aaaa", "aa", false), 3);
  EXPECT_EQ(StrFindAll("aaaa", "aa", false), (IntArray{1, 2, 3}));
  // Folding touches ASCII letters only: UTF-8 bytes of "ä" and "Ä" differ.
  EXPECT_EQ(StrSearch("\xC3\x84", "\xC3\xA4", true), 0);
}

}  // namespace
}  // namespace quillfen
