// Cross-platform app roots as their tools' templates make them: the Android
// app under android/ (Android Studio's template), the iOS app's icon set
// with the Contents.json that template writes, and the web app's manifest.
#pragma once

#include <string>

namespace quillfen::test {

struct TAppRoot {
  std::string Root;
  std::string Resources;   // android/app/src/main/res
  std::string IosIconSet;  // ".../AppIcon.appiconset"
  std::string WebManifest; // empty when the template has no web app
};

// Flutter: ios/Runner/Assets.xcassets with the legacy size list (iphone, ipad,
// ios-marketing; each file present), web/ with manifest.json, index.html,
// favicon.png and icons/Icon-192.png .. Icon-maskable-512.png.
TAppRoot MakeFlutterRoot(const std::string& Root);

// React Native: ios/HelloWorld/Images.xcassets, iphone sizes and
// ios-marketing named in Contents.json without files; Pods beside it; no web.
TAppRoot MakeReactNativeRoot(const std::string& Root);

// Capacitor: ios/App/App/Assets.xcassets with the single 1024 universal icon
// (AppIcon-512@2x.png), and a PWA manifest in public/manifest.json.
TAppRoot MakeCapacitorRoot(const std::string& Root);

}  // namespace quillfen::test
