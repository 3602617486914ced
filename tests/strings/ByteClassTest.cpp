// The byte classes over all 256 byte values against rules written from the
// byte values alone, and the identifier and trim tables built on them.
#include "strings/StringUtils.h"

#include <gtest/gtest.h>

#include <string>

namespace quillfen {
namespace {

TEST(ByteClassTest, EveryByteValueMatchesAnIndependentRule)
{
  const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  for (int value = 0; value < 256; ++value) {
    SCOPED_TRACE(value);
    const char c = static_cast<char>(value);
    EXPECT_EQ(IsLetter(c), letters.find(c) != std::string::npos);
    EXPECT_EQ(IsDigit(c), value >= 48 && value <= 57);
    EXPECT_EQ(IsUnderscore(c), value == 95);
    EXPECT_EQ(IsWhitespace(c), value <= 32);
    // A one-byte string is an identifier exactly when the byte is a letter.
    EXPECT_EQ(IsIdentifier(std::string(1, c)), letters.find(c) != std::string::npos);
    // Trimming removes the byte exactly when it is whitespace, at either end.
    const std::string padded = std::string(1, c) + "x" + std::string(1, c);
    EXPECT_EQ(StrTrim(padded), value <= 32 ? "x" : padded);
  }
}

TEST(ByteClassTest, Identifiers)
{
  const struct {
    const char* text;
    bool identifier;
    bool attribute;
  } cases[] = {
      {"left", true, false},     {"_x1", true, false},   {"A", true, false},
      {"a1_", true, false},      {"", false, false},     {"_", false, false},
      {"__", false, false},      {"_1", false, false},   {"1a", false, false},
      {"a-b", false, false},     {"item[1]", false, false}, {"größe", false, false},
      {"a b", false, false},     {"@name", false, true}, {"@a1", false, true},
      {"@", false, false},       {"@_", false, false},   {"@1", false, false},
      {"a@b", false, false},     {"@@a", false, false},  {"@a-b", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(IsIdentifier(c.text), c.identifier);
    EXPECT_EQ(IsAttributeName(c.text), c.attribute);
  }
}

TEST(StrTrimTest, CutsOnlyTheEnds)
{
  const struct {
    std::string text;
    std::string trimmed;
  } cases[] = {
      {"  a b  ", "a b"},
      {"\t\r\n", ""},
      {" ", ""},
      {"", ""},
      {std::string("\0x\0", 3), "x"},
      {"x", "x"},
      {"\xC3\xA4 ", "\xC3\xA4"},
      {"\x7F", "\x7F"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(StrTrim(c.text), c.trimmed);
  }
}

}  // namespace
}  // namespace quillfen
