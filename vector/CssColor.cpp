// Functional forms accept both the comma and the space syntax; channels
// outside their range are clamped, as browsers do.
#include "vector/CssColor.h"

#include "vector/VectorPath.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>

namespace quillfen {

namespace {

// Turns a colour written as CSS text into 8-bit channels and an alpha, or into nothing when the
// text is not understood. ParseCssColor lower-cases and trims the text first, and the helpers rely
// on that: they compare with lower-case letters only. Its form then picks the route: a leading '#'
// goes to HexColor, a parenthesis to FunctionColor, and a plain word is looked up in the table.
// Functional colours pass through ReadArguments, which strips the separators, and end in Channel,
// which clamps and rounds. No state is kept between calls.
struct TNamedColor {
  std::string_view Name;
  std::uint32_t Rgb;
};

// Names must be in lower case, because the lookup compares them with text that is already
// lower-cased. The order has no effect on the result, since the search is linear and exact. Each
// value is 0xRRGGBB; alpha is not stored and becomes 1 on lookup.
constexpr std::array<TNamedColor, 147> NamedColors = {{
    {"aliceblue", 0xf0f8ff},
    {"antiquewhite", 0xfaebd7},
    {"aqua", 0x00ffff},
    {"aquamarine", 0x7fffd4},
    {"azure", 0xf0ffff},
    {"beige", 0xf5f5dc},
    {"bisque", 0xffe4c4},
    {"black", 0x000000},
    {"blanchedalmond", 0xffebcd},
    {"blue", 0x0000ff},
    {"blueviolet", 0x8a2be2},
    {"brown", 0xa52a2a},
    {"burlywood", 0xdeb887},
    {"cadetblue", 0x5f9ea0},
    {"chartreuse", 0x7fff00},
    {"chocolate", 0xd2691e},
    {"coral", 0xff7f50},
    {"cornflowerblue", 0x6495ed},
    {"cornsilk", 0xfff8dc},
    {"crimson", 0xdc143c},
    {"cyan", 0x00ffff},
    {"darkblue", 0x00008b},
    {"darkcyan", 0x008b8b},
    {"darkgoldenrod", 0xb8860b},
    {"darkgray", 0xa9a9a9},
    {"darkgreen", 0x006400},
    {"darkgrey", 0xa9a9a9},
    {"darkkhaki", 0xbdb76b},
    {"darkmagenta", 0x8b008b},
    {"darkolivegreen", 0x556b2f},
    {"darkorange", 0xff8c00},
    {"darkorchid", 0x9932cc},
    {"darkred", 0x8b0000},
    {"darksalmon", 0xe9967a},
    {"darkseagreen", 0x8fbc8f},
    {"darkslateblue", 0x483d8b},
    {"darkslategray", 0x2f4f4f},
    {"darkslategrey", 0x2f4f4f},
    {"darkturquoise", 0x00ced1},
    {"darkviolet", 0x9400d3},
    {"deeppink", 0xff1493},
    {"deepskyblue", 0x00bfff},
    {"dimgray", 0x696969},
    {"dimgrey", 0x696969},
    {"dodgerblue", 0x1e90ff},
    {"firebrick", 0xb22222},
    {"floralwhite", 0xfffaf0},
    {"forestgreen", 0x228b22},
    {"fuchsia", 0xff00ff},
    {"gainsboro", 0xdcdcdc},
    {"ghostwhite", 0xf8f8ff},
    {"gold", 0xffd700},
    {"goldenrod", 0xdaa520},
    {"gray", 0x808080},
    {"green", 0x008000},
    {"greenyellow", 0xadff2f},
    {"grey", 0x808080},
    {"honeydew", 0xf0fff0},
    {"hotpink", 0xff69b4},
    {"indianred", 0xcd5c5c},
    {"indigo", 0x4b0082},
    {"ivory", 0xfffff0},
    {"khaki", 0xf0e68c},
    {"lavender", 0xe6e6fa},
    {"lavenderblush", 0xfff0f5},
    {"lawngreen", 0x7cfc00},
    {"lemonchiffon", 0xfffacd},
    {"lightblue", 0xadd8e6},
    {"lightcoral", 0xf08080},
    {"lightcyan", 0xe0ffff},
    {"lightgoldenrodyellow", 0xfafad2},
    {"lightgray", 0xd3d3d3},
    {"lightgreen", 0x90ee90},
    {"lightgrey", 0xd3d3d3},
    {"lightpink", 0xffb6c1},
    {"lightsalmon", 0xffa07a},
    {"lightseagreen", 0x20b2aa},
    {"lightskyblue", 0x87cefa},
    {"lightslategray", 0x778899},
    {"lightslategrey", 0x778899},
    {"lightsteelblue", 0xb0c4de},
    {"lightyellow", 0xffffe0},
    {"lime", 0x00ff00},
    {"limegreen", 0x32cd32},
    {"linen", 0xfaf0e6},
    {"magenta", 0xff00ff},
    {"maroon", 0x800000},
    {"mediumaquamarine", 0x66cdaa},
    {"mediumblue", 0x0000cd},
    {"mediumorchid", 0xba55d3},
    {"mediumpurple", 0x9370db},
    {"mediumseagreen", 0x3cb371},
    {"mediumslateblue", 0x7b68ee},
    {"mediumspringgreen", 0x00fa9a},
    {"mediumturquoise", 0x48d1cc},
    {"mediumvioletred", 0xc71585},
    {"midnightblue", 0x191970},
    {"mintcream", 0xf5fffa},
    {"mistyrose", 0xffe4e1},
    {"moccasin", 0xffe4b5},
    {"navajowhite", 0xffdead},
    {"navy", 0x000080},
    {"oldlace", 0xfdf5e6},
    {"olive", 0x808000},
    {"olivedrab", 0x6b8e23},
    {"orange", 0xffa500},
    {"orangered", 0xff4500},
    {"orchid", 0xda70d6},
    {"palegoldenrod", 0xeee8aa},
    {"palegreen", 0x98fb98},
    {"paleturquoise", 0xafeeee},
    {"palevioletred", 0xdb7093},
    {"papayawhip", 0xffefd5},
    {"peru", 0xcd853f},
    {"pink", 0xffc0cb},
    {"plum", 0xdda0dd},
    {"powderblue", 0xb0e0e6},
    {"purple", 0x800080},
    {"rebeccapurple", 0x663399},
    {"red", 0xff0000},
    {"rosybrown", 0xbc8f8f},
    {"royalblue", 0x4169e1},
    {"saddlebrown", 0x8b4513},
    {"salmon", 0xfa8072},
    {"sandybrown", 0xf4a460},
    {"seagreen", 0x2e8b57},
    {"seashell", 0xfff5ee},
    {"sienna", 0xa0522d},
    {"silver", 0xc0c0c0},
    {"skyblue", 0x87ceeb},
    {"slateblue", 0x6a5acd},
    {"slategray", 0x708090},
    {"slategrey", 0x708090},
    {"snow", 0xfffafa},
    {"springgreen", 0x00ff7f},
    {"steelblue", 0x4682b4},
    {"tan", 0xd2b48c},
    {"teal", 0x008080},
    {"thistle", 0xd8bfd8},
    {"tomato", 0xff6347},
    {"turquoise", 0x40e0d0},
    {"violet", 0xee82ee},
    {"wheat", 0xf5deb3},
    {"white", 0xffffff},
    {"whitesmoke", 0xf5f5f5},
    {"yellow", 0xffff00},
    {"yellowgreen", 0x9acd32},
}};

// Works on ASCII only, so the result does not depend on the locale and bytes of multi-byte
// characters stay as they are. Text made only of blanks comes back empty.
std::string LowerTrimmed(std::string_view text)
{
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' || text.front() == '\r'))
    text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' || text.back() == '\r'))
    text.remove_suffix(1);
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c + 32);
  return lower;
}

// Gives -1 for anything but 0-9 and a-f. Upper-case digits are refused too, so callers must
// lower-case the text first.
int HexDigit(char c)
{
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  return -1;
}

// Takes the digits without their '#'. The length alone decides the form, so it is checked before
// anything is written to the eight-element array.
std::optional<TCssColor> HexColor(std::string_view hex)
{
  if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8)
    return std::nullopt;
  int d[8];
  for (std::size_t i = 0; i < hex.size(); ++i)
    if ((d[i] = HexDigit(hex[i])) < 0)
      return std::nullopt;
  // A short form doubles each digit: "f80" gives ff, 88, 00, the same as "ff8800". Alpha is scaled
  // from 0-255 to 0-1, so a fourth digit 8 becomes 0x88 = 136, and 136 / 255 is about 0.53.
  const auto byte = [](int hi, int lo) { return static_cast<std::uint8_t>(hi * 16 + lo); };
  switch (hex.size()) {
  case 3:
  case 4:
    return TCssColor{byte(d[0], d[0]), byte(d[1], d[1]), byte(d[2], d[2]),
                     hex.size() == 4 ? byte(d[3], d[3]) / 255.0 : 1.0};
  case 6:
  case 8:
    return TCssColor{byte(d[0], d[1]), byte(d[2], d[3]), byte(d[4], d[5]),
                     hex.size() == 8 ? byte(d[6], d[7]) / 255.0 : 1.0};
  default:
    return std::nullopt;
  }
}

// Clamping comes before the cast because converting a double outside the target's range is
// undefined behaviour. In the default rounding mode halves go to the even neighbour: 0.5 gives 0
// and 1.5 gives 2. An input of 300 gives 255.
std::uint8_t Channel(double value)
{
  return static_cast<std::uint8_t>(std::nearbyint(std::clamp(value, 0.0, 255.0)));
}

// A function's arguments: numbers, each with a "%" or not.
struct TArgument {
  double Value;
  bool Percent;
};

// Succeeds with three or four numbers and stores how many in count. Blanks, commas and slashes are
// skipped as one run, so "255,0,0,50%" and "255 0 0 / 50%" both yield four arguments, the last
// being 50 with its percent flag set.
bool ReadArguments(std::string_view text, std::array<TArgument, 4>& args, int& count)
{
  count = 0;
  while (true) {
    while (!text.empty() && (text.front() == ' ' || text.front() == ',' || text.front() == '/' ||
                             text.front() == '\t' || text.front() == '\n'))
      text.remove_prefix(1);
    if (text.empty())
      return count >= 3;
    // Text is left although four numbers have been read. Stopping here also keeps the write below
    // inside the array.
    if (count == 4)
      return false;
    double value = 0;
    if (!ReadSvgNumber(text, value))
      return false;
    bool percent = false;
    if (!text.empty() && text.front() == '%') {
      percent = true;
      text.remove_prefix(1);
    } else if (text.starts_with("deg")) {
      // The unit is dropped without conversion, as hues are taken in degrees anyway. It is
      // accepted after any argument, not only after the hue.
      text.remove_prefix(3);
    }
    args[static_cast<std::size_t>(count++)] = {value, percent};
  }
}

// A missing fourth argument means opaque. Both 50% and 0.5 give 0.5, and a plain 3 is clamped to
// 1.
double AlphaArgument(const std::array<TArgument, 4>& args, int count)
{
  if (count < 4)
    return 1;
  return std::clamp(args[3].Percent ? args[3].Value / 100 : args[3].Value, 0.0, 1.0);
}

// One channel of the HSL conversion, as a fraction. Around the colour wheel it climbs from p to q
// in the first sixth, holds q up to one half, falls back to p by two thirds and stays there.
double HueToRgb(double p, double q, double t)
{
  // Wraps the hue into one turn, which lets the caller add or subtract a third freely and lets
  // negative or large angles work: -0.25 becomes 0.75.
  t -= std::floor(t);
  if (t < 1.0 / 6)
    return p + (q - p) * 6 * t;
  if (t < 0.5)
    return q;
  if (t < 2.0 / 3)
    return p + (q - p) * (2.0 / 3 - t) * 6;
  return p;
}

// The arguments are read before the name is looked at, so a malformed list and an unknown function
// both end as nothing. The names with and without the final "a" behave alike, each accepting an
// optional alpha.
std::optional<TCssColor> FunctionColor(std::string_view name, std::string_view inside)
{
  std::array<TArgument, 4> args{};
  int count = 0;
  if (!ReadArguments(inside, args, count))
    return std::nullopt;
  if (name == "rgb" || name == "rgba") {
    // Each channel decides for itself whether it is a percentage, so the two kinds may be mixed:
    // 20% becomes 20 * 2.55 = 51, while a plain 20 stays 20.
    const auto channel = [](const TArgument& a) { return Channel(a.Percent ? a.Value * 2.55 : a.Value); };
    return TCssColor{channel(args[0]), channel(args[1]), channel(args[2]), AlphaArgument(args, count)};
  }
  if (name == "hsl" || name == "hsla") {
    // The percent flags are not consulted for these three values, so a saturation of 50 and one of
    // 50% mean the same. For hsl(120, 100%, 50%) h is 1/3, q is 1 and p is 0; red, green and blue
    // come out as 0, 255 and 0.
    const double h = args[0].Value / 360;
    const double s = std::clamp(args[1].Value / 100, 0.0, 1.0);
    const double l = std::clamp(args[2].Value / 100, 0.0, 1.0);
    const double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
    const double p = 2 * l - q;
    return TCssColor{Channel(HueToRgb(p, q, h + 1.0 / 3) * 255), Channel(HueToRgb(p, q, h) * 255),
                     Channel(HueToRgb(p, q, h - 1.0 / 3) * 255), AlphaArgument(args, count)};
  }
  return std::nullopt;
}

}  // namespace

std::optional<TCssColor> ParseCssColor(std::string_view Text)
{
  const std::string text = LowerTrimmed(Text);
  if (text.empty())
    return std::nullopt;
  if (text.front() == '#')
    return HexColor(std::string_view(text).substr(1));
  // Black is only a placeholder here. The Current flag tells the caller to put in the element's
  // own colour.
  if (text == "currentcolor")
    return TCssColor{0, 0, 0, 1, true};
  if (text == "transparent")
    return TCssColor{0, 0, 0, 0};
  const std::size_t open = text.find('(');
  if (open != std::string::npos) {
    if (text.back() != ')')
      return std::nullopt;
    std::string_view name = std::string_view(text).substr(0, open);
    // Allows blanks between the function's name and its parenthesis.
    while (!name.empty() && name.back() == ' ')
      name.remove_suffix(1);
    // The length leaves out both parentheses: "rgb(1,2,3)" has 10 characters with '(' at 3, so 5
    // are taken. It cannot underflow, because the last character was just found to be ')' and so
    // lies after the '('.
    return FunctionColor(name, std::string_view(text).substr(open + 1, text.size() - open - 2));
  }
  for (const TNamedColor& named : NamedColors)
    if (named.Name == text)
      return TCssColor{static_cast<std::uint8_t>(named.Rgb >> 16), static_cast<std::uint8_t>(named.Rgb >> 8),
                       static_cast<std::uint8_t>(named.Rgb), 1};
  return std::nullopt;
}

}  // namespace quillfen
