// The splash run answered from the options: --replace answers the question
// of files in the way; the theme items to set and the warnings go to
// standard error beside the written paths.
#include "cli/SplashCli.h"

#include "cli/CliFrontEnd.h"
#include "cli/CliRun.h"
#include "android/SplashScreen.h"
#include "core/SplashRun.h"
#include "files/FileUtils.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <ostream>

namespace quillfen {
namespace {

// --size's range for the logo, as the launcher's foreground has one: a
// logo is never below 8 dp, nor above the splash screen's canvas.
constexpr float MinLogoDp = 8;
constexpr float MaxLogoDp = SplashIconDp;

TSplashRequest SplashRequest(const TCliOptions& options)
{
  TSplashRequest request;
  TSplashSetting& setting = request.Setting;
  request.Logo = *options.Splash;
  request.Project = options.Project;
  request.Module = options.Module;
  request.SourceSet = options.SourceSet;
  request.DryRun = options.DryRun;
  request.Trim = options.Trim;
  request.Quality = options.Format.Quality;
  if (options.Name)
    setting.Name = *options.Name;
  setting.Qualifiers = options.Folders.Qualifiers;
  // A night variant without a colour given is dark, as night themes are.
  const bool night = std::find(setting.Qualifiers.Before.begin(), setting.Qualifiers.Before.end(), "night") !=
                     setting.Qualifiers.Before.end();
  setting.Background = options.Background.value_or(night ? "#000000" : "#FFFFFF");
  setting.IconBackground = options.IconBackground;
  setting.Vector = options.Vector;
  setting.Extension = CopyFormatExtensions[options.Format.Format];
  // Clamped before it becomes a whole number, which 1e10 would overflow.
  if (options.IconSize)
    setting.LogoDp = int(std::clamp(std::nearbyint(*options.IconSize), MinLogoDp, MaxLogoDp));
  if (options.Branding) {
    setting.Branding = true;
    request.BrandingImage = *options.Branding;
  }
  return request;
}

void PrintDryRun(const TSplashOutcome& outcome, std::ostream& out)
{
  out << "minimum SDK " << outcome.MinSdk.Value << " (" << outcome.MinSdk.Where << ")\n";
  out << "logo " << outcome.Setting.LogoDp << " dp\n";
  for (const TSplashFile& file : outcome.Files) {
    out << file.Path;
    if (file.Bitmap())
      out << " (" << file.Width << " x " << file.Height << ")";
    out << '\n';
  }
  for (const TResourceFile& file : outcome.Replaced)
    out << "replaces " << PathCombine(file.Folder, file.FileName) << '\n';
}

}  // namespace

int RunSplashCli(const TCliOptions& Options, std::ostream& Out, std::ostream& Err)
{
  const TSplashRequest request = SplashRequest(Options);
  TCliFrontEnd frontEnd(Options, Out, Err, true);
  TSplashOutcome outcome;
  if (const std::optional<int> failed =
          RunSetCommand([&] { return RunSplash(request, frontEnd); }, outcome, SplashConflictMessage, Err))
    return *failed;
  if (Options.DryRun)
    PrintDryRun(outcome, Out);
  for (const std::string& warning : outcome.Warnings)
    Err << warning << '\n';
  Err << outcome.ThemeAdvice;
  return ceDone;
}

}  // namespace quillfen
