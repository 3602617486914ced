#include "tests/support/TemplateProject.h"

#include "tests/support/TempDir.h"

#include <filesystem>

namespace quillfen::test {
namespace {

// A 1 x 1 lossless WebP, as cwebp writes it.
const unsigned char PixelWebp[] = {0x52, 0x49, 0x46, 0x46, 0x1e, 0x00, 0x00, 0x00, 0x57, 0x45, 0x42, 0x50, 0x56,
                                   0x50, 0x38, 0x4c, 0x11, 0x00, 0x00, 0x00, 0x2f, 0x00, 0x00, 0x00, 0x00, 0x07,
                                   0x50, 0xc0, 0x42, 0x14, 0xb8, 0xff, 0x81, 0x88, 0xe8, 0x7f, 0x00, 0x00};

const char* const AdaptiveIcon = R"(<?xml version="1.0" encoding="utf-8"?>
<adaptive-icon xmlns:android="http://schemas.android.com/apk/res/android">
    <background android:drawable="@drawable/ic_launcher_background" />
    <foreground android:drawable="@drawable/ic_launcher_foreground" />
</adaptive-icon>
)";

std::string Vector(const char* colour)
{
  return std::string(R"(<?xml version="1.0" encoding="utf-8"?>
<vector xmlns:android="http://schemas.android.com/apk/res/android"
    android:width="108dp" android:height="108dp"
    android:viewportWidth="108" android:viewportHeight="108">
    <path android:fillColor=")") + colour + R"(" android:pathData="M0,0h108v108h-108z" />
</vector>
)";
}

std::string Theme(const char* parent)
{
  return std::string(R"(<?xml version="1.0" encoding="utf-8"?>
<resources>
    <style name="Theme.MyApp" parent=")") + parent + R"(" />
</resources>
)";
}

}  // namespace

std::string MakeTemplateProject(const std::string& Folder)
{
  const std::filesystem::path res = std::filesystem::path(Folder) / "app/src/main/res";
  const auto write = [&res](const std::string& file, const std::string& text) {
    std::filesystem::create_directories((res / file).parent_path());
    WriteFileBytes((res / file).string(), text);
  };
  const std::string webp(reinterpret_cast<const char*>(PixelWebp), sizeof PixelWebp);
  for (const char* density : {"mdpi", "hdpi", "xhdpi", "xxhdpi", "xxxhdpi"}) {
    write(std::string("mipmap-") + density + "/ic_launcher.webp", webp);
    write(std::string("mipmap-") + density + "/ic_launcher_round.webp", webp);
  }
  write("mipmap-anydpi-v26/ic_launcher.xml", AdaptiveIcon);
  write("mipmap-anydpi-v26/ic_launcher_round.xml", AdaptiveIcon);
  write("drawable/ic_launcher_background.xml", Vector("#FF3DDC84"));
  write("drawable/ic_launcher_foreground.xml", Vector("#FFFFFFFF"));
  write("values/colors.xml", R"(<?xml version="1.0" encoding="utf-8"?>
<resources>
    <color name="black">#FF000000</color>
    <color name="white">#FFFFFFFF</color>
</resources>
)");
  write("values/strings.xml", R"(<resources>
    <string name="app_name">MyApp</string>
</resources>
)");
  write("values/themes.xml", Theme("android:Theme.Material.Light.NoActionBar"));
  write("values-night/themes.xml", Theme("android:Theme.Material.NoActionBar"));
  WriteFileBytes(Folder + "/app/build.gradle.kts", "android {\n    defaultConfig {\n        minSdk = 24\n    }\n}\n");
  return res.string();
}

}  // namespace quillfen::test
