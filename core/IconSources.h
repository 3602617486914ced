// The images an icon set is drawn from. An SVG stays a document and is drawn
// at exactly the size each file needs, as the copies are, so that a small
// drawing comes out sharp and a huge declared size costs nothing; any other
// format is read into pixels and resampled.
#pragma once

#include "android/ProjectValues.h"
#include "graphics/AlphaBitmap.h"
#include "vector/ImageFile.h"

#include <memory>
#include <string>

namespace quillfen {

class TIconImage {
public:
  TIconImage() = default;
  explicit TIconImage(TAlphaBitmap Pixels) : FPixels(std::move(Pixels)) {}
  // The image file at Path. Throws EInOutError or EImageError naming it.
  [[nodiscard]] static TIconImage Load(const std::string& Path, const TColoursOf& Colours);

  [[nodiscard]] bool Empty() const { return !FFile && FPixels.Empty(); }
  [[nodiscard]] bool IsSvg() const { return FFile != nullptr; }
  [[nodiscard]] int Width() const;
  [[nodiscard]] int Height() const;

  // Scaled so that its larger side is Box pixels (the other in proportion,
  // at least 1), centred on a transparent Side x Side layer.
  [[nodiscard]] TAlphaBitmap Centered(int Side, int Box) const;
  // Scaled to cover Width x Height keeping its proportions, the middle kept.
  [[nodiscard]] TAlphaBitmap Cover(int Width, int Height) const;
  // The pixels to judge the image by: the pixels read, or the SVG drawn to
  // fit Box pixels.
  [[nodiscard]] TAlphaBitmap Sample(int Box) const;

private:
  TAlphaBitmap FPixels;
  std::shared_ptr<const TImageFile> FFile;  // an SVG's, which holds its document
};

// The images an icon set is drawn from; those the setting does not use stay empty.
struct TIconSources {
  TIconImage Foreground;
  TIconImage Background;
  TIconImage Monochrome;
};

}  // namespace quillfen
