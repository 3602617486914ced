// Icon sets as launchers and the status bar show them today: an adaptive
// launcher icon (foreground, background and monochrome layers of 108 dp,
// masked by the device to its shape; legacy icons for devices before 8.0 and
// the Play Store icon) and the white status-bar icon. Here is their geometry
// and the files they are made of; the pixels are drawn by the run.
#pragma once

#include "android/Densities.h"
#include "android/ProjectValues.h"
#include "android/Qualifiers.h"
#include "android/ResourceFiles.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillfen {

enum TIconKind : std::uint8_t { ikLauncher, ikNotification };

enum TMonochromeKind : std::uint8_t { mkAuto, mkNone, mkImage };

// The sizes, in dp: an adaptive icon's layers, the middle that every mask
// shows, the safe zone no mask cuts into, a legacy launcher icon, a
// status-bar icon and the middle its picture fits.
inline constexpr int IconLayerDp = 108;
inline constexpr int IconVisibleDp = 72;
inline constexpr int IconSafeZoneDp = 66;
inline constexpr int LegacyIconDp = 48;
inline constexpr int NotificationIconDp = 24;
inline constexpr int NotificationPictureDp = 22;
inline constexpr int PlayStoreIconSide = 512;  // pixels

// The foreground's larger side: from, to, and by default the safe zone.
inline constexpr int MinForegroundDp = 8;
inline constexpr int MaxForegroundDp = IconLayerDp;
inline constexpr int DefaultForegroundDp = IconSafeZoneDp;

// Adaptive icons came with Android 8.0 (API 26).
inline constexpr int AdaptiveIconSdk = 26;

// The legacy launcher icon's shape; "none" is the foreground alone, unmasked
// on a clear square.
enum TLegacyShape : std::uint8_t { lsSquare, lsRoundedSquare, lsCircle, lsNone };
inline constexpr std::array<std::string_view, 4> LegacyShapeNames{"square", "rounded-square", "circle", "none"};

// A foreground size given as a percentage of the layer's side, in whole dp
// within the foreground's range.
[[nodiscard]] int ForegroundDpFromPercent(float Percent);

// A layer as an adaptive icon names it: "@drawable/ic_launcher_foreground"
// is Type "drawable", Name "ic_launcher_foreground"; both empty for none.
struct TLayerResource {
  std::string Type;
  std::string Name;
  bool operator==(const TLayerResource&) const = default;
};

// The layers of the plain set's adaptive icon, which a qualified (night) set
// overrides by giving the same resources a qualified value: a resource that
// exists only under a qualifier is missing on every other device.
struct TPlainLayers {
  TLayerResource Background;
  TLayerResource Foreground;
  TLayerResource Monochrome;
  bool BackgroundColour = false;  // plain values define the colour NAME_background
  [[nodiscard]] bool Found() const { return !Foreground.Name.empty(); }
};

struct TIconSetting {
  TIconKind Kind = ikLauncher;
  std::string Name = "ic_launcher";
  int ForegroundDp = DefaultForegroundDp;
  bool BackgroundImage = false;        // a mipmap layer instead of a colour
  std::string BackgroundColour = "#FFFFFF";
  TMonochromeKind Monochrome = mkAuto;
  std::string Extension = ".png";      // of the bitmaps in resources folders: ".png" or ".webp"
  int Quality = 0;                     // a lossy WebP's quality; 0 for lossless
  int MinSdk = AssumedMinSdk;
  bool Trim = false;                   // the source's clear margin cut off before it is sized
  TLegacyShape LegacyShape = lsRoundedSquare;
  std::string LegacyBackground;        // "#RRGGBB" behind the legacy icons; empty: the layers' background
  bool Legacy = true;                  // the legacy bitmaps, below the adaptive icons' SDK
  bool Round = true;                   // the round icon: its adaptive XML and legacy bitmaps
  bool PlayStore = true;
  // The foreground and monochrome layers as vector drawables in drawable/,
  // sharp at every density; the other files stay bitmaps.
  bool Vector = false;
  // Of every folder the set writes: a night (or other) variant of the plain
  // set, which has no Play Store icon of its own.
  TQualifiers Qualifiers;
  // A flavour's set, which the build merges over main's: its adaptive icons
  // keep "-v26" even where the flavour needs no legacy icons, or main's
  // mipmap-anydpi-v26 would win over them on every device.
  bool Overlay = false;
  // For a set with Qualifiers: the plain set's layers (none found: the set
  // names its own, as the plain set does).
  TPlainLayers Plain;
};

// What each file of an icon set holds.
enum TIconFileRole : std::uint8_t {
  irForeground,
  irBackground,
  irMonochrome,
  irLegacy,       // in the setting's legacy shape
  irLegacyRound,  // circle
  irPlayStore,
  irAdaptive,
  irAdaptiveRound,
  irBackgroundColour,
  irNotification,
};

// One file of an icon set. A bitmap is drawn on a Layer x Layer canvas with
// the foreground fitted into Box pixels, and its middle Side x Side kept.
struct TIconFile {
  TIconFileRole Role = irForeground;
  TDotsPerInch Density = dpiMedium;
  std::string Folder;    // its folder's name in the resources folder; empty for the Play Store icon
  std::string FileName;
  std::string Path;      // the full path
  int Side = 0;          // pixels; 0 for an XML file
  int Layer = 0;
  int Box = 0;
  [[nodiscard]] bool Bitmap() const { return Side > 0; }
};

// The densities an icon set is made for: ldpi is obsolete.
inline constexpr std::array<TDotsPerInch, 5> IconDensities{dpiMedium, dpiHigh, dpiExtraHigh, dpiExtraExtraHigh,
                                                           dpiExtraExtraExtraHigh};

// "mipmap-anydpi" from the minimum SDK that has adaptive icons, else "mipmap-anydpi-v26".
[[nodiscard]] std::string AdaptiveIconFolder(int MinSdk);

// The same for a set with qualifiers: "mipmap-night-anydpi-v26"; a set's
// own version qualifier stands when it is at least the adaptive icons' SDK.
[[nodiscard]] std::string AdaptiveIconFolder(const TIconSetting& Setting);

// "values", or "values-night": where the set's background colour goes.
[[nodiscard]] std::string IconValuesFolder(const TQualifiers& Qualifiers);

// What the plain adaptive icon NAME.xml in Resources (mipmap-anydpi, of the
// highest version) names as its layers; nothing when there is none.
[[nodiscard]] TPlainLayers ReadPlainLayers(const std::string& Resources, const std::string& Name);

// The resources the set's adaptive icon names as its layers: the set's own
// (NAME_foreground, ...), or for a qualified set the plain set's. A
// monochrome layer the same as the foreground writes no files of its own.
struct TSetLayers {
  TLayerResource Background;
  TLayerResource Foreground;
  TLayerResource Monochrome;  // empty with mkNone
};
[[nodiscard]] TSetLayers SetLayers(const TIconSetting& Setting);

// Every file of the set in Resources, in the order they are written.
[[nodiscard]] std::vector<TIconFile> PlanIconFiles(const std::string& Resources, const TIconSetting& Setting);

// The "<adaptive-icon>" document of the launcher icon.
[[nodiscard]] std::string AdaptiveIconXml(const TIconSetting& Setting);

// The values file that defines the background colour.
[[nodiscard]] std::string BackgroundColourXml(const TIconSetting& Setting);

// Whether Text is "#RRGGBB".
[[nodiscard]] bool IsIconColour(const std::string& Text);

// Files that would be a second value of one of Files' resources, or that a
// device would prefer to the set's adaptive icon (the same name in another
// mipmap-anydpi folder), or, when the set needs no legacy icon (its
// adaptive icon in plain mipmap-anydpi), the legacy bitmaps of the icon's
// name in the mipmap density folders, which no device would show. Sorted by
// shown path, each once.
[[nodiscard]] std::vector<TResourceFile> IconConflicts(const std::string& Resources,
                                                       const std::vector<TIconFile>& Files);

// The other files of Resources' values folder ValuesFolder ("values",
// "values-night"), and of the folders the build takes for the same
// configuration ("values-night-v8"), that define the colour Colour: a second
// value the tool must not edit away. Read through Values. A file there that
// cannot be read (too large, not a regular file, a link out) is among
// them, its Shown saying why.
[[nodiscard]] std::vector<TResourceFile> ColourDefinitions(TProjectValues& Values, const std::string& Resources,
                                                           const std::string& Colour, const std::string& OwnFileName,
                                                           const std::string& ValuesFolder = "values");

// What the module's AndroidManifest.xml (beside Resources) lacks to show the
// icon named Name: the attributes to set on <application>, or empty.
[[nodiscard]] std::string ManifestIconAdvice(const std::string& Resources, const std::string& Name,
                                             bool Round = true);

// What devices before adaptive icons lack when Setting makes no legacy
// icons below their SDK and no mipmap density folder of Resources holds one
// of its name: a warning, or empty.
[[nodiscard]] std::string MissingLegacyIconWarning(const std::string& Resources, const TIconSetting& Setting);

// For a set with qualifiers ("night"), what devices they do not match lack
// when no folder of the set's kind without them holds a resource of its
// name: a warning, or empty.
[[nodiscard]] std::string MissingPlainSetWarning(const std::string& Resources, const TIconSetting& Setting);

// Where the Play Store icon goes: beside the resources folder.
[[nodiscard]] std::string PlayStoreIconPath(const std::string& Resources, const std::string& Name);

}  // namespace quillfen
