// Resolving colours through the application's palette.
#include "toolkit/Colors.h"

#include <QApplication>
#include <QColor>
#include <QPalette>

namespace quillfen {
namespace {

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

QColor ToQColor(TColor Color)
{
  const TColor rgb = ColorToRGB(Color);
  return QColor(int(rgb & 0xFF), int(rgb >> 8 & 0xFF), int(rgb >> 16 & 0xFF));
}

TColor FromQColor(const QColor& Color)
{
  return RGBToColor(static_cast<std::uint8_t>(Color.red()), static_cast<std::uint8_t>(Color.green()),
                    static_cast<std::uint8_t>(Color.blue()));
}

}  // namespace quillfen
