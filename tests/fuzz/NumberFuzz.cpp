// Fuzz target: the size field's number grammar (ParseSize) and the filer's
// number readers against a small independent model: a table-driven state
// machine for the grammar and the C library's strtof in the "C" locale for
// the value; and the writers' text read back to the same value.
#include "core/ImageDetails.h"
#include "strings/ValueText.h"
#include "tests/fuzz/FuzzInput.h"

#include <algorithm>
#include <bit>
#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>
#include <locale.h>
#include <optional>

using namespace quillfen;
using quillfen::fuzz::Check;
using quillfen::fuzz::TFuzzInput;

namespace {

enum TState { sStart, sSign, sWhole, sDot, sFraction, sE, sExponentSign, sExponent, sFail };

// The decimal grammar shared by both readers: blanks (space, tab), sign,
// digits with an optional "." and fraction, one digit at least, then an
// optional exponent with at least one digit.
TState Step(TState state, char c)
{
  const bool digit = c >= '0' && c <= '9';
  const bool sign = c == '+' || c == '-';
  switch (state) {
  case sStart:
    if (c == ' ' || c == '\t')
      return sStart;
    return sign ? sSign : digit ? sWhole : c == '.' ? sDot : sFail;
  case sSign:
    return digit ? sWhole : c == '.' ? sDot : sFail;
  case sWhole:
    return digit ? sWhole : c == '.' ? sFraction : c == 'e' || c == 'E' ? sE : sFail;
  case sDot:  // a "." with no digit yet
    return digit ? sFraction : sFail;
  case sFraction:
    return digit ? sFraction : c == 'e' || c == 'E' ? sE : sFail;
  case sE:
    return sign ? sExponentSign : digit ? sExponent : sFail;
  case sExponentSign:
  case sExponent:
    return digit ? sExponent : sFail;
  default:
    return sFail;
  }
}

bool MatchesGrammar(std::string_view text)
{
  TState state = sStart;
  for (const char c : text)
    state = Step(state, c);
  return state == sWhole || state == sFraction || state == sExponent;
}

// A number above the float range is refused by both readers; one below it is
// read as 0 (or -0).
std::optional<float> ModelFloat(std::string_view text)
{
  if (!MatchesGrammar(text))
    return std::nullopt;
  static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
  const std::string copy(text);
  const float value = strtof_l(copy.c_str(), nullptr, c);
  if (std::isinf(value))
    return std::nullopt;
  return value;
}

std::optional<std::int32_t> ModelInt(std::string_view text)
{
  std::size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
    ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-'))
    negative = text[at++] == '-';
  if (at == text.size())
    return std::nullopt;
  std::int64_t magnitude = 0;
  for (; at < text.size(); ++at) {
    if (text[at] < '0' || text[at] > '9')
      return std::nullopt;
    magnitude = std::min<std::int64_t>(magnitude * 10 + (text[at] - '0'), std::int64_t{1} << 40);
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return static_cast<std::int32_t>(value);
}

bool Same(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

// What a reader gives, told apart from its default by asking with two.
template <class T, class TRead>
std::optional<T> ReadWithDefaults(TRead read, T first, T second)
{
  const T a = read(first);
  const T b = read(second);
  if (a == first && b == second)
    return std::nullopt;
  return a;
}

void CheckReaders(std::string_view text)
{
  const std::optional<float> model = ModelFloat(text);
  const std::optional<float> size = ParseSize(text);
  Check(size.has_value() == model.has_value(), "ParseSize accepts what the model accepts");
  if (size)
    Check(Same(*size, *model), "ParseSize gives the model's value");
  const std::optional<float> filerModel = model;
  const std::optional<float> read =
      ReadWithDefaults<float>([text](float d) { return ReadFloatText(text, d); }, 0.25f, 0.75f);
  Check(read.has_value() == filerModel.has_value() ||
            (filerModel && (*filerModel == 0.25f || *filerModel == 0.75f)),
        "ReadFloatText accepts what the model accepts");
  if (read && filerModel)
    Check(Same(*read, *filerModel), "ReadFloatText gives the model's value");

  const std::optional<std::int32_t> intModel = ModelInt(text);
  const std::optional<std::int32_t> readInt =
      ReadWithDefaults<std::int32_t>([text](std::int32_t d) { return ReadIntText(text, d); }, 7, 11);
  Check(readInt.has_value() == intModel.has_value() || (intModel && (*intModel == 7 || *intModel == 11)),
        "ReadIntText accepts what the model accepts");
  if (readInt && intModel)
    Check(*readInt == *intModel, "ReadIntText gives the model's value");
}

// Written values read back as themselves; sizes come back within bounds.
void CheckWriters(TFuzzInput& input)
{
  std::uint32_t bits = 0;
  for (int i = 0; i < 4; ++i)
    bits = bits << 8 | input.Byte();
  const auto value = std::bit_cast<float>(bits);
  const auto integer = std::bit_cast<std::int32_t>(bits);
  Check(ReadIntText(IntText(integer), integer ^ 1) == integer, "IntText reads back");
  if (std::isfinite(value)) {
    // Equal, not the same bits: FloatText writes -0 as "0".
    Check(ReadFloatText(FloatText(value), std::nanf("")) == value, "FloatText reads back");
    Check(ParseSize(FormatSize(value)).has_value(), "FormatSize gives a size ParseSize reads");
  }
  for (TUnitKind units : {ukInch, ukCentimeter, ukDp}) {
    const TNormalizedSize normal = NormalizeSize(value, units);
    Check(normal.Value >= SizeRange(units).Min && normal.Value <= SizeRange(units).Max,
          "a normalised size is within bounds");
    Check(ParseSize(normal.Text) == normal.Value, "a normalised size's text reads as its value");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  // The readers must not depend on the locale: run them under one whose
  // decimal separator is ",", when the machine has it.
  std::setlocale(LC_ALL, "de_DE.UTF-8");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
  TFuzzInput input(Data, Size);
  CheckReaders(input.Rest());
  CheckWriters(input);
  return 0;
}
