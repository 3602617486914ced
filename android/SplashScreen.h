// The splash screen Android 12 and later show at an app's start: the app's
// logo on a square canvas, of which the system keeps a centred circle, over
// a window of one colour, and an optional branding image at the bottom.
// Here are its geometry, its files, the window background for older devices
// and the theme items that put it to use; the pixels are drawn by the run.
#pragma once

#include "android/Densities.h"
#include "android/Qualifiers.h"
#include "android/ResourceFiles.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillfen {

// The sizes, in dp: the icon's canvas and the circle the system keeps of it,
// without an icon background and with one; the branding image.
inline constexpr int SplashIconDp = 288;
inline constexpr int SplashCircleDp = 192;
inline constexpr int SplashBackedIconDp = 240;
inline constexpr int SplashBackedCircleDp = 160;
inline constexpr int SplashBrandingWidthDp = 200;
inline constexpr int SplashBrandingHeightDp = 80;
// A layer list item's own gravity and size came with Android 6.0: before
// it, only a <bitmap> can be centred in the window.
inline constexpr int LayerGravitySdk = 23;

struct TSplashSetting {
  std::string Name = "splash";
  std::string Background = "#FFFFFF";    // the window's colour, "#RRGGBB"
  std::optional<std::string> IconBackground;  // the circle behind the logo, "#RRGGBB"
  int LogoDp = 0;                        // the logo's larger side; 0: as large as the circle holds it
  bool Branding = false;
  bool Vector = false;                   // one drawable/NAME.xml per image instead of bitmaps
  std::string Extension = ".png";        // the bitmaps': ".png" or ".webp"
  TQualifiers Qualifiers;                // of every folder written ("night")
  int MinSdk = AssumedMinSdk;
};

enum TSplashFileRole : std::uint8_t { srLogo, srBranding, srColours, srWindow };

// One file of a splash screen. A bitmap is Width x Height pixels.
struct TSplashFile {
  TSplashFileRole Role = srLogo;
  TDotsPerInch Density = dpiMedium;
  std::string Folder;    // its folder's name in the resources folder
  std::string FileName;
  std::string Path;
  int Width = 0;         // 0 for an XML file
  int Height = 0;
  [[nodiscard]] bool Bitmap() const { return Width > 0; }
};

// The icon's canvas and its circle in dp for Setting.
[[nodiscard]] int SplashCanvasDp(const TSplashSetting& Setting);
[[nodiscard]] int SplashZoneDp(const TSplashSetting& Setting);

// "values-night", "drawable": Type with the setting's qualifiers.
[[nodiscard]] std::string QualifiedFolderName(const std::string& Type, const TQualifiers& Qualifiers);

// "NAME_background" and, with an icon background, "NAME_icon_background".
[[nodiscard]] std::vector<std::string> SplashColourNames(const TSplashSetting& Setting);

// Every file of the splash screen in Resources, the XML files first. The
// window background for devices before Android 12 is written with the
// unqualified set only: it names the colour and the logo, which resolve to
// their night values by themselves.
[[nodiscard]] std::vector<TSplashFile> PlanSplashFiles(const std::string& Resources, const TSplashSetting& Setting);

// The values file of the splash screen's colours.
[[nodiscard]] std::string SplashColoursXml(const TSplashSetting& Setting);

// The window background for devices before Android 12 in Folder
// ("drawable", or "drawable-v23" where older devices get their own): the
// background colour, the logo centred (and the branding image at the
// bottom). Below Android 6.0 a vector logo cannot be centred, and only the
// colour is drawn.
[[nodiscard]] std::string SplashWindowXml(const TSplashSetting& Setting, const std::string& Folder);

// The colours that the splash screen's values file of a set
// (values-night/NAME_colors.xml, the file the run writes) gives in
// Resources, each when it is a literal "#RRGGBB" or "#AARRGGBB": what
// devices of that set show. None when the file is missing or unreadable.
struct TSplashColours {
  std::optional<std::string> Background;
  std::optional<std::string> IconBackground;
};
[[nodiscard]] TSplashColours ReadSplashColours(const std::string& Resources, const std::string& Name,
                                               const TQualifiers& Qualifiers);

// The theme items that show the splash screen, with the AndroidX
// splash-screen library and without it, and the window background before
// Android 12; the tool never edits the themes itself.
[[nodiscard]] std::string SplashThemeAdvice(const TSplashSetting& Setting);

}  // namespace quillfen
