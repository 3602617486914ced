/*
 * Plans the files of a launcher or status-bar icon set, builds its adaptive-icon and colour
 * documents as strings, and compares the set with what the resources folder already holds. A
 * TIconSetting goes in, and PlanIconFiles turns it into a list of TIconFile with folder, path and
 * pixel geometry. SetLayers decides which resources the layers are, for the plan and for
 * AdaptiveIconXml alike, so the two agree. For a set with qualifiers, Setting.Plain has to be
 * filled before either runs; ReadPlainLayers supplies the layers but leaves BackgroundColour to
 * the caller. The conflict and warning functions list folders, read files and return what they
 * find.
 */
#include "android/IconSet.h"

#include "android/ResourceName.h"
#include "android/XmlScan.h"
#include "files/FileUtils.h"
#include "files/FolderList.h"
#include "files/SmallFile.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace quillfen {
namespace {

// Indexed by TDotsPerInch, so the values must stay in the enum's order; they are the same as
// DensityDpi's.
constexpr TDensityArray<int> DotsPerInch{120, 160, 240, 320, 480, 640};

// Pixels for Dp scaled by Numerator / Denominator at Density.
int ScaledPixels(int Dp, int Numerator, int Denominator, TDotsPerInch Density)
{
  // Starting from double(Dp) keeps the whole product in floating point, so the division cuts
  // nothing off and the one rounding comes last. nearbyint takes halves to the even number in the
  // default rounding mode: 65 dp at hdpi is 97.5 and gives 98, 67 dp is 100.5 and gives 100.
  return int(std::nearbyint(double(Dp) * DotsPerInch[Density] * Numerator / (160.0 * Denominator)));
}

std::string ParentFolder(const std::string& Path)
{
  std::string path = Path;
  // Trailing slashes go first, or "app/res/" would yield "app/res" instead of "app". The size
  // check keeps "/" itself whole.
  while (path.size() > 1 && path.back() == '/')
    path.pop_back();
  const auto slash = path.rfind('/');
  if (slash == std::string::npos)
    return ".";
  // A slash at position 0 is the root: "/res" gives "/", where the substring would be empty.
  return slash == 0 ? "/" : path.substr(0, slash);
}

TIconFile MakeFile(const std::string& Resources, TIconFileRole Role, TDotsPerInch Density, std::string Folder,
                   std::string FileName, int Side, int Layer, int Box)
{
  TIconFile file{Role, Density, std::move(Folder), std::move(FileName), {}, Side, Layer, Box};
  // Built from the members, because Folder and FileName were moved from on the line above.
  file.Path = PathCombine(PathCombine(Resources, file.Folder), file.FileName);
  return file;
}

// The set's "-vNN" qualifier, or 0.
int SetVersion(const TQualifiers& Qualifiers)
{
  int version = 0;
  for (const std::string& qualifier : Qualifiers.After)
    if (qualifier.starts_with('v'))
      version = std::max(version, QualifierVersion(qualifier));
  // With several version qualifiers the highest counts; 0 means that the set names none.
  return version;
}

// A folder of Type with the set's qualifiers, Middle where the density goes
// (nothing when empty), and Version in place of the set's own (none when 0).
std::string SetFolder(std::string_view Type, const TQualifiers& Qualifiers, std::string_view Middle, int Version)
{
  // The order of the parts matters, since Android accepts qualifiers in one fixed order, with the
  // density in the middle and the version last. Type "mipmap", Before "night", Middle "anydpi" and
  // Version 26 give "mipmap-night-anydpi-v26".
  std::string name(Type);
  for (const std::string& qualifier : Qualifiers.Before)
    name += "-" + qualifier;
  if (!Middle.empty())
    name += "-" + std::string(Middle);
  // Version qualifiers are dropped here because Version replaces them below; a caller that wants
  // the set's own back passes SetVersion. A qualifier that starts with "v" but has no version
  // number stays.
  for (const std::string& qualifier : Qualifiers.After)
    if (!qualifier.starts_with('v') || QualifierVersion(qualifier) == 0)
      name += "-" + qualifier;
  if (Version > 0)
    name += "-v" + std::to_string(Version);
  return name;
}

// Legacy icons serve devices before adaptive icons: none when the module
// or the set's own version qualifier leaves no such device.
bool NeedsLegacy(const TIconSetting& Setting)
{
  // Either condition alone rules legacy icons out: a minimum SDK of 21 needs them for a plain set,
  // but not for one qualified "v31".
  return Setting.MinSdk < AdaptiveIconSdk && SetVersion(Setting.Qualifiers) < AdaptiveIconSdk;
}

TFolderKind KindOf(const TLayerResource& Layer)
{
  // Any type other than mipmap counts as drawable, a colour too, so PlanLauncher checks the
  // background for "color" before it comes here.
  return Layer.Type == "mipmap" ? fkMipmap : fkDrawable;
}

bool DrawableLike(const TLayerResource& Layer)
{
  // False for a colour and also for the empty layer that LayerReference returns when it recognises
  // nothing.
  return Layer.Type == "drawable" || Layer.Type == "mipmap";
}

// Appends the vector layers first, then the bitmaps density by density, the adaptive XML, the
// colour file and last the Play Store icon. PlanIconFiles promises this as the writing order.
void PlanLauncher(const std::string& Resources, const TIconSetting& Setting, std::vector<TIconFile>& Files)
{
  const std::string& name = Setting.Name;
  const bool legacy = Setting.Legacy && NeedsLegacy(Setting);
  const TSetLayers layers = SetLayers(Setting);
  // When SetLayers lets the foreground double as the monochrome layer, planning both would put the
  // same path in the list twice.
  const bool monochrome = Setting.Monochrome != mkNone && layers.Monochrome != layers.Foreground;
  // A colour layer has no bitmap: it gets a values file after the loop instead.
  const bool background = layers.Background.Type != "color";
  if (Setting.Vector) {
    // SetFolder leaves the set's own version out, so it is handed back here to keep the vectors in
    // the folder the qualifiers ask for.
    const int version = SetVersion(Setting.Qualifiers);
    // Vectors fit every density, so each layer is one file in a folder without a density. The zero
    // sizes make Bitmap() false, and dpiMedium is just a filler.
    for (const auto& [role, layer] : {std::pair{irForeground, layers.Foreground}, std::pair{irMonochrome, layers.Monochrome}})
      if (role == irForeground || monochrome)
        Files.push_back(MakeFile(Resources, role, dpiMedium, SetFolder(layer.Type, Setting.Qualifiers, {}, version),
                                 layer.Name + ".xml", 0, 0, 0));
  }
  for (TDotsPerInch density : IconDensities) {
    // 108 dp is 108 pixels at mdpi, 162 at hdpi and 432 at xxxhdpi. The default 66 dp foreground
    // gets a box of 66, 99 and 264.
    const int layer = ScaledPixels(IconLayerDp, 1, 1, density);
    const int box = ScaledPixels(Setting.ForegroundDp, 1, 1, density);
    // The folder kind follows each resource's own type, because a qualified set may take its
    // foreground from the plain set's drawable/ while its legacy icons stay in mipmap/.
    const auto add = [&](TIconFileRole role, const TLayerResource& resource, int side, int canvas, int fitted) {
      Files.push_back(MakeFile(Resources, role, density, DensityFolderName({KindOf(resource), Setting.Qualifiers}, density),
                               resource.Name + Setting.Extension, side, canvas, fitted));
    };
    if (!Setting.Vector)
      add(irForeground, layers.Foreground, layer, layer, box);
    // Box is 0 because no foreground is fitted into the background layer.
    if (background)
      add(irBackground, layers.Background, layer, layer, 0);
    if (monochrome && !Setting.Vector)
      add(irMonochrome, layers.Monochrome, layer, layer, box);
    if (legacy) {
      // The legacy icon is the layers' visible middle (72 dp) shown at 48 dp.
      const int side = ScaledPixels(LegacyIconDp, 1, 1, density);
      // The canvas is larger than the icon, and its middle Side x Side is kept. At hdpi 108 dp x
      // 48/72 gives a canvas of 108 pixels, of which 72 remain, and a 66 dp foreground is fitted
      // into 66.
      const int canvas = ScaledPixels(IconLayerDp, LegacyIconDp, IconVisibleDp, density);
      const int fitted = ScaledPixels(Setting.ForegroundDp, LegacyIconDp, IconVisibleDp, density);
      // Named exactly like the adaptive XML, so that one @mipmap reference serves both: Android
      // picks the XML from anydpi where the folder's version allows it and a density bitmap
      // elsewhere.
      add(irLegacy, {"mipmap", name}, side, canvas, fitted);
      if (Setting.Round)
        add(irLegacyRound, {"mipmap", name + "_round"}, side, canvas, fitted);
    }
  }
  const std::string adaptive = AdaptiveIconFolder(Setting);
  Files.push_back(MakeFile(Resources, irAdaptive, dpiMedium, adaptive, name + ".xml", 0, 0, 0));
  if (Setting.Round)
    Files.push_back(MakeFile(Resources, irAdaptiveRound, dpiMedium, adaptive, name + "_round.xml", 0, 0, 0));
  // Defines the colour that the adaptive XML refers to as @color/NAME_background; without this
  // file the reference would not resolve. It goes to the values folder with the same qualifiers.
  if (!background)
    Files.push_back(MakeFile(Resources, irBackgroundColour, dpiMedium, IconValuesFolder(Setting.Qualifiers),
                             name + "_background.xml", 0, 0, 0));
  // The store shows one icon: the plain set's.
  if (!Setting.PlayStore || !Setting.Qualifiers.Empty())
    return;
  // The store shows the same visible middle at 512 pixels.
  const int canvas = PlayStoreIconSide * IconLayerDp / IconVisibleDp;
  // The canvas above divides evenly, 512 x 108 / 72 = 768, but the foreground may not: 66 dp gives
  // 469.33, rounded to 469.
  const int fitted = int(std::nearbyint(double(Setting.ForegroundDp) * PlayStoreIconSide / IconVisibleDp));
  // Built without MakeFile because its path lies beside Resources, not in it. The empty Folder is
  // also how IconConflicts recognises that this is no resource.
  TIconFile store{irPlayStore, dpiMedium, {}, name + "-playstore.png", PlayStoreIconPath(Resources, name),
                  PlayStoreIconSide, canvas, fitted};
  Files.push_back(std::move(store));
}

// "@drawable/ic_launcher_foreground" taken apart; a framework resource
// ("@android:color/black") or anything else is none of the project's.
TLayerResource LayerReference(const std::string* Value)
{
  // Value is null when the tag lacks the attribute. A colour literal such as "#FFFFFF" fails the
  // "@" test.
  if (!Value || !Value->starts_with('@') || Value->find(':') != std::string::npos)
    return {};
  const std::size_t slash = Value->find('/');
  // Turns away references without a type, such as "@null", and those with nothing after the slash.
  if (slash == std::string::npos || slash + 1 >= Value->size())
    return {};
  return {Value->substr(1, slash - 1), Value->substr(slash + 1)};
}

void PlanNotification(const std::string& Resources, const TIconSetting& Setting, std::vector<TIconFile>& Files)
{
  // Layer equals Side, so nothing is cropped: at hdpi the canvas is 36 pixels and the picture is
  // fitted into 33. The files are PNG whatever Setting.Extension says.
  for (TDotsPerInch density : IconDensities) {
    const int side = ScaledPixels(NotificationIconDp, 1, 1, density);
    Files.push_back(MakeFile(Resources, irNotification, density,
                             DensityFolderName({fkDrawable, Setting.Qualifiers}, density),
                             Setting.Name + ".png", side, side,
                             ScaledPixels(NotificationPictureDp, 1, 1, density)));
  }
}

// The entries of Folder, a folder of Resources.
std::vector<TFolderEntry> FolderEntries(const std::string& Resources, const std::string& Folder)
{
  return ListFolder(Folder, RealPath(Resources));
}

// Whether Folder is a density folder of the set whose adaptive icon is in Adaptive:
// its qualifiers with a density for "anydpi", and its version (none, or one
// a density implies anyway, for a set without).
bool IsLegacyFolderOf(const TResourceFolderName& Folder, const TResourceFolderName& Adaptive)
{
  // The type is not compared here; IconConflicts lets nothing but mipmap folders through. The
  // versions must be equal unless Adaptive has none, in which case a folder passes if its version
  // adds nothing to what its other qualifiers already imply.
  if (Folder.Qualifiers.size() != Adaptive.Qualifiers.size() ||
      (Folder.Version != Adaptive.Version &&
       (Adaptive.Version != 0 || Folder.Version > EffectiveVersion({Folder.Type, Folder.Qualifiers, 0}))))
    return false;
  for (std::size_t i = 0; i < Folder.Qualifiers.size(); ++i) {
    const bool density = std::find(DensityFolderNames.begin(), DensityFolderNames.end(), Folder.Qualifiers[i]) !=
                         DensityFolderNames.end();
    // Where Adaptive has "anydpi" the folder must have a real density, and elsewhere the two must
    // be the same. For "mipmap-night-anydpi", "mipmap-night-xhdpi" matches, while "mipmap-xhdpi"
    // already failed on the number of qualifiers. An anydpi folder does not match, as "anydpi" is
    // not among DensityFolderNames.
    if (Adaptive.Qualifiers[i] == "anydpi" ? !density : Folder.Qualifiers[i] != Adaptive.Qualifiers[i])
      return false;
  }
  return true;
}

void SortUnique(std::vector<TResourceFile>& Files)
{
  // std::unique drops equal neighbours only, so the sort by the same key has to come first.
  std::sort(Files.begin(), Files.end(), [](const auto& a, const auto& b) { return a.Shown < b.Shown; });
  Files.erase(std::unique(Files.begin(), Files.end(), [](const auto& a, const auto& b) { return a.Shown == b.Shown; }),
              Files.end());
}

}  // namespace

int ForegroundDpFromPercent(float Percent)
{
  const float dp = std::nearbyint(Percent * float(IconLayerDp) / 100.0f);
  // Clamped while still a float, so that a huge percentage cannot overflow the conversion to int.
  // 61 percent is 65.88 and gives 66, 5 percent is raised to 8, and 200 percent is cut to 108.
  return int(std::clamp(dp, float(MinForegroundDp), float(MaxForegroundDp)));
}

std::string AdaptiveIconFolder(int MinSdk)
{
  return MinSdk >= AdaptiveIconSdk ? "mipmap-anydpi" : "mipmap-anydpi-v26";
}

std::string AdaptiveIconFolder(const TIconSetting& Setting)
{
  const int version = SetVersion(Setting.Qualifiers);
  // An overlay without a version of 26 or more gets "-v26" even at a minimum SDK of 26, where a
  // plain set gets "mipmap-anydpi". A set qualified "v31" needs neither rule and keeps its 31.
  const bool v26 = NeedsLegacy(Setting) || (Setting.Overlay && version < AdaptiveIconSdk);
  return SetFolder("mipmap", Setting.Qualifiers, "anydpi", v26 ? AdaptiveIconSdk : version);
}

std::string IconValuesFolder(const TQualifiers& Qualifiers)
{
  return SetFolder("values", Qualifiers, {}, SetVersion(Qualifiers));
}

TPlainLayers ReadPlainLayers(const std::string& Resources, const std::string& Name)
{
  TPlainLayers plain;
  std::string found;
  // Starts below 0 so that "mipmap-anydpi", whose version is 0, can be chosen too.
  int version = -1;
  for (const TFolderEntry& entry : FolderEntries(Resources, Resources)) {
    const TResourceFolderName folder = ParseResourceFolderName(entry.Name);
    if (entry.Kind == TEntryKind::Folder && folder.Type == "mipmap" &&
        folder.Qualifiers == std::vector<std::string>{"anydpi"} && folder.Version > version)
      for (const TFolderEntry& file : FolderEntries(Resources, entry.Path))
        if (file.Kind == TEntryKind::File && file.Name == Name + ".xml") {
          // The version moves up only together with a file found, so a higher-versioned folder
          // without NAME.xml does not hide a lower one that has it.
          found = file.Path;
          version = folder.Version;
        }
  }
  const TSmallFile text = found.empty() ? TSmallFile() : ReadSmallFile(found);
  if (!text.Read())
    return plain;
  ScanStartTags(text.Text, [&](std::string_view tag, const TXmlAttributes& attributes) {
    TLayerResource* layer = tag == "background"   ? &plain.Background
                            : tag == "foreground" ? &plain.Foreground
                            : tag == "monochrome" ? &plain.Monochrome
                                                  : nullptr;
    // The first usable reference for each layer wins; a tag whose drawable was not recognised
    // leaves the layer open to a later one.
    if (layer && layer->Name.empty())
      *layer = LayerReference(FindAttribute(attributes, "android:drawable"));
  });
  // Without a usable foreground the other layers are dropped as well. Found() is then false, and
  // SetLayers falls back to the set's own names.
  if (!DrawableLike(plain.Foreground))
    plain = {};
  return plain;
}

TSetLayers SetLayers(const TIconSetting& Setting)
{
  const std::string& name = Setting.Name;
  // Vector moves the foreground and monochrome layers to drawable/; a background image stays a
  // mipmap bitmap.
  const std::string layers = Setting.Vector ? "drawable" : "mipmap";
  TSetLayers set{{Setting.BackgroundImage ? "mipmap" : "color", name + "_background"},
                 {layers, name + "_foreground"},
                 {}};
  if (Setting.Monochrome != mkNone)
    set.Monochrome = {layers, name + "_monochrome"};
  const TPlainLayers& plain = Setting.Plain;
  // A plain set, or a qualified one with no plain icon to override, owns all its layers.
  if (Setting.Qualifiers.Empty() || !plain.Found())
    return set;
  set.Foreground = plain.Foreground;
  // There are three outcomes: a separate monochrome layer of the plain set is overridden under its
  // own name; failing that, mkAuto reuses the foreground and so adds no file; mkImage keeps the
  // set's own NAME_monochrome, because its picture is not the foreground.
  if (Setting.Monochrome != mkNone) {
    // A launcher tints the monochrome layer, keeping only its alpha: the
    // automatic one may be the foreground itself, as the template's is.
    if (DrawableLike(plain.Monochrome) && plain.Monochrome != plain.Foreground)
      set.Monochrome = plain.Monochrome;
    else if (Setting.Monochrome == mkAuto)
      set.Monochrome = set.Foreground;
  }
  // A colour stays a colour where the plain values define it; otherwise it
  // fills the plain set's background layer.
  if (DrawableLike(plain.Background) && (Setting.BackgroundImage || !plain.BackgroundColour))
    set.Background = plain.Background;
  return set;
}

std::vector<TIconFile> PlanIconFiles(const std::string& Resources, const TIconSetting& Setting)
{
  std::vector<TIconFile> files;
  if (Setting.Kind == ikLauncher)
    PlanLauncher(Resources, Setting, files);
  else
    PlanNotification(Resources, Setting, files);
  return files;
}

std::string AdaptiveIconXml(const TIconSetting& Setting)
{
  // Taken from the same function that PlanLauncher uses, so each reference names a resource the
  // plan places.
  const TSetLayers layers = SetLayers(Setting);
  const auto element = [](std::string_view tag, const TLayerResource& layer) {
    return "    <" + std::string(tag) + " android:drawable=\"@" + layer.Type + "/" + layer.Name + "\"/>\n";
  };
  std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                    "<adaptive-icon xmlns:android=\"http://schemas.android.com/apk/res/android\">\n";
  xml += element("background", layers.Background) + element("foreground", layers.Foreground);
  // Written even when the layer is the foreground itself, although the plan then has no separate
  // file for it.
  if (Setting.Monochrome != mkNone)
    xml += element("monochrome", layers.Monochrome);
  return xml + "</adaptive-icon>\n";
}

std::string BackgroundColourXml(const TIconSetting& Setting)
{
  // The name has to stay NAME_background, as SetLayers refers to the colour by it.
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<resources>\n    <color name=\"" + Setting.Name +
         "_background\">" + Setting.BackgroundColour + "</color>\n</resources>\n";
}

bool IsIconColour(const std::string& Text)
{
  // The length is tested first, so Text[0] exists; "#FFF" and "#80FFFFFF" fail on it. The cast is
  // needed because isxdigit is undefined for a negative char.
  return Text.size() == 7 && Text[0] == '#' &&
         std::all_of(Text.begin() + 1, Text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

std::vector<TResourceFile> IconConflicts(const std::string& Resources, const std::vector<TIconFile>& Files)
{
  std::vector<TResourceFile> conflicts;
  for (const TIconFile& file : Files) {
    if (file.Folder.empty() || file.Role == irBackgroundColour)
      continue;  // the Play Store icon is no resource; a values file's name is not its resources'
    const std::string folder = PathCombine(Resources, file.Folder);
    // Covers second values of any planned resource; the folder scan further down adds what
    // concerns the adaptive icon alone.
    for (TResourceFile& other : ConflictingFiles(Resources, folder, file.FileName))
      conflicts.push_back(std::move(other));
    if (file.Role != irAdaptive && file.Role != irAdaptiveRound)
      continue;
    // Any other anydpi folder of the set's qualifiers: the higher version
    // wins on the devices it serves.
    const std::string resource = ResourceNameOf(file.FileName);
    const TResourceFolderName own = ParseResourceFolderName(file.Folder);
    // From the minimum SDK of adaptive icons on, no device shows a legacy
    // bitmap of the icon: it goes with the resource it belonged to.
    const bool legacyUnused = own.Version != AdaptiveIconSdk;
    // AdaptiveIconFolder yields version 26 exactly when legacy icons are needed or the set is an
    // overlay, so the folder name alone tells which case this is.
    for (const TFolderEntry& listed : FolderEntries(Resources, Resources)) {
      const std::string& entry = listed.Name;
      if (listed.Kind != TEntryKind::Folder)
        continue;
      const TResourceFolderName parsed = ParseResourceFolderName(entry);
      const bool legacyFolder = legacyUnused && IsLegacyFolderOf(parsed, own);
      // A set of a version past adaptive icons' own ("-v31") is a variant:
      // the lower versions' icons serve the devices before it.
      const bool olderVariant = own.Version > AdaptiveIconSdk && EffectiveVersion(parsed) < own.Version;
      // For "mipmap-anydpi-v26" both "mipmap-anydpi" and "mipmap-anydpi-v31" are searched. For
      // "mipmap-anydpi-v31" the v26 folder is passed over as an older variant, but
      // "mipmap-anydpi-v33" is searched. A legacy folder is exempt from the test for older
      // variants.
      if (entry == file.Folder || parsed.Type != "mipmap" ||
          (parsed.Qualifiers != own.Qualifiers && !legacyFolder) || (!legacyFolder && olderVariant))
        continue;
      // A name match is enough: a .webp, .png or .xml with the icon's resource name all count.
      const std::string other = PathCombine(Resources, entry);
      for (const TFolderEntry& found : FolderEntries(Resources, other))
        if (found.Kind != TEntryKind::Folder && ResourceNameOf(found.Name) == resource)
          conflicts.push_back({other, found.Name, entry + "/" + found.Name});
    }
  }
  // Several planned files can lead to the same conflict, so duplicates are removed once at the
  // end.
  SortUnique(conflicts);
  return conflicts;
}

std::vector<TResourceFile> ColourDefinitions(TProjectValues& Values, const std::string& Resources,
                                             const std::string& Colour, const std::string& OwnFileName,
                                             const std::string& ValuesFolder)
{
  // The build takes values-night and values-night-v8 for one configuration:
  // a colour in either is a second value of the one the run writes.
  const TResourceFolderName wanted = ParseResourceFolderName(ValuesFolder);
  std::vector<TResourceFile> found;
  const auto sameConfiguration = [&](const TResourceFolderName& folder) { return SameConfiguration(folder, wanted); };
  for (const TValuesFile* file : Values.Files(Resources, sameConfiguration)) {
    const TResourceEntry& entry = *file->Entry;
    // The set's own file is about to be rewritten, so it is no conflict. Both names must match: a
    // file of the same name in "values-night-v8" still counts when the run writes to
    // "values-night".
    if (entry.FolderName == ValuesFolder && entry.FileName == OwnFileName)
      continue;
    const std::string folder = PathCombine(Resources, entry.FolderName);
    const std::string shown = entry.FolderName + "/" + entry.FileName;
    // A file the build reads but the tool cannot (too large, a pipe, a
    // link out of the project) may define the colour: never assume not.
    if (!file->Read()) {
      found.push_back({folder, entry.FileName, shown + " (which cannot be read to tell: " + file->Skipped + ")"});
      continue;
    }
    // One definition is enough, so a file that repeats the colour is still listed once.
    bool defines = false;
    ScanStartTags(file->Text, [&](std::string_view tag, const TXmlAttributes& attributes) {
      if (const std::string* defined = DefinedColour(tag, attributes); defined && *defined == Colour)
        defines = true;
    });
    if (defines)
      found.push_back({folder, entry.FileName, shown});
  }
  return found;
}

std::string ManifestIconAdvice(const std::string& Resources, const std::string& Name, bool Round)
{
  const std::string icon = "@mipmap/" + Name;
  const std::string round = "@mipmap/" + Name + "_round";
  const std::string wanted =
      "android:icon=\"" + icon + "\"" + (Round ? " android:roundIcon=\"" + round + "\"" : std::string());
  // For "app/src/main/res" this is "app/src/main/AndroidManifest.xml".
  const std::string manifest = PathCombine(ParentFolder(Resources), "AndroidManifest.xml");
  const TSmallFile text = ReadSmallFile(manifest);
  if (!text.Read())
    return "No readable AndroidManifest.xml beside the resources folder: the app's <application> needs " + wanted;
  bool application = false;
  bool uses = false;
  ScanStartTags(text.Text, [&](std::string_view tag, const TXmlAttributes& attributes) {
    // The first <application> tag decides; later ones are ignored.
    if (tag != "application" || application)
      return;
    application = true;
    const std::string* iconValue = FindAttribute(attributes, "android:icon");
    const std::string* roundValue = FindAttribute(attributes, "android:roundIcon");
    // The references must match to the letter. Without Round the roundIcon attribute is not looked
    // at, so a different value there causes no advice.
    uses = iconValue && *iconValue == icon && (!Round || (roundValue && *roundValue == round));
  });
  if (uses)
    return {};
  return "\"" + manifest + "\" does not show this icon: set " + wanted + " on its <application>";
}

std::string MissingLegacyIconWarning(const std::string& Resources, const TIconSetting& Setting)
{
  // The warning is for a launcher set whose legacy icons were switched off although older devices
  // still need them.
  if (Setting.Kind != ikLauncher || Setting.Legacy || !NeedsLegacy(Setting))
    return {};
  for (const TFolderEntry& entry : FolderEntries(Resources, Resources)) {
    const TResourceFolderName folder = ParseResourceFolderName(entry.Name);
    // The anydpi folders are skipped because the adaptive XML there bears the same name and would
    // pass for a legacy icon.
    if (entry.Kind != TEntryKind::Folder || folder.Type != "mipmap" || entry.Name.find("anydpi") != std::string::npos)
      continue;
    // One file in one folder silences the warning; the densities are not checked one by one.
    for (const TFolderEntry& file : FolderEntries(Resources, entry.Path))
      if (file.Kind != TEntryKind::Folder && ResourceNameOf(file.Name) == Setting.Name)
        return {};
  }
  return "No legacy icons: devices before Android 8.0 (API level 26) find no mipmap/" + Setting.Name +
         ", and the module's minimum SDK is " + std::to_string(Setting.MinSdk);
}

std::string MissingPlainSetWarning(const std::string& Resources, const TIconSetting& Setting)
{
  if (Setting.Qualifiers.Empty())
    return {};
  const std::string_view type = FolderKindNames[Setting.Kind == ikLauncher ? fkMipmap : fkDrawable];
  for (const TFolderEntry& entry : FolderEntries(Resources, Resources)) {
    const TResourceFolderName folder = ParseResourceFolderName(entry.Name);
    // all_of is true for an empty list, so bare "mipmap" is plain. So is "mipmap-anydpi-v26", as
    // the parser keeps the version apart from the qualifiers, while "mipmap-night-hdpi" is not.
    const bool plain = std::all_of(folder.Qualifiers.begin(), folder.Qualifiers.end(), [](const std::string& q) {
      return q == "anydpi" || q == "nodpi" ||
             std::find(DensityFolderNames.begin(), DensityFolderNames.end(), q) != DensityFolderNames.end();
    });
    if (entry.Kind != TEntryKind::Folder || folder.Type != type || !plain)
      continue;
    for (const TFolderEntry& file : FolderEntries(Resources, entry.Path))
      if (file.Kind != TEntryKind::Folder && ResourceNameOf(file.Name) == Setting.Name)
        return {};
  }
  // Joined in folder order for the message: Before "night" and After "v31" read "night-v31".
  std::string qualifiers;
  for (const auto* part : {&Setting.Qualifiers.Before, &Setting.Qualifiers.After})
    for (const std::string& qualifier : *part)
      qualifiers += (qualifiers.empty() ? "" : "-") + qualifier;
  return "No " + std::string(type) + "/" + Setting.Name + " without " + qualifiers +
         ": devices that do not match it find none (make the set without --night or --qualifier too)";
}

std::string PlayStoreIconPath(const std::string& Resources, const std::string& Name)
{
  // For "app/src/main/res" and "ic_launcher" this is "app/src/main/ic_launcher-playstore.png".
  // PlanLauncher writes the same file name into its entry, so the two have to change together.
  return PathCombine(ParentFolder(Resources), Name + "-playstore.png");
}

}  // namespace quillfen
