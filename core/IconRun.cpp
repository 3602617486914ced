// The icon run. The checks come in the resize-and-copy run's order and with
// its messages; a colour defined in another values file is named and never
// edited, since that file holds the user's other values too.
#include "core/IconRun.h"

#include "android/ProjectFolders.h"
#include "android/ResourceName.h"
#include "files/FileUtils.h"
#include "files/SafeFile.h"
#include "graphics/PngCodec.h"
#include "graphics/WebpEncoder.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <exception>
#include <system_error>
#include <unistd.h>

namespace quillfen {
namespace {

constexpr TBGRAPixel White{255, 255, 255, 255};

// The background layer of Side x Side pixels: the image covering it, or the colour.
TAlphaBitmap BackgroundLayer(const TIconSources& Sources, const TIconSetting& Setting, int Side)
{
  if (Setting.BackgroundImage)
    return CoverBitmap(Sources.Background, Side, Side);
  return FilledBitmap(Side, Side, IconColour(Setting.BackgroundColour));
}

// Background and foreground together on a Layer x Layer canvas, the middle
// Side x Side kept.
TAlphaBitmap VisibleMiddle(const TIconSources& Sources, const TIconSetting& Setting, int Side, int Layer, int Box)
{
  TAlphaBitmap canvas = BackgroundLayer(Sources, Setting, Layer);
  DrawOver(canvas, CenteredLayer(Sources.Foreground, Layer, Box));
  return CropCentre(canvas, Side, Side);
}

// A legacy icon: the visible middle on the legacy background, cut to the
// shape; with no shape, the foreground alone.
TAlphaBitmap LegacyIcon(const TIconFile& File, const TIconSources& Sources, const TIconSetting& Setting)
{
  if (File.Role == irLegacy && Setting.LegacyShape == lsNone)
    return CropCentre(CenteredLayer(Sources.Foreground, File.Layer, File.Box), File.Side, File.Side);
  TIconSetting legacy = Setting;
  if (!Setting.LegacyBackground.empty()) {
    legacy.BackgroundImage = false;
    legacy.BackgroundColour = Setting.LegacyBackground;
  }
  TAlphaBitmap icon = VisibleMiddle(Sources, legacy, File.Side, File.Layer, File.Box);
  constexpr TIconMask Masks[] = {imSquare, imRoundedSquare, imCircle, imSquare};
  ApplyMask(icon, File.Role == irLegacy ? Masks[Setting.LegacyShape] : imCircle);
  return icon;
}

TAlphaBitmap MonochromeLayer(const TIconSources& Sources, const TIconSetting& Setting, int Layer, int Box)
{
  if (Setting.Monochrome == mkImage)
    return CenteredLayer(Sources.Monochrome, Layer, Box);
  return WhiteWithAlpha(CenteredLayer(Sources.Foreground, Layer, Box));
}

std::optional<TCheckFailure> CheckSources(const TIconRequest& request, const TIconSources& sources)
{
  if (request.Setting.Kind == ikNotification && !HasClearPixel(sources.Foreground))
    return TCheckFailure{TRunCheck::Source, std::string(NoTransparencyMessage),
                         "\"" + request.Source +
                             "\" is opaque everywhere: a status bar shows every pixel white, so it would show a "
                             "white square"};
  return std::nullopt;
}

std::optional<TCheckFailure> CheckProject(const TIconRequest& request, TIconOutcome& outcome)
{
  std::vector<std::string> modules;
  outcome.Resources = FindResourceFolder(request.Project, request.Module, modules);
  if (!outcome.Resources.empty())
    return std::nullopt;
  TProjectFolders folders;
  folders.Modules = modules;
  const TFolderKind kind = request.Setting.Kind == ikLauncher ? fkMipmap : fkDrawable;
  return TCheckFailure{TRunCheck::Project, std::string(ProjectInvalidMessage),
                       ProjectFailureCause(request.Project, request.Module, folders, kind)};
}

std::optional<TCheckFailure> CheckName(const TIconSetting& setting)
{
  const std::string fault = ResourceNameFault(setting.Name + ".png");
  if (fault.empty())
    return std::nullopt;
  return TCheckFailure{TRunCheck::Name, std::string(NameGivenInvalidMessage),
                       "\"" + setting.Name + "\": " + fault + " (try \"" +
                           ResourceNameOf(SuggestResourceFileName(setting.Name + ".png")) + "\")"};
}

std::string ShownList(const std::vector<TResourceFile>& files)
{
  std::string list;
  for (const TResourceFile& file : files)
    list += (list.empty() ? "" : ", ") + file.Shown;
  return list;
}

std::optional<TCheckFailure> CheckConflicts(const TIconSetting& setting, IRunFrontEnd& frontEnd,
                                            TIconOutcome& outcome)
{
  if (setting.Kind == ikLauncher && !setting.BackgroundImage) {
    const std::string colour = setting.Name + "_background";
    const auto definitions = ColourDefinitions(outcome.Resources, colour, colour + ".xml");
    if (!definitions.empty())
      return TCheckFailure{TRunCheck::Project, std::string(IconConflictMessage),
                           ShownList(definitions) + " already defines the colour " + colour +
                               ": remove it there (the tool does not edit that file)"};
  }
  outcome.Replaced = IconConflicts(outcome.Resources, outcome.Files);
  if (outcome.Replaced.empty())
    return std::nullopt;
  if (frontEnd.ReplaceFiles(outcome.Replaced))
    return std::nullopt;
  return TCheckFailure{TRunCheck::Project, std::string(IconConflictMessage),
                       ShownList(outcome.Replaced) + ": another value of a resource the icon writes"};
}

// Files that a device prefers to the set's density files: an -anydpi file of
// the same name (other than the set's own adaptive icons) or a density folder
// with a higher version.
std::vector<std::string> HidingWarnings(const TIconSetting& setting, const TIconOutcome& outcome)
{
  const TFolderKind kind = setting.Kind == ikLauncher ? fkMipmap : fkDrawable;
  std::vector<std::string> warnings;
  std::vector<std::string> names;
  for (const TIconFile& file : outcome.Files)
    if (file.Bitmap() && !file.Folder.empty() &&
        std::find(names.begin(), names.end(), file.FileName) == names.end())
      names.push_back(file.FileName);
  for (const std::string& name : names) {
    TDpiFolders folders;
    for (const TIconFile& file : outcome.Files)
      if (file.FileName == name)
        folders[file.Density] = PathCombine(outcome.Resources, file.Folder);
    for (const THidingFile& hiding : HidingFiles(outcome.Resources, kind, folders, name)) {
      const bool own = std::any_of(outcome.Files.begin(), outcome.Files.end(), [&](const TIconFile& file) {
        return file.Folder + "/" + file.FileName == hiding.File.Shown;
      });
      if (!own)
        warnings.push_back(HidingWarning(hiding, setting.MinSdk));
    }
  }
  return warnings;
}

void WriteFiles(const TIconRequest& request, const TIconSources& sources, const TIconOutcome& outcome,
                IRunFrontEnd& frontEnd)
{
  TIconSetting effective = request.Setting;
  effective.MinSdk = outcome.MinSdk.Value;
  for (const TIconFile& file : outcome.Files) {
    if (!file.Folder.empty()) {
      const std::string folder = PathCombine(outcome.Resources, file.Folder);
      if (!DirForce(folder))
        throw EInOutError("Cannot create folder \"" + folder + "\": " + std::generic_category().message(errno));
    }
    if (file.Bitmap())
      WriteIconBitmap(RenderIconFile(file, sources, effective), file.Path,
                      file.Role == irPlayStore ? std::string_view(PngExtension) : effective.Extension,
                      effective.Quality);
    else
      SaveFileSafely(file.Path, file.Role == irBackgroundColour ? BackgroundColourXml(effective)
                                                               : AdaptiveIconXml(effective),
                     TLinkPolicy::Replace);
    frontEnd.CopyWritten(file.Path);
  }
  for (const TResourceFile& file : outcome.Replaced) {
    const std::string path = PathCombine(file.Folder, file.FileName);
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
      throw EInOutError(FileErrorText("remove", path, errno));
    frontEnd.FileRemoved(path);
  }
}

}  // namespace

TBGRAPixel IconColour(const std::string& Text)
{
  if (!IsIconColour(Text))
    return White;
  const auto level = [&](std::size_t at) { return std::uint8_t(std::stoi(Text.substr(at, 2), nullptr, 16)); };
  return {level(5), level(3), level(1), 255};
}

TAlphaBitmap RenderIconFile(const TIconFile& File, const TIconSources& Sources, const TIconSetting& Setting)
{
  switch (File.Role) {
  case irForeground:
    return CenteredLayer(Sources.Foreground, File.Layer, File.Box);
  case irBackground:
    return BackgroundLayer(Sources, Setting, File.Layer);
  case irMonochrome:
    return MonochromeLayer(Sources, Setting, File.Layer, File.Box);
  case irLegacy:
  case irLegacyRound:
    return LegacyIcon(File, Sources, Setting);
  case irPlayStore: {
    // The store wants an opaque square: what a background image leaves clear is white.
    TAlphaBitmap icon = FilledBitmap(File.Side, File.Side, White);
    DrawOver(icon, VisibleMiddle(Sources, Setting, File.Side, File.Layer, File.Box));
    return icon;
  }
  case irNotification:
    return WhiteWithAlpha(CenteredLayer(Sources.Foreground, File.Layer, File.Box));
  case irAdaptive:
  case irAdaptiveRound:
  case irBackgroundColour:
    break;
  }
  return {};
}

TAlphaBitmap RenderMaskedIcon(const TIconSources& Sources, const TIconSetting& Setting, TIconMask Mask, int Side)
{
  const int layer = Side * IconLayerDp / IconVisibleDp;
  const int box = int(std::nearbyint(float(Setting.ForegroundDp) * float(Side) / float(IconVisibleDp)));
  TAlphaBitmap icon = VisibleMiddle(Sources, Setting, Side, layer, box);
  ApplyMask(icon, Mask);
  return icon;
}

TAlphaBitmap RenderThemedIcon(const TIconSources& Sources, const TIconSetting& Setting, TBGRAPixel Ink,
                              TBGRAPixel Paper, int Side)
{
  const int layer = Side * IconLayerDp / IconVisibleDp;
  const int box = int(std::nearbyint(float(Setting.ForegroundDp) * float(Side) / float(IconVisibleDp)));
  TAlphaBitmap shape = CropCentre(MonochromeLayer(Sources, Setting, layer, box), Side, Side);
  for (std::size_t i = 0; i < shape.PixelCount(); ++i)
    shape.Data()[i] = {Ink.blue, Ink.green, Ink.red, shape.Data()[i].alpha};
  TAlphaBitmap icon = FilledBitmap(Side, Side, Paper);
  if (Setting.Monochrome != mkNone)
    DrawOver(icon, shape);
  ApplyMask(icon, imCircle);
  return icon;
}

void WriteIconBitmap(const TAlphaBitmap& Bitmap, const std::string& Path, std::string_view Extension, int Quality)
{
  if (Extension == CopyFormatExtensions[ifWebp])
    return SaveFileSafely(Path, EncodeWebp(Bitmap, Quality), TLinkPolicy::Replace);
  if (Extension != PngExtension)
    throw EInOutError("Cannot write \"" + Path + "\": no encoder for " + std::string(Extension));
  SaveFileSafely(Path, EncodePng(Bitmap), TLinkPolicy::Replace);
}

std::optional<TCheckFailure> CheckIconSources(const TIconRequest& Request, const TIconSources& Sources)
{
  return CheckSources(Request, Sources);
}

TIconSources LoadIconSources(const TIconRequest& Request)
{
  TIconSources sources;
  sources.Foreground.LoadFromFile(Request.Source);
  if (Request.Setting.Trim)
    sources.Foreground = TrimTransparent(sources.Foreground);
  if (Request.Setting.Kind == ikLauncher && Request.Setting.BackgroundImage)
    sources.Background.LoadFromFile(Request.BackgroundImage);
  if (Request.Setting.Kind == ikLauncher && Request.Setting.Monochrome == mkImage)
    sources.Monochrome.LoadFromFile(Request.MonochromeImage);
  return sources;
}

TIconOutcome RunIconSet(const TIconRequest& Request, IRunFrontEnd& FrontEnd)
{
  TIconSources sources;
  try {
    sources = LoadIconSources(Request);
  } catch (const std::exception& error) {
    TIconOutcome outcome;
    outcome.Failure = TCheckFailure{TRunCheck::Source, std::string(SourceInvalidMessage), error.what()};
    return outcome;
  }
  return RunIconSet(Request, sources, FrontEnd);
}

TIconOutcome RunIconSet(const TIconRequest& Request, const TIconSources& Sources, IRunFrontEnd& FrontEnd)
{
  TIconOutcome outcome;
  outcome.Failure = CheckSources(Request, Sources);
  if (!outcome.Failure)
    outcome.Failure = CheckProject(Request, outcome);
  if (!outcome.Failure)
    outcome.Failure = CheckName(Request.Setting);
  if (outcome.Failure)
    return outcome;
  outcome.MinSdk = ReadMinSdk(outcome.Resources);
  TIconSetting setting = Request.Setting;
  setting.MinSdk = outcome.MinSdk.Value;
  if (setting.Extension == CopyFormatExtensions[ifWebp] && setting.MinSdk < WebpMinSdk) {
    outcome.Failure = TCheckFailure{TRunCheck::Project, std::string(WebpMinSdkMessage), WebpMinSdkCause(outcome.MinSdk)};
    return outcome;
  }
  outcome.Files = PlanIconFiles(outcome.Resources, setting);
  outcome.Failure = CheckConflicts(setting, FrontEnd, outcome);
  if (outcome.Failure)
    return outcome;
  if (setting.Kind == ikLauncher)
    outcome.ManifestAdvice = ManifestIconAdvice(outcome.Resources, setting.Name, setting.Round);
  outcome.Warnings = HidingWarnings(setting, outcome);
  if (std::string missing = MissingLegacyIconWarning(outcome.Resources, setting); !missing.empty())
    outcome.Warnings.push_back(std::move(missing));
  if (Request.DryRun)
    return outcome;
  FrontEnd.Working(true);
  try {
    WriteFiles(Request, Sources, outcome, FrontEnd);
  } catch (...) {
    FrontEnd.Working(false);
    throw;
  }
  FrontEnd.Working(false);
  return outcome;
}

}  // namespace quillfen
