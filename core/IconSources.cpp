/*
 * Keeps an image either as an SVG file or as pixels, and makes bitmaps of the size asked for. Load
 * decides once: a non-null FFile marks an SVG and leaves FPixels empty, and the other methods
 * branch on that pointer. For an SVG they turn the wanted box into a scale, then into whole pixels
 * through Scaled, and render at that size.
 */
#include "core/IconSources.h"

#include "graphics/IconImage.h"
#include "graphics/SvgImage.h"

#include <algorithm>
#include <cmath>

namespace quillfen {
namespace {

// Source's size scaled by Scale, each side at least Least.
std::pair<int, int> Scaled(int width, int height, float scale, int leastWidth, int leastHeight)
{
  // Halves go to even by default, so 2.5 gives 2.
  return {std::max(leastWidth, int(std::nearbyint(float(width) * scale))),
          std::max(leastHeight, int(std::nearbyint(float(height) * scale)))};
}

}  // namespace

TIconImage TIconImage::Load(const std::string& Path, const TColoursOf& Colours)
{
  auto file = std::make_shared<TImageFile>(Path, TInputKinds::RegularOnly, SourceLimits, Colours);
  if (file->Svg()) {
    TIconImage image;
    image.FFile = std::move(file);
    return image;
  }
  return TIconImage(file->ReadImage());
}

int TIconImage::Width() const
{
  return FFile ? FFile->Svg()->Width() : FPixels.Width();
}

int TIconImage::Height() const
{
  return FFile ? FFile->Svg()->Height() : FPixels.Height();
}

TAlphaBitmap TIconImage::Centered(int Side, int Box) const
{
  if (!FFile)
    return CenteredLayer(FPixels, Side, Box);
  const float scale = float(Box) / float(std::max(Width(), Height()));
  const auto [width, height] = Scaled(Width(), Height(), scale, 1, 1);
  // Cropping to a larger size centres the drawing on a clear layer, as CenteredLayer places it.
  return CropCentre(FFile->Svg()->Render(width, height), Side, Side);
}

TAlphaBitmap TIconImage::Cover(int Width, int Height) const
{
  if (!FFile)
    return CoverBitmap(FPixels, Width, Height);
  // The larger ratio wins: 200 x 100 covering 108 x 108 takes 1.08 over 0.54, draws 216 x 108 and
  // loses 54 columns at each side.
  const float scale = std::max(float(Width) / float(this->Width()), float(Height) / float(this->Height()));
  // With the target as the minimum, rounding cannot leave a side short, which would show as a
  // clear edge.
  const auto [width, height] = Scaled(this->Width(), this->Height(), scale, Width, Height);
  return CropCentre(FFile->Svg()->Render(width, height), Width, Height);
}

TAlphaBitmap TIconImage::Sample(int Box) const
{
  // Box has no effect on pixels, which keep their own size.
  if (!FFile)
    return FPixels;
  const float scale = float(Box) / float(std::max(Width(), Height()));
  const auto [width, height] = Scaled(Width(), Height(), scale, 1, 1);
  return FFile->Svg()->Render(width, height);
}

}  // namespace quillfen
