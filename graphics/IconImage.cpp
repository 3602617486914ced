/*
 * Builds icon layers from straight-alpha bitmaps and measures how far a picture passes the zone a
 * mask keeps. Scaling goes through ResampleBitmap, and the scaled pixels are then pasted by Place,
 * whose clipping also does the work of cropping and trimming. DrawOver and ApplyMask change the
 * bitmap they are given; the functions that return a bitmap leave their source alone. Measuring is
 * done in dp: ClippedContent first picks out the inner solid parts, then has ZoneOvershoot measure
 * them.
 */
#include "graphics/IconImage.h"

#include "graphics/Resample.h"

#include <algorithm>
#include <vector>
#include <cmath>

namespace quillfen {
namespace {

std::uint8_t RoundLevel(float Value)
{
  // Clamping comes before the cast because converting an out-of-range float to an 8-bit integer is
  // undefined. In the default rounding mode halves go to the even neighbour: 2.5 gives 2, 3.5
  // gives 4.
  return static_cast<std::uint8_t>(std::clamp(std::nearbyint(Value), 0.0f, 255.0f));
}

// Whether the point (x, y), in units of the half side from the centre
// (-1 to 1 each way), lies inside Mask.
bool Inside(TIconMask Mask, float X, float Y)
{
  // The shapes are symmetric about both axes, so one quadrant is enough to test.
  const float ax = std::fabs(X);
  const float ay = std::fabs(Y);
  switch (Mask) {
  case imCircle:
    return ax * ax + ay * ay <= 1.0f;
  case imSquircle:  // a superellipse of degree 4, as the squircle launchers draw
    return ax * ax * ax * ax + ay * ay * ay * ay <= 1.0f;
  case imRoundedSquare: {
    constexpr float Radius = 1.0f / 3.0f;  // a sixth of the side
    // How far the point lies beyond the inner square that ends at 2/3. Beside a straight side one
    // of the two is 0; in a corner both count: (0.9, 0.9) gives 0.109 against 0.111 and is inside,
    // (0.95, 0.95) gives 0.161 and is outside.
    const float dx = std::max(ax - (1.0f - Radius), 0.0f);
    const float dy = std::max(ay - (1.0f - Radius), 0.0f);
    return ax <= 1.0f && ay <= 1.0f && dx * dx + dy * dy <= Radius * Radius;
  }
  case imSquare:
    break;
  }
  return ax <= 1.0f && ay <= 1.0f;
}

// The fraction of pixel (Column, Row) inside Mask, from 4 x 4 samples.
float Coverage(TIconMask Mask, int Column, int Row, int Width, int Height)
{
  constexpr int Samples = 4;
  int inside = 0;
  for (int sy = 0; sy < Samples; ++sy)
    for (int sx = 0; sx < Samples; ++sx) {
      // Samples sit at the centres of a 4 x 4 grid in the pixel: column 0 of 4 starts at 0.125 / 4
      // * 2 - 1 = -0.9375. Each axis is scaled by its own length, so a bitmap that is not square
      // gets a stretched shape.
      const float x = (float(Column) + (float(sx) + 0.5f) / Samples) / float(Width) * 2.0f - 1.0f;
      const float y = (float(Row) + (float(sy) + 0.5f) / Samples) / float(Height) * 2.0f - 1.0f;
      inside += Inside(Mask, x, y) ? 1 : 0;
    }
  return float(inside) / float(Samples * Samples);
}

// Copies Source onto Target with its top-left corner at (Left, Top),
// clipped to Target.
void Place(TAlphaBitmap& Target, const TAlphaBitmap& Source, int Left, int Top)
{
  // Pixels are overwritten, alpha included, not blended. Left and Top may be negative, which drops
  // the first columns or rows of Source.
  for (int row = 0; row < Source.Height(); ++row) {
    const int y = Top + row;
    if (y < 0 || y >= Target.Height())
      continue;
    for (int column = 0; column < Source.Width(); ++column) {
      const int x = Left + column;
      if (x >= 0 && x < Target.Width())
        Target.ScanLine(y)[x] = Source.ScanLine(row)[column];
    }
  }
}

}  // namespace

TAlphaBitmap FilledBitmap(int Width, int Height, TBGRAPixel Colour)
{
  TAlphaBitmap bitmap = TAlphaBitmap::ForOverwrite(Width, Height);
  std::fill_n(bitmap.Data(), bitmap.PixelCount(), Colour);
  return bitmap;
}

TAlphaBitmap CenteredLayer(const TAlphaBitmap& Source, int Side, int Box)
{
  TAlphaBitmap layer(Side, Side);
  if (Source.Empty())
    return layer;
  const int larger = std::max(Source.Width(), Source.Height());
  const float scale = float(Box) / float(larger);
  // A thin picture could round to nothing: 100 x 1 into a Box of 24 gives a height of 0.24, kept
  // at 1.
  const int width = std::max(1, int(std::nearbyint(float(Source.Width()) * scale)));
  const int height = std::max(1, int(std::nearbyint(float(Source.Height()) * scale)));
  // An odd spare pixel goes to the right or bottom: width 7 in Side 10 leaves 1 on the left and 2
  // on the right. A Box larger than Side makes the offsets negative, and Place clips the excess.
  Place(layer, ResampleBitmap(Source, width, height), (Side - width) / 2, (Side - height) / 2);
  return layer;
}

TAlphaBitmap CoverBitmap(const TAlphaBitmap& Source, int Width, int Height)
{
  if (Source.Empty())
    return TAlphaBitmap(Width, Height);
  // The larger ratio makes both sides reach: 200 x 100 into 50 x 50 has ratios 0.25 and 0.5,
  // becomes 100 x 50, and loses 25 columns on each side.
  const float scale = std::max(float(Width) / float(Source.Width()), float(Height) / float(Source.Height()));
  // Float rounding must not leave a side one pixel short, or the crop would show a clear edge.
  const int width = std::max(Width, int(std::nearbyint(float(Source.Width()) * scale)));
  const int height = std::max(Height, int(std::nearbyint(float(Source.Height()) * scale)));
  return CropCentre(ResampleBitmap(Source, width, height), Width, Height);
}

TAlphaBitmap CropCentre(const TAlphaBitmap& Source, int Width, int Height)
{
  TAlphaBitmap result(Width, Height);
  // Cutting 7 columns to 4 gives an offset of -1, so one column goes on the left and two on the
  // right.
  Place(result, Source, -(Source.Width() - Width) / 2, -(Source.Height() - Height) / 2);
  return result;
}

void DrawOver(TAlphaBitmap& Target, const TAlphaBitmap& Layer)
{
  // Pixels are paired by index, so the widths must match for rows to line up; the smaller count
  // only keeps access within both buffers.
  const std::size_t count = std::min(Target.PixelCount(), Layer.PixelCount());
  TBGRAPixel* target = Target.Data();
  const TBGRAPixel* layer = Layer.Data();
  for (std::size_t i = 0; i < count; ++i) {
    const float top = float(layer[i].alpha) / 255.0f;
    const float below = float(target[i].alpha) / 255.0f * (1.0f - top);
    const float alpha = top + below;
    // Both pixels are clear here, and the mix below would divide by zero.
    if (alpha <= 0.0f)
      continue;
    // Straight alpha keeps colours unweighted, so the weighted sum is divided by the combined
    // alpha again.
    const auto mix = [&](std::uint8_t upper, std::uint8_t lower) {
      return RoundLevel((float(upper) * top + float(lower) * below) / alpha);
    };
    target[i] = {mix(layer[i].blue, target[i].blue), mix(layer[i].green, target[i].green),
                 mix(layer[i].red, target[i].red), RoundLevel(alpha * 255.0f)};
  }
}

TAlphaBitmap WhiteWithAlpha(const TAlphaBitmap& Source)
{
  TAlphaBitmap result = Source;
  for (std::size_t i = 0; i < result.PixelCount(); ++i)
    result.Data()[i] = {255, 255, 255, result.Data()[i].alpha};
  return result;
}

void ApplyMask(TAlphaBitmap& Bitmap, TIconMask Mask)
{
  for (int row = 0; row < Bitmap.Height(); ++row) {
    TBGRAPixel* line = Bitmap.ScanLine(row);
    for (int column = 0; column < Bitmap.Width(); ++column) {
      const float covered = Coverage(Mask, column, row, Bitmap.Width(), Bitmap.Height());
      // Coverage multiplies the alpha already there, so masking twice thins the edge twice: 255 at
      // half coverage becomes 128, then 64.
      line[column].alpha = RoundLevel(float(line[column].alpha) * covered);
      if (line[column].alpha == 0)
        line[column] = {0, 0, 0, 0};
    }
  }
}

TAlphaBitmap TrimTransparent(const TAlphaBitmap& Source)
{
  // The bounds start inverted, so the first visible pixel sets all four, and right stays -1 if
  // there is none.
  int left = Source.Width();
  int right = -1;
  int top = Source.Height();
  int bottom = -1;
  for (int row = 0; row < Source.Height(); ++row) {
    const TBGRAPixel* line = Source.ScanLine(row);
    for (int column = 0; column < Source.Width(); ++column)
      if (line[column].alpha != 0) {
        left = std::min(left, column);
        right = std::max(right, column);
        top = std::min(top, row);
        bottom = row;
      }
  }
  if (right < 0)
    return Source;
  TAlphaBitmap trimmed(right - left + 1, bottom - top + 1);
  Place(trimmed, Source, -left, -top);
  return trimmed;
}

TZoneOvershoot ZoneOvershoot(const TAlphaBitmap& Image, double LayerDp, double ZoneDp, TIconMask Zone)
{
  constexpr std::uint8_t Visible = 16;
  TZoneOvershoot overshoot;
  if (Image.Empty())
    return overshoot;
  // The scale is per axis: a 108 dp layer 432 pixels wide has 0.25 dp to the pixel.
  const double dpX = LayerDp / Image.Width();
  const double dpY = LayerDp / Image.Height();
  const double half = ZoneDp / 2;
  for (int y = 0; y < Image.Height(); ++y)
    for (int x = 0; x < Image.Width(); ++x) {
      if (Image.ScanLine(y)[x].alpha < Visible)
        continue;
      // The pixel's edges, in dp from the centre.
      const double left = x * dpX - LayerDp / 2, right = left + dpX;
      const double top = y * dpY - LayerDp / 2, bottom = top + dpY;
      // Zones other than the circle are measured as their full square, without regard to rounded
      // corners. With a layer of 108 and a zone of 72, a visible pixel in column 0 starts at -54
      // and passes the left side by 18.
      if (Zone != imCircle) {
        overshoot.Sides[0] = std::max(overshoot.Sides[0], -half - left);
        overshoot.Sides[1] = std::max(overshoot.Sides[1], -half - top);
        overshoot.Sides[2] = std::max(overshoot.Sides[2], right - half);
        overshoot.Sides[3] = std::max(overshoot.Sides[3], bottom - half);
        continue;
      }
      // The pixel's corner farthest from the centre.
      const double fx = std::max(-left, right), fy = std::max(-top, bottom);
      const double past = std::sqrt(fx * fx + fy * fy) - half;
      if (past <= 0)
        continue;
      const double cx = (left + right) / 2, cy = (top + bottom) / 2;
      // The pixel's centre picks the side; a tie between the axes counts as left or right.
      const int side = std::fabs(cx) >= std::fabs(cy) ? (cx < 0 ? 0 : 2) : (cy < 0 ? 1 : 3);
      overshoot.Sides[side] = std::max(overshoot.Sides[side], past);
    }
  return overshoot;
}

namespace {

// The solid pixels of Image in 8-connected parts that touch none of its
// edges; the rest clear.
TAlphaBitmap InnerSolidParts(const TAlphaBitmap& Image)
{
  constexpr std::uint8_t Solid = 128;
  const int width = Image.Width();
  const int height = Image.Height();
  const auto solid = [&](int x, int y) { return Image.ScanLine(y)[x].alpha >= Solid; };
  TAlphaBitmap inner(width, height);
  std::vector<std::uint8_t> seen(static_cast<std::size_t>(width) * height, 0);
  std::vector<std::pair<int, int>> part;
  for (int y0 = 0; y0 < height; ++y0)
    for (int x0 = 0; x0 < width; ++x0) {
      if (seen[static_cast<std::size_t>(y0) * width + x0] != 0 || !solid(x0, y0))
        continue;
      part.clear();
      part.emplace_back(x0, y0);
      // Marked when queued, not when visited, so a pixel enters the part once.
      seen[static_cast<std::size_t>(y0) * width + x0] = 1;
      bool bleeds = false;
      // The list is both the queue of the flood fill and the record of the part. It grows inside
      // the loop, so it is walked by index and each entry is copied out; iterators and references
      // could dangle.
      for (std::size_t next = 0; next < part.size(); ++next) {
        const auto [x, y] = part[next];
        // The fill goes on after an edge is met: the whole part has to be marked, or its remainder
        // would later start as a separate inner part.
        bleeds = bleeds || x == 0 || y == 0 || x == width - 1 || y == height - 1;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx;
            const int ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= width || ny >= height)
              continue;
            std::uint8_t& mark = seen[static_cast<std::size_t>(ny) * width + nx];
            if (mark == 0 && solid(nx, ny)) {
              mark = 1;
              part.emplace_back(nx, ny);
            }
          }
      }
      if (!bleeds)
        for (const auto& [x, y] : part)
          inner.ScanLine(y)[x] = Image.ScanLine(y)[x];
    }
  return inner;
}

}  // namespace

TZoneOvershoot ClippedContent(const TAlphaBitmap& Image, double LayerDp, double ZoneDp)
{
  if (Image.Empty())
    return {};
  // The filtered image keeps the full size of Image, so positions still convert to dp correctly.
  return ZoneOvershoot(InnerSolidParts(Image), LayerDp, ZoneDp, imSquare);
}

bool HasClearPixel(const TAlphaBitmap& Bitmap)
{
  // An empty bitmap gives false.
  return std::any_of(Bitmap.Data(), Bitmap.Data() + Bitmap.PixelCount(),
                     [](const TBGRAPixel& pixel) { return pixel.alpha == 0; });
}

}  // namespace quillfen
