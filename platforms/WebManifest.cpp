/*
 * Loads a web manifest into ordered JSON, lists its icons, updates them in place and writes the
 * document back with the indentation it had. Load reads the file and hands its text to Parse,
 * which checks the shape that Icons and SetIcon then rely on: an object whose "icons", if present,
 * is an array. An icon's Index ties a listed icon to its array entry, so it is what carries a
 * change back. Mapping an icon's src to a file path is separate and works on the text alone,
 * without looking at the disk.
 */
#include "platforms/WebManifest.h"

#include "files/FileUtils.h"
#include "files/SmallFile.h"
#include "platforms/BoundedJson.h"

#include <algorithm>
#include <charconv>

namespace quillfen {
namespace {

using TJson = nlohmann::ordered_json;

std::string StringKey(const TJson& Entry, const char* Key)
{
  const auto found = Entry.find(Key);
  return found != Entry.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// Sets Key to Value where it stands, or adds it at the end; an empty Value removes it.
void SetKey(TJson& Entry, const char* Key, const std::string& Value)
{
  if (Value.empty())
    Entry.erase(Key);
  else
    Entry[Key] = Value;
}

// The indentation of the first indented line: Flutter's template uses four
// spaces, most others two; a one-line manifest is written with two.
void ReadIndent(std::string_view Text, int& Indent, char& IndentChar)
{
  // The search starts after the first newline, so the opening line is not considered, and blank
  // lines are skipped. For "{", a newline and four spaces before a key, Indent becomes 4. When no
  // line is indented, the caller's values stay.
  for (std::size_t line = Text.find('\n'); line != std::string_view::npos; line = Text.find('\n', line + 1)) {
    std::size_t at = line + 1;
    while (at < Text.size() && (Text[at] == ' ' || Text[at] == '\t'))
      ++at;
    if (at == line + 1 || at == Text.size() || Text[at] == '\n' || Text[at] == '\r')
      continue;
    IndentChar = Text[line + 1];
    Indent = int(at - line - 1);
    return;
  }
}

void WordList(std::string_view Text, std::vector<std::string>& Words)
{
  std::size_t at = 0;
  while (at < Text.size()) {
    // Without a further separator the end of the text closes the last word; neighbouring
    // separators give end == at and add nothing.
    const std::size_t end = std::min(Text.find_first_of(" \t\n\r\f", at), Text.size());
    if (end > at)
      Words.emplace_back(Text.substr(at, end - at));
    at = end + 1;
  }
}

int HexDigit(char c)
{
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

}  // namespace

// "any" wins wherever it stands, so "maskable any" is ipAny. Words are compared with their case.
TIconPurpose TManifestIcon::Kind() const
{
  std::vector<std::string> words;
  WordList(Purpose, words);
  if (words.empty())
    return ipAny;
  for (const std::string& word : words)
    if (word == "any")
      return ipAny;
  for (const std::string& word : words)
    if (word == "maskable")
      return ipMaskable;
  return ipOther;
}

int TManifestIcon::SquarePngSide() const
{
  const bool png = Type.empty() ? Src.ends_with(".png") || Src.ends_with(".PNG") : Type == "image/png";
  const std::size_t x = Sizes.find_first_of("xX");
  // Comparing everything after the first x rejects lists too: "48x48 96x96" compares "48" with "48
  // 96x96" and gives 0.
  if (!png || x == std::string::npos || Sizes.substr(0, x) != Sizes.substr(x + 1))
    return 0;
  int side = 0;
  const auto [end, error] = std::from_chars(Sizes.data(), Sizes.data() + x, side);
  return error == std::errc() && end == Sizes.data() + x && side > 0 ? side : 0;
}

TWebManifest TWebManifest::Load(const std::string& Path)
{
  const TSmallFile file = ReadSmallFile(Path);
  // For a file that does not exist the message is put together here; other failures carry the
  // reader's own cause.
  if (!file.Read())
    throw EManifestError(file.Exists ? file.Error : "Cannot open file \"" + Path + "\": No such file or directory");
  return Parse(Path, file.Text);
}

TWebManifest TWebManifest::Parse(const std::string& Path, std::string_view Text)
{
  TWebManifest manifest;
  manifest.FPath = Path;
  try {
    manifest.FDocument = ParseBoundedJson(Text);
  } catch (const EJsonError& error) {
    throw EManifestError("Cannot parse web manifest \"" + Path + "\": " + error.what());
  }
  if (!manifest.FDocument.is_object())
    throw EManifestError("Cannot parse web manifest \"" + Path + "\": it is not a JSON object");
  // "icons": null is refused here as well, so a null seen in SetIcon can only be a key that was
  // just added.
  if (const auto icons = manifest.FDocument.find("icons"); icons != manifest.FDocument.end() && !icons->is_array())
    throw EManifestError("Cannot parse web manifest \"" + Path + "\": its \"icons\" is not an array");
  ReadIndent(Text, manifest.FIndent, manifest.FIndentChar);
  return manifest;
}

std::vector<TManifestIcon> TWebManifest::Icons() const
{
  std::vector<TManifestIcon> icons;
  const auto array = FDocument.find("icons");
  if (array == FDocument.end())
    return icons;
  for (std::size_t i = 0; i < array->size(); ++i) {
    const TJson& entry = (*array)[i];
    // Entries that are not objects are left out but still counted in Index: for [7, {...}] the one
    // icon returned has Index 1.
    if (entry.is_object())
      icons.push_back({i, StringKey(entry, "src"), StringKey(entry, "sizes"), StringKey(entry, "type"),
                       StringKey(entry, "purpose")});
  }
  return icons;
}

void TWebManifest::SetIcon(const TManifestIcon& Icon)
{
  // operator[] adds a missing key at the end with a null value, which is then made an array.
  TJson& array = FDocument["icons"];
  if (array.is_null())
    array = TJson::array();
  TJson* entry = nullptr;
  if (Icon.Index < array.size() && array[Icon.Index].is_object()) {
    entry = &array[Icon.Index];
  } else {
    array.push_back(TJson::object());
    // Taken after push_back, which may move the array's elements.
    entry = &array.back();
  }
  // An empty string removes its key for each of these four, not for purpose alone, so Icon must be
  // filled in completely. Other keys of the entry are untouched.
  SetKey(*entry, "src", Icon.Src);
  SetKey(*entry, "sizes", Icon.Sizes);
  SetKey(*entry, "type", Icon.Type);
  SetKey(*entry, "purpose", Icon.Purpose);
}

std::string TWebManifest::Text() const
{
  return FDocument.dump(FIndent, FIndentChar, false, nlohmann::json::error_handler_t::strict) + "\n";
}

std::string ManifestIconFile(const std::string& WebFolder, std::string_view Src)
{
  Src = Src.substr(0, std::min(Src.find_first_of("?#"), Src.size()));
  const std::size_t colon = Src.find(':');
  // A colon before the first slash marks a scheme. With no slash, find gives npos, the largest
  // value, so "data:x" is caught, while "icons/a:b.png" passes as a path.
  if (Src.empty() || Src.starts_with("//") || (colon != std::string_view::npos && colon < Src.find('/')))
    return {};
  std::string decoded;
  // Decoding comes after the query is cut and before the path is split: "%3F" can be part of a
  // file name, and "%2e%2e" is handled as "..". An incomplete or non-hex escape is kept as it is.
  for (std::size_t i = 0; i < Src.size(); ++i) {
    if (Src[i] == '%' && i + 2 < Src.size() && HexDigit(Src[i + 1]) >= 0 && HexDigit(Src[i + 2]) >= 0) {
      decoded += char(HexDigit(Src[i + 1]) * 16 + HexDigit(Src[i + 2]));
      i += 2;
    } else {
      decoded += Src[i];
    }
  }
  std::vector<std::string> parts;
  std::size_t at = 0;
  while (at <= decoded.size()) {
    const std::size_t end = std::min(decoded.find('/', at), decoded.size());
    const std::string part = decoded.substr(at, end - at);
    if (part == "..") {
      // Going up is allowed only within the parts collected so far: "a/../b.png" gives "b.png",
      // "../b.png" gives nothing.
      if (parts.empty())
        return {};
      parts.pop_back();
    } else if (!part.empty() && part != ".") {
      // "%00" decodes to a NUL, at which C file functions would end the name.
      if (part.find('\0') != std::string::npos)
        return {};
      parts.push_back(part);
    }
    at = end + 1;
  }
  if (parts.empty())
    return {};
  std::string path = WebFolder;
  for (const std::string& part : parts)
    path = PathCombine(path, part);
  return path;
}

}  // namespace quillfen
