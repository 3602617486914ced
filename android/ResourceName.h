// The names that Android's build accepts for the files in a project's
// drawable folders. The part of a file name before its extension (".png",
// ".webp", or ".9.png" for a nine-patch) becomes the resource's identifier in the
// generated R class, so it may hold only lowercase a-z, 0-9 and "_", must
// start with a letter and must not be a Java keyword. A name without one of
// these extensions is all name.
#pragma once

#include <string>
#include <string_view>

namespace quillfen {

inline constexpr std::string_view PngExtension = ".png";
inline constexpr std::string_view NinePatchExtension = ".9.png";
inline constexpr std::string_view WebpExtension = ".webp";

// A copy's file name split into the resource name and its extension:
// ".9.png", ".png", ".webp" or empty. The extension is recognised in any letter case,
// so that a camera's "IMG_1.PNG" is taken as a PNG with a faulty name.
struct TResourceFileName {
  std::string Name;
  std::string Extension;
};
[[nodiscard]] TResourceFileName SplitResourceFileName(std::string_view FileName);

// True when FileName ends in ".9.png" in any letter case.
[[nodiscard]] bool IsNinePatchName(std::string_view FileName);

// Empty when FileName's resource name is valid; otherwise the rule it breaks,
// as a phrase that follows the quoted file name, e.g. for "ic-camera.png":
// "\"-\" is not allowed: a resource name holds only lowercase a-z, 0-9 and \"_\"".
[[nodiscard]] std::string ResourceNameFault(std::string_view FileName);

// The nearest valid file name: lowercase, every other character "_", runs of
// "_" merged into one, and "ic_" before a name that starts with a digit or is
// a Java keyword ("ic" before one that starts with "_"); the extension kept in
// lower case. "Ic Camera.png" gives "ic_camera.png", "1icon.png" "ic_1icon.png".
// A valid name comes back unchanged.
[[nodiscard]] std::string SuggestResourceFileName(std::string_view FileName);

// The reserved words of Java, including the literals true, false and null.
[[nodiscard]] bool IsJavaKeyword(std::string_view Word);

}  // namespace quillfen
