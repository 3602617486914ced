/*
 * Reads an icon set's Contents.json into ordered JSON, answers questions about single image
 * entries, and writes the JSON back as text. Reading reports failure through the Error field
 * instead of throwing for bad JSON, and Json is then null. The entry functions treat a missing key
 * and one of the wrong type alike, mostly as an empty string, so odd entries are classified and
 * not rejected. The writer recurses once per nesting level and relies on the depth limit that the
 * parser enforces.
 */
#include "platforms/IosIconSet.h"

#include "files/FileUtils.h"
#include "files/SmallFile.h"
#include "platforms/BoundedJson.h"

#include <charconv>
#include <cmath>

namespace quillfen {
namespace {

// What Xcode writes into a new icon set before any icon is in it.
TOrderedJson EmptyContents()
{
  TOrderedJson json = TOrderedJson::object();
  json["images"] = TOrderedJson::array();
  // Each inner pair starts with a string, so the library builds an object here and not an array of
  // arrays.
  json["info"] = {{"author", "xcode"}, {"version", 1}};
  return json;
}

// Returns the reason the document cannot be used, or an empty string when it can. A missing
// "images" passes, so callers must be ready for an object without it.
std::string ShapeFault(const TOrderedJson& json)
{
  if (!json.is_object())
    return "it is not a JSON object";
  const auto images = json.find("images");
  if (images == json.end())
    return {};  // an icon set before any icon: the run adds the array
  if (!images->is_array())
    return "its \"images\" is not an array";
  for (const TOrderedJson& entry : *images)
    if (!entry.is_object())
      return "an entry of its \"images\" is not an object";
  return {};
}

// A decimal number, the whole of Text; none otherwise.
std::optional<double> Number(std::string_view text)
{
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used up, so "60x60" is no number. Written as !(value > 0), the test
  // also turns away NaN, which from_chars accepts; infinity gets through and is stopped by the
  // upper limit in EntryPixels.
  if (error != std::errc() || end != text.data() + text.size() || !(value > 0))
    return std::nullopt;
  return value;
}

// The caller has already written what precedes the value on its line; indent is the column of the
// closing bracket. An empty array at indent 2 comes out as "[", an empty line, then "]" after two
// spaces.
void WriteValue(const TOrderedJson& value, int indent, std::string& text)
{
  const std::string inner(std::size_t(indent + 2), ' ');
  const std::string outer(std::size_t(indent), ' ');
  if (value.is_object()) {
    text += "{\n";
    std::size_t count = 0;
    for (auto item = value.begin(); item != value.end(); ++item) {
      text += (count++ == 0 ? "" : ",\n") + inner + TOrderedJson(item.key()).dump() + " : ";
      WriteValue(item.value(), indent + 2, text);
    }
    text += "\n" + outer + "}";
  } else if (value.is_array()) {
    text += "[\n";
    std::size_t count = 0;
    for (const TOrderedJson& item : value) {
      text += (count++ == 0 ? "" : ",\n") + inner;
      WriteValue(item, indent + 2, text);
    }
    text += "\n" + outer + "]";
  } else {
    text += value.dump();
  }
}

}  // namespace

TIosContents ReadIosContents(const std::string& IconSet)
{
  TIosContents contents;
  contents.Path = PathCombine(IconSet, std::string(IosContentsName));
  const TSmallFile file = ReadSmallFile(contents.Path);
  contents.Exists = file.Exists;
  // An absent file is a new icon set, not an error, so this comes before the test for a failed
  // read.
  if (!file.Exists) {
    contents.Json = EmptyContents();
    return contents;
  }
  if (!file.Read()) {
    contents.Error = file.Error;
    return contents;
  }
  try {
    contents.Json = ParseBoundedJson(file.Text);
  } catch (const EJsonError& error) {
    contents.Error = "\"" + contents.Path + "\" does not parse as JSON: " + error.what();
    return contents;
  }
  if (const std::string fault = ShapeFault(contents.Json); !fault.empty()) {
    contents.Error = "\"" + contents.Path + "\" is not an icon set's Contents.json: " + fault;
    contents.Json = nullptr;
  }
  return contents;
}

std::string EntryText(const TOrderedJson& Entry, std::string_view Key)
{
  const auto found = Entry.find(Key);
  return found != Entry.end() && found->is_string() ? found->get<std::string>() : std::string();
}

bool IsIosEntry(const TOrderedJson& Entry)
{
  const std::string idiom = EntryText(Entry, "idiom");
  if (idiom == "iphone" || idiom == "ipad" || idiom == "ios-marketing")
    return true;
  const std::string platform = EntryText(Entry, "platform");
  // EntryText gives "" both for no "platform" and for one that is not a string; the find tells
  // them apart, so only a truly absent key counts as iOS.
  return idiom == "universal" && (platform == "ios" || Entry.find("platform") == Entry.end());
}

std::string EntryAppearance(const TOrderedJson& Entry)
{
  const auto appearances = Entry.find("appearances");
  if (appearances == Entry.end() || !appearances->is_array())
    return {};
  for (const TOrderedJson& appearance : *appearances)
    if (appearance.is_object() && EntryText(appearance, "appearance") == "luminosity")
      return EntryText(appearance, "value");
  return {};
}

std::optional<int> EntryPixels(const TOrderedJson& Entry)
{
  const std::string size = EntryText(Entry, "size");
  const std::size_t x = size.find('x');
  if (x == std::string::npos)
    return std::nullopt;
  const std::optional<double> width = Number(std::string_view(size).substr(0, x));
  const std::optional<double> height = Number(std::string_view(size).substr(x + 1));
  std::string scaleText = EntryText(Entry, "scale");
  // Also guarantees that back() below has a character to read.
  if (scaleText.empty())
    scaleText = "1x";
  if (!width || !height || *width != *height || scaleText.back() != 'x')
    return std::nullopt;
  const std::optional<double> scale = Number(std::string_view(scaleText).substr(0, scaleText.size() - 1));
  // Keeps the product within int's range before the conversion.
  if (!scale || *width * *scale > 1e6)
    return std::nullopt;
  // "83.5x83.5" at "2x" gives 167. In the default rounding mode a half goes to the even neighbour,
  // so 83.5 at "1x" gives 84 and 20.5 gives 20.
  return int(std::nearbyint(*width * *scale));
}

std::string IosContentsText(const TOrderedJson& Json)
{
  std::string text;
  WriteValue(Json, 0, text);
  return text + "\n";
}

}  // namespace quillfen
