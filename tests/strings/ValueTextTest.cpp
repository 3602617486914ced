// The filer's text forms, exactly, and their readers' strictness.
#include "strings/ValueText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace quillfen {
namespace {

// The text carries up to ten significant digits with trailing zeros dropped, so 0.1F shows its
// stored value, 0.1000000015. 1E9 is still written out while 1E10 takes an exponent, and negative
// zero loses its sign.
TEST(ValueTextTest, FloatText)
{
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {1.0F, "1"},
      {1.5F, "1.5"},
      {0.05F, "0.05000000075"},
      {0.1F, "0.1000000015"},
      {2.54F, "2.539999962"},
      {1.0E10F, "1E10"},
      {1.5E-7F, "1.500000053E-7"},
      {0.0F, "0"},
      {-0.0F, "0"},
      {-2.5F, "-2.5"},
      {100.0F, "100"},
      {123456789.0F, "123456792"},
      {1.0E9F, "1000000000"},
      {1.0E-5F, "9.999999747E-6"}, {1.0E-4F, "0.00009999999747"},
      {1.0E-6F, "9.999999975E-7"},
      {3.0E38F, "3.000000005E38"},
      {-1.0E-30F, "-1.000000003E-30"},
      {16777216.0F, "16777216"},
      {0.5F, "0.5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FloatText(c.value), c.text);
    EXPECT_EQ(ReadFloatText(c.text, 99.0F), c.value);
  }
}

// Every float the filer writes reads back as the same float.
TEST(ValueTextTest, FloatTextRoundTripsAcrossTheRange)
{
  // Runs from the smallest normal float up to, but not including, infinity. The odd step also
  // varies the low mantissa bits, and gives about 28,600 values, each tried with both signs.
  for (std::uint32_t bits = 0x00800000; bits < 0x7F800000; bits += 0x00012345) {
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    for (const float signed_value : {value, -value}) {
      const std::string text = FloatText(signed_value);
      // ASSERT stops at the first mismatch, which spares the log thousands of further failures.
      ASSERT_EQ(ReadFloatText(text, 0.0F), signed_value) << text;
    }
  }
}

TEST(ValueTextTest, ReadFloatText)
{
  // No row holds -7.25 as a valid number, so getting it back proves the text was refused. Leading
  // spaces and tabs are skipped, but a leading newline or a trailing space refuses the text.
  const float fallback = -7.25F;
  const struct {
    const char* text;
    float value;
  } cases[] = {
      {"2.5", 2.5F},    {"1e3", 1000.0F}, {"5.", 5.0F},       {".5", 0.5F},     {" \t2.5", 2.5F},
      {"+2", 2.0F},     {"-2E-1", -0.2F}, {"1E+2", 100.0F},   {"007", 7.0F},    {"2,5", fallback},
      {"", fallback},   {" ", fallback},  {"2.5 ", fallback}, {"abc", fallback}, {".", fallback},
      {"e5", fallback}, {"1e", fallback}, {"1e+", fallback},  {"--1", fallback}, {"+-1", fallback},
      {"inf", fallback}, {"nan", fallback}, {"0x10", fallback}, {"1e999", fallback}, {"\n2", fallback},
      {"1.2.3", fallback},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ReadFloatText(c.text, fallback), c.value);
  }
}

// A number below the float range is still a number: it rounds to zero, keeping
// its sign. One above the range has no float to round to and gives the default.
TEST(ValueTextTest, ReadFloatTextBeyondTheRange)
{
  const float fallback = 7.25F;
  const std::string longFraction = "0." + std::string(60, '0') + "1";
  const float smallest = std::numeric_limits<float>::denorm_min();
  // The smallest float is about 1.4e-45. 8e-46 is more than half of it and rounds up to it, while
  // 1e-46 rounds to zero. Exponents too long for an integer type must still give zero, and "0e999"
  // is zero however large its exponent.
  const struct {
    std::string text;
    float value;
  } cases[] = {
      {"1e-50", 0.0F},
      {"-1e-50", -0.0F},
      {"1e-46", 0.0F},
      {" \t+1e-46", 0.0F},
      {longFraction, 0.0F},
      {"-" + longFraction, -0.0F},
      {"123e-99999999999999999999", 0.0F},
      {"0.0001e-99999999999999999999", 0.0F},
      {"1e-45", smallest},
      {"-8e-46", -smallest},
      {"0e999", 0.0F},
      {"1e39", fallback},
      {"-1e39", fallback},
      {"1e999", fallback},
      {"0.00001e44", fallback},
      {"1" + std::string(50, '0'), fallback},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const float value = ReadFloatText(c.text, fallback);
    EXPECT_EQ(value, c.value);
    // 0.0 and -0.0 compare equal, so the sign needs a check of its own.
    EXPECT_EQ(std::signbit(value), std::signbit(c.value));
  }
}

TEST(ValueTextTest, IntegerText)
{
  EXPECT_EQ(IntText(0), "0");
  EXPECT_EQ(IntText(-42), "-42");
  // The minimum has no positive counterpart in 32 bits, so a writer that negated the value first
  // would overflow.
  EXPECT_EQ(IntText(std::numeric_limits<std::int32_t>::min()), "-2147483648");
  // -1 is the default and no row's valid value, so it always means refused: out of range, not
  // decimal, or followed by anything, even a space.
  const struct {
    const char* text;
    std::int32_t value;
  } cases[] = {
      {"42", 42},           {" 42", 42},          {"\t-42", -42},       {"+7", 7},
      {"2147483647", 2147483647}, {"-2147483648", std::numeric_limits<std::int32_t>::min()},
      {"2147483648", -1},   {"-2147483649", -1},  {"99999999999999999999", -1},
      {"42 ", -1},          {"12abc", -1},        {"", -1},             {"-", -1},
      {"+-1", -1},          {"1.0", -1},          {"$1F", -1},          {"0x1F", -1},
      {"\n1", -1},          {"1,000", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ReadIntText(c.text, -1), c.value);
  }
}

TEST(ValueTextTest, BooleanText)
{
  EXPECT_EQ(BoolText(true), "true");
  EXPECT_EQ(BoolText(false), "false");
  // The default passed is the opposite of the expected answer, so a row passes only if the text
  // itself was understood. Unlike the number readers, this one accepts blanks after the word.
  for (const char* yes : {"true", "TRUE", " Yes ", "y", "T", "1", "\ttrue\n"})
    EXPECT_TRUE(ReadBoolText(yes, false)) << yes;
  for (const char* no : {"false", "No", "N", "f", "0", " FALSE "})
    EXPECT_FALSE(ReadBoolText(no, true)) << no;
  for (const char* neither : {"on", "off", "", "2", "yes!", "tru"}) {
    EXPECT_TRUE(ReadBoolText(neither, true)) << neither;
    EXPECT_FALSE(ReadBoolText(neither, false)) << neither;
  }
}

TEST(ValueTextTest, DateTimeText)
{
  // The value counts days from 30 December 1899, with the time as a fraction: 45658.5 is noon on 1
  // January 2025. At midnight the time is left out.
  const struct {
    TDateTime value;
    const char* text;
  } cases[] = {
      {0.0, "30-12-99"},
      {1.0, "31-12-99"},
      {2.0, "1-1-00"},
      {45658.0, "1-1-25"},
      {45658.5, "1-1-25 12:00:00"},
      {45351.0, "29-2-24"},
      {45658.0 + (13 * 3600 + 5 * 60 + 9) / 86400.0, "1-1-25 13:05:09"},
      {36526.0 + 0.25, "1-1-00 06:00:00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(DateText(c.value), c.text);
  }
  // Two-digit years read into 1950..2049.
  EXPECT_EQ(ReadDateText("1-1-25 12:00:00", -1), 45658.5);
  EXPECT_EQ(ReadDateText("1-1-25", -1), 45658.0);
  // This text reads as 1999, although day 1 in the table above, in 1899, is written the same.
  // Dates outside 1950..2049 therefore do not survive the round trip.
  EXPECT_EQ(ReadDateText("31-12-99", -1), 36525.0);
  EXPECT_EQ(ReadDateText("1-1-2025", -1), 45658.0);
  // Most times of day are not exact binary fractions, hence the tolerance; 1e-9 of a day is under
  // a tenth of a millisecond.
  EXPECT_NEAR(ReadDateText("01-01-25 13:05:09", -1), 45658.0 + (13 * 3600 + 5 * 60 + 9) / 86400.0, 1e-9);
  EXPECT_NEAR(ReadDateText(" 1-1-25 6:30 ", -1), 45658.0 + 6.5 / 24, 1e-9);
  // Hour 24, a time without minutes and 29 February in a common year are all refused.
  for (const char* bad : {"", "1/1/25", "32-1-25", "29-2-23", "1-13-25", "1-1-25 24:00:00", "1-1-25 12",
                          "1-1-25x", "1-1", "a-b-c", "1-1-25 12:00:00 x"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(ReadDateText(bad, -1), -1);
  }
}

}  // namespace
}  // namespace quillfen
