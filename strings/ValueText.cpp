// Text forms of the filer's values, built on std::to_chars/std::from_chars so
// that a user's locale with a "," decimal separator cannot change them.
#include "strings/ValueText.h"

#include "strings/StringUtils.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace quillfen {

namespace {

// Turns Boolean, integer, float and date values into text and back. The number readers check the
// shape of the whole text by hand before std::from_chars converts it, so that function does not
// decide what is accepted. Dates pass through a day count: ReadDateText parses the fields, checks
// them against the calendar and calls DaysFromCivil, while DateText starts from its inverse,
// CivilFromDays. The date helpers share a position, At, which each moves past what it has
// accepted, so they must run in the order of the text.
std::string_view SkipBlanks(std::string_view Text)
{
  const std::size_t first = Text.find_first_not_of(" \t");
  return first == std::string_view::npos ? std::string_view() : Text.substr(first);
}

std::string LowerAscii(std::string Text)
{
  for (char& c : Text)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c + ('a' - 'A'));
  return Text;
}

// The length of a run of decimal digits at the start of Text.
std::size_t DigitRun(std::string_view Text)
{
  std::size_t length = 0;
  while (length < Text.size() && IsDigit(Text[length]))
    ++length;
  return length;
}

// True when Text is wholly: sign? digits ("." digits?)? | "." digits, then an
// optional exponent; at least one digit before the exponent.
bool IsDecimalNumber(std::string_view Text)
{
  std::size_t at = (!Text.empty() && (Text[0] == '+' || Text[0] == '-')) ? 1 : 0;
  // Counts the digits on both sides of the point, so "5." and ".5" pass while "." and "+" fail.
  std::size_t digits = DigitRun(Text.substr(at));
  at += digits;
  if (at < Text.size() && Text[at] == '.') {
    const std::size_t fraction = DigitRun(Text.substr(at + 1));
    digits += fraction;
    at += 1 + fraction;
  }
  if (digits == 0)
    return false;
  if (at < Text.size() && (Text[at] == 'e' || Text[at] == 'E')) {
    ++at;
    if (at < Text.size() && (Text[at] == '+' || Text[at] == '-'))
      ++at;
    const std::size_t exponent = DigitRun(Text.substr(at));
    // An exponent mark needs digits after it: "1e" and "1e+" are refused.
    if (exponent == 0)
      return false;
    at += exponent;
  }
  return at == Text.size();
}

}  // namespace

std::string BoolText(bool Value) { return Value ? "true" : "false"; }

bool ReadBoolText(std::string_view Text, bool Default)
{
  const std::string word = LowerAscii(StrTrim(Text));
  for (const char* yes : {"true", "y", "yes", "t", "1"})
    if (word == yes)
      return true;
  for (const char* no : {"false", "n", "no", "f", "0"})
    if (word == no)
      return false;
  return Default;
}

std::string IntText(std::int32_t Value)
{
  // The longest value, "-2147483648", takes 11 characters, so the conversion cannot run out of
  // room and its error needs no check.
  std::array<char, 16> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), Value);
  return std::string(buffer.data(), result.ptr);
}

std::int32_t ReadIntText(std::string_view Text, std::int32_t Default)
{
  std::string_view number = SkipBlanks(Text);
  const bool negative = !number.empty() && number[0] == '-';
  if (!number.empty() && (number[0] == '-' || number[0] == '+'))
    number.remove_prefix(1);
  // The sign is already gone, so a second one fails here, as in "--5"; from_chars alone would
  // accept that minus. A trailing blank fails too.
  if (number.empty() || DigitRun(number) != number.size())
    return Default;
  // 64 bits hold 2147483648 before the sign is applied, so "-2147483648" is read and "2147483648"
  // gives the default. A number too long even for 64 bits is caught by the error check.
  std::int64_t magnitude = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), magnitude);
  if (error != std::errc() || end != number.data() + number.size())
    return Default;
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
    return Default;
  return static_cast<std::int32_t>(value);
}

std::string FloatText(float Value)
{
  if (std::isnan(Value))
    return "NaN";
  if (std::isinf(Value))
    return Value < 0 ? "-INF" : "INF";
  // Negative zero compares equal as well, so it is written without its sign.
  if (Value == 0.0F)
    return "0";
  // "d.ddddddddde+XX" (or "-d..."): the exact value rounded to 10 digits.
  std::array<char, 32> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), static_cast<double>(Value),
                                    std::chars_format::scientific, 9);
  const std::string_view text(buffer.data(), result.ptr);
  const bool negative = text[0] == '-';
  const std::string_view body = text.substr(negative ? 1 : 0);
  const std::size_t exponentAt = body.find('e');
  std::string digits;
  for (const char c : body.substr(0, exponentAt))
    if (c != '.')
      digits += c;
  // Keeps at least one digit. 1500 arrives as "1.500000000e+03" and leaves the digits "15" with
  // exponent 3.
  while (digits.size() > 1 && digits.back() == '0')
    digits.pop_back();
  std::string_view exponentText = body.substr(exponentAt + 1);
  if (exponentText[0] == '+')
    exponentText.remove_prefix(1);
  int exponent = 0;
  std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);

  std::string out = negative ? "-" : "";
  // Plain form places the point by the exponent. 0.025 has digits "25" and exponent -2, so one
  // zero goes between "0." and the digits; 1500 has "15" and needs 4 whole digits, so two zeros
  // are appended.
  if (exponent > -6 && exponent < 10) {
    if (exponent < 0) {
      out += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else {
      const auto whole = static_cast<std::size_t>(exponent) + 1;
      if (digits.size() <= whole)
        out += digits + std::string(whole - digits.size(), '0');
      else
        out += digits.substr(0, whole) + "." + digits.substr(whole);
    }
    return out;
  }
  out += digits.substr(0, 1);
  if (digits.size() > 1)
    out += "." + digits.substr(1);
  // Writing the exponent as an integer drops its padding: "e-07" becomes "E-7".
  return out + "E" + IntText(exponent);
}

namespace {

// For a decimal number that is not zero: whether its first significant digit
// stands before the decimal point (|value| >= 1). The exponent may have any
// number of digits; it only needs to be compared with the digit's place.
bool AtLeastOne(std::string_view Number)
{
  const std::size_t exponentAt = Number.find_first_of("eE");
  const std::string_view mantissa = Number.substr(0, exponentAt);
  // Without a point find gives npos, and the cap puts the point at the end of the mantissa. In
  // "250" the first significant digit has place 2; in "0.025" it has place -2.
  const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
  const std::size_t first = mantissa.find_first_of("123456789");
  // The power of ten of the first significant digit, before the exponent.
  const std::int64_t place = first < point ? std::int64_t(point - first - 1) : -std::int64_t(first - point);
  if (exponentAt == std::string_view::npos)
    return place >= 0;
  std::string_view exponent = Number.substr(exponentAt + 1);
  const bool negative = exponent[0] == '-';
  if (exponent[0] == '-' || exponent[0] == '+')
    exponent.remove_prefix(1);
  // Leading zeros must not count towards the length tested below. An exponent of zeros only
  // becomes empty, and power then stays 0.
  exponent.remove_prefix(std::min(exponent.find_first_not_of('0'), exponent.size()));
  // place is at most the text's length, so an exponent of more digits decides alone.
  constexpr std::size_t Decisive = 18;
  // Up to 18 digits fit in 64 bits, so the conversion below cannot overflow.
  if (exponent.size() > Decisive)
    return !negative;
  std::int64_t power = 0;
  std::from_chars(exponent.data(), exponent.data() + exponent.size(), power);
  return place + (negative ? -power : power) >= 0;
}

}  // namespace

float ReadFloatText(std::string_view Text, float Default)
{
  std::string_view number = SkipBlanks(Text);
  if (!IsDecimalNumber(number))
    return Default;
  // from_chars takes a leading minus but not a plus. The check above has refused empty text, so
  // the first character exists.
  if (number[0] == '+')
    number.remove_prefix(1);
  float value = 0;
  const auto [end, error] =
      std::from_chars(number.data(), number.data() + number.size(), value, std::chars_format::general);
  // from_chars reports the same error for both ends of the range, and AtLeastOne tells them apart:
  // "1e-50" gives 0, "1e50" the default.
  if (error == std::errc::result_out_of_range && !AtLeastOne(number))
    return number[0] == '-' ? -0.0F : 0.0F;  // below the smallest float: it rounds to zero
  if (error != std::errc() || end != number.data() + number.size())
    return Default;  // above the largest float there is nothing to round to
  return value;
}

namespace {

constexpr std::int64_t MSecsPerDay = 86400000;
// Day 0 of TDateTime, 30 December 1899, counted from 1 March of year 0 as the
// civil-date conversions below count.
constexpr std::int64_t DayZero = 693899;

struct TCivilDate {
  std::int64_t Year;
  int Month;
  int Day;
};

// Gregorian calendar conversions after Howard Hinnant's days_from_civil.
std::int64_t DaysFromCivil(TCivilDate Date)
{
  // Years are counted from March, which puts the leap day last; January and February belong to the
  // year before.
  const std::int64_t y = Date.Year - (Date.Month <= 2 ? 1 : 0);
  // Division rounds towards zero, so negative years are shifted first to get the 400-year era
  // below them.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yearOfEra = y - era * 400;
  // Months from March on follow a pattern of 153 days in five months. 30 December 1899 has era 4,
  // year 299 and day 304 of that year, which makes 693899 and so day 0.
  const std::int64_t dayOfYear = (153 * (Date.Month + (Date.Month > 2 ? -3 : 9)) + 2) / 5 + Date.Day - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - DayZero;
}

TCivilDate CivilFromDays(std::int64_t Days)
{
  const std::int64_t z = Days + DayZero;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t dayOfEra = z - era * 146097;
  // Takes out the leap days before dividing by 365. The last day of an era, 146096, becomes 145999
  // and gives year 399; undivided by this correction it would give 400.
  const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
  const auto day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
  const auto month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
  return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

std::string TwoDigits(std::int64_t Value)
{
  // Value must be 0 to 99, or the first character is not a digit.
  return std::string{static_cast<char>('0' + Value / 10), static_cast<char>('0' + Value % 10)};
}

// Reads 1 to MaxDigits digits at Text[At], moving At past them.
std::optional<int> ReadNumber(std::string_view Text, std::size_t& At, std::size_t MaxDigits)
{
  // A longer run is refused, not cut, and At stays put. Callers allow at most 4 digits, so the
  // value fits an int.
  const std::size_t length = DigitRun(Text.substr(At));
  if (length == 0 || length > MaxDigits)
    return std::nullopt;
  int value = 0;
  std::from_chars(Text.data() + At, Text.data() + At + length, value);
  At += length;
  return value;
}

bool Expect(std::string_view Text, std::size_t& At, char Separator)
{
  if (At >= Text.size() || Text[At] != Separator)
    return false;
  ++At;
  return true;
}

bool IsLeapYear(std::int64_t Year) { return Year % 4 == 0 && (Year % 100 != 0 || Year % 400 == 0); }

int DaysInMonth(std::int64_t Year, int Month)
{
  // Month must be 1 to 12, as it indexes the table; ReadDatePart checks it before calling.
  static constexpr std::array<int, 12> days{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return Month == 2 && IsLeapYear(Year) ? 29 : days[static_cast<std::size_t>(Month - 1)];
}

std::optional<std::int64_t> ReadDatePart(std::string_view Text, std::size_t& At)
{
  const auto day = ReadNumber(Text, At, 2);
  if (!day || !Expect(Text, At, '-'))
    return std::nullopt;
  const auto month = ReadNumber(Text, At, 2);
  if (!month || !Expect(Text, At, '-'))
    return std::nullopt;
  const std::size_t yearAt = At;
  const auto year = ReadNumber(Text, At, 4);
  if (!year || *month < 1 || *month > 12)
    return std::nullopt;
  std::int64_t fullYear = *year;
  // The number of digits written decides, not the value: "50" is 1950, but "0050" is year 50.
  if (At - yearAt <= 2)
    fullYear += *year < 50 ? 2000 : 1900;
  if (*day < 1 || *day > DaysInMonth(fullYear, *month))
    return std::nullopt;
  return DaysFromCivil({fullYear, *month, *day});
}

// "h:m" or "h:m:s", as a fraction of a day.
std::optional<double> ReadTimePart(std::string_view Text, std::size_t& At)
{
  const auto hours = ReadNumber(Text, At, 2);
  if (!hours || !Expect(Text, At, ':'))
    return std::nullopt;
  const auto minutes = ReadNumber(Text, At, 2);
  if (!minutes)
    return std::nullopt;
  std::optional<int> seconds = 0;
  // Without a second colon the seconds stay 0; with one, digits must follow, so "6:30:" is
  // refused.
  if (At < Text.size() && Text[At] == ':')
    seconds = ReadNumber(Text, ++At, 2);
  if (!seconds || *hours > 23 || *minutes > 59 || *seconds > 59)
    return std::nullopt;
  return static_cast<double>((*hours * 60 + *minutes) * 60 + *seconds) / 86400.0;
}

}  // namespace

std::string DateText(TDateTime Value)
{
  // The bound also keeps the cast to whole days and the calendar arithmetic within 64 bits. NaN,
  // infinities and larger values give empty text.
  if (!std::isfinite(Value) || std::fabs(Value) > 1e9)
    return {};
  std::int64_t day = static_cast<std::int64_t>(std::trunc(Value));
  // The time comes from the size of the fraction, even before day 0: -1.25 is day -1, 29 December
  // 1899, at 06:00.
  std::int64_t msecs = std::llround(std::fabs(Value - std::trunc(Value)) * static_cast<double>(MSecsPerDay));
  // Rounding can fill the whole day. 1.9999999999 rounds to 86400000 ms and becomes midnight of
  // day 2; negative values move one day further from zero.
  if (msecs >= MSecsPerDay) {
    msecs = 0;
    day += Value < 0 ? -1 : 1;
  }
  const TCivilDate date = CivilFromDays(day);
  // The remainder is negative for years below 0, so 100 is added to keep TwoDigits in its range.
  std::string text = IntText(date.Day) + "-" + IntText(date.Month) + "-" + TwoDigits((date.Year % 100 + 100) % 100);
  const std::int64_t seconds = msecs / 1000;
  if (msecs != 0)
    text += " " + TwoDigits(seconds / 3600) + ":" + TwoDigits(seconds / 60 % 60) + ":" + TwoDigits(seconds % 60);
  return text;
}

TDateTime ReadDateText(std::string_view Text, TDateTime Default)
{
  const std::string trimmed = StrTrim(Text);
  const std::string_view text(trimmed);
  std::size_t at = 0;
  const auto days = ReadDatePart(text, at);
  if (!days)
    return Default;
  double time = 0;
  // Anything left after the date must be a complete time that reaches the end of the text;
  // otherwise the date is dropped too.
  if (at < text.size()) {
    while (at < text.size() && text[at] == ' ')
      ++at;
    const auto parsed = ReadTimePart(text, at);
    if (!parsed || at != text.size())
      return Default;
    time = *parsed;
  }
  // "29-12-1899 6:00" has day -1 and time 0.25, which gives -1.25.
  const auto date = static_cast<double>(*days);
  // Before day 0 the time of day counts away from zero, as in DateText.
  return date < 0 ? date - time : date + time;
}

}  // namespace quillfen
