// Resource names: the rule that Android's build applies to file-based
// resources, and the nearest name that keeps it.
#include "android/ResourceName.h"

#include <algorithm>
#include <array>

namespace quillfen {
namespace {

constexpr std::array<std::string_view, 53> JavaKeywords{
    "abstract", "assert",     "boolean",   "break",     "byte",      "case",         "catch",
    "char",     "class",      "const",     "continue",  "default",   "do",           "double",
    "else",     "enum",       "extends",   "false",     "final",     "finally",      "float",
    "for",      "goto",       "if",        "implements", "import",   "instanceof",   "int",
    "interface", "long",      "native",    "new",       "null",      "package",      "private",
    "protected", "public",    "return",    "short",     "static",    "strictfp",     "super",
    "switch",   "synchronized", "this",    "throw",     "throws",    "transient",    "true",
    "try",      "void",       "volatile",  "while"};

bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsNameChar(char c) { return IsLower(c) || IsDigit(c) || c == '_'; }

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Only text is lowered, so suffix must already be in lower case; a capital in it could never
// match. The size test comes first because stepping back further than text is long would be
// invalid.
bool EndsWithIgnoreCase(std::string_view text, std::string_view suffix)
{
  return text.size() >= suffix.size() &&
         std::equal(suffix.begin(), suffix.end(), text.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                    [](char a, char b) { return a == AsciiLower(b); });
}

// The character that starts at At, a whole UTF-8 sequence when it is one, so
// that a fault names "é" rather than half of it.
std::string_view CharacterAt(std::string_view text, std::size_t at)
{
  std::size_t end = at + 1;
  // A byte from 0xC0 up leads a multi-byte sequence and bytes of the form 10xxxxxx continue it:
  // "é" is C3 A9, so end moves from at + 1 to at + 2.
  if (static_cast<unsigned char>(text[at]) >= 0xC0)
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
      ++end;
  return text.substr(at, end - at);
}

}  // namespace

TResourceFileName SplitResourceFileName(std::string_view FileName)
{
  // ".9.png" has to be tried before ".png", which it also ends in; otherwise "bg.9.png" would
  // split into "bg.9" and ".png".
  for (std::string_view extension : {NinePatchExtension, PngExtension, WebpExtension})
    if (EndsWithIgnoreCase(FileName, extension)) {
      const std::size_t at = FileName.size() - extension.size();
      return {std::string(FileName.substr(0, at)), std::string(FileName.substr(at))};
    }
  return {std::string(FileName), {}};
}

bool IsNinePatchName(std::string_view FileName)
{
  return EndsWithIgnoreCase(FileName, NinePatchExtension);
}

bool IsJavaKeyword(std::string_view Word)
{
  return std::find(JavaKeywords.begin(), JavaKeywords.end(), Word) != JavaKeywords.end();
}

std::string ResourceNameFault(std::string_view FileName)
{
  const std::string name = SplitResourceFileName(FileName).Name;
  if (name.empty())
    return "the resource name before the extension is empty";
  const auto bad = std::find_if_not(name.begin(), name.end(), IsNameChar);
  if (bad != name.end())
    return "\"" + std::string(CharacterAt(name, static_cast<std::size_t>(bad - name.begin()))) +
           "\" is not allowed: a resource name holds only lowercase a-z, 0-9 and \"_\"";
  // Every character has passed IsNameChar by now, so this catches only a leading digit or "_", as
  // in "1icon" or "_bg".
  if (!IsLower(name.front()))
    return "a resource name must start with a letter";
  if (IsJavaKeyword(name))
    return "\"" + name + "\" is a Java keyword";
  return {};
}

std::string SuggestResourceFileName(std::string_view FileName)
{
  // Returning here keeps a valid "a__b.png" as it is; the loop below would merge its two
  // underscores.
  if (ResourceNameFault(FileName).empty())
    return std::string(FileName);
  std::string lower(FileName);
  std::transform(lower.begin(), lower.end(), lower.begin(), AsciiLower);
  const TResourceFileName parts = SplitResourceFileName(lower);
  std::string name;
  for (char c : parts.Name) {
    // Each byte of a non-ASCII character lands in the second branch, where the test on back()
    // leaves one "_" for the whole run: "1 é" becomes "1_".
    if (IsLower(c) || IsDigit(c))
      name += c;
    else if (name.empty() || name.back() != '_')
      name += '_';
  }
  // An empty name gives "ic", so ".png" becomes "ic.png", and "_bg" becomes "ic_bg" without a
  // doubled underscore. The keyword test sees the lowered name, which is how "New.png" becomes
  // "ic_new.png".
  if (name.empty() || name.front() == '_')
    name = "ic" + name;
  else if (IsDigit(name.front()) || IsJavaKeyword(name))
    name = "ic_" + name;
  return name + parts.Extension;
}

}  // namespace quillfen
