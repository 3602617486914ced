// Pixel work for icons: layers placed and scaled with the tool's resampler,
// straight-alpha compositing, and the shapes launchers cut icons to.
#pragma once

#include "graphics/AlphaBitmap.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace quillfen {

// The shapes a launcher masks an adaptive icon with, and the legacy icons'.
enum TIconMask : std::uint8_t { imCircle, imSquircle, imRoundedSquare, imSquare };

// A Width x Height bitmap of one colour.
[[nodiscard]] TAlphaBitmap FilledBitmap(int Width, int Height, TBGRAPixel Colour);

// Source resampled so that its larger side is Box pixels (the other side in
// proportion, at least 1), centred on a transparent Side x Side layer.
[[nodiscard]] TAlphaBitmap CenteredLayer(const TAlphaBitmap& Source, int Side, int Box);

// Source resampled to cover Width x Height keeping its proportions, and the
// middle of it cut out.
[[nodiscard]] TAlphaBitmap CoverBitmap(const TAlphaBitmap& Source, int Width, int Height);

// The middle Width x Height pixels of Source (no larger than Source).
[[nodiscard]] TAlphaBitmap CropCentre(const TAlphaBitmap& Source, int Width, int Height);

// Layer drawn over Target with straight alpha ("source over"); both the same size.
void DrawOver(TAlphaBitmap& Target, const TAlphaBitmap& Layer);

// Every pixel white, its alpha kept: the shape only, as a status bar or a
// themed icon shows it.
[[nodiscard]] TAlphaBitmap WhiteWithAlpha(const TAlphaBitmap& Source);

// Cuts Bitmap to Mask over its whole square: alpha outside the shape
// becomes 0, and the edge keeps the fraction of each pixel the shape covers.
void ApplyMask(TAlphaBitmap& Bitmap, TIconMask Mask);

// Source without its margin of fully transparent rows and columns; a
// bitmap with no visible pixel comes back as it is.
[[nodiscard]] TAlphaBitmap TrimTransparent(const TAlphaBitmap& Source);

// How far an image's visible pixels (alpha 16 and above: fainter is only
// anti-aliasing) reach past the zone a mask keeps, centred in it: the image
// spans LayerDp, the zone ZoneDp. Per side in dp (left, top, right, bottom;
// for a circle, each pixel counts toward the side it lies most to), 0 where
// nothing passes.
struct TZoneOvershoot {
  std::array<double, 4> Sides{};
  [[nodiscard]] double Most() const { return *std::max_element(Sides.begin(), Sides.end()); }
};
inline constexpr std::array<const char*, 4> ZoneSideNames{"left", "top", "right", "bottom"};
[[nodiscard]] TZoneOvershoot ZoneOvershoot(const TAlphaBitmap& Image, double LayerDp, double ZoneDp, TIconMask Zone);

// What a launcher's mask takes from a foreground layer that its designer
// meant to keep: the overshoot past the zone (as ZoneOvershoot measures it,
// square) of the solid pixels (alpha 128 and above) in parts that stop
// before the layer's edge. Faint pixels (a long shadow, a sheen) are no
// loss, and a part that runs on to the layer's edge is full bleed, drawn to
// be cut.
[[nodiscard]] TZoneOvershoot ClippedContent(const TAlphaBitmap& Image, double LayerDp, double ZoneDp);

// Whether any pixel is fully transparent.
[[nodiscard]] bool HasClearPixel(const TAlphaBitmap& Bitmap);

}  // namespace quillfen
