// The web app's icons, planned by PlanWebIcons (core/PlatformIconRun.h): the
// files written beside the manifest and the geometry they share with check.
#pragma once

#include <string_view>

namespace quillfen {

inline constexpr std::string_view WebManifestInvalidMessage = "The web app's manifest cannot be read";
inline constexpr std::string_view WebIconsInTheWayMessage =
    "Files that the web app's manifest does not name stand where its icons go";

// The sizes the run always writes: the two any-purpose icons and two
// maskable ones (what browsers ask for to install an app), the favicon, the
// icon files in a favicon.ico, and the icon iOS puts on its home screen.
inline constexpr int WebIconSides[] = {192, 512};
inline constexpr int FaviconSide = 32;
inline constexpr int FaviconIcoSides[] = {16, 32, 48};
inline constexpr int AppleTouchIconSide = 180;
// Larger icons named in a manifest are left as they are: no launcher or
// browser shows one, and drawing one costs the run.
inline constexpr int MaxWebIconSide = 1024;

}  // namespace quillfen
