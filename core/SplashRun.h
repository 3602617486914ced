// Making a splash screen: the logo sized for the circle the system keeps,
// per density (or one vector), the branding image, the colours in a values
// file of the tool's own and the window background for older devices; with
// the icon sets' checks, their questions and their commit step.
#pragma once

#include "android/ProjectValues.h"
#include "android/MinSdk.h"
#include "android/SplashScreen.h"
#include "core/IconSources.h"
#include "core/RunKit.h"
#include "core/VectorChecks.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillfen {

inline constexpr std::string_view SplashConflictMessage = "Other files of the splash screen's resources are in the project";

struct TSplashRequest {
  TSplashSetting Setting;      // its MinSdk is read from the module, its LogoDp fitted when 0
  std::string Logo;
  std::string BrandingImage;   // when Setting.Branding
  bool Trim = false;           // the logo's clear margin cut off before it is sized
  int Quality = 0;             // a lossy WebP's quality; 0 for lossless
  std::string Project;
  std::string Module;
  std::string SourceSet;
  bool DryRun = false;
};

// The images read: pixels or SVG documents to draw, and for a vector run
// the SVG text to convert.
struct TSplashSources {
  TIconImage Logo;
  TIconImage Branding;
  std::string LogoSvg;
  std::string BrandingSvg;
  std::vector<std::string> Gradients;  // a vector run's, "line N: <linearGradient>", for the minimum SDK
  std::vector<std::string> Notes;      // the converter's: where a vector is close to its SVG but not the same
  // A vector logo or branding that draws too unlike its SVG: the run is
  // refused as the other vector runs are.
  std::optional<TCheckFailure> Unlike;
};

struct TSplashOutcome {
  std::optional<TCheckFailure> Failure;  // then nothing was written
  std::string Resources;
  TMinSdk MinSdk;
  TSplashSetting Setting;                // as written: the minimum SDK and the logo's size filled in
  std::vector<TSplashFile> Files;        // as planned (the XML files are written first)
  std::vector<TResourceFile> Replaced;   // files in the way: removed after a run that writes
  std::string ThemeAdvice;
  std::vector<std::string> Warnings;     // the logo past the circle, files hiding the copies, ...
};

// The logo's larger side in whole dp that puts its farthest visible pixel
// on the edge of the circle Setting keeps (as drawn at xxxhdpi), at most
// the canvas.
[[nodiscard]] int FittedLogoDp(const TIconImage& Logo, const TSplashSetting& Setting);

// The pixels of one bitmap of the splash screen (Setting.LogoDp set).
[[nodiscard]] TAlphaBitmap RenderSplashFile(const TSplashFile& File, const TSplashSources& Sources,
                                            const TSplashSetting& Setting);

// "The logo shows 12.5 dp past the 192 dp circle at the left and right: ...",
// or empty when every visible pixel is inside (half a dp is let pass).
[[nodiscard]] std::string LogoOutsideWarning(const TIconImage& Logo, const TSplashSetting& Setting);

// Reads the images the request names. Throws EInOutError or EImageError
// naming the file; for a vector run, ENotVectorDrawable.
[[nodiscard]] TSplashSources LoadSplashSources(const TSplashRequest& Request,
                                                 const TValuesWarning& Skipped = {});

// The splash screen as Android 12 shows it, Side x Side pixels for the
// icon's canvas: the window's colour, and the circle it keeps of the
// icon background and the logo (Setting.LogoDp set).
[[nodiscard]] TAlphaBitmap RenderSplashPreview(const TSplashSources& Sources, const TSplashSetting& Setting, int Side);

// The run: checks (source, project, name, the values file, other files of
// the same resources), then every file committed by CommitPlan. Errors
// while writing (EInOutError) pass to the caller as the icon run's do.
[[nodiscard]] TSplashOutcome RunSplash(const TSplashRequest& Request, IRunFrontEnd& FrontEnd);

// The same with the images already read (the dialog holds them).
[[nodiscard]] TSplashOutcome RunSplash(const TSplashRequest& Request, const TSplashSources& Sources,
                                       IRunFrontEnd& FrontEnd);

}  // namespace quillfen
