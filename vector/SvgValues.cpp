// The small grammars of SVG attribute values, and colours written back as
// Android writes them.
#include "vector/SvgValues.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quillfen::svg {

// Parses SVG attribute values for the converter and builds matrices from them, with no state
// shared between calls. Text is consumed from the front: ReadSvgNumber moves the view past what it
// read, so callers look at what is left to find a percent sign, a separator or a fault. Faulty
// text does not raise an error here; it gives the caller's fallback, an empty id, the identity
// matrix or no view box. Matrices multiply so that the rightmost factor reaches a point first.
std::string_view Trim(std::string_view text)
{
  while (!text.empty() && std::string_view(" \t\r\n\f").find(text.front()) != std::string_view::npos)
    text.remove_prefix(1);
  while (!text.empty() && std::string_view(" \t\r\n\f").find(text.back()) != std::string_view::npos)
    text.remove_suffix(1);
  return text;
}

// A number from a property or attribute, or Fallback.
double Number(std::string_view text, double fallback)
{
  text = Trim(text);
  double value = 0;
  // ReadSvgNumber leaves the view just behind the number, so a percent sign is the next character:
  // "50%" reads 50 and returns 0.5. Other trailing text, such as a unit, is ignored.
  if (!ReadSvgNumber(text, value))
    return fallback;
  if (!text.empty() && text.front() == '%')
    value /= 100;
  return value;
}

// The id a "url(#id)" or "#id" reference names; empty when it names none.
std::string ReferencedId(std::string_view text)
{
  text = Trim(text);
  if (text.starts_with("url(")) {
    const std::size_t close = text.find(')');
    if (close == std::string_view::npos)
      return {};
    text = Trim(text.substr(4, close - 4));
    // Quotes are allowed inside url(), so url('#a') gives the id a. The size check keeps a lone
    // quote from making size() - 2 wrap around.
    if (text.size() >= 2 && (text.front() == '"' || text.front() == '\''))
      text = text.substr(1, text.size() - 2);
  }
  return text.starts_with('#') ? std::string(text.substr(1)) : std::string();
}

// "matrix(...) translate(...) ..."; SVG ignores a transform list with a fault.
TVecMatrix ParseTransform(std::string_view text)
{
  TVecMatrix m;
  while (true) {
    text = Trim(text);
    while (!text.empty() && text.front() == ',')
      text = Trim(text.substr(1));
    if (text.empty())
      return m;
    const std::size_t open = text.find('(');
    const std::size_t close = text.find(')');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open)
      return {};
    const std::string_view name = Trim(text.substr(0, open));
    std::string_view args = text.substr(open + 1, close - open - 1);
    text.remove_prefix(close + 1);
    double v[6];
    int n = 0;
    // At most six numbers fit in v. A seventh stays in args, and the check after the loop then
    // rejects the whole list.
    while (n < 6) {
      while (!args.empty() && std::string_view(" \t\r\n,").find(args.front()) != std::string_view::npos)
        args.remove_prefix(1);
      if (!ReadSvgNumber(args, v[n]))
        break;
      ++n;
    }
    if (!Trim(args).empty())
      return {};
    TVecMatrix t;
    // The name and the count of arguments must both match. scale(2) uses 2 for both axes, while
    // translate(5) leaves y at 0. rotate(a, x, y) moves the pivot to the origin, rotates, and
    // moves it back.
    if (name == "matrix" && n == 6)
      t = {v[0], v[1], v[2], v[3], v[4], v[5]};
    else if (name == "translate" && (n == 1 || n == 2))
      t = TVecMatrix::Translate(v[0], n == 2 ? v[1] : 0);
    else if (name == "scale" && (n == 1 || n == 2))
      t = TVecMatrix::Scale(v[0], n == 2 ? v[1] : v[0]);
    else if (name == "rotate" && (n == 1 || n == 3))
      t = n == 3 ? TVecMatrix::Translate(v[1], v[2]) * TVecMatrix::Rotate(v[0]) * TVecMatrix::Translate(-v[1], -v[2])
                 : TVecMatrix::Rotate(v[0]);
    else if (name == "skewX" && n == 1)
      t = {1, 0, std::tan(v[0] * std::numbers::pi / 180), 1, 0, 0};
    else if (name == "skewY" && n == 1)
      t = {1, std::tan(v[0] * std::numbers::pi / 180), 0, 1, 0, 0};
    else
      return {};
    // Multiplying on the right keeps SVG's order: in "translate(10) scale(2)" a point at x = 3 is
    // scaled to 6 first and then moved to 16.
    m = m * t;
  }
}

std::optional<TViewBox> ParseViewBox(std::string_view text)
{
  double v[4];
  for (double& value : v) {
    while (!text.empty() && std::string_view(" \t\r\n,").find(text.front()) != std::string_view::npos)
      text.remove_prefix(1);
    if (!ReadSvgNumber(text, value))
      return std::nullopt;
  }
  // Written as a negated test so that NaN is refused too. ViewBoxMatrix divides by both sizes and
  // relies on this.
  if (!(v[2] > 0 && v[3] > 0))
    return std::nullopt;
  return TViewBox{v[0], v[1], v[2], v[3]};
}

// The viewBox fitted into the viewport (X, Y, W, H) as preserveAspectRatio says.
TVecMatrix ViewBoxMatrix(const TViewBox& vb, double x, double y, double w, double h, std::string_view par)
{
  par = Trim(par);
  if (par.starts_with("defer"))
    par = Trim(par.substr(5));
  // An empty value leaves align empty, which matches no min or max below and so centres the box,
  // as SVG's default xMidYMid does.
  const std::string align(par.substr(0, par.find(' ')));
  if (align == "none")
    return TVecMatrix::Translate(x, y) * TVecMatrix::Scale(w / vb.W, h / vb.H) * TVecMatrix::Translate(-vb.X, -vb.Y);
  const bool slice = par.find("slice") != std::string_view::npos;
  // A 24 by 24 box in a 48 by 96 viewport has ratios 2 and 4: meeting takes 2 and shows the whole
  // box, slicing takes 4 and covers the viewport.
  const double s = slice ? std::max(w / vb.W, h / vb.H) : std::min(w / vb.W, h / vb.H);
  // Room is what the scaled box leaves free on one axis. In that 48 by 96 viewport, scale 2 leaves
  // 48 in height, so the middle is 24 down. When slicing it is negative: 48 - 96 = -48 in width,
  // and the middle shifts by -24.
  const auto offset = [&](std::string_view min, std::string_view max, double room) {
    if (align.find(min) != std::string::npos)
      return 0.0;
    if (align.find(max) != std::string::npos)
      return room;
    return room / 2;
  };
  const double tx = offset("xMin", "xMax", w - vb.W * s);
  const double ty = offset("YMin", "YMax", h - vb.H * s);
  return TVecMatrix::Translate(x + tx, y + ty) * TVecMatrix::Scale(s, s) * TVecMatrix::Translate(-vb.X, -vb.Y);
}

std::string HexColor(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::optional<double> alpha)
{
  static constexpr char Digits[] = "0123456789ABCDEF";
  std::string text = "#";
  const auto add = [&](unsigned v) {
    text += Digits[v >> 4];
    text += Digits[v & 15];
  };
  // Android puts alpha before red, unlike CSS. The clamp keeps the value within the two digits
  // that add can write: 0.5 becomes 127.5, rounds to 128 and is written as 80.
  if (alpha)
    add(static_cast<unsigned>(std::nearbyint(std::clamp(*alpha, 0.0, 1.0) * 255)));
  add(r);
  add(g);
  add(b);
  return text;
}

}  // namespace quillfen::svg
