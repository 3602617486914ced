/*
 * Finds the iOS icon set and the web manifest under an app's root, and turns a user's list of
 * platform names into enum values. The root is resolved once, and the searches pass that resolved
 * path down so that links can be measured against it. The icon set comes from a depth-limited
 * recursive search, the manifest from the direct entries of a few folders, and the first hit is
 * kept. A root that does not resolve gives an empty result, whereas an unknown name in the list
 * throws.
 */
#include "platforms/AppPlatforms.h"

#include "files/FileUtils.h"
#include "files/FolderList.h"

#include <algorithm>

namespace quillfen {
namespace {

// Flutter: ios/Runner/Assets.xcassets; React Native: ios/<App>/Images.xcassets;
// Capacitor: ios/App/App/Assets.xcassets; Kotlin Multiplatform:
// iosApp/iosApp/Assets.xcassets.
constexpr int IosSearchDepth = 3;
constexpr std::string_view IconSetName = "AppIcon.appiconset";

bool IsBuildOutput(const std::string& Name)
{
  return Name == "Pods" || Name == "build" || Name == "DerivedData" || Name == "Flutter";
}

// Checks the catalogues directly in Folder before entering any subfolder, so a nearer icon set
// wins over one deeper in the same branch. Depth is the number of levels still allowed: starting
// with 3 at "ios", "ios/App/App" is searched with 1 left.
std::string FindIconSet(const std::string& Folder, const std::string& Root, int Depth)
{
  const std::vector<TFolderEntry> entries = ListFolder(Folder, Root);
  for (const TFolderEntry& entry : entries) {
    if (entry.Kind == TEntryKind::Folder && entry.Name.ends_with(".xcassets")) {
      const std::string iconSet = PathCombine(entry.Path, std::string(IconSetName));
      if (DirExists(iconSet) && PathInside(RealPath(iconSet), Root))
        return iconSet;
    }
  }
  if (Depth == 0)
    return {};
  for (const TFolderEntry& entry : entries) {
    if (entry.Kind != TEntryKind::Folder || IsBuildOutput(entry.Name) || entry.Name.ends_with(".xcassets") ||
        entry.Name.ends_with(".xcodeproj") || entry.Name.ends_with(".xcworkspace"))
      continue;
    if (std::string found = FindIconSet(entry.Path, Root, Depth - 1); !found.empty())
      return found;
  }
  return {};
}

}  // namespace

bool TAppPlatforms::Has(TAppPlatform Platform) const
{
  switch (Platform) {
  case apAndroid:
    return true;
  case apIos:
    return !IosIconSet.empty();
  case apWeb:
    return !WebManifest.empty();
  }
  return false;
}

TAppPlatforms FindAppPlatforms(const std::string& Root)
{
  TAppPlatforms found;
  const std::string root = RealPath(Root);
  if (root.empty())
    return found;
  for (const TFolderEntry& top : ListFolder(Root, root)) {
    if (top.Kind != TEntryKind::Folder)
      continue;
    // The empty test lets "iosApp" still be searched when "ios" held no icon set, and the other
    // way round.
    if ((top.Name == "ios" || top.Name == "iosApp") && found.IosIconSet.empty())
      found.IosIconSet = FindIconSet(top.Path, root, IosSearchDepth);
    if ((top.Name == "web" || top.Name == "public" || top.Name == "src") && found.WebManifest.empty()) {
      for (const TFolderEntry& entry : ListFolder(top.Path, root)) {
        if (entry.Kind == TEntryKind::File && (entry.Name == "manifest.json" || entry.Name == "manifest.webmanifest")) {
          found.WebFolder = top.Path;
          found.WebManifest = entry.Path;
          break;
        }
      }
    }
  }
  return found;
}

std::vector<TAppPlatform> ParseAppPlatforms(std::string_view List)
{
  // Names must match exactly, with no trimming: "ios,android,ios" gives apIos, apAndroid, while
  // "ios, web", "ios," and an empty list throw.
  std::vector<TAppPlatform> platforms;
  while (true) {
    const std::size_t comma = List.find(',');
    const std::string_view name = List.substr(0, comma);
    const auto* known = std::find(std::begin(AppPlatformNames), std::end(AppPlatformNames), name);
    if (known == std::end(AppPlatformNames))
      throw std::invalid_argument("\"" + std::string(name) + "\" is not a platform: android, ios or web");
    // The position in AppPlatformNames becomes the enum value, so the two must stay in the same
    // order.
    const auto platform = TAppPlatform(known - std::begin(AppPlatformNames));
    if (std::find(platforms.begin(), platforms.end(), platform) == platforms.end())
      platforms.push_back(platform);
    if (comma == std::string_view::npos)
      return platforms;
    List.remove_prefix(comma + 1);
  }
}

}  // namespace quillfen
