// An iOS app icon set ("AppIcon.appiconset"): its Contents.json read with
// every key in its order, which of its image entries are iOS's (and so ours
// to replace) and which another platform's (kept as they are), and the text
// written back the way Xcode writes it, so that Xcode's next save changes
// nothing and a second run of the tool is byte-identical.
//
//   TIosContents contents = ReadIosContents(iconSet);
//   if (!contents.Error.empty()) ... // names the file and the cause; never overwrite it
//   for (const auto& entry : contents.Json["images"]) if (IsIosEntry(entry)) ...
//   SaveFileSafely(iconSet + "/Contents.json", IosContentsText(contents.Json));
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace quillfen {

using TOrderedJson = nlohmann::ordered_json;

inline constexpr std::string_view IosContentsName = "Contents.json";

struct TIosContents {
  std::string Path;     // the icon set's Contents.json
  bool Exists = false;  // false: Json is an empty set as Xcode makes one
  TOrderedJson Json;    // an object with an "images" array, when Error is empty
  std::string Error;    // "Cannot read ...", or "\"…/Contents.json\" is not ...: <parser's reason>"
};

// The Contents.json of the icon set folder IconSet. A file that cannot be
// read, does not parse, or is not an object whose "images" is an array of
// objects gives Error and nothing else.
[[nodiscard]] TIosContents ReadIosContents(const std::string& IconSet);

// Whether an image entry is the iOS app's: idiom iphone, ipad or
// ios-marketing, or universal with platform ios or no platform. Watch, Mac
// and other platforms' entries are not.
[[nodiscard]] bool IsIosEntry(const TOrderedJson& Entry);

// The entry's "appearances" value for luminosity ("dark", "tinted"); empty
// for the light (any appearance) icon.
[[nodiscard]] std::string EntryAppearance(const TOrderedJson& Entry);

// The entry's string member Key; empty when it has none or it is not a string.
[[nodiscard]] std::string EntryText(const TOrderedJson& Entry, std::string_view Key);

// The pixel side an entry asks for: its "size" ("83.5x83.5", square) times
// its "scale" ("2x"; 1x when absent), rounded; none when either is missing
// or not of that form, or the size is not square.
[[nodiscard]] std::optional<int> EntryPixels(const TOrderedJson& Entry);

// Json as Xcode writes a Contents.json: two-space indent, "key" : value,
// empty arrays and objects opened and closed on lines of their own, and a
// final newline.
[[nodiscard]] std::string IosContentsText(const TOrderedJson& Json);

}  // namespace quillfen
