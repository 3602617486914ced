// SVG to Android VectorDrawable. Everything a VectorDrawable can hold is
// converted to the same picture: shapes become pathData, translations,
// rotations and scales become <group>s (skews and matrices are folded into
// the coordinates), colours and opacities become colours and alphas, clip
// paths <clip-path>s and gradients aapt:attr gradients. What it cannot hold
// (text, images, filters, masks, patterns, markers, blend modes) is refused
// rather than dropped, so that a converted icon never silently loses a part.
#pragma once

#include "graphics/Limits.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quillfen {

// An SVG that uses what a VectorDrawable cannot hold:
// "line 12: <text> cannot be part of a vector drawable".
class ENotVectorDrawable : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

struct TVectorOptions {
  // android:width; android:height follows the aspect ratio. Also sets how
  // many digits the coordinates keep: enough for a pixel at 640 dpi.
  double WidthDp = 24;
  // Every colour white, keeping its alpha: a notification icon, which the
  // system tints.
  bool White = false;
  // Above 0: a canvas LayerDp wide (an adaptive icon's layer, a splash
  // screen's icon) and LayerHeightDp high (LayerDp when 0), with the picture
  // centred in it, its larger side WidthDp and its own viewport clipping it,
  // as a bitmap layer places and cuts it.
  double LayerDp = 0;
  double LayerHeightDp = 0;
  // The converter's budgets (elements, selector steps, group opacity).
  TImageLimits Limits = SourceLimits;
};

struct TVectorDrawable {
  std::string Xml;                    // the whole file, UTF-8, ending in a newline
  std::vector<std::string> Warnings;  // where the picture is close but not the same, each with its line
  std::vector<std::string> Gradients; // each gradient's "line N: <linearGradient>", for the minimum-SDK rule
  std::vector<std::string> EvenOdd;   // each shape filled evenodd, "line N: <path>": drawn so from API level 24
  double ViewportWidth = 0;
  double ViewportHeight = 0;
  double WidthDp = 0;
  double HeightDp = 0;
};

// Converts an SVG document. Throws ENotVectorDrawable for what a vector
// drawable cannot hold, EImageError for a document that is not SVG, has no
// size, or costs more than Options.Limits allow (counted as it converts, so
// that a small hostile file is refused early).
[[nodiscard]] TVectorDrawable ConvertSvgToVector(std::string_view Svg, const TVectorOptions& Options = {});

}  // namespace quillfen
