// A VectorDrawable (<vector> XML) as a picture: translated into an SVG
// document that draws what Android draws (groups folded into coordinates,
// strokes one width under any scale as Android's renderer keeps them, clip
// paths clipping the rest of their group, gradients, trimmed paths), which
// librsvg then draws at any size. Also the check that a converted SVG draws
// like its source.
#pragma once

#include "graphics/AlphaBitmap.h"
#include "graphics/SvgImage.h"
#include "vector/SvgToVector.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillfen {

// "@color/name" (given "name") to a colour "#..."; nothing when unknown.
using TColorResolver = std::function<std::optional<std::string>(std::string_view Name)>;

// The colours that Texts, a resources folder's values/*.xml files in name
// order, define (<color name="x">, <item type="color">), for "@color/x";
// the first file's value of a name stands. A resolver that knows none when
// there are none.
[[nodiscard]] TColorResolver ValuesColors(const std::vector<std::string_view>& Texts);

// The colours of the resources folder Resources ("" for a drawable in no
// resources folder), from the project's one values reader, which lies above
// this module.
using TColoursOf = std::function<TColorResolver(const std::string& Resources)>;

// The resources folder that holds the vector drawable at Path (the parent
// of its drawable folder), or empty.
[[nodiscard]] std::string VectorResources(const std::string& Path);

// True when Head (a file's first bytes) starts an XML document whose root
// element is <vector>.
[[nodiscard]] bool IsVectorDrawable(std::string_view Head);

class TVectorImage {
public:
  // Reads a <vector> document. Throws EImageError with the cause: not a
  // vector, no size, a theme attribute ("?attr/..."), a colour reference
  // that Colors cannot resolve, more elements than Limits allow (counted
  // before it is parsed).
  explicit TVectorImage(std::string_view Xml, const TColorResolver& Colors = {},
                        const TImageLimits& Limits = SourceLimits);

  // android:width and android:height, in dp.
  [[nodiscard]] double WidthDp() const { return FWidthDp; }
  [[nodiscard]] double HeightDp() const { return FHeightDp; }
  // The SVG document that draws the same picture.
  [[nodiscard]] const std::string& Svg() const { return FSvg; }
  // Its drawing, with the intrinsic size of 1 px per dp.
  [[nodiscard]] const TSvgImage& Image() const { return *FImage; }

private:
  double FWidthDp = 0;
  double FHeightDp = 0;
  std::string FSvg;
  std::optional<TSvgImage> FImage;
};

// How far two drawings of one picture differ.
struct TDrawingDifference {
  int Width = 0;
  int Height = 0;
  std::int64_t Differing = 0;  // pixels beyond DifferingChannel in some channel
  [[nodiscard]] double Share() const;  // of all pixels, 0 to 1
  // "0.42 % of 9216 pixels differ".
  [[nodiscard]] std::string Text() const;
};

// A pixel differs when a premultiplied channel (or alpha) is more than this
// many levels of 255 away: edge pixels moved by rounding stay below it.
inline constexpr int DifferingChannel = 40;
// A converted drawing that differs in more than this share of its pixels
// differs visibly.
inline constexpr double VisibleDifferenceShare = 0.01;

// Compares two bitmaps of the same size; by their alpha alone when AlphaOnly.
[[nodiscard]] TDrawingDifference CompareDrawings(const TAlphaBitmap& A, const TAlphaBitmap& B,
                                                 bool AlphaOnly = false);

// Draws the SVG document and its conversion at the size the densest screens
// show the vector (4 px per dp) and compares them: a white vector
// (TVectorOptions::White) by its alpha alone. Throws EImageError.
[[nodiscard]] TDrawingDifference CompareConversion(std::string_view Svg, const TVectorDrawable& Vector,
                                                   bool AlphaOnly = false);

}  // namespace quillfen
