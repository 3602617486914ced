// check's rules: what in a project's drawable and mipmap folders breaks the
// build, hides copies, or leaves a density without its copy of a bitmap.
// AuditRules is the one table of them: each row's id, Android lint's id,
// severity and description, and the function that asks the resource table
// its question (audit/Rules.h; the functions live in audit/*Rules.cpp and
// audit/QualifiedSets.cpp).
// Projects come from outside, so reading them is bounded: links that lead out
// of the resources folder are never followed, sizes come from headers, only
// nine-patches, notification icons and adaptive icons' foregrounds are
// decoded (their pixels are the rule), and a damaged file is a finding,
// never an error.
#pragma once

#include "android/Densities.h"
#include "android/MinSdk.h"
#include "android/ResourceTable.h"
#include "audit/Rules.h"
#include "graphics/ImageHeader.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillfen {

// error: the build fails, or a device the module supports shows the
// resource wrongly; note: likely meant so, but worth a word (a bitmap at one
// density, which fill can complete); warning: the rest.
enum class TAuditSeverity : std::uint8_t { Note, Warning, Error };

struct TAuditRule {
  std::string_view Id;
  std::string_view LintId;  // Android lint's id of the same check; empty when lint has none
  TAuditSeverity Severity = TAuditSeverity::Warning;
  std::string_view Description;
  TAskRule Ask = nullptr;  // adds the rule's findings for one source set; null for another platform's rule
};

inline constexpr std::array<TAuditRule, 30> AuditRules{{
    {"missing-density", "IconDensities", TAuditSeverity::Warning,
     "A bitmap resource with copies at several densities lacks one in a density folder that exists", AskMissingDensity},
    {"missing-density-folder", "IconMissingDensityFolder", TAuditSeverity::Warning,
     "A module with bitmaps at several densities lacks a folder for one of mdpi to xxhdpi", AskMissingDensityFolder},
    {"size-mismatch", "IconDipSize", TAuditSeverity::Warning,
     "A copy's size in dp differs from the resource's highest-density copy", AskSizeMismatch},
    {"conflict", "", TAuditSeverity::Error, "Two files define one resource in one folder", AskConflict},
    {"invalid-name", "", TAuditSeverity::Error, "A file name is not a valid resource name", AskInvalidName},
    {"nine-patch", "", TAuditSeverity::Error, "A nine-patch's frame is refused by the build", AskNinePatch},
    {"unused", "", TAuditSeverity::Warning,
     "A file that no device the module supports uses: a preferred folder hides it on every one", AskUnused},
    {"no-monochrome", "MonochromeLauncherIcon", TAuditSeverity::Warning,
     "An adaptive icon has no monochrome layer for themed icons", AskNoMonochrome},
    {"wrong-format", "", TAuditSeverity::Error, "A file's content is not the format its extension names", AskWrongFormat},
    {"bitmap-in-default", "IconLocation", TAuditSeverity::Warning,
     "A bitmap in a folder without density is scaled as mdpi", AskBitmapInDefault},
    {"webp-unsupported", "WebpUnsupported", TAuditSeverity::Error,
     "A WebP file below the minimum SDK that decodes it", AskWebpUnsupported},
    {"vector-and-bitmap", "IconXmlAndPng", TAuditSeverity::Warning,
     "A drawable is both XML and a density bitmap: the bitmap wins at its density", AskVectorAndBitmap},
    {"nodpi-and-density", "IconNoDpi", TAuditSeverity::Warning,
     "A resource is both in a -nodpi folder and in density folders", AskNodpiAndDensity},
    {"duplicate-config", "IconDuplicatesConfig", TAuditSeverity::Warning,
     "The same image stands under two configurations", AskDuplicateConfig},
    {"notification-colours", "IconColors", TAuditSeverity::Error,
     "A notification icon that is not white on transparent shows as a blot", AskNotificationColours},
    {"invalid-vector-path", "InvalidVectorPath", TAuditSeverity::Error,
     "A vector's pathData holds numbers that devices before Android 7.0 cannot parse", AskInvalidVectorPath},
    {"clipped-by-mask", "", TAuditSeverity::Warning,
     "An adaptive icon's foreground has solid art past the 66 dp safe zone that stops short of the layer's edge, or "
     "a notification icon touches its edge", AskClippedByMask},
    {"missing-default", "MissingDefaultResource", TAuditSeverity::Error,
     "A resource only in qualified folders (drawable-night-hdpi): devices outside them find none", AskMissingDefault},
    {"qualified-densities", "", TAuditSeverity::Warning,
     "A night (or other qualified) set of a bitmap has other densities than its plain set", AskQualifiedDensities},
    {"qualified-size", "", TAuditSeverity::Warning,
     "A night (or other qualified) copy differs in pixels from the plain copy of its density", AskQualifiedSize},
    {"one-density", "", TAuditSeverity::Note,
     "A bitmap resource at one density alone: devices at the lower densities whose folders exist scale it", AskOneDensity},
    // The web app's (audit/WebRules.h: AuditWebApp).
    {"web-manifest-invalid", "", TAuditSeverity::Error, "The web app's manifest does not parse as a JSON object",
     nullptr},
    {"web-icon-missing", "", TAuditSeverity::Error, "The web app's manifest names an icon file that is not there",
     nullptr},
    {"web-icon-size", "", TAuditSeverity::Warning,
     "A web app icon's pixel size is not the size its manifest entry states", nullptr},
    {"web-maskable-clipped", "", TAuditSeverity::Warning,
     "A maskable web app icon's picture leaves the central circle of 80 % of its side that every mask keeps",
     nullptr},
    // A cross-platform root's iOS app icon set, asked by AuditIosIconSet (audit/IosRules.h).
    {"ios-contents-invalid", "", TAuditSeverity::Error, "The iOS app icon set's Contents.json does not parse", nullptr},
    {"ios-icon-missing-1024", "", TAuditSeverity::Error,
     "The iOS app icon set has no 1024 x 1024 icon, which the App Store requires", nullptr},
    {"ios-icon-missing-file", "", TAuditSeverity::Error,
     "The iOS app icon set's Contents.json names a file the set does not hold", nullptr},
    {"ios-icon-size", "", TAuditSeverity::Error,
     "An iOS app icon's pixels are not its entry's size times its scale, or it is no PNG", nullptr},
    {"ios-icon-alpha", "", TAuditSeverity::Error,
     "An iOS app icon (light) has an alpha channel, which App Store review refuses", nullptr},
}};

[[nodiscard]] std::string_view SeverityName(TAuditSeverity Severity);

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
  std::string ReadError;  // why its content could not be read, when it could not: "Cannot open file ..."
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
  // The copies that fill makes: one per missing-density finding, and one per
  // lower density folder of a one-density finding; sorted by Shown.
  std::vector<TMissingCopy> Missing;
  TMinSdk MinSdk;                       // the module's, as the rules took it
  // Folders that could not be listed, so their files went unjudged:
  // "drawable-hdpi: Permission denied" ("" for the resources folder itself).
  std::vector<std::string> Unread;
};

// Every finding in the drawable* and mipmap* folders of the source set Set
// of Module in Table; its flavour's files judged over main's beneath them.
[[nodiscard]] TProjectAudit AuditProject(const TResourceTable& Table, std::size_t Module, std::size_t Set);

// The same for the resources folder Resources (with its module's other
// source sets read when it is a source set's).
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
