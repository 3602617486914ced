/*
 * Writes a small Android project to disk, file by file through Put, for tests that need real
 * resources to work on. The files refer to one another by resource name: the manifest to icons,
 * label and theme, the adaptive icons to their two layers, and the theme to a colour. Renaming one
 * therefore means changing the others.
 */
#include "tests/support/TemplateProject.h"

#include "tests/support/TempDir.h"

#include "graphics/IconImage.h"
#include "graphics/WebpEncoder.h"

#include <filesystem>

namespace quillfen::test {
namespace {

// Makes the parent folders first, because opening a file for writing does not create them.
void Put(const std::string& Path, const std::string& Text)
{
  std::filesystem::create_directories(std::filesystem::path(Path).parent_path());
  WriteFileBytes(Path, Text);
}

// The path covers the full 108 x 108 viewport, so the background layer has no clear edge.
const char* const Vector = R"(<vector xmlns:android="http://schemas.android.com/apk/res/android"
    android:width="108dp" android:height="108dp" android:viewportWidth="108" android:viewportHeight="108">
    <path android:fillColor="#3DDC84" android:pathData="M0,0h108v108h-108z"/>
</vector>
)";

// The template's foreground: its figure inside the 66 dp safe zone.
const char* const ForegroundVector = R"(<vector xmlns:android="http://schemas.android.com/apk/res/android"
    android:width="108dp" android:height="108dp" android:viewportWidth="108" android:viewportHeight="108">
    <path android:fillColor="#FFFFFF" android:pathData="M31,31h46v46h-46z"/>
</vector>
)";

}  // namespace

// MinSdk goes into the build script only; the files and folders are the same for each value.
// Returns the res folder, not the project's root.
std::string MakeTemplateProject(const std::string& Folder, int MinSdk)
{
  const std::string app = Folder + "/app";
  const std::string res = app + "/src/main/res";
  Put(app + "/build.gradle.kts", "android {\n    defaultConfig {\n        minSdk = " + std::to_string(MinSdk) +
                                     "\n        targetSdk = 34\n    }\n}\n");
  Put(app + "/src/main/AndroidManifest.xml",
      R"(<?xml version="1.0" encoding="utf-8"?>
<manifest xmlns:android="http://schemas.android.com/apk/res/android">
    <application android:icon="@mipmap/ic_launcher" android:roundIcon="@mipmap/ic_launcher_round"
        android:label="@string/app_name" android:theme="@style/Theme.MyApp"/>
</manifest>
)");
  Put(res + "/drawable/ic_launcher_background.xml", Vector);
  Put(res + "/drawable-v24/ic_launcher_foreground.xml", ForegroundVector);
  // The manifest's icon and roundIcon need both names. Each gets an adaptive icon and five WebP
  // files, whose sides follow the density: 48 dp at xxhdpi is 48 * 3 = 144 pixels. Their fill is
  // given as blue, green, red, alpha, so {132, 220, 61, 255} is the background's #3DDC84.
  for (const char* name : {"ic_launcher", "ic_launcher_round"}) {
    Put(res + "/mipmap-anydpi-v26/" + name + ".xml",
        R"(<?xml version="1.0" encoding="utf-8"?>
<adaptive-icon xmlns:android="http://schemas.android.com/apk/res/android">
    <background android:drawable="@drawable/ic_launcher_background"/>
    <foreground android:drawable="@drawable/ic_launcher_foreground"/>
    <monochrome android:drawable="@drawable/ic_launcher_foreground"/>
</adaptive-icon>
)");
    // The legacy icons at their 48 dp, as the template has them: a night set's
    // icons are compared with them by size.
    for (const auto& [density, side] : {std::pair{"mdpi", 48}, {"hdpi", 72}, {"xhdpi", 96}, {"xxhdpi", 144},
                                         {"xxxhdpi", 192}})
      Put(res + "/mipmap-" + density + "/" + name + ".webp", EncodeWebp(FilledBitmap(side, side, {132, 220, 61, 255})));
  }
  Put(res + "/values/colors.xml", R"(<?xml version="1.0" encoding="utf-8"?>
<resources>
    <color name="purple_500">#FF6200EE</color>
    <color name="black">#FF000000</color>
</resources>
)");
  // Shares its name with the background drawable without a clash, since colours and drawables are
  // separate resource types.
  Put(res + "/values/ic_launcher_background.xml", R"(<?xml version="1.0" encoding="utf-8"?>
<resources>
    <color name="ic_launcher_background">#3DDC84</color>
</resources>
)");
  Put(res + "/values/strings.xml", "<resources>\n    <string name=\"app_name\">My App</string>\n</resources>\n");
  // One text serves day and night; just the folder's -night qualifier tells the two apart.
  const std::string theme = R"(<resources>
    <style name="Theme.MyApp" parent="android:Theme.Material.Light.NoActionBar">
        <item name="android:colorPrimary">@color/purple_500</item>
    </style>
</resources>
)";
  Put(res + "/values/themes.xml", theme);
  Put(res + "/values-night/themes.xml", theme);
  return res;
}

}  // namespace quillfen::test
