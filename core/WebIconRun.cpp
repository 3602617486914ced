// The web app's icons. The any-purpose icons are shown by browsers and
// desktops as they are, unmasked, so they carry their shape themselves: the
// legacy icon's (the setting that shapes Android's unmasked icons), so that
// the app looks the same on a pre-8.0 launcher, a desktop and a browser tab.
// The maskable icons are full bleed, and the adaptive icon's safe zone is
// scaled onto the maskable circle; a foreground that would still leave the
// circle is drawn smaller, since a maskable icon that a mask cuts is the
// fault this format exists to prevent.
//
// Icons the manifest already names (Capacitor's assets/icon/icon-192.png)
// are written where it names them: index.html, a service worker's cache
// list or a build's asset list may name the same paths, and moving them would
// break those or leave stale copies behind. The manifest's missing ones go to
// icons/ under Flutter's names.
#include "core/WebIconRun.h"

#include "core/IconRun.h"
#include "core/PlatformIconRun.h"
#include "files/FileUtils.h"
#include "files/FolderList.h"
#include "platforms/IcoFile.h"
#include "platforms/WebManifest.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sys/stat.h>

namespace quillfen {
namespace {

enum TWebIconKind : std::uint8_t { wkAny, wkMaskable, wkTouch };

// One PNG the run writes, and the manifest entry that names it (Index past
// the array for a new one; none for the favicon and the touch icon).
struct TWebIcon {
  std::string Path;
  int Side = 0;
  TWebIconKind Kind = wkAny;
  bool InManifest = false;
  TManifestIcon Entry;
};

constexpr std::size_t NewEntry = std::size_t(-1);

int Rounded(double Value)
{
  return int(std::nearbyint(Value));
}

bool Exists(const std::string& Path)
{
  struct stat status{};
  return lstat(Path.c_str(), &status) == 0;
}

std::string Shown(const std::string& WebFolder, const std::string& Path)
{
  const std::string top = std::filesystem::path(WebFolder).filename().string();
  return Path.starts_with(WebFolder + "/") ? top + Path.substr(WebFolder.size()) : Path;
}

// The icon with its legacy shape, the way Android draws a 48 dp legacy icon
// from the 72 dp middle of the layers.
TAlphaBitmap AnyIcon(const TIconSources& Sources, const TIconSetting& Setting, int Side)
{
  TIconFile file;
  file.Role = irLegacy;
  file.Side = Side;
  file.Layer = Rounded(double(Side) * IconLayerDp / IconVisibleDp);
  file.Box = Rounded(double(Setting.ForegroundDp) * Side / IconVisibleDp);
  return RenderIconFile(file, Sources, Setting);
}

// An opaque square of the layers' middle, as the Play Store icon is: the
// platform cuts it to its own shape. Layer and Box as for TIconFile.
TAlphaBitmap OpaqueIcon(const TIconSources& Sources, const TIconSetting& Setting, int Side, int Layer, int Box)
{
  TIconFile file;
  file.Role = irPlayStore;
  file.Side = Side;
  file.Layer = Layer;
  file.Box = Box;
  return RenderIconFile(file, Sources, Setting);
}

// How far a visible pixel (alpha 16 and above) of Layer lies from its centre.
double FarthestVisible(const TAlphaBitmap& Layer)
{
  const double cx = Layer.Width() / 2.0;
  const double cy = Layer.Height() / 2.0;
  double farthest = 0;
  for (int y = 0; y < Layer.Height(); ++y) {
    const TBGRAPixel* row = Layer.ScanLine(y);
    for (int x = 0; x < Layer.Width(); ++x)
      if (row[x].alpha >= 16)
        farthest = std::max(farthest, std::hypot(x + 0.5 - cx, y + 0.5 - cy) + 0.5);
  }
  return farthest;
}

// The maskable icon's layer and foreground box: the adaptive icon's safe
// zone on the maskable circle, the box made smaller while the foreground's
// visible pixels would leave the circle. Shrunk tells by how much.
void MaskableGeometry(const TIconSources& Sources, const TIconSetting& Setting, int Side, int& Layer, int& Box,
                      double& Shrunk)
{
  const double pixelsPerDp = MaskableSafeFraction * Side / IconSafeZoneDp;
  Layer = Rounded(IconLayerDp * pixelsPerDp);
  Box = Rounded(Setting.ForegroundDp * pixelsPerDp);
  const int wanted = Box;
  // Two pixels inside: the resampler's kernel spreads an edge by about one.
  const double radius = MaskableSafeFraction * Side / 2 - 2;
  for (int attempt = 0; attempt < 8 && Box > 1; ++attempt) {
    const double farthest = FarthestVisible(Sources.Foreground.Centered(Layer, Box));
    if (farthest <= radius)
      break;
    Box = std::max(1, std::min(Box - 1, int(std::floor(Box * radius / farthest))));
  }
  Shrunk = double(Box) / wanted;
}

TAlphaBitmap MaskableIcon(const TIconSources& Sources, const TIconSetting& Setting, int Side)
{
  int layer = 0;
  int box = 0;
  double shrunk = 1;
  MaskableGeometry(Sources, Setting, Side, layer, box, shrunk);
  return OpaqueIcon(Sources, Setting, Side, layer, box);
}

TAlphaBitmap DrawWebIcon(const TWebIcon& Icon, const TIconSources& Sources, const TIconSetting& Setting)
{
  switch (Icon.Kind) {
  case wkAny:
    return AnyIcon(Sources, Setting, Icon.Side);
  case wkMaskable:
    return MaskableIcon(Sources, Setting, Icon.Side);
  case wkTouch:
    break;
  }
  return OpaqueIcon(Sources, Setting, Icon.Side, Rounded(double(Icon.Side) * IconLayerDp / IconVisibleDp),
                    Rounded(double(Setting.ForegroundDp) * Icon.Side / IconVisibleDp));
}

// Whether the file a manifest names at Path may be written: its folder (or
// the file, when there is one) really inside the web folder.
bool WritableInside(const std::string& Path, const std::string& RealWeb)
{
  std::string place = Exists(Path) ? Path : std::filesystem::path(Path).parent_path().string();
  while (!Exists(place) && place.size() > RealWeb.size())
    place = std::filesystem::path(place).parent_path().string();
  const std::string real = RealPath(place);
  return !real.empty() && PathInside(real, RealWeb);
}

// The manifest's PNG icons of either purpose, each at its stated size where
// it names it; what the run leaves as it is goes to Notes.
std::vector<TWebIcon> NamedIcons(const TWebManifest& Manifest, const std::string& Web, const std::string& RealWeb,
                                 std::vector<std::string>& Notes)
{
  std::vector<TWebIcon> icons;
  const std::string shownManifest = Shown(Web, Manifest.Path());
  for (const TManifestIcon& entry : Manifest.Icons()) {
    const TIconPurpose purpose = entry.Kind();
    if (purpose == ipOther)
      continue;
    const int side = entry.SquarePngSide();
    const std::string path = ManifestIconFile(Web, entry.Src);
    std::string why;
    if (side == 0)
      why = "the run writes square PNG icons of one size";
    else if (side > MaxWebIconSide)
      why = "larger than " + std::to_string(MaxWebIconSide) + " pixels";
    else if (path.empty() || !WritableInside(path, RealWeb))
      why = "not a file in " + Shown(Web, Web);
    if (!why.empty()) {
      Notes.push_back(shownManifest + ": the icon \"" + entry.Src + "\" is left as it is: " + why);
      continue;
    }
    if (std::any_of(icons.begin(), icons.end(), [&](const TWebIcon& icon) { return icon.Path == path; }))
      continue;
    icons.push_back({path, side, purpose == ipAny ? wkAny : wkMaskable, true, entry});
  }
  return icons;
}

// The any and maskable icons of 192 and 512 pixels that the manifest lacks,
// as new entries under icons/.
void AddMissingIcons(std::vector<TWebIcon>& Icons, const std::string& Web)
{
  for (const TWebIconKind kind : {wkAny, wkMaskable})
    for (const int side : WebIconSides) {
      if (std::any_of(Icons.begin(), Icons.end(), [&](const TWebIcon& icon) {
            return icon.InManifest && icon.Kind == kind && icon.Side == side;
          }))
        continue;
      const std::string src =
          "icons/Icon-" + std::string(kind == wkMaskable ? "maskable-" : "") + std::to_string(side) + ".png";
      const std::string path = PathCombine(Web, src);
      if (std::any_of(Icons.begin(), Icons.end(), [&](const TWebIcon& icon) { return icon.Path == path; }))
        continue;
      TManifestIcon entry{NewEntry, src, {}, {}, kind == wkMaskable ? "maskable" : "any"};
      Icons.push_back({path, side, kind, true, entry});
    }
}

std::string SizeText(int Side)
{
  return std::to_string(Side) + " x " + std::to_string(Side);
}

}  // namespace

TAlphaBitmap RenderWebIcon(bool Maskable, const TIconSources& Sources, const TIconSetting& Setting, int Side)
{
  return Maskable ? MaskableIcon(Sources, Setting, Side) : AnyIcon(Sources, Setting, Side);
}

TPlatformIconPlan PlanWebIcons(const TPlatformIconRequest& Request, const TIconSources& Sources,
                               IRunFrontEnd& FrontEnd)
{
  TPlatformIconPlan plan;
  const std::string& manifestPath = Request.Platforms.WebManifest;
  const std::string web = Request.Platforms.WebFolder.empty()
                              ? std::filesystem::path(manifestPath).parent_path().string()
                              : Request.Platforms.WebFolder;
  std::optional<TWebManifest> manifest;
  try {
    manifest = TWebManifest::Load(manifestPath);
  } catch (const EManifestError& error) {
    plan.Failure = TCheckFailure{TRunCheck::Project, std::string(WebManifestInvalidMessage), error.what()};
    return plan;
  }
  const std::string realWeb = RealPath(web);
  std::vector<TWebIcon> icons = NamedIcons(*manifest, web, realWeb, plan.Notes);
  AddMissingIcons(icons, web);

  // Files a new manifest entry would take over: the user's, unless --replace.
  std::vector<TResourceFile> inTheWay;
  for (const TWebIcon& icon : icons)
    if (icon.Entry.Index == NewEntry && Exists(icon.Path))
      inTheWay.push_back({std::filesystem::path(icon.Path).parent_path().string(), ExtractFileName(icon.Path),
                          Shown(web, icon.Path)});
  // The favicon and the touch icon have the names browsers look for: a file
  // of that name is the site's, and the run's to update.
  for (const auto& [name, side, kind] : {std::tuple{"favicon.png", FaviconSide, wkAny},
                                         std::tuple{"apple-touch-icon.png", AppleTouchIconSide, wkTouch}}) {
    const std::string path = PathCombine(web, name);
    if (std::none_of(icons.begin(), icons.end(), [&](const TWebIcon& icon) { return icon.Path == path; }))
      icons.push_back({path, side, kind, false, {}});
  }
  if (!inTheWay.empty()) {
    std::string cause = ConflictList(inTheWay) + "\n(" + Shown(web, manifestPath) +
                        " does not name them; --replace writes over them)";
    if (!FrontEnd.ReplaceFiles(inTheWay)) {
      plan.Failure = TCheckFailure{TRunCheck::Conflict, std::string(WebIconsInTheWayMessage), cause};
      plan.Replaced = inTheWay;
      return plan;
    }
    plan.Replaced = inTheWay;
  }

  plan.Plan.Resources = web;
  const TOutputFormat png = SetFileFormat(".png", 0);
  const TIconSetting setting = Request.Setting;
  for (const TWebIcon& icon : icons) {
    const std::string folder = std::filesystem::path(icon.Path).parent_path().string();
    if (!DirExists(folder) && std::find(plan.Plan.Folders.begin(), plan.Plan.Folders.end(), folder) ==
                                  plan.Plan.Folders.end())
      plan.Plan.Folders.push_back(folder);
    plan.Plan.Files.push_back(
        {icon.Path, png, TDrawBitmap([icon, &Sources, setting] { return DrawWebIcon(icon, Sources, setting); }), {}});
    plan.Listing.push_back(icon.Path + " (" + SizeText(icon.Side) + ")");
    if (icon.Kind == wkMaskable) {
      int layer = 0;
      int box = 0;
      double shrunk = 1;
      MaskableGeometry(Sources, setting, icon.Side, layer, box, shrunk);
      if (shrunk < 0.995)
        plan.Notes.push_back(Shown(web, icon.Path) + ": the foreground is drawn at " +
                             std::to_string(Rounded(shrunk * 100)) +
                             " % of its size, so that it stays inside the maskable icon's safe circle");
    }
  }
  // A favicon.ico only where the site has one: a PNG favicon serves every
  // browser the manifest's icons need.
  if (const std::string ico = PathCombine(web, "favicon.ico"); Exists(ico)) {
    std::vector<std::pair<int, std::string>> images;
    std::string sizes;
    for (const int side : FaviconIcoSides) {
      images.emplace_back(side, EncodeBitmap(AnyIcon(Sources, setting, side), png));
      sizes += (sizes.empty() ? "" : ", ") + SizeText(side);
    }
    plan.Plan.Files.push_back({ico, png, EncodeIco(images), {}});
    plan.Listing.push_back(ico + " (" + sizes + ")");
  }

  TWebManifest updated = *manifest;
  for (const TWebIcon& icon : icons) {
    if (!icon.InManifest)
      continue;
    TManifestIcon entry = icon.Entry;
    entry.Sizes = std::to_string(icon.Side) + "x" + std::to_string(icon.Side);
    entry.Type = "image/png";
    if (entry.Index != NewEntry)
      entry.Purpose = icon.Kind == wkMaskable ? "maskable" : entry.Purpose.empty() ? "" : "any";
    updated.SetIcon(entry);
  }
  const std::string text = updated.Text();
  if (text != manifest->Text()) {
    plan.Plan.Files.push_back({manifestPath, png, text, {}});
    plan.Listing.push_back(manifestPath + " (manifest)");
  } else {
    plan.Listing.push_back(manifestPath + " (manifest, unchanged)");
  }
  plan.Failure = WrittenOutsideFailure(plan.Plan);
  return plan;
}

}  // namespace quillfen
