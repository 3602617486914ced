// The icon run. The checks come in the resize-and-copy run's order and with
// its messages; a colour defined in another values file is named and never
// edited, since that file holds the user's other values too.
#include "core/IconRun.h"

#include "android/ProjectFolders.h"
#include "android/ResourceName.h"
#include "core/FileCommit.h"
#include "files/FileUtils.h"
#include "files/FolderList.h"
#include "files/SmallFile.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace quillfen {
namespace {

bool IsResourceNameChar(char c)
{
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
}

constexpr TBGRAPixel White{255, 255, 255, 255};

// The background layer of Side x Side pixels: the image covering it, or the colour.
TAlphaBitmap BackgroundLayer(const TIconSources& Sources, const TIconSetting& Setting, int Side)
{
  if (Setting.BackgroundImage)
    return Sources.Background.Cover(Side, Side);
  return FilledBitmap(Side, Side, IconColour(Setting.BackgroundColour));
}

// Background and foreground together on a Layer x Layer canvas, the middle
// Side x Side kept.
TAlphaBitmap VisibleMiddle(const TIconSources& Sources, const TIconSetting& Setting, int Side, int Layer, int Box)
{
  TAlphaBitmap canvas = BackgroundLayer(Sources, Setting, Layer);
  DrawOver(canvas, Sources.Foreground.Centered(Layer, Box));
  return CropCentre(canvas, Side, Side);
}

// Trimming needs pixels: an SVG is drawn once, larger than any file of a set
// fits it (the Play Store icon's 768 pixels at most), and then cut.
constexpr int TrimDrawingBox = 1024;

TIconImage TrimmedImage(const TIconImage& Image)
{
  return TIconImage(TrimTransparent(Image.Sample(TrimDrawingBox)));
}

// A legacy icon: the visible middle on the legacy background, cut to the
// shape; with no shape, the foreground alone.
TAlphaBitmap LegacyIcon(const TIconFile& File, const TIconSources& Sources, const TIconSetting& Setting)
{
  if (File.Role == irLegacy && Setting.LegacyShape == lsNone)
    return CropCentre(Sources.Foreground.Centered(File.Layer, File.Box), File.Side, File.Side);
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
    return Sources.Monochrome.Centered(Layer, Box);
  return WhiteWithAlpha(Sources.Foreground.Centered(Layer, Box));
}

// An SVG is judged by a drawing of this size: any clear pixel the icon
// would show is there at a status-bar icon's size many times over.
constexpr int ClearCheckBox = 256;

std::optional<TCheckFailure> CheckSources(const TIconRequest& request, const TIconSources& sources)
{
  if (request.Setting.Kind == ikNotification && !HasClearPixel(sources.Foreground.Sample(ClearCheckBox)))
    return TCheckFailure{TRunCheck::Source, std::string(NoTransparencyMessage),
                         "\"" + request.Source +
                             "\" is opaque everywhere: a status bar shows every pixel white, so it would show a "
                             "white square"};
  return std::nullopt;
}

std::optional<TCheckFailure> CheckProject(const TIconRequest& request, TIconOutcome& outcome)
{
  const TFolderKind kind = request.Setting.Kind == ikLauncher ? fkMipmap : fkDrawable;
  return FindSetResources(request.Project, kind, request.Module, request.SourceSet, outcome.Resources);
}

std::optional<TCheckFailure> CheckName(const TIconSetting& setting)
{
  return SetNameFailure(setting.Name, setting.Name + ".png");
}

// One vector layer from the image at Path, into Xml: its conversion judged
// by the module's minimum SDK and, unless Compare is false (the same paths
// as a layer already compared), by how like its source it draws.
std::optional<TCheckFailure> VectorLayer(const std::string& path, const TIconSetting& setting, bool white,
                                         bool compare, TProjectValues& values, TIconOutcome& outcome,
                                         std::string& xml)
{
  std::string svg;
  if (std::optional<TCheckFailure> failure = ReadVectorSource(path, svg, values.ColoursOf()))
    return failure;
  TVectorDrawable layer;
  std::optional<TDrawingDifference> difference;
  try {
    layer = IconLayerVector(svg, setting.ForegroundDp, white);
    if (compare)
      difference = CompareConversion(svg, ConvertSvgToVector(svg, {double(setting.ForegroundDp), white}), white);
  } catch (const std::exception& error) {
    return TCheckFailure{TRunCheck::Source, std::string(VectorSourceMessage), "\"" + path + "\": " + error.what()};
  }
  std::vector<std::string> notes;
  if (std::optional<TCheckFailure> failure = CheckVectorMinSdk(layer, outcome.Resources, outcome.MinSdk, notes))
    return failure;
  if (difference) {
    if (std::optional<TCheckFailure> failure = VectorLikenessFailure(*difference)) {
      failure->Cause = "\"" + path + "\": " + failure->Cause;
      return failure;
    }
    if (!white)
      outcome.Difference = difference;
  }
  for (const std::string& warning : layer.Warnings)
    notes.push_back("\"" + path + "\": " + warning);
  for (std::string& note : notes)
    if (std::find(outcome.Warnings.begin(), outcome.Warnings.end(), note) == outcome.Warnings.end())
      outcome.Warnings.push_back(std::move(note));
  xml = std::move(layer.Xml);
  return std::nullopt;
}

// The foreground and monochrome layers as vector drawables; the automatic
// monochrome layer is the foreground's paths in white.
std::optional<TCheckFailure> VectorLayers(const TIconRequest& request, const TIconSetting& setting,
                                          TProjectValues& values, TIconOutcome& outcome)
{
  if (std::optional<TCheckFailure> failure =
          VectorLayer(request.Source, setting, false, true, values, outcome, outcome.ForegroundVector))
    return failure;
  if (setting.Monochrome == mkNone)
    return std::nullopt;
  const bool image = setting.Monochrome == mkImage;
  return VectorLayer(image ? request.MonochromeImage : request.Source, setting, true, image, values, outcome,
                     outcome.MonochromeVector);
}

// A vector layer in drawable/ is outranked by files of its name in the
// drawable density folders and in the folders above: all go with --replace.
void AddVectorLayerConflicts(TIconOutcome& outcome)
{
  std::vector<TResourceFile>& replaced = outcome.Replaced;
  const std::string root = RealPath(outcome.Resources);
  std::vector<TFolderEntry> folders;
  // A folder that is a link out of the project is compiled by the build all
  // the same: its files of the layer's name are in the way too (and, being
  // outside, refused rather than removed).
  for (TFolderEntry& folder : ListFolder(outcome.Resources, root))
    if ((folder.Kind == TEntryKind::Folder || folder.Kind == TEntryKind::Outside) &&
        VectorLayerFolder(ParseResourceFolderName(folder.Name))) {
      if (folder.Kind == TEntryKind::Outside)
        folder.Path = PathCombine(outcome.Resources, folder.Name);
      folders.push_back(std::move(folder));
    }
  for (const TIconFile& file : outcome.Files) {
    if (file.Bitmap() || (file.Role != irForeground && file.Role != irMonochrome))
      continue;
    for (TResourceFile& other : VectorConflicts(outcome.Resources, file.FileName))
      replaced.push_back(std::move(other));
    const std::string resource = ResourceNameOf(file.FileName);
    for (const TFolderEntry& folder : folders)
      for (const TFolderEntry& found :
           ListFolder(folder.Path, folder.Kind == TEntryKind::Outside ? RealPath(folder.Path) : root))
        if (found.Kind != TEntryKind::Folder && ResourceNameOf(found.Name) == resource)
          replaced.push_back({folder.Path, found.Name, folder.Name + "/" + found.Name});
  }
  SortUniqueFiles(replaced);
}

// A bitmap set's adaptive icon names its layers in mipmap: an earlier vector
// run's layers (drawable/NAME_foreground.xml, or in the drawable folders
// devices prefer to it) are then no device's.
std::vector<TResourceFile> UnusedVectorLayers(const TIconSetting& setting, const TIconOutcome& outcome)
{
  std::vector<TResourceFile> unused;
  if (setting.Kind != ikLauncher || setting.Vector || !setting.Qualifiers.Empty())
    return unused;
  std::vector<std::string> layers;
  for (const TIconFile& file : outcome.Files)
    if ((file.Role == irForeground || file.Role == irMonochrome) && file.Folder.starts_with("mipmap"))
      layers.push_back(ResourceNameOf(file.FileName));
  if (layers.empty())
    return unused;
  const std::string root = RealPath(outcome.Resources);
  // A layer another XML file still names (the round icon the run does not
  // write, a layout) is in use.
  std::vector<std::string> written;
  for (const TIconFile& file : outcome.Files)
    written.push_back(file.Path);
  for (const TFolderEntry& folder : ListFolder(outcome.Resources, root)) {
    if (folder.Kind != TEntryKind::Folder)
      continue;
    for (const TFolderEntry& found : ListFolder(folder.Path, root)) {
      if (found.Kind != TEntryKind::File || !found.Name.ends_with(".xml") ||
          std::find(written.begin(), written.end(), found.Path) != written.end())
        continue;
      const TSmallFile text = ReadSmallFile(found.Path);
      std::erase_if(layers, [&](const std::string& layer) {
        const std::string reference = "@drawable/" + layer;
        for (std::size_t at = text.Text.find(reference); at != std::string::npos;
             at = text.Text.find(reference, at + 1))
          if (const std::size_t end = at + reference.size(); end == text.Text.size() || !IsResourceNameChar(text.Text[end]))
            return true;
        return false;
      });
    }
  }
  for (const TFolderEntry& folder : ListFolder(outcome.Resources, root)) {
    const TResourceFolderName parsed = ParseResourceFolderName(folder.Name);
    if (folder.Kind != TEntryKind::Folder || parsed.Type != "drawable" ||
        !(folder.Name == "drawable" || VectorLayerFolder(parsed)))
      continue;
    for (const TFolderEntry& found : ListFolder(folder.Path, root))
      if (found.Kind != TEntryKind::Folder &&
          std::find(layers.begin(), layers.end(), ResourceNameOf(found.Name)) != layers.end())
        unused.push_back({folder.Path, found.Name, folder.Name + "/" + found.Name});
  }
  SortUniqueFiles(unused);
  return unused;
}

// Unused layers go through the commit step when the front end agrees, and
// are named in a warning when it does not.
void AddUnusedVectorLayers(std::vector<TResourceFile> unused, IRunFrontEnd& frontEnd, TIconOutcome& outcome)
{
  if (unused.empty())
    return;
  if (FilesOutside(outcome.Resources, unused).empty() && frontEnd.ReplaceFiles(unused)) {
    outcome.Replaced.insert(outcome.Replaced.end(), unused.begin(), unused.end());
    SortUniqueFiles(outcome.Replaced);
    return;
  }
  outcome.Warnings.push_back(ShownList(unused) + ": no device uses it once the adaptive icon names the bitmap "
                             "layers in mipmap (--replace removes it)");
}

// A qualified set's vector layer (drawable-night/NAME_foreground.xml) is
// outranked by files of its name in the density or anydpi folders of the
// same qualifiers, and by its own folder with a higher version.
void AddQualifiedVectorLayerConflicts(TIconOutcome& outcome)
{
  const std::string root = RealPath(outcome.Resources);
  for (const TIconFile& file : outcome.Files) {
    if (file.Bitmap() || (file.Role != irForeground && file.Role != irMonochrome))
      continue;
    const TResourceFolderName own = ParseResourceFolderName(file.Folder);
    const std::string resource = ResourceNameOf(file.FileName);
    for (const TFolderEntry& folder : ListFolder(outcome.Resources, root)) {
      TResourceFolderName parsed = ParseResourceFolderName(folder.Name);
      if (folder.Kind != TEntryKind::Folder || folder.Name == file.Folder || parsed.Type != own.Type)
        continue;
      const bool higher = parsed.Qualifiers == own.Qualifiers && parsed.Version > own.Version;
      std::erase_if(parsed.Qualifiers, [](const std::string& qualifier) {
        return qualifier == "anydpi" ||
               std::find(DensityFolderNames.begin(), DensityFolderNames.end(), qualifier) != DensityFolderNames.end();
      });
      if (!higher && (parsed.Qualifiers != own.Qualifiers || folder.Name == file.Folder))
        continue;
      if (!higher && ParseResourceFolderName(folder.Name).Qualifiers.size() == own.Qualifiers.size())
        continue;  // the same qualifiers without a density: its own configuration, which ConflictingFiles covers
      for (const TFolderEntry& found : ListFolder(folder.Path, root))
        if (found.Kind != TEntryKind::Folder && ResourceNameOf(found.Name) == resource)
          outcome.Replaced.push_back({folder.Path, found.Name, folder.Name + "/" + found.Name});
    }
  }
  SortUniqueFiles(outcome.Replaced);
}

std::optional<TCheckFailure> CheckConflicts(const TIconSetting& setting, IRunFrontEnd& frontEnd, TProjectValues& values,
                                            TIconOutcome& outcome)
{
  for (const TIconFile& file : outcome.Files)
    if (file.Role == irBackgroundColour)
      if (const std::string fault =
              OwnValuesFileFault(file.Path, file.Folder + "/" + file.FileName, {setting.Name + "_background"});
          !fault.empty())
        return TCheckFailure{TRunCheck::Project, std::string(IconConflictMessage), fault};
  const bool colourFile = std::any_of(outcome.Files.begin(), outcome.Files.end(),
                                  [](const TIconFile& file) { return file.Role == irBackgroundColour; });
  if (colourFile) {
    const std::string colour = setting.Name + "_background";
    const auto definitions =
        ColourDefinitions(values, outcome.Resources, colour, colour + ".xml", IconValuesFolder(setting.Qualifiers));
    if (!definitions.empty())
      return TCheckFailure{TRunCheck::Project, std::string(IconConflictMessage),
                           ShownList(definitions) + " already defines the colour " + colour +
                               ": remove it there (the tool does not edit that file)"};
  }
  outcome.Replaced = IconConflicts(outcome.Resources, outcome.Files);
  if (setting.Vector && setting.Qualifiers.Empty())
    AddVectorLayerConflicts(outcome);
  else if (setting.Vector)
    AddQualifiedVectorLayerConflicts(outcome);
  std::vector<std::string> paths;
  for (const TIconFile& file : outcome.Files)
    paths.push_back(file.Path);
  // One question covers the files in the way and those left unused.
  std::vector<TResourceFile> unused = UnusedVectorLayers(setting, outcome);
  if (!outcome.Replaced.empty() && FilesOutside(outcome.Resources, unused).empty()) {
    outcome.Replaced.insert(outcome.Replaced.end(), unused.begin(), unused.end());
    SortUniqueFiles(outcome.Replaced);
    unused.clear();
  }
  if (std::optional<TCheckFailure> failure =
          ConfirmReplaced(outcome.Resources, paths, outcome.Replaced, frontEnd, IconConflictMessage, "the icon"))
    return failure;
  AddUnusedVectorLayers(std::move(unused), frontEnd, outcome);
  return std::nullopt;
}

// Files that a device prefers to the set's density files: an -anydpi file of
// the same name (other than the set's own adaptive icons) or a density folder
// with a higher version.
std::vector<std::string> HidingWarnings(const TIconSetting& setting, const TIconOutcome& outcome)
{
  std::vector<std::string> warnings;
  std::vector<std::pair<std::string, std::string>> names;  // folder type and file name
  for (const TIconFile& file : outcome.Files)
    if (std::pair named{ParseResourceFolderName(file.Folder).Type, file.FileName};
        file.Bitmap() && !file.Folder.empty() && std::find(names.begin(), names.end(), named) == names.end())
      names.push_back(std::move(named));
  for (const auto& [type, name] : names) {
    TDpiFolders folders;
    for (const TIconFile& file : outcome.Files)
      if (file.FileName == name && ParseResourceFolderName(file.Folder).Type == type)
        folders[file.Density] = PathCombine(outcome.Resources, file.Folder);
    const TFolderSet kind{type == "mipmap" ? fkMipmap : fkDrawable, setting.Qualifiers};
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

std::string XmlFileText(const TIconFile& file, const TIconSetting& setting, const TIconOutcome& outcome)
{
  switch (file.Role) {
  case irBackgroundColour:
    return BackgroundColourXml(setting);
  case irForeground:
    return outcome.ForegroundVector;
  case irMonochrome:
    return outcome.MonochromeVector;
  default:
    return AdaptiveIconXml(setting);
  }
}

// How a bitmap of the set is encoded: the Play Store takes a PNG whatever
// the set's format.
TOutputFormat IconFileFormat(const TIconFile& file, const TIconSetting& setting)
{
  return file.Role == irPlayStore ? TOutputFormat{} : SetFileFormat(setting.Extension, setting.Quality);
}

// The bytes the run would write as File.
std::string FileBytes(const TIconFile& file, const TIconSources& sources, const TIconSetting& setting,
                      const TIconOutcome& outcome)
{
  if (!file.Bitmap())
    return XmlFileText(file, setting, outcome);
  return EncodeBitmap(RenderIconFile(file, sources, setting), IconFileFormat(file, setting));
}

// A qualified set writes no resource whose every file would be the plain
// set's byte for byte: devices of its qualifiers take the plain one. A
// resource is dropped whole, so a qualified device never scales a copy of
// another density past a plain one of its own.
void DropPlainCopies(const TIconSetting& setting, const TIconSources& sources, TIconOutcome& outcome)
{
  std::vector<TSetFilePlace> places;
  for (const TIconFile& file : outcome.Files)
    places.push_back({file.Folder, file.FileName});
  const std::vector<bool> write =
      FilesOtherThanPlain(outcome.Resources, setting.Qualifiers, places,
                          [&](std::size_t i) { return FileBytes(outcome.Files[i], sources, setting, outcome); });
  KeepMarked(outcome.Files, write);
}

// The set as a plan for the commit step: the XML files ready, each bitmap
// drawn when its turn comes (setting, sources and outcome outlive the
// commit), and every file in the way attached to the file of its resource.
TFilePlan IconFilePlan(const TIconSetting& setting, const TIconSources& sources, const TIconOutcome& outcome)
{
  TFilePlan plan;
  plan.Resources = outcome.Resources;
  for (const TIconFile& file : outcome.Files) {
    const std::string folder = file.Folder.empty() ? std::string() : PathCombine(outcome.Resources, file.Folder);
    if (!folder.empty() && std::find(plan.Folders.begin(), plan.Folders.end(), folder) == plan.Folders.end())
      plan.Folders.push_back(folder);
    TPlannedFile& planned = plan.Files.emplace_back();
    planned.Path = file.Path;
    planned.Format = IconFileFormat(file, setting);
    if (file.Bitmap())
      planned.Content = TDrawBitmap([&file, &sources, &setting] { return RenderIconFile(file, sources, setting); });
    else
      planned.Content = XmlFileText(file, setting, outcome);
  }
  for (const TResourceFile& replaced : outcome.Replaced) {
    std::size_t owner = 0;
    for (std::size_t i = 0; i < outcome.Files.size(); ++i)
      if (ResourceNameOf(outcome.Files[i].FileName) == ResourceNameOf(replaced.FileName)) {
        owner = i;
        break;
      }
    if (!plan.Files.empty())
      plan.Files[owner].Replaces.push_back(replaced);
  }
  return plan;
}

}  // namespace

TAlphaBitmap RenderIconFile(const TIconFile& File, const TIconSources& Sources, const TIconSetting& Setting)
{
  switch (File.Role) {
  case irForeground:
    return Sources.Foreground.Centered(File.Layer, File.Box);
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
    return WhiteWithAlpha(Sources.Foreground.Centered(File.Layer, File.Box));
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

TVectorDrawable IconLayerVector(std::string_view SvgText, int ForegroundDp, bool White)
{
  TVectorOptions options;
  options.WidthDp = ForegroundDp;
  options.White = White;
  options.LayerDp = IconLayerDp;
  return ConvertSvgToVector(SvgText, options);
}

std::optional<TCheckFailure> CheckIconSources(const TIconRequest& Request, const TIconSources& Sources)
{
  return CheckSources(Request, Sources);
}

TIconSources LoadIconSources(const TIconRequest& Request, const TValuesWarning& Skipped)
{
  TIconSources sources;
  // A vector drawable's colours come from the resources it is in.
  TProjectValues values(nullptr, Skipped);
  const TColoursOf colours = values.ColoursOf();
  sources.Foreground = TIconImage::Load(Request.Source, colours);
  if (Request.Setting.Trim)
    sources.Foreground = TrimmedImage(sources.Foreground);
  if (Request.Setting.Kind == ikLauncher && Request.Setting.BackgroundImage)
    sources.Background = TIconImage::Load(Request.BackgroundImage, colours);
  if (Request.Setting.Kind == ikLauncher && Request.Setting.Monochrome == mkImage)
    sources.Monochrome = TIconImage::Load(Request.MonochromeImage, colours);
  return sources;
}

TIconOutcome RunIconSet(const TIconRequest& Request, IRunFrontEnd& FrontEnd)
{
  TIconSources sources;
  try {
    sources = LoadIconSources(Request, [&FrontEnd](const std::string& warning) { FrontEnd.ValuesSkipped(warning); });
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
  // The run's values: its vector layers' colours and the colours its own may clash with, read once.
  TProjectValues values(nullptr, [&FrontEnd](const std::string& warning) { FrontEnd.ValuesSkipped(warning); });
  outcome.Failure = CheckSources(Request, Sources);
  if (!outcome.Failure)
    outcome.Failure = CheckProject(Request, outcome);
  if (!outcome.Failure)
    outcome.Failure = CheckName(Request.Setting);
  if (outcome.Failure)
    return outcome;
  std::vector<std::string> modules;
  outcome.MinSdk = ReadMinSdk(outcome.Resources);
  TIconSetting setting = Request.Setting;
  setting.MinSdk = outcome.MinSdk.Value;
  setting.Overlay = !Request.SourceSet.empty();
  if (SetFileFormat(setting.Extension, 0).Format == ifWebp && (outcome.Failure = WebpFailure(outcome.MinSdk)))
    return outcome;
  if (setting.Kind == ikLauncher && setting.Vector && (outcome.Failure = VectorLayers(Request, setting, values, outcome)))
    return outcome;
  if (setting.Kind == ikLauncher && !setting.Qualifiers.Empty()) {
    setting.Plain = ReadPlainLayers(outcome.Resources, setting.Name);
    const std::string colour = setting.Name + "_background";
    setting.Plain.BackgroundColour = !ColourDefinitions(values, outcome.Resources, colour, {}, "values").empty();
  }
  outcome.Files = PlanIconFiles(outcome.Resources, setting);
  DropPlainCopies(setting, Sources, outcome);
  outcome.Failure = CheckConflicts(setting, FrontEnd, values, outcome);
  if (outcome.Failure)
    return outcome;
  // A flavour's set stands over main's, whose manifest and icons the build merges beneath it.
  const std::string main =
      Request.SourceSet.empty() ? outcome.Resources : FindResourceFolder(Request.Project, Request.Module, modules);
  if (setting.Kind == ikLauncher)
    outcome.ManifestAdvice = ManifestIconAdvice(main, setting.Name, setting.Round);
  // The converter's notes came first; the hiding warnings go beside them.
  for (std::string& warning : HidingWarnings(setting, outcome))
    outcome.Warnings.push_back(std::move(warning));
  for (const auto missingIcons : {MissingLegacyIconWarning, MissingPlainSetWarning})
    if (std::string missing = missingIcons(outcome.Resources, setting);
        !missing.empty() && (main == outcome.Resources || !missingIcons(main, setting).empty()))
      outcome.Warnings.push_back(std::move(missing));
  if (Request.DryRun)
    return outcome;
  CommitPlan(IconFilePlan(setting, Sources, outcome), FrontEnd);
  return outcome;
}

}  // namespace quillfen
