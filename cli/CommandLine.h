// The headless command's arguments.
#pragma once

#include "android/IconSet.h"
#include "android/Qualifiers.h"
#include "audit/ProjectAudit.h"
#include "core/ImageDetails.h"
#include "graphics/ImageFileWriter.h"
#include "platforms/AppPlatforms.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace quillfen {

// Run: resize and copy sources; Check: audit a project; Fill: make its
// missing density copies.
enum class TCliAction { Run, Help, Version, Check, Fill };

enum class TReportFormat { Text, Json, Sarif };

// More threads than this would only cost memory: each holds a source's run.
inline constexpr unsigned MaxJobs = 1024;

struct TCliOptions {
  TCliAction Action = TCliAction::Run;
  float Size = 1.0f;  // as the size field would hold it: through NormalizeSize in Units
  TUnitKind Units = ukInch;
  TFolderSet Folders;  // the kind, and qualifiers from --night and --qualifier
  bool Create = false;  // make the density folders of a fresh project
  std::string Module;   // the Gradle module to write into, when not empty
  std::string SourceSet;  // the module's source set to write into (src/<set>/res), when not empty
  bool DryRun = false;
  bool Replace = false; // remove other files of a copy's resource once the copy is in place
  TOutputFormat Format;  // --format and --quality
  bool Vector = false;   // --format vector: one vector drawable from an SVG
  std::vector<std::string> Sources;  // in the order given
  std::optional<std::string> Name;   // the copies' file name, when not the source's
  std::string Source;                // the one source that a run works on
  std::string Project;
  unsigned Jobs = 0;  // sources made at the same time; 0: one per processor
  bool Null = false;  // written paths end in NUL instead of a line feed
  bool Quiet = false; // no progress and no notes
  std::optional<TIconKind> Icon;   // --launcher or --notification: an icon set instead of copies
  std::optional<float> IconSize;   // --size as given, for an icon's foreground in dp
  bool UnitsGiven = false;
  std::optional<std::string> Background;  // "#RRGGBB" or an image
  std::optional<std::string> Monochrome;  // "auto", "none" or an image
  bool IconSizePercent = false;           // --size N%: of the launcher icon's layer
  bool Trim = false;                      // cut the source's clear margin first
  std::optional<TLegacyShape> LegacyShape;
  std::optional<std::string> LegacyBackground;  // "#RRGGBB"
  bool NoLegacy = false;
  bool NoRound = false;
  bool NoPlayStore = false;
  std::optional<std::vector<TAppPlatform>> Platforms;  // --platforms; every platform the root has when not given
  bool IosSizes = false;                               // the full legacy list of iOS icon sizes
  std::optional<std::string> Splash;          // --splash LOGO: a splash screen instead of copies
  std::optional<std::string> IconBackground; // "#RRGGBB" behind the splash screen's logo
  std::optional<std::string> Branding;       // the splash screen's branding image
  TReportFormat Report = TReportFormat::Text;  // check's output
  std::vector<std::string> Rules;              // check reports only these; all when empty
  TAuditSeverity FailOn = TAuditSeverity::Warning;  // check's findings of this severity or above give status 1
  std::string Baseline;       // check reports only findings not recorded in this file, when not empty
  std::string WriteBaseline;  // check records its findings in this file, when not empty
};

// A command line that cannot be run; the message says why.
class EUsageError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Arguments without the program name; a first argument "check" or "fill"
// names those commands. Throws EUsageError.
[[nodiscard]] TCliOptions ParseCommandLine(const std::vector<std::string>& Arguments);

[[nodiscard]] std::string UsageText();

}  // namespace quillfen
