// The small grammars of SVG attribute values that the converter reads:
// numbers and percentages, url(#id) references, transform lists, viewBox and
// preserveAspectRatio; and colours written as "#RRGGBB" or "#AARRGGBB".
#pragma once

#include "vector/VectorPath.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillfen::svg {

// Text without the white space SVG allows around it.
[[nodiscard]] std::string_view Trim(std::string_view Text);

// A number, a percentage as a fraction, or Fallback when Text holds none.
[[nodiscard]] double Number(std::string_view Text, double Fallback);

// The id that "url(#id)" or "#id" names; empty when it names none.
[[nodiscard]] std::string ReferencedId(std::string_view Text);

// "matrix(...) translate(...) ..." as one matrix; the identity for a list
// with a fault, which SVG ignores whole.
[[nodiscard]] TVecMatrix ParseTransform(std::string_view Text);

struct TViewBox {
  double X = 0, Y = 0, W = 0, H = 0;
};

// "x y w h" with w and h above 0, or nothing.
[[nodiscard]] std::optional<TViewBox> ParseViewBox(std::string_view Text);

// The view box fitted into the viewport (X, Y, W, H) as preserveAspectRatio says.
[[nodiscard]] TVecMatrix ViewBoxMatrix(const TViewBox& Box, double X, double Y, double W, double H,
                                       std::string_view AspectRatio);

// "#RRGGBB", or "#AARRGGBB" when Alpha (0 to 1) is given.
[[nodiscard]] std::string HexColor(std::uint8_t R, std::uint8_t G, std::uint8_t B,
                                   std::optional<double> Alpha = std::nullopt);

}  // namespace quillfen::svg
