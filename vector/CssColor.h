// CSS colours as SVG documents write them: #rgb, #rgba, #rrggbb, #rrggbbaa,
// rgb()/rgba() with numbers or percentages, hsl()/hsla(), the named colours,
// "transparent" and "currentColor".
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace quillfen {

struct TCssColor {
  std::uint8_t R = 0, G = 0, B = 0;
  double Alpha = 1;      // 0 to 1
  bool Current = false;  // "currentColor": the element's color property
  friend bool operator==(const TCssColor&, const TCssColor&) = default;
};

// The colour Text names (case-insensitive, surrounding spaces allowed), or
// nothing when it names none.
[[nodiscard]] std::optional<TCssColor> ParseCssColor(std::string_view Text);

}  // namespace quillfen
