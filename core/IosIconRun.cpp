// The iOS app icon of a cross-platform app's launcher run. Today's Xcode
// takes one 1024 x 1024 icon and makes every size from it; iOS 18 adds a
// dark and a tinted variant beside it. The light icon must be opaque with no
// alpha channel at all (App Store review refuses one), so it is drawn over
// white and encoded as RGB. iOS rounds the corners itself: each icon is the
// layers' full visible square. The other platforms' entries of the set
// (watchOS, macOS) and every key Xcode or the user put there are kept.
#include "core/IconRun.h"
#include "core/PlatformIconRun.h"
#include "files/FileUtils.h"
#include "platforms/IosIconSet.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

namespace quillfen {
namespace {

inline constexpr std::string_view IosContentsInvalidMessage = "The iOS app icon set's Contents.json cannot be read";

// One entry of Contents.json the run writes, and the file it names.
struct TIosIcon {
  std::string FileName;
  int Side = 0;
  TIosLook Look = ilLight;
  TOrderedJson Entry;
};

constexpr int MarketingSide = 1024;

TOrderedJson Appearance(std::string_view value)
{
  return TOrderedJson::array({{{"appearance", "luminosity"}, {"value", std::string(value)}}});
}

// The single size, as Xcode 16 writes it, keys in Xcode's (alphabetical) order.
std::vector<TIosIcon> SingleSizeIcons()
{
  std::vector<TIosIcon> icons;
  for (const auto& [look, suffix] : {std::pair{ilLight, ""}, std::pair{ilDark, "-dark"}, std::pair{ilTinted, "-tinted"}}) {
    TIosIcon& icon = icons.emplace_back();
    icon.FileName = "AppIcon-1024" + std::string(suffix) + ".png";
    icon.Side = MarketingSide;
    icon.Look = look;
    if (look != ilLight)
      icon.Entry["appearances"] = Appearance(suffix + 1);
    icon.Entry["filename"] = icon.FileName;
    icon.Entry["idiom"] = "universal";
    icon.Entry["platform"] = "ios";
    icon.Entry["size"] = "1024x1024";
  }
  return icons;
}

// The sizes Xcode before 14 asks for one by one, as Flutter's template lists
// them; iPhone and iPad share the file of a size and scale.
std::vector<TIosIcon> LegacyIcons()
{
  struct TLegacy {
    const char* Idiom;
    const char* Size;
    double Points;
    int Scale;
  };
  static constexpr TLegacy List[] = {
      {"iphone", "20", 20, 2},  {"iphone", "20", 20, 3},   {"iphone", "29", 29, 1},   {"iphone", "29", 29, 2},
      {"iphone", "29", 29, 3},  {"iphone", "40", 40, 2},   {"iphone", "40", 40, 3},   {"iphone", "60", 60, 2},
      {"iphone", "60", 60, 3},  {"ipad", "20", 20, 1},     {"ipad", "20", 20, 2},     {"ipad", "29", 29, 1},
      {"ipad", "29", 29, 2},    {"ipad", "40", 40, 1},     {"ipad", "40", 40, 2},     {"ipad", "76", 76, 1},
      {"ipad", "76", 76, 2},    {"ipad", "83.5", 83.5, 2}, {"ios-marketing", "1024", 1024, 1}};
  std::vector<TIosIcon> icons;
  for (const TLegacy& legacy : List) {
    TIosIcon& icon = icons.emplace_back();
    const std::string scale = std::to_string(legacy.Scale) + "x";
    icon.FileName = legacy.Points == MarketingSide ? std::string("AppIcon-1024.png")
                                                   : "AppIcon-" + std::string(legacy.Size) + "@" + scale + ".png";
    icon.Side = int(std::nearbyint(legacy.Points * legacy.Scale));
    icon.Entry["filename"] = icon.FileName;
    icon.Entry["idiom"] = legacy.Idiom;
    icon.Entry["scale"] = scale;
    icon.Entry["size"] = std::string(legacy.Size) + "x" + legacy.Size;
  }
  return icons;
}

// The foreground (or monochrome) layer's visible middle at Side pixels.
TAlphaBitmap LayerMiddle(const TIconImage& image, const TIconSetting& setting, int side)
{
  const int layer = side * IconLayerDp / IconVisibleDp;
  const int box = int(std::nearbyint(float(setting.ForegroundDp) * float(side) / float(IconVisibleDp)));
  return CropCentre(image.Centered(layer, box), side, side);
}

}  // namespace

TAlphaBitmap RenderIosIcon(TIosLook Look, const TIconSources& Sources, const TIconSetting& Setting, int Side)
{
  switch (Look) {
  case ilDark:
    // The system puts its own dark backdrop behind what is clear.
    return LayerMiddle(Sources.Foreground, Setting, Side);
  case ilTinted: {
    // The system tints by grey level: the monochrome layer's shape (its
    // alpha, as Android's themed icon reads it) in white on black.
    TAlphaBitmap shape = LayerMiddle(Setting.Monochrome == mkImage ? Sources.Monochrome : Sources.Foreground,
                                     Setting, Side);
    for (std::size_t i = 0; i < shape.PixelCount(); ++i) {
      const std::uint8_t grey = shape.Data()[i].alpha;
      shape.Data()[i] = {grey, grey, grey, 255};
    }
    return shape;
  }
  case ilLight:
    break;
  }
  // What a background image leaves clear is white, so that no pixel has alpha.
  TAlphaBitmap light = FilledBitmap(Side, Side, {255, 255, 255, 255});
  DrawOver(light, RenderMaskedIcon(Sources, Setting, imSquare, Side));
  return light;
}

namespace {

// Contents.json with the iOS entries replaced by Icons, where the first of
// them stood (first when there was none); the rest kept as it was.
TOrderedJson ReplacedContents(TOrderedJson json, const std::vector<TIosIcon>& icons)
{
  TOrderedJson images = TOrderedJson::array();
  bool placed = false;
  const auto placeOurs = [&] {
    for (const TIosIcon& icon : icons)
      images.push_back(icon.Entry);
    placed = true;
  };
  if (const auto old = json.find("images"); old != json.end())
    for (const TOrderedJson& entry : *old) {
      if (!IsIosEntry(entry))
        images.push_back(entry);
      else if (!placed)
        placeOurs();
    }
  if (!placed) {
    TOrderedJson ours = TOrderedJson::array();
    for (const TIosIcon& icon : icons)
      ours.push_back(icon.Entry);
    images.insert(images.begin(), ours.begin(), ours.end());
  }
  if (json.contains("images")) {
    json["images"] = std::move(images);
    return json;
  }
  TOrderedJson withImages = {{"images", std::move(images)}};
  for (auto item = json.begin(); item != json.end(); ++item)
    withImages[item.key()] = item.value();
  return withImages;
}

// The file names the entries of Contents.json give, iOS's or the others'.
std::set<std::string> NamedFiles(const TOrderedJson& json, bool ios)
{
  std::set<std::string> names;
  if (const auto images = json.find("images"); images != json.end())
    for (const TOrderedJson& entry : *images)
      if (IsIosEntry(entry) == ios)
        if (const std::string name = EntryText(entry, "filename"); !name.empty())
          names.insert(name);
  return names;
}

TResourceFile IconSetFile(const std::string& folder, const std::string& name)
{
  return {folder, name, ExtractFileName(folder) + "/" + name};
}

// Anything at Path, a dangling link included.
bool Present(const std::string& path)
{
  std::error_code error;
  return std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found;
}

// An old icon the run may remove: a file or link of the set itself, never
// a folder or a name that leads elsewhere ("..", "a/b.png").
bool Removable(const std::string& folder, const std::string& name)
{
  if (name == "." || name == ".." || name.find('/') != std::string::npos)
    return false;
  std::error_code error;
  const auto type = std::filesystem::symlink_status(PathCombine(folder, name), error).type();
  return type == std::filesystem::file_type::regular || type == std::filesystem::file_type::symlink;
}

}  // namespace

TPlatformIconPlan PlanIosIcons(const TPlatformIconRequest& Request, const TIconSources& Sources,
                               IRunFrontEnd& FrontEnd)
{
  TPlatformIconPlan plan;
  const std::string& folder = Request.Platforms.IosIconSet;
  const TIosContents contents = ReadIosContents(folder);
  if (!contents.Error.empty()) {
    plan.Failure = TCheckFailure{TRunCheck::Project, std::string(IosContentsInvalidMessage), contents.Error};
    return plan;
  }
  const std::vector<TIosIcon> icons = Request.IosSizes ? LegacyIcons() : SingleSizeIcons();
  const std::set<std::string> oldIos = NamedFiles(contents.Json, true);
  const std::set<std::string> others = NamedFiles(contents.Json, false);

  // A file of a name the run writes that Contents.json does not give an iOS
  // icon is the user's: replaced only when they agree.
  std::set<std::string> ours;
  std::vector<TResourceFile> inTheWay;
  for (const TIosIcon& icon : icons)
    if (ours.insert(icon.FileName).second && !oldIos.contains(icon.FileName) &&
        Present(PathCombine(folder, icon.FileName)))
      inTheWay.push_back(IconSetFile(folder, icon.FileName));
  if (!inTheWay.empty() && !FrontEnd.ReplaceFiles(inTheWay)) {
    plan.Replaced = inTheWay;
    plan.Failure = TCheckFailure{TRunCheck::Conflict, std::string(IconConflictMessage),
                                 ShownList(inTheWay) + ": the iOS app icon writes files of these names, which " +
                                     contents.Path + " does not give an iOS icon"};
    return plan;
  }

  // The old iOS icons go once the new ones are in place; a file another
  // platform's entry still names stays, and so does one outside the set.
  std::vector<TResourceFile> removed;
  for (const std::string& name : oldIos)
    if (!ours.contains(name) && !others.contains(name) && Removable(folder, name))
      removed.push_back(IconSetFile(folder, name));
  for (const TResourceFile& outside : FilesOutside(folder, removed)) {
    plan.Notes.push_back(OutsideFilesText({outside}));
    std::erase_if(removed, [&](const TResourceFile& file) { return file.FileName == outside.FileName; });
  }

  plan.Plan.Resources = folder;
  plan.Plan.Folders = {folder};
  TPlannedFile& json = plan.Plan.Files.emplace_back();
  json.Path = contents.Path;
  json.Content = IosContentsText(ReplacedContents(contents.Json, icons));
  json.Replaces = removed;
  plan.Listing.push_back(contents.Path);
  std::set<std::string> planned;
  for (const TIosIcon& icon : icons) {
    if (!planned.insert(icon.FileName).second)
      continue;
    TPlannedFile& file = plan.Plan.Files.emplace_back();
    file.Path = PathCombine(folder, icon.FileName);
    file.Content = TDrawBitmap(
        [icon, &Sources, setting = Request.Setting] { return RenderIosIcon(icon.Look, Sources, setting, icon.Side); });
    plan.Listing.push_back(file.Path + " (" + std::to_string(icon.Side) + " x " + std::to_string(icon.Side) + ")");
  }
  plan.Replaced = removed;
  plan.Replaced.insert(plan.Replaced.end(), inTheWay.begin(), inTheWay.end());
  plan.Failure = WrittenOutsideFailure(plan.Plan);
  return plan;
}

}  // namespace quillfen
