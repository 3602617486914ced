// Making an icon set: a launcher icon (adaptive layers, legacy icons, the
// Play Store icon) or a status-bar icon, from the user's images, with the
// checks of the resize-and-copy run and its questions.
#pragma once

#include "android/ProjectValues.h"
#include "android/IconSet.h"
#include "android/MinSdk.h"
#include "core/IconSources.h"
#include "core/RunKit.h"
#include "core/VectorChecks.h"
#include "graphics/IconImage.h"
#include "vector/VectorImage.h"

#include <optional>
#include <string>
#include <vector>

namespace quillfen {

inline constexpr std::string_view IconConflictMessage = "Other files of the icon's resources are in the project";
inline constexpr std::string_view NoTransparencyMessage = "The source has no transparent pixel";


struct TIconRequest {
  TIconSetting Setting;          // its MinSdk is read from the module
  std::string Source;            // the foreground, or the status-bar picture
  std::string BackgroundImage;   // when Setting.BackgroundImage
  std::string MonochromeImage;   // when Setting.Monochrome is mkImage
  std::string Project;
  std::string Module;
  std::string SourceSet;  // the module's source set to write into (src/<set>/res), when not empty
  bool DryRun = false;
};

struct TIconOutcome {
  std::optional<TCheckFailure> Failure;  // then nothing was written
  std::string Resources;
  TMinSdk MinSdk;
  std::vector<TIconFile> Files;          // as planned (the XML files are written first)
  std::vector<TResourceFile> Replaced;   // files in the way: removed after a run that writes
  std::string ManifestAdvice;            // for a launcher icon whose manifest does not show it
  std::vector<std::string> Warnings;     // files of another folder that hide the density files
  // With TIconSetting::Vector: the layers' vector drawables, and how like
  // its source the foreground draws (once compared).
  std::string ForegroundVector;
  std::string MonochromeVector;
  std::optional<TDrawingDifference> Difference;
};

// The pixels of one bitmap file of the set.
[[nodiscard]] TAlphaBitmap RenderIconFile(const TIconFile& File, const TIconSources& Sources,
                                          const TIconSetting& Setting);

// The launcher icon as a device shows it: its layers' visible middle at
// Side x Side pixels, cut to Mask.
[[nodiscard]] TAlphaBitmap RenderMaskedIcon(const TIconSources& Sources, const TIconSetting& Setting, TIconMask Mask,
                                            int Side);

// The themed icon: the monochrome layer's shape in Ink on Paper, cut to a circle.
[[nodiscard]] TAlphaBitmap RenderThemedIcon(const TIconSources& Sources, const TIconSetting& Setting, TBGRAPixel Ink,
                                            TBGRAPixel Paper, int Side);

// The source check alone, as the run makes it first: a status-bar picture
// must have a transparent pixel.
[[nodiscard]] std::optional<TCheckFailure> CheckIconSources(const TIconRequest& Request, const TIconSources& Sources);

// The launcher icon's foreground layer as a vector drawable: SvgText (an
// SVG document) fitted to ForegroundDp in the middle of the 108 dp layer, as
// the bitmap layer places it; White for the monochrome layer, which shows
// by its alpha alone. Throws ENotVectorDrawable or EImageError.
[[nodiscard]] TVectorDrawable IconLayerVector(std::string_view SvgText, int ForegroundDp, bool White = false);

// Reads the images a request names (an SVG kept as a document, drawn at
// each file's size; a trimmed one drawn once, large, and cut). Throws
// EInOutError or EImageError naming the file.
[[nodiscard]] TIconSources LoadIconSources(const TIconRequest& Request, const TValuesWarning& Skipped = {});

// The run: checks (source, project, name, the values file, other files of
// the same resources), then the set committed by CommitPlan: folders made,
// every file written, the files in the way removed. Errors while writing
// (EInOutError) pass to the caller after the folders made are removed
// again; files written before stay, and nothing is removed.
[[nodiscard]] TIconOutcome RunIconSet(const TIconRequest& Request, IRunFrontEnd& FrontEnd);

// The same with the images already read (the dialog holds them).
[[nodiscard]] TIconOutcome RunIconSet(const TIconRequest& Request, const TIconSources& Sources,
                                      IRunFrontEnd& FrontEnd);

}  // namespace quillfen
