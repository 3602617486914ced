// Resolving colours through the application's palette.
#include "toolkit/Colors.h"

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <utility>

namespace quillfen {
namespace {

// Turns 32-bit colour values into plain RGB and converts to and from Qt's colour type. A value
// with the system flag set goes through the role chosen here to the application's active palette,
// and a reference without a case of its own takes the window background. ToQColor resolves first,
// so it accepts both kinds of value.
QPalette::ColorRole RoleOf(TColor reference)
{
  switch (reference) {
  case clBtnShadow: return QPalette::Dark;
  case clBtnFace: return QPalette::Button;
  case clWindow: return QPalette::Base;
  case clWindowText: return QPalette::WindowText;
  default: return QPalette::Window;
  }
}

}  // namespace

TColor ColorToRGB(TColor Color)
{
  if ((Color & SystemColorFlag) == 0)
    return Color & 0xFFFFFF;
  return FromQColor(QApplication::palette().color(QPalette::Active, RoleOf(Color)));
}

// The match is exact and case-sensitive, so "clblack" gives no colour.
std::optional<TColor> IdentToColor(std::string_view Ident)
{
  static constexpr std::pair<std::string_view, TColor> names[] = {
      {"clBlack", clBlack},         {"clWhite", clWhite},     {"clSilver", clSilver},
      {"clBtnShadow", clBtnShadow}, {"clBtnFace", clBtnFace}, {"clWindow", clWindow},
      {"clWindowText", clWindowText},
  };
  for (const auto& [name, color] : names)
    if (name == Ident)
      return color;
  return std::nullopt;
}

QColor ToQColor(TColor Color)
{
  const TColor rgb = ColorToRGB(Color);
  // Red is the low byte: 0x0000FF becomes QColor(255, 0, 0).
  return QColor(int(rgb & 0xFF), int(rgb >> 8 & 0xFF), int(rgb >> 16 & 0xFF));
}

TColor FromQColor(const QColor& Color)
{
  return RGBToColor(static_cast<std::uint8_t>(Color.red()), static_cast<std::uint8_t>(Color.green()),
                    static_cast<std::uint8_t>(Color.blue()));
}

}  // namespace quillfen
