// Android's table of configuration qualifiers: each kind's place in a
// folder's name and the API level it implies.
#include "android/Qualifiers.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace quillfen {
namespace {

// Places in a folder's name, in order; the density goes at DensityRank.
enum TRank : int {
  // The order of these values is the sort key in OrderQualifiers, and its split compares with
  // rkDensity, so a new kind must be inserted at its place in the name, not appended.
  rkMcc, rkMnc, rkLocale, rkRegion, rkLayoutDirection, rkSmallestWidth, rkWidth, rkHeight, rkScreenSize,
  rkAspect, rkRound, rkGamut, rkDynamicRange, rkOrientation, rkUiMode, rkNight, rkDensity, rkTouch, rkKeyboard,
  rkTextInput, rkNavKeys, rkNavigation, rkVersion
};

struct TKnownQualifier {
  std::string_view Name;
  TRank Rank;
  int Version;
};

// Place searches this table before it tries any pattern. "car" shows why: its three lowercase
// letters would otherwise pass for a language, whereas here it gets rkUiMode and level 8. A level
// of 0 means that the qualifier implies none.
constexpr TKnownQualifier Known[] = {
    {"ldrtl", rkLayoutDirection, 17}, {"ldltr", rkLayoutDirection, 17},
    {"small", rkScreenSize, 4},       {"normal", rkScreenSize, 4},        {"large", rkScreenSize, 4},
    {"xlarge", rkScreenSize, 9},      {"long", rkAspect, 4},              {"notlong", rkAspect, 4},
    {"round", rkRound, 23},           {"notround", rkRound, 23},          {"widecg", rkGamut, 26},
    {"nowidecg", rkGamut, 26},        {"highdr", rkDynamicRange, 26},     {"lowdr", rkDynamicRange, 26},
    {"port", rkOrientation, 0},       {"land", rkOrientation, 0},         {"car", rkUiMode, 8},
    {"desk", rkUiMode, 8},            {"television", rkUiMode, 13},       {"appliance", rkUiMode, 13},
    {"watch", rkUiMode, 20},          {"vrheadset", rkUiMode, 26},        {"night", rkNight, 8},
    {"notnight", rkNight, 8},         {"notouch", rkTouch, 0},            {"finger", rkTouch, 0},
    {"keysexposed", rkKeyboard, 0},   {"keyshidden", rkKeyboard, 0},      {"keyssoft", rkKeyboard, 0},
    {"nokeys", rkTextInput, 0},       {"qwerty", rkTextInput, 0},         {"12key", rkTextInput, 0},
    {"navexposed", rkNavKeys, 0},     {"navhidden", rkNavKeys, 0},        {"nonav", rkNavigation, 0},
    {"dpad", rkNavigation, 0},        {"trackball", rkNavigation, 0},     {"wheel", rkNavigation, 0},
    {"tvdpi", rkDensity, 13},
};

// The number after Prefix and before Suffix that fills Text, or -1.
int NumberBetween(std::string_view text, std::string_view prefix, std::string_view suffix)
{
  // Requiring more characters than prefix and suffix together keeps the two from overlapping and
  // leaves at least one character, so digits[0] below exists. "dpi" with the suffix "dpi" gives
  // -1.
  if (text.size() <= prefix.size() + suffix.size() || !text.starts_with(prefix) || !text.ends_with(suffix))
    return -1;
  const std::string_view digits = text.substr(prefix.size(), text.size() - prefix.size() - suffix.size());
  int value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // The number must use up all the digits: "sw600dp" gives 600, but "sw6x0dp" stops at the x and
  // gives -1, as does a value too large for int. from_chars accepts a minus sign, hence the
  // separate test for it.
  return error == std::errc() && end == digits.data() + digits.size() && digits[0] != '-' ? value : -1;
}

bool AllOf(std::string_view text, bool (*test)(char))
{
  // Empty text fails, although all_of alone would accept it, so a bare "mcc" is not taken for a
  // country code without digits.
  return !text.empty() && std::all_of(text.begin(), text.end(), test);
}

bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }

struct TPlaced {
  TRank Rank;
  int Version;
};

// Where Qualifier goes in a name and the level it implies; throws for one
// the build does not know.
TPlaced Place(std::string_view qualifier)
{
  for (const TKnownQualifier& known : Known)
    if (known.Name == qualifier)
      return {known.Rank, known.Version};
  // Besides the named densities this takes any number, such as "420dpi". "tvdpi" never gets here:
  // the table above has already answered with level 13.
  if (std::find(DensityFolderNames.begin(), DensityFolderNames.end(), qualifier) != DensityFolderNames.end() ||
      qualifier == "nodpi" || qualifier == "anydpi" || NumberBetween(qualifier, "", "dpi") >= 0)
    return {rkDensity, 4};
  // The build reads a country code of exactly three digits, 001 to 999, and
  // a network code of one to three.
  if (qualifier.starts_with("mcc") && AllOf(qualifier.substr(3), IsDigit)) {
    if (qualifier.size() != 6 || qualifier == "mcc000")
      throw std::invalid_argument("\"" + std::string(qualifier) +
                                  "\" is not a country code: mcc takes three digits, 001 to 999");
    return {rkMcc, 0};
  }
  if (qualifier.starts_with("mnc") && AllOf(qualifier.substr(3), IsDigit)) {
    if (qualifier.size() > 6)
      throw std::invalid_argument("\"" + std::string(qualifier) +
                                  "\" is not a network code: mnc takes one to three digits, 0 to 999");
    return {rkMnc, 0};
  }
  if (NumberBetween(qualifier, "sw", "dp") >= 0)
    return {rkSmallestWidth, 13};
  if (NumberBetween(qualifier, "w", "dp") >= 0)
    return {rkWidth, 13};
  if (NumberBetween(qualifier, "h", "dp") >= 0)
    return {rkHeight, 13};
  // A version qualifier implies its own number, so "v31" gives 31. "v0" fails the test, matches
  // nothing further down and is refused.
  if (const int version = NumberBetween(qualifier, "v", ""); version > 0)
    return {rkVersion, version};
  // Any two or three lowercase letters pass as a language, without a check against a list of
  // languages. This must stay after the table, whose short names would match too.
  if ((qualifier.size() == 2 || qualifier.size() == 3) && AllOf(qualifier, IsLower))
    return {rkLocale, 0};
  if (qualifier.size() == 3 && qualifier[0] == 'r' && AllOf(qualifier.substr(1), IsUpper))
    return {rkRegion, 0};
  // An empty qualifier also ends here, which is how OrderQualifiers refuses a doubled or trailing
  // "-".
  throw std::invalid_argument("\"" + std::string(qualifier) + "\" is not a resource qualifier that Android knows");
}

}  // namespace

TQualifiers OrderQualifiers(const std::vector<std::string>& Given)
{
  std::vector<std::pair<TRank, std::string>> placed;
  for (const std::string& given : Given) {
    std::size_t start = 0;
    // The test is <= so that an empty last part is still looked at: "night-" yields "night" and
    // then "", which Place refuses. For "ldrtl-night" the parts start at 0 and 6, and start
    // becomes 12, past the size of 11, which ends the loop.
    while (start <= given.size()) {
      const std::size_t end = std::min(given.find('-', start), given.size());
      const std::string qualifier = given.substr(start, end - start);
      start = end + 1;
      const TRank rank = Place(qualifier).Rank;
      if (rank == rkDensity)
        throw std::invalid_argument("\"" + qualifier + "\" is a density: each density folder gets its own");
      // The comparison runs over everything placed so far, across all entries of Given, so the
      // same qualifier given twice is refused as well. After it, no two entries share a rank.
      for (const auto& [otherRank, other] : placed)
        if (otherRank == rank)
          throw std::invalid_argument("\"" + other + "\" and \"" + qualifier +
                                      "\" are of one kind: a folder takes one of them");
      placed.emplace_back(rank, qualifier);
    }
  }
  // This waits until all qualifiers are placed because they may come in any order: "rUS" followed
  // by "en" is accepted and sorted into "en", "rUS".
  if (std::any_of(placed.begin(), placed.end(), [](const auto& p) { return p.first == rkRegion; }) &&
      std::none_of(placed.begin(), placed.end(), [](const auto& p) { return p.first == rkLocale; }))
    throw std::invalid_argument("a region (\"rUS\") needs a language before it (\"en-rUS\")");
  std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  TQualifiers ordered;
  // No entry has the density's own rank, since those were refused above, so each falls clearly on
  // one side. Given "v31", "night" and "ldrtl", Before becomes "ldrtl", "night" and After becomes
  // "v31".
  for (auto& [rank, qualifier] : placed)
    (rank < rkDensity ? ordered.Before : ordered.After).push_back(std::move(qualifier));
  return ordered;
}

// Joins the qualifiers as they stand, without sorting or checking them, so the set should hold
// what OrderQualifiers returned.
std::string DensityFolderName(const TFolderSet& Set, TDotsPerInch Density)
{
  std::string name(FolderKindNames[Set.Kind]);
  for (const std::string& qualifier : Set.Qualifiers.Before)
    name += "-" + qualifier;
  name += "-" + std::string(DensityFolderNames[Density]);
  for (const std::string& qualifier : Set.Qualifiers.After)
    name += "-" + qualifier;
  return name;
}

std::string FolderSetName(const TFolderSet& Set)
{
  std::string name(FolderKindNames[Set.Kind]);
  for (const auto* part : {&Set.Qualifiers.Before, &Set.Qualifiers.After})
    for (const std::string& qualifier : *part)
      name += "-" + qualifier;
  return name;
}

// Turns Place's exception into 0, so that EffectiveVersion can take a maximum over the qualifiers
// of any folder name, including ones Place refuses.
int QualifierVersion(std::string_view Qualifier)
{
  try {
    return Place(Qualifier).Version;
  } catch (const std::invalid_argument&) {
    return 0;
  }
}

// Drops each part of the name that equals one of the qualifiers and joins the rest in their old
// order. With Before "night" and After "v31", "drawable-night-hdpi-v31" becomes "drawable-hdpi".
// Parts are compared as whole text, so a "v26" would stay.
std::string PlainFolderName(std::string_view Folder, const TQualifiers& Qualifiers)
{
  std::string plain;
  std::size_t start = 0;
  for (bool first = true; start <= Folder.size(); first = false) {
    const std::size_t end = std::min(Folder.find('-', start), Folder.size());
    const std::string part(Folder.substr(start, end - start));
    const auto in = [&](const std::vector<std::string>& list) {
      return std::find(list.begin(), list.end(), part) != list.end();
    };
    // The first part is the folder's type and is kept whatever the qualifiers are; it is also the
    // one part added without a "-" before it.
    if (first || !(in(Qualifiers.Before) || in(Qualifiers.After)))
      plain += (first ? "" : "-") + part;
    start = end + 1;
  }
  return plain;
}

}  // namespace quillfen
