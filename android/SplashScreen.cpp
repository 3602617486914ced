/*
 * Plans, words and reads back the resource files of a splash screen, and words the theme items
 * that put them to use; it draws no pixels and writes no file. PlanSplashFiles decides which files
 * there are and how large each bitmap is, SplashColoursXml and SplashWindowXml give the text of
 * two of its roles, and ReadSplashColours reads the colours file again. No state is kept: what
 * ties the functions together is the names they build from Setting.Name, with "_background",
 * "_icon_background", "_branding", "_window" and "_colors.xml" behind it. A suffix changed in one
 * function must change in the others, or the XML refers to resources that do not exist.
 */
#include "android/SplashScreen.h"

#include "android/IconSet.h"
#include "android/XmlScan.h"
#include "files/FileUtils.h"
#include "files/SmallFile.h"
#include "strings/StringUtils.h"

#include <algorithm>

namespace quillfen {
namespace {

// Every splash size is a whole number of pixels at mdpi to xxxhdpi.
int Pixels(int Dp, TDotsPerInch Density)
{
  // The product comes before the division, as these are integers: 288 dp at hdpi is 288 * 240 /
  // 160 = 432, while 240 / 160 first would be cut to 1 and give 288.
  return Dp * DensityDpi[Density] / DensityDpi[dpiMedium];
}

// XML files leave Width and Height at 0, which is how TSplashFile::Bitmap tells them from bitmaps.
TSplashFile MakeFile(const std::string& Resources, TSplashFileRole Role, TDotsPerInch Density, std::string Folder,
                     std::string FileName, int Width = 0, int Height = 0)
{
  TSplashFile file{Role, Density, std::move(Folder), std::move(FileName), {}, Width, Height};
  // Folder and FileName were moved into the file just above, so the path has to be built from the
  // file's own members.
  file.Path = PathCombine(PathCombine(Resources, file.Folder), file.FileName);
  return file;
}

// "#RRGGBB" or "#AARRGGBB".
bool IsLiteralColour(const std::string& Value)
{
  // The length is tested first, so an empty value never reaches Value[0]. The short forms "#RGB"
  // and "#ARGB" are refused too.
  if ((Value.size() != 7 && Value.size() != 9) || Value[0] != '#')
    return false;
  return std::all_of(Value.begin() + 1, Value.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
  });
}

std::string ColourReference(const std::string& Name) { return "@color/" + Name; }

// The window background. With an item's own gravity the logo may be a
// vector and the icon background can be drawn as the circle it is on
// Android 12; without, the logo is a <bitmap> and stands on the window's colour.
std::string WindowXml(const TSplashSetting& Setting, bool ItemGravity)
{
  const std::string& name = Setting.Name;
  // A layer list draws its items in order, the first one lowest: the colour has to come first,
  // then the circle, then the logo.
  std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                    "<layer-list xmlns:android=\"http://schemas.android.com/apk/res/android\">\n"
                    "    <item android:drawable=\"" + ColourReference(name + "_background") + "\" />\n";
  if (ItemGravity) {
    if (Setting.IconBackground) {
      const std::string side = std::to_string(SplashBackedCircleDp) + "dp";
      xml += "    <item android:gravity=\"center\" android:width=\"" + side + "\" android:height=\"" + side +
             "\">\n        <shape android:shape=\"oval\">\n            <solid android:color=\"" +
             ColourReference(name + "_icon_background") + "\" />\n        </shape>\n    </item>\n";
    }
    xml += "    <item android:gravity=\"center\" android:drawable=\"@drawable/" + name + "\" />\n";
    if (Setting.Branding)
      xml += "    <item android:gravity=\"bottom|center_horizontal\" android:bottom=\"48dp\" "
             "android:drawable=\"@drawable/" + name + "_branding\" />\n";
  } else if (!Setting.Vector) {
    // With a vector logo and no item gravity neither branch is taken, and the list holds the
    // window's colour alone: a <bitmap> takes only a raster image.
    xml += "    <item>\n        <bitmap android:gravity=\"center\" android:src=\"@drawable/" + name +
           "\" />\n    </item>\n";
    if (Setting.Branding)
      xml += "    <item android:bottom=\"48dp\">\n        <bitmap android:gravity=\"bottom|center_horizontal\" "
             "android:src=\"@drawable/" + name + "_branding\" />\n    </item>\n";
  }
  return xml + "</layer-list>\n";
}

}  // namespace

int SplashCanvasDp(const TSplashSetting& Setting)
{
  // A logo with a circle behind it gets the smaller canvas, 240 dp instead of 288, and
  // SplashZoneDp goes from 192 to 160 with it. Both hang on IconBackground alone, so canvas and
  // circle always belong to the same pair.
  return Setting.IconBackground ? SplashBackedIconDp : SplashIconDp;
}

int SplashZoneDp(const TSplashSetting& Setting)
{
  return Setting.IconBackground ? SplashBackedCircleDp : SplashCircleDp;
}

std::string QualifiedFolderName(const std::string& Type, const TQualifiers& Qualifiers)
{
  // Android accepts qualifiers only in its fixed order, so Before's are written ahead of After's
  // and neither list is sorted here. "values" with "night" alone gives "values-night"; with no
  // qualifiers the type stands by itself.
  std::string name = Type;
  for (const std::string& qualifier : Qualifiers.Before)
    name += "-" + qualifier;
  for (const std::string& qualifier : Qualifiers.After)
    name += "-" + qualifier;
  return name;
}

TSplashColours ReadSplashColours(const std::string& Resources, const std::string& Name,
                                 const TQualifiers& Qualifiers)
{
  TSplashColours colours;
  const TSmallFile values = ReadSmallFile(
      PathCombine(PathCombine(Resources, QualifiedFolderName("values", Qualifiers)), Name + "_colors.xml"));
  if (!values.Read())
    return colours;
  const std::string& text = values.Text;
  // ScanStartTags reports tags but not the text between them, so the elements are found by a plain
  // search and only their start tags go to the scanner. Of two literal colours with one name, the
  // later wins.
  for (std::size_t at = text.find("<color"); at != std::string::npos; at = text.find("<color", at + 1)) {
    const std::size_t open = text.find('>', at);
    // A missing '>' is passed on as npos, so the one test below ends the loop for both kinds of
    // cut-off element; the colours found before it are kept.
    const std::size_t close = open == std::string::npos ? open : text.find("</color>", open);
    if (close == std::string::npos)
      break;
    const std::string value = StrTrim(text.substr(open + 1, close - open - 1));
    // A reference or a theme attribute in a colour's place is left unread.
    if (!IsLiteralColour(value))
      continue;
    // The view includes the closing '>', without which the scanner would not report the tag.
    const std::string_view startTag = std::string_view(text).substr(at, open + 1 - at);
    ScanStartTags(startTag, [&](std::string_view tag, const TXmlAttributes& attributes) {
      // The search above also stops at longer names that begin with "<color"; the comparison of
      // the whole tag name drops those.
      const std::string* name = tag == "color" ? FindAttribute(attributes, "name") : nullptr;
      if (name && *name == Name + "_background")
        colours.Background = value;
      else if (name && *name == Name + "_icon_background")
        colours.IconBackground = value;
    });
  }
  return colours;
}

std::vector<std::string> SplashColourNames(const TSplashSetting& Setting)
{
  // These are the names SplashColoursXml defines, under the same condition for the second one.
  std::vector<std::string> names{Setting.Name + "_background"};
  if (Setting.IconBackground)
    names.push_back(Setting.Name + "_icon_background");
  return names;
}

std::vector<TSplashFile> PlanSplashFiles(const std::string& Resources, const TSplashSetting& Setting)
{
  std::vector<TSplashFile> files;
  const std::string& name = Setting.Name;
  // The colours are planned for every qualified set, since they are what differs between, say,
  // "values" and "values-night".
  files.push_back(MakeFile(Resources, srColours, dpiMedium, QualifiedFolderName("values", Setting.Qualifiers),
                           name + "_colors.xml"));
  if (Setting.Qualifiers.Empty()) {
    // With MinSdk 21 and a vector logo the window is planned twice, in "drawable" and in
    // "drawable-v23". With MinSdk 23, or with a bitmap logo and no icon background, one file
    // serves every device.
    files.push_back(MakeFile(Resources, srWindow, dpiMedium, "drawable", name + "_window.xml"));
    // What older devices cannot draw goes into a file of its own for those that can.
    if (Setting.MinSdk < LayerGravitySdk && (Setting.Vector || Setting.IconBackground))
      files.push_back(MakeFile(Resources, srWindow, dpiMedium, "drawable-v" + std::to_string(LayerGravitySdk),
                               name + "_window.xml"));
  }
  if (Setting.Vector) {
    // A vector scales to any density, so one file without a density in its folder name is enough,
    // and its size stays 0.
    const std::string folder = QualifiedFolderName("drawable", Setting.Qualifiers);
    files.push_back(MakeFile(Resources, srLogo, dpiMedium, folder, name + ".xml"));
    if (Setting.Branding)
      files.push_back(MakeFile(Resources, srBranding, dpiMedium, folder, name + "_branding.xml"));
    return files;
  }
  const TFolderSet set(fkDrawable, Setting.Qualifiers);
  for (TDotsPerInch density : IconDensities) {
    const std::string folder = DensityFolderName(set, density);
    // At xxhdpi (480 dpi) the 288 dp canvas is 864 pixels, or 720 for the 240 dp one with an icon
    // background; the branding image is 600 x 240.
    const int canvas = Pixels(SplashCanvasDp(Setting), density);
    files.push_back(MakeFile(Resources, srLogo, density, folder, name + Setting.Extension, canvas, canvas));
    if (Setting.Branding)
      files.push_back(MakeFile(Resources, srBranding, density, folder, name + "_branding" + Setting.Extension,
                               Pixels(SplashBrandingWidthDp, density), Pixels(SplashBrandingHeightDp, density)));
  }
  return files;
}

std::string SplashColoursXml(const TSplashSetting& Setting)
{
  std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<resources>\n"
                    "    <color name=\"" + Setting.Name + "_background\">" + Setting.Background + "</color>\n";
  // Without an icon background no colour is defined for it, and neither WindowXml nor
  // SplashThemeAdvice refers to one.
  if (Setting.IconBackground)
    xml += "    <color name=\"" + Setting.Name + "_icon_background\">" + *Setting.IconBackground + "</color>\n";
  return xml + "</resources>\n";
}

std::string SplashWindowXml(const TSplashSetting& Setting, const std::string& Folder)
{
  // A folder other than "drawable" is taken to be the one for LayerGravitySdk and later, as
  // PlanSplashFiles plans it. With MinSdk 21, "drawable" gets the <bitmap> form and "drawable-v23"
  // the one with item gravity; with MinSdk 24 "drawable" itself gets the latter.
  return WindowXml(Setting, Setting.MinSdk >= LayerGravitySdk || Folder != "drawable");
}

std::string SplashThemeAdvice(const TSplashSetting& Setting)
{
  const std::string& name = Setting.Name;
  const auto item = [](const std::string& attribute, const std::string& value) {
    return "    <item name=\"" + attribute + "\">" + value + "</item>\n";
  };
  // The library and the platform name these attributes alike except for the "android:" prefix, so
  // one list serves both.
  const auto items = [&](const std::string& prefix) {
    std::string text = item(prefix + "windowSplashScreenBackground", ColourReference(name + "_background")) +
                       item(prefix + "windowSplashScreenAnimatedIcon", "@drawable/" + name);
    if (Setting.IconBackground)
      text += item(prefix + "windowSplashScreenIconBackgroundColor", ColourReference(name + "_icon_background"));
    return text;
  };
  // The choice of parent theme is wrapped in std::string because two string literals cannot be
  // joined with +.
  std::string text =
      "The splash screen is shown by the launch activity's theme (the tool does not edit themes):\n"
      "with the AndroidX splash-screen library (androidx.core:core-splashscreen), a theme whose parent is " +
      std::string(Setting.IconBackground ? "Theme.SplashScreen.IconBackground" : "Theme.SplashScreen") +
      ", calling installSplashScreen() in the activity:\n" + items("") +
      item("postSplashScreenTheme", "@style/YOUR_APP_THEME") +
      "or without the library, the launch theme in values-v31:\n" + items("android:");
  // This has to follow the items with the "android:" prefix directly, so that the branding image
  // lands in the values-v31 list.
  if (Setting.Branding)
    text += item("android:windowSplashScreenBrandingImage", "@drawable/" + name + "_branding");
  return text + "and before Android 12, the launch theme's window background:\n" +
         item("android:windowBackground", "@drawable/" + name + "_window");
}

}  // namespace quillfen
