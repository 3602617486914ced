/*
 * Lays out small Flutter, React Native and Capacitor projects on disk, each with an Android
 * project, an iOS icon set and, except for React Native, a web folder. Each maker fills in a
 * TAppRoot first and writes the iOS and web manifest files through its paths, so the paths it
 * returns are the ones written. The JSON and HTML texts are held here, and the PNG files are plain
 * squares. File names and sides are given apart from the JSON that mentions them, so a change to
 * one needs the same change to the other.
 */
#include "tests/support/AppRoots.h"

#include "graphics/PngCodec.h"
#include "tests/support/PngFixtures.h"
#include "tests/support/TempDir.h"
#include "tests/support/TemplateProject.h"

#include <filesystem>
#include <string_view>

namespace quillfen::test {
namespace {

// Side is both width and height. The parent folders are made first, so the makers can write their
// files in any order.
void WriteOpaquePng(const std::string& Path, int Side)
{
  std::filesystem::create_directories(std::filesystem::path(Path).parent_path());
  WriteFileBytes(Path, EncodePng(MakeUniform(Side, Side, TBGRAPixel{200, 120, 40, 255})));
}

void WriteText(const std::string& Path, std::string_view Text)
{
  std::filesystem::create_directories(std::filesystem::path(Path).parent_path());
  WriteFileBytes(Path, std::string(Text));
}

constexpr std::string_view FlutterContents = R"({
  "images" : [
    { "size" : "20x20", "idiom" : "iphone", "filename" : "Icon-App-20x20@2x.png", "scale" : "2x" },
    { "size" : "20x20", "idiom" : "iphone", "filename" : "Icon-App-20x20@3x.png", "scale" : "3x" },
    { "size" : "29x29", "idiom" : "iphone", "filename" : "Icon-App-29x29@1x.png", "scale" : "1x" },
    { "size" : "29x29", "idiom" : "iphone", "filename" : "Icon-App-29x29@2x.png", "scale" : "2x" },
    { "size" : "29x29", "idiom" : "iphone", "filename" : "Icon-App-29x29@3x.png", "scale" : "3x" },
    { "size" : "40x40", "idiom" : "iphone", "filename" : "Icon-App-40x40@2x.png", "scale" : "2x" },
    { "size" : "40x40", "idiom" : "iphone", "filename" : "Icon-App-40x40@3x.png", "scale" : "3x" },
    { "size" : "60x60", "idiom" : "iphone", "filename" : "Icon-App-60x60@2x.png", "scale" : "2x" },
    { "size" : "60x60", "idiom" : "iphone", "filename" : "Icon-App-60x60@3x.png", "scale" : "3x" },
    { "size" : "20x20", "idiom" : "ipad", "filename" : "Icon-App-20x20@1x.png", "scale" : "1x" },
    { "size" : "20x20", "idiom" : "ipad", "filename" : "Icon-App-20x20@2x.png", "scale" : "2x" },
    { "size" : "29x29", "idiom" : "ipad", "filename" : "Icon-App-29x29@1x.png", "scale" : "1x" },
    { "size" : "29x29", "idiom" : "ipad", "filename" : "Icon-App-29x29@2x.png", "scale" : "2x" },
    { "size" : "40x40", "idiom" : "ipad", "filename" : "Icon-App-40x40@1x.png", "scale" : "1x" },
    { "size" : "40x40", "idiom" : "ipad", "filename" : "Icon-App-40x40@2x.png", "scale" : "2x" },
    { "size" : "76x76", "idiom" : "ipad", "filename" : "Icon-App-76x76@1x.png", "scale" : "1x" },
    { "size" : "76x76", "idiom" : "ipad", "filename" : "Icon-App-76x76@2x.png", "scale" : "2x" },
    { "size" : "83.5x83.5", "idiom" : "ipad", "filename" : "Icon-App-83.5x83.5@2x.png", "scale" : "2x" },
    { "size" : "1024x1024", "idiom" : "ios-marketing", "filename" : "Icon-App-1024x1024@1x.png", "scale" : "1x" }
  ],
  "info" : {
    "version" : 1,
    "author" : "xcode"
  }
}
)";

// Each file of FlutterContents with its side in pixels.
constexpr std::pair<std::string_view, int> FlutterIconFiles[] = {
    {"Icon-App-20x20@1x.png", 20},     {"Icon-App-20x20@2x.png", 40},   {"Icon-App-20x20@3x.png", 60},
    {"Icon-App-29x29@1x.png", 29},     {"Icon-App-29x29@2x.png", 58},   {"Icon-App-29x29@3x.png", 87},
    {"Icon-App-40x40@1x.png", 40},     {"Icon-App-40x40@2x.png", 80},   {"Icon-App-40x40@3x.png", 120},
    {"Icon-App-60x60@2x.png", 120},    {"Icon-App-60x60@3x.png", 180},  {"Icon-App-76x76@1x.png", 76},
    {"Icon-App-76x76@2x.png", 152},    {"Icon-App-83.5x83.5@2x.png", 167},
    {"Icon-App-1024x1024@1x.png", 1024}};

// Indented by four spaces, with "icons" as the last key. The two plain icons have no "purpose"
// key, and each maskable one has the same size as a plain one, so size alone does not tell the
// entries apart.
constexpr std::string_view FlutterManifest = R"({
    "name": "my_app",
    "short_name": "my_app",
    "start_url": ".",
    "display": "standalone",
    "background_color": "#0175C2",
    "theme_color": "#0175C2",
    "description": "A new Flutter project.",
    "orientation": "portrait-primary",
    "prefer_related_applications": false,
    "icons": [
        {
            "src": "icons/Icon-192.png",
            "sizes": "192x192",
            "type": "image/png"
        },
        {
            "src": "icons/Icon-512.png",
            "sizes": "512x512",
            "type": "image/png"
        },
        {
            "src": "icons/Icon-maskable-192.png",
            "sizes": "192x192",
            "type": "image/png",
            "purpose": "maskable"
        },
        {
            "src": "icons/Icon-maskable-512.png",
            "sizes": "512x512",
            "type": "image/png",
            "purpose": "maskable"
        }
    ]
}
)";

// The page names icons on its own, apart from the manifest: its apple-touch-icon is a file the
// manifest lists too, while favicon.png appears only here.
constexpr std::string_view FlutterIndex = R"(<!DOCTYPE html>
<html>
<head>
  <base href="$FLUTTER_BASE_HREF">
  <meta charset="UTF-8">
  <meta content="IE=Edge" http-equiv="X-UA-Compatible">
  <meta name="description" content="A new Flutter project.">
  <meta name="apple-mobile-web-app-capable" content="yes">
  <meta name="apple-mobile-web-app-status-bar-style" content="black">
  <meta name="apple-mobile-web-app-title" content="my_app">
  <link rel="apple-touch-icon" href="icons/Icon-192.png">
  <link rel="icon" type="image/png" href="favicon.png"/>
  <title>my_app</title>
  <link rel="manifest" href="manifest.json">
</head>
<body>
  <script src="flutter_bootstrap.js" async></script>
</body>
</html>
)";

// No entry has a "filename": the slots are declared but empty, and MakeReactNativeRoot accordingly
// writes no PNG for them. There are no iPad entries either.
constexpr std::string_view ReactNativeContents = R"({
  "images" : [
    { "idiom" : "iphone", "scale" : "2x", "size" : "20x20" },
    { "idiom" : "iphone", "scale" : "3x", "size" : "20x20" },
    { "idiom" : "iphone", "scale" : "2x", "size" : "29x29" },
    { "idiom" : "iphone", "scale" : "3x", "size" : "29x29" },
    { "idiom" : "iphone", "scale" : "2x", "size" : "40x40" },
    { "idiom" : "iphone", "scale" : "3x", "size" : "40x40" },
    { "idiom" : "iphone", "scale" : "2x", "size" : "60x60" },
    { "idiom" : "iphone", "scale" : "3x", "size" : "60x60" },
    { "idiom" : "ios-marketing", "scale" : "1x", "size" : "1024x1024" }
  ],
  "info" : {
    "author" : "xcode",
    "version" : 1
  }
}
)";

// One universal entry without a "scale" key. Its file is 1024 pixels wide, as "size" says and as
// 512 at 2x works out.
constexpr std::string_view CapacitorContents = R"({
  "images" : [
    {
      "filename" : "AppIcon-512@2x.png",
      "idiom" : "universal",
      "platform" : "ios",
      "size" : "1024x1024"
    }
  ],
  "info" : {
    "author" : "xcode",
    "version" : 1
  }
}
)";

// Unlike Flutter's manifest, this one is indented by two spaces, puts "type" before "sizes" and
// has keys after "icons". A rewrite that assumed one layout would show up against the other.
constexpr std::string_view CapacitorManifest = R"({
  "short_name": "App",
  "name": "My Capacitor App",
  "icons": [
    {
      "src": "assets/icon/icon-192.png",
      "type": "image/png",
      "sizes": "192x192"
    }
  ],
  "start_url": ".",
  "display": "standalone",
  "theme_color": "#ffffff",
  "background_color": "#ffffff"
}
)";

}  // namespace

// The braces fill TAppRoot by position: root, Android project, iOS icon set, web manifest. A
// change in the order of its fields must be followed in all three makers.
TAppRoot MakeFlutterRoot(const std::string& Root)
{
  TAppRoot app{Root, MakeTemplateProject(Root + "/android"), Root + "/ios/Runner/Assets.xcassets/AppIcon.appiconset",
               Root + "/web/manifest.json"};
  WriteText(app.IosIconSet + "/Contents.json", FlutterContents);
  // Every file named in Contents.json is written at its true size, so the set is complete. The
  // name is a string_view, which + does not join to a std::string, hence the conversion.
  for (const auto& [name, side] : FlutterIconFiles)
    WriteOpaquePng(app.IosIconSet + "/" + std::string(name), side);
  // An image set in the same catalogue, with a Contents.json of its own. A search for the app icon
  // has to go by more than that file name.
  WriteText(Root + "/ios/Runner/Assets.xcassets/LaunchImage.imageset/Contents.json",
            R"({ "images" : [], "info" : { "version" : 1, "author" : "xcode" } })");
  WriteText(Root + "/ios/Flutter/AppFrameworkInfo.plist", "<plist/>\n");
  WriteText(app.WebManifest, FlutterManifest);
  WriteText(Root + "/web/index.html", FlutterIndex);
  WriteOpaquePng(Root + "/web/favicon.png", 16);
  // The names and sides repeat the "src" and "sizes" of FlutterManifest, whose paths are relative
  // to the web folder.
  for (const auto& [name, side] : {std::pair{"Icon-192.png", 192}, std::pair{"Icon-512.png", 512},
                                   std::pair{"Icon-maskable-192.png", 192}, std::pair{"Icon-maskable-512.png", 512}})
    WriteOpaquePng(Root + "/web/icons/" + name, side);
  WriteText(Root + "/pubspec.yaml", "name: my_app\n");
  return app;
}

// The iOS folder bears the app's name, HelloWorld, where Flutter has the fixed name Runner, so the
// icon set cannot be found by one fixed path.
TAppRoot MakeReactNativeRoot(const std::string& Root)
{
  // The last field stays empty, because this project has no web manifest.
  TAppRoot app{Root, MakeTemplateProject(Root + "/android"),
               Root + "/ios/HelloWorld/Images.xcassets/AppIcon.appiconset", {}};
  WriteText(app.IosIconSet + "/Contents.json", ReactNativeContents);
  // This describes the catalogue itself and lists no images; the icon set one folder down has its
  // own Contents.json.
  WriteText(Root + "/ios/HelloWorld/Images.xcassets/Contents.json",
            R"({ "info" : { "author" : "xcode", "version" : 1 } })");
  // CocoaPods' copy of a library's own assets must not be taken for the app's.
  WriteText(Root + "/ios/Pods/Lib/Assets.xcassets/AppIcon.appiconset/Contents.json",
            R"({ "images" : [], "info" : { "author" : "xcode", "version" : 1 } })");
  WriteText(Root + "/package.json", R"({ "name": "HelloWorld", "dependencies": { "react-native": "0.76.0" } })");
  return app;
}

TAppRoot MakeCapacitorRoot(const std::string& Root)
{
  // The manifest lies in public, while the "webDir" written below names dist, a folder that is not
  // made here.
  TAppRoot app{Root, MakeTemplateProject(Root + "/android"), Root + "/ios/App/App/Assets.xcassets/AppIcon.appiconset",
               Root + "/public/manifest.json"};
  WriteText(app.IosIconSet + "/Contents.json", CapacitorContents);
  WriteOpaquePng(app.IosIconSet + "/AppIcon-512@2x.png", 1024);
  WriteText(app.WebManifest, CapacitorManifest);
  // The manifest's "src" is relative to the manifest's own folder, so the icon goes under public
  // at that same path.
  WriteOpaquePng(Root + "/public/assets/icon/icon-192.png", 192);
  WriteText(Root + "/public/index.html", "<!DOCTYPE html>\n<html><head><link rel=\"manifest\" href=\"manifest.json\"></head></html>\n");
  WriteText(Root + "/capacitor.config.json", R"({ "appId": "com.example.app", "appName": "App", "webDir": "dist" })");
  return app;
}

}  // namespace quillfen::test
