// The icon run answered from the options: --replace answers the question of
// files in the way; notes (the manifest, a notification icon's usual name)
// go to standard error beside the written paths.
#include "cli/IconCli.h"

#include "android/ResourceName.h"
#include "cli/CliFrontEnd.h"
#include "cli/CliRun.h"
#include "core/IconRun.h"
#include "files/FileUtils.h"
#include "strings/ShellQuote.h"

#include <cmath>
#include <exception>
#include <ostream>

namespace quillfen {
namespace {

TIconRequest IconRequest(const TCliOptions& options)
{
  TIconRequest request;
  TIconSetting& setting = request.Setting;
  setting.Kind = *options.Icon;
  request.Source = options.Source;
  request.Project = options.Project;
  request.Module = options.Module;
  request.SourceSet = options.SourceSet;
  request.DryRun = options.DryRun;
  setting.Extension = CopyFormatExtensions[options.Format.Format];
  setting.Quality = options.Format.Quality;
  setting.Trim = options.Trim;
  setting.Qualifiers = options.Folders.Qualifiers;
  if (setting.Kind == ikNotification) {
    setting.Name = options.Name ? *options.Name : ResourceNameOf(ExtractFileName(options.Source));
    return request;
  }
  if (options.Name)
    setting.Name = *options.Name;
  if (options.IconSize && options.IconSizePercent)
    setting.ForegroundDp = ForegroundDpFromPercent(*options.IconSize);
  else if (options.IconSize)
    setting.ForegroundDp = int(std::clamp(std::nearbyint(*options.IconSize), float(MinForegroundDp),
                                          float(MaxForegroundDp)));
  setting.LegacyShape = options.LegacyShape.value_or(lsRoundedSquare);
  setting.LegacyBackground = options.LegacyBackground.value_or("");
  setting.Legacy = !options.NoLegacy;
  setting.Round = !options.NoRound;
  setting.PlayStore = !options.NoPlayStore;
  setting.Vector = options.Vector;
  if (options.Background && IsIconColour(*options.Background)) {
    setting.BackgroundColour = *options.Background;
  } else if (options.Background) {
    setting.BackgroundImage = true;
    request.BackgroundImage = *options.Background;
  }
  if (options.Monochrome && *options.Monochrome == "none") {
    setting.Monochrome = mkNone;
  } else if (options.Monochrome && *options.Monochrome != "auto") {
    setting.Monochrome = mkImage;
    request.MonochromeImage = *options.Monochrome;
  }
  return request;
}

void PrintDryRun(const TIconOutcome& outcome, std::ostream& out)
{
  out << "minimum SDK " << outcome.MinSdk.Value << " (" << outcome.MinSdk.Where << ")\n";
  for (const TIconFile& file : outcome.Files) {
    out << file.Path;
    if (file.Bitmap())
      out << " (" << file.Side << " x " << file.Side << ")";
    out << '\n';
  }
  if (outcome.Difference)
    out << "foreground vector against its source: " << outcome.Difference->Text() << " at 4 px a dp\n";
  for (const TResourceFile& file : outcome.Replaced)
    out << "replaces " << PathCombine(file.Folder, file.FileName) << '\n';
}

}  // namespace

int RunIconCli(const TCliOptions& Options, std::ostream& Out, std::ostream& Err)
{
  const TIconRequest request = IconRequest(Options);
  TCliFrontEnd frontEnd(Options, Out, Err, true);
  TIconOutcome outcome;
  if (const std::optional<int> failed =
          RunSetCommand([&] { return RunIconSet(request, frontEnd); }, outcome, IconConflictMessage, Err))
    return *failed;
  if (Options.DryRun)
    PrintDryRun(outcome, Out);
  if (Options.DryRun)
    for (const TResourceFile& file : outcome.Replaced)
      Err << "would remove " << ShellQuoted(PathCombine(file.Folder, file.FileName)) << '\n';
  // Beside "removed": the files the set was (or would be) written over.
  for (const std::string& path : outcome.Overwritten)
    Err << (Options.DryRun ? "would overwrite " : "overwrote ") << ShellQuoted(path) << '\n';
  for (const std::string& warning : outcome.Warnings)
    Err << warning << '\n';
  if (!outcome.ManifestAdvice.empty())
    Err << outcome.ManifestAdvice << '\n';
  if (request.Setting.Kind == ikNotification && !request.Setting.Name.starts_with("ic_stat_"))
    Err << "note: status-bar icons are usually named with the prefix ic_stat_ (e.g. --name ic_stat_"
        << request.Setting.Name << ")\n";
  return ceDone;
}

}  // namespace quillfen
