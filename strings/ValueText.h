// The filer's text forms of Boolean, integer, float and date-time values.
// Numbers always use "." and never consult the C locale; readers are strict
// and give the caller's default for anything that is not wholly a value.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quillfen {

// Days since 30 December 1899; the fraction is the time of day.
using TDateTime = double;

[[nodiscard]] std::string BoolText(bool Value);
// true/y/yes/t/1 and false/n/no/f/0, any case, blanks around ignored.
[[nodiscard]] bool ReadBoolText(std::string_view Text, bool Default);

[[nodiscard]] std::string IntText(std::int32_t Value);
// Leading blanks or tabs, an optional sign, decimal digits, nothing after.
[[nodiscard]] std::int32_t ReadIntText(std::string_view Text, std::int32_t Default);

// Ten significant digits of the exact value: plain for decimal exponents
// -5..9 ("2.539999962"), else exponent form ("1E10", "1.500000053E-7").
[[nodiscard]] std::string FloatText(float Value);
// A decimal number with optional fraction and exponent, rounded once to float;
// one below the float range rounds to 0 or -0, one above it gives Default.
[[nodiscard]] float ReadFloatText(std::string_view Text, float Default);

// "d-m-yy", then " hh:nn:ss" unless the value is exactly midnight.
[[nodiscard]] std::string DateText(TDateTime Value);
// The same forms (seconds optional); two-digit years 00-49 are 20xx and
// 50-99 are 19xx.
[[nodiscard]] TDateTime ReadDateText(std::string_view Text, TDateTime Default);

}  // namespace quillfen
