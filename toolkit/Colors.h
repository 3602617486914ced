// Colours as the window code speaks of them: a 32-bit value holding red in the
// low byte, then green, then blue ($00BBGGRR), or a reference to a system
// colour that the application's palette resolves when it is used.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

class QColor;

namespace quillfen {

using TColor = std::uint32_t;

inline constexpr TColor SystemColorFlag = 0x80000000u;

// System colour references.
inline constexpr TColor clBtnShadow = SystemColorFlag | 16;
inline constexpr TColor clBtnFace = SystemColorFlag | 15;
inline constexpr TColor clWindow = SystemColorFlag | 5;
inline constexpr TColor clWindowText = SystemColorFlag | 8;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clSilver = 0xC0C0C0;

[[nodiscard]] constexpr TColor RGBToColor(std::uint8_t Red, std::uint8_t Green, std::uint8_t Blue)
{
  return TColor{Red} | TColor{Green} << 8 | TColor{Blue} << 16;
}

// A system colour reference becomes the current palette colour; any other
// value keeps its low 24 bits.
[[nodiscard]] TColor ColorToRGB(TColor Color);

// The colour a window resource names: "clBlack", "clBtnFace", ...; none for
// other names.
[[nodiscard]] std::optional<TColor> IdentToColor(std::string_view Ident);

[[nodiscard]] QColor ToQColor(TColor Color);
[[nodiscard]] TColor FromQColor(const QColor& Color);

}  // namespace quillfen
