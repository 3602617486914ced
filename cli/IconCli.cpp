// The icon run answered from the options: --replace answers the question of
// files in the way; notes (the manifest, a notification icon's usual name)
// go to standard error beside the written paths.
#include "cli/IconCli.h"

#include "android/ResourceName.h"
#include "cli/CliFrontEnd.h"
#include "cli/CliRun.h"
#include "core/IconRun.h"
#include "core/PlatformIconRun.h"
#include "files/FileUtils.h"
#include "strings/ShellQuote.h"

#include <cmath>
#include <algorithm>
#include <exception>
#include <ostream>

namespace quillfen {
namespace {

// Copies the parsed options into the request that both run paths below take. Options.Icon is
// dereferenced unchecked, so the caller must have set it. A field not assigned here keeps the
// default of its own type.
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
  // The format value is used directly as an index, so the extension table must stay in the order
  // of the format enumeration.
  setting.Extension = CopyFormatExtensions[options.Format.Format];
  setting.Quality = options.Format.Quality;
  setting.Trim = options.Trim;
  setting.Qualifiers = options.Folders.Qualifiers;
  // A notification icon leaves here, so size, legacy, background and monochrome options given with
  // it have no effect on its request.
  if (setting.Kind == ikNotification) {
    // Without --name the resource name is derived from the source's file name; a launcher run
    // without one keeps the setting's default instead.
    setting.Name = options.Name ? *options.Name : ResourceNameOf(ExtractFileName(options.Source));
    return request;
  }
  if (options.Name)
    setting.Name = *options.Name;
  // A percentage is converted by its own function. A plain size is rounded and then held to the
  // limits while still a float, so the cast to int only sees a value in range. With the default
  // rounding mode halves go to the even number: 66.5 becomes 66 and 67.5 becomes 68, if the limits
  // allow them.
  if (options.IconSize && options.IconSizePercent)
    setting.ForegroundDp = ForegroundDpFromPercent(*options.IconSize);
  else if (options.IconSize)
    setting.ForegroundDp = int(std::clamp(std::nearbyint(*options.IconSize), float(MinForegroundDp),
                                          float(MaxForegroundDp)));
  setting.LegacyShape = options.LegacyShape.value_or(lsRoundedSquare);
  setting.LegacyBackground = options.LegacyBackground.value_or("");
  // The options say what to leave out and the setting what to make, hence the negations here and
  // in the next two lines.
  setting.Legacy = !options.NoLegacy;
  setting.Round = !options.NoRound;
  setting.PlayStore = !options.NoPlayStore;
  setting.Vector = options.Vector;
  // Whatever IsIconColour does not accept is taken as an image path, so a mistyped colour ends up
  // as a file to load.
  if (options.Background && IsIconColour(*options.Background)) {
    setting.BackgroundColour = *options.Background;
  } else if (options.Background) {
    setting.BackgroundImage = true;
    request.BackgroundImage = *options.Background;
  }
  // "none" turns the layer off, while "auto" and an absent option both leave the setting's
  // default. Any other text is an image path, so a file really called none has to be given as
  // ./none.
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
    // Only a bitmap has a pixel side worth printing; other files are listed by path alone.
    if (file.Bitmap())
      out << " (" << file.Side << " x " << file.Side << ")";
    out << '\n';
  }
  if (outcome.Difference)
    out << "foreground vector against its source: " << outcome.Difference->Text() << " at 4 px a dp\n";
  for (const TResourceFile& file : outcome.Replaced)
    out << "replaces " << PathCombine(file.Folder, file.FileName) << '\n';
}

// The platforms a launcher run writes: those the user named, each of which
// the root must have, or else every one it has. Empty after telling Err why.
std::vector<TAppPlatform> ChoosePlatforms(const TCliOptions& options, const TAppPlatforms& found, std::ostream& err)
{
  if (!options.Platforms)
    return EveryPlatform(found);
  // The first named platform that is missing ends the search, and the empty list makes RunIconCli
  // stop before any set is started, including those of platforms that were found.
  for (const TAppPlatform platform : *options.Platforms) {
    if (found.Has(platform))
      continue;
    err << options.Project << " has no " << (platform == apIos ? "iOS" : "web") << " app\n"
        << (platform == apIos ? "no AppIcon.appiconset in an .xcassets folder below ios/ or iosApp/"
                              : "no manifest.json or manifest.webmanifest in web/, public/ or src/")
        << '\n';
    return {};
  }
  return *options.Platforms;
}

bool Chosen(const std::vector<TAppPlatform>& platforms, TAppPlatform platform)
{
  return std::find(platforms.begin(), platforms.end(), platform) != platforms.end();
}

void PrintPlatformDryRun(const TPlatformIconPlan& plan, std::ostream& out)
{
  for (const std::string& line : plan.Listing)
    out << line << '\n';
  for (const TResourceFile& file : plan.Replaced)
    out << "replaces " << PathCombine(file.Folder, file.FileName) << '\n';
}

// Everything here goes to err, in dry and real runs alike, which keeps out to the paths and
// listings a script may read.
void PrintNotes(const TIconOutcome& outcome, const TCliOptions& options, const TIconSetting& setting,
                std::ostream& err)
{
  if (options.DryRun)
    for (const TResourceFile& file : outcome.Replaced)
      err << "would remove " << ShellQuoted(PathCombine(file.Folder, file.FileName)) << '\n';
  // Beside "removed": the files the set was (or would be) written over.
  for (const std::string& path : outcome.Overwritten)
    err << (options.DryRun ? "would overwrite " : "overwrote ") << ShellQuoted(path) << '\n';
  for (const std::string& warning : outcome.Warnings)
    err << warning << '\n';
  if (!outcome.ManifestAdvice.empty())
    err << outcome.ManifestAdvice << '\n';
  // Only advice: the exit status stays the same. For the name bell it suggests --name
  // ic_stat_bell.
  if (setting.Kind == ikNotification && !setting.Name.starts_with("ic_stat_"))
    err << "note: status-bar icons are usually named with the prefix ic_stat_ (e.g. --name ic_stat_"
        << setting.Name << ")\n";
}

// Android's set alone: the run checks, writes and tells.
int RunAndroidSet(const TCliOptions& options, const TIconRequest& request, std::ostream& out, std::ostream& err)
{
  TCliFrontEnd frontEnd(options, out, err, true);
  TIconOutcome outcome;
  // A value returned is the exit status of a run that has already failed; an empty optional means
  // outcome can be used below.
  if (const std::optional<int> failed =
          RunSetCommand([&] { return RunIconSet(request, frontEnd); }, outcome, IconConflictMessage, err))
    return *failed;
  if (options.DryRun)
    PrintDryRun(outcome, out);
  PrintNotes(outcome, options, request.Setting, err);
  return ceDone;
}

// Every chosen platform's files checked and planned before any is written,
// then written; the command tells failures as RunSetCommand does.
int RunPlatformSets(const TCliOptions& options, const TIconRequest& request, const TAppPlatforms& found,
                    const std::vector<TAppPlatform>& platforms, std::ostream& out, std::ostream& err)
{
  TIconSources sources;
  // Loading has its own try because nothing is written yet: a bad source gives ceCheckFailed,
  // whereas an exception from the run below gives ceWriteFailed.
  try {
    sources = LoadIconSources(request);
  } catch (const std::exception& error) {
    err << SourceInvalidMessage << '\n' << error.what() << '\n';
    return ceCheckFailed;
  }
  TCliFrontEnd frontEnd(options, out, err, true);
  const TPlatformIconRequest platformRequest{request.Setting, found, options.IosSizes};
  TPlatformSetsOutcome outcome;
  try {
    outcome = RunPlatformIconSets(request, sources, platformRequest, platforms, frontEnd);
  } catch (const std::exception& error) {
    err << error.what() << '\n';
    return ceWriteFailed;
  }
  if (outcome.Failure) {
    // The flag is true only for a conflict that also has files listed to replace; any other
    // failure is printed without it.
    PrintSetFailure(*outcome.Failure, outcome.Failure->Message == IconConflictMessage && !outcome.Replaced.empty(),
                    err);
    // Checked separates the two stages: a failure before the checks were through is ceCheckFailed,
    // one after them ceWriteFailed.
    return outcome.Checked ? ceWriteFailed : ceCheckFailed;
  }
  if (options.DryRun) {
    // The Android listing opens with a minimum SDK line, which would mean nothing in a run for iOS
    // or web alone.
    if (Chosen(platforms, apAndroid))
      PrintDryRun(outcome.Android, out);
    for (const TPlatformIconPlan& plan : outcome.Plans)
      PrintPlatformDryRun(plan, out);
  }
  PrintNotes(outcome.Android, options, request.Setting, err);
  for (const TPlatformIconPlan& plan : outcome.Plans)
    for (const std::string& note : plan.Notes)
      err << note << '\n';
  return ceDone;
}

}  // namespace

int RunIconCli(const TCliOptions& Options, std::ostream& Out, std::ostream& Err)
{
  const TIconRequest request = IconRequest(Options);
  // Other kinds go straight to the Android set, so the project is not searched for platforms and
  // the platforms option is not looked at.
  if (request.Setting.Kind != ikLauncher)
    return RunAndroidSet(Options, request, Out, Err);
  const TAppPlatforms found = FindAppPlatforms(Options.Project);
  const std::vector<TAppPlatform> platforms = ChoosePlatforms(Options, found, Err);
  if (platforms.empty())
    return ceCheckFailed;
  // The whole list is compared, so only a single Android entry takes the simpler path; Android
  // with iOS goes on to RunPlatformSets, where all are planned together.
  if (platforms == std::vector<TAppPlatform>{apAndroid})
    return RunAndroidSet(Options, request, Out, Err);
  return RunPlatformSets(Options, request, found, platforms, Out, Err);
}

}  // namespace quillfen
