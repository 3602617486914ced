// The platforms of a cross-platform app's root (Flutter, React Native,
// Capacitor): Android's resources are found by the project model; this finds
// the iOS app's icon set and the web app's manifest, which the launcher run
// also writes.
//
//   TAppPlatforms found = FindAppPlatforms("my_app");
//   if (found.Has(apIos)) ... found.IosIconSet  // my_app/ios/Runner/Assets.xcassets/AppIcon.appiconset
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quillfen {

enum TAppPlatform { apAndroid, apIos, apWeb };

inline constexpr std::string_view AppPlatformNames[] = {"android", "ios", "web"};

struct TAppPlatforms {
  std::string IosIconSet;   // the iOS app's "AppIcon.appiconset" folder; empty when the root has none
  std::string WebFolder;    // the folder of the web app's manifest; empty when the root has none
  std::string WebManifest;  // that manifest ("manifest.json" or "manifest.webmanifest")

  [[nodiscard]] bool Has(TAppPlatform Platform) const;
};

// The iOS and web apps beside Root's Android app. Looks only where the
// cross-platform tools put them: an "AppIcon.appiconset" in an ".xcassets"
// folder a few levels below "ios" (Kotlin Multiplatform's "iosApp"; not in
// Pods or build output), and a
// manifest in "web" (Flutter), "public" or "src" (web frameworks). Links out
// of Root are not followed.
[[nodiscard]] TAppPlatforms FindAppPlatforms(const std::string& Root);

// A list the user gave ("android,ios"): each name once, in the order given.
// Throws std::invalid_argument naming what is not a platform.
[[nodiscard]] std::vector<TAppPlatform> ParseAppPlatforms(std::string_view List);

}  // namespace quillfen
