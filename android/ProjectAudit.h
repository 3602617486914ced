// The audit rules: what in a project's drawable and mipmap folders breaks the
// build, hides copies, or leaves a density without its copy of a bitmap.
// Projects come from outside, so reading them is bounded: links that lead out
// of the resources folder are never followed, sizes come from headers, only a
// nine-patch is decoded (its frame is the rule), and a damaged file is a
// finding, never an error.
#pragma once

#include "android/Densities.h"
#include "graphics/ImageHeader.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace quillfen {

struct TAuditRule {
  std::string_view Id;
  std::string_view Description;
  bool BuildFails = false;  // the Android build stops on it
};

inline constexpr std::array<TAuditRule, 9> AuditRules{{
    {"missing-density", "A bitmap resource lacks its copy in a density folder that exists", false},
    {"size-mismatch", "A copy's size in dp differs from the resource's highest-density copy", false},
    {"conflict", "Two files define one resource in one folder", true},
    {"invalid-name", "A file name is not a valid resource name", true},
    {"nine-patch", "A nine-patch's frame is refused by the build", true},
    {"hidden", "An -anydpi resource hides the copies in density folders", false},
    {"no-monochrome", "An adaptive icon has no monochrome layer for themed icons", false},
    {"wrong-format", "A file's content is not the format its extension names", true},
    {"bitmap-in-default", "A bitmap in a folder without density is scaled as mdpi", false},
}};

// The rule of Id, or null.
[[nodiscard]] const TAuditRule* FindAuditRule(std::string_view Id);

struct TAuditFinding {
  std::string Rule;
  std::string Path;     // relative to the resources folder, with "/"
  std::string Message;

  friend bool operator==(const TAuditFinding&, const TAuditFinding&) = default;
};

// A bitmap copy of a resource in a density folder, as its header gives it.
struct TDensityCopy {
  TDotsPerInch Density = dpiMedium;
  std::string Folder;    // the folder's path
  std::string FileName;
  std::string Shown;     // "drawable-xxxhdpi/ic_star.png"
  std::string ReadPath;  // where its content was read (a link's target); empty when it was not
  TImageHeader Header;
  bool NinePatch = false;
};

// A density folder that lacks a copy of a bitmap resource, and what a copy
// there would be made from.
struct TMissingCopy {
  TFolderKind Kind = fkDrawable;
  TDotsPerInch Density = dpiMedium;
  std::string Folder;  // the folder's path
  std::string Shown;   // "drawable-xxxhdpi/ic_star"
  TDensityCopy Source;  // the resource's highest-density copy
};

struct TProjectAudit {
  std::vector<TAuditFinding> Findings;  // sorted by path, then rule
  std::vector<TMissingCopy> Missing;    // one per missing-density finding, in the same order
};

// Every finding in the drawable* and mipmap* folders of Resources.
[[nodiscard]] TProjectAudit AuditProject(const std::string& Resources);

// The pixels that Pixels at density From give at density To, rounded with
// halves to even as the size model rounds.
[[nodiscard]] int ScaledPixels(int Pixels, TDotsPerInch From, TDotsPerInch To);

// The size of Source's copy at density To, a nine-patch's frame included
// (its picture scaled, the frame kept at one pixel).
struct TCopySize {
  int Width = 0;
  int Height = 0;
};
[[nodiscard]] TCopySize ScaledCopySize(const TDensityCopy& Source, TDotsPerInch To);

}  // namespace quillfen
