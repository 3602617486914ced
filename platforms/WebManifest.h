// A web app's manifest as the launcher run reads and rewrites it: its icons
// array updated in place, every other key, its value and its place kept, and
// the text written back with the file's own indentation, so that the user's
// diff shows the icons alone.
#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quillfen {

// A maskable icon's picture must stay inside the circle of this part of its
// side around its centre: what every platform's mask keeps.
inline constexpr double MaskableSafeFraction = 0.8;

// A manifest that cannot be read or parsed; the message names the file and the cause.
class EManifestError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// What an icon is for: shown as it is ("any", the default), cut to the
// platform's shape ("maskable"), or something else the run leaves alone
// ("monochrome" alone, or a purpose it does not know).
enum TIconPurpose : std::uint8_t { ipAny, ipMaskable, ipOther };

// One entry of the manifest's icons array, as its keys give it ("" when absent).
struct TManifestIcon {
  std::size_t Index = 0;  // in the array
  std::string Src;
  std::string Sizes;
  std::string Type;
  std::string Purpose;

  [[nodiscard]] TIconPurpose Kind() const;
  // The side of a square PNG that Sizes states ("192x192"), or 0 for anything
  // else: several sizes, "any", a non-square size, another type.
  [[nodiscard]] int SquarePngSide() const;
};

class TWebManifest {
public:
  // Reads and parses the manifest at Path. Throws EManifestError naming
  // Path with the reader's or the parser's cause (line and column), or
  // saying it is not a JSON object or its icons are not an array.
  [[nodiscard]] static TWebManifest Load(const std::string& Path);
  // The same from Text (tests, and the run's own second reading).
  [[nodiscard]] static TWebManifest Parse(const std::string& Path, std::string_view Text);

  [[nodiscard]] const std::string& Path() const { return FPath; }
  // Each object of the icons array; none when there is no array.
  [[nodiscard]] std::vector<TManifestIcon> Icons() const;
  // Sets Icon's src, sizes, type and purpose on the entry at Icon.Index, or
  // on a new entry at the end when Icon.Index is past the array (the array
  // made, as the last key, when there is none). A key already there keeps
  // its place; an empty Purpose removes the key (the default, "any").
  void SetIcon(const TManifestIcon& Icon);
  // The manifest as text: the indentation it was read with and a final newline.
  [[nodiscard]] std::string Text() const;

private:
  std::string FPath;
  nlohmann::ordered_json FDocument;
  int FIndent = 2;
  char FIndentChar = ' ';
};

// The file a manifest's icon src names, in the web folder WebFolder (where
// the manifest is): relative paths from there, "/..." from its top. Query and
// fragment are dropped and %XX decoded. Empty for a URL with a scheme
// ("https:", "data:"), or one that leads out of the folder.
[[nodiscard]] std::string ManifestIconFile(const std::string& WebFolder, std::string_view Src);

}  // namespace quillfen
