// The Android screen densities and the kinds of density folder that hold
// their resources: the vocabulary of the project model and the size model.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace quillfen {

// The densities, in the order of every loop over them.
enum TDotsPerInch : std::uint8_t { dpiLow, dpiMedium, dpiHigh, dpiExtraHigh, dpiExtraExtraHigh, dpiExtraExtraExtraHigh };

inline constexpr std::size_t DensityCount = 6;

inline constexpr std::array<TDotsPerInch, DensityCount> AllDensities{
    dpiLow, dpiMedium, dpiHigh, dpiExtraHigh, dpiExtraExtraHigh, dpiExtraExtraExtraHigh};

template <typename T>
using TDensityArray = std::array<T, DensityCount>;

// The dots per inch of each density; mdpi's 160 is one pixel to the dp.
inline constexpr TDensityArray<int> DensityDpi{120, 160, 240, 320, 480, 640};

inline constexpr TDensityArray<std::string_view> DensityFolderNames{"ldpi", "mdpi", "hdpi",
                                                                    "xhdpi", "xxhdpi", "xxxhdpi"};

// Which density folders receive the copies: "drawable-<density>" for
// drawables, "mipmap-<density>" for launcher icons.
enum TFolderKind : std::uint8_t { fkDrawable, fkMipmap };

inline constexpr std::array<std::string_view, 2> FolderKindNames{"drawable", "mipmap"};

// "drawable-hdpi", "mipmap-xxxhdpi".
[[nodiscard]] inline std::string DensityFolderName(TFolderKind Kind, TDotsPerInch Density)
{
  return std::string(FolderKindNames[Kind]) + "-" + std::string(DensityFolderNames[Density]);
}

// Per density, the path of the project's density folder of one kind, or
// empty when it has none.
using TDpiFolders = TDensityArray<std::string>;

}  // namespace quillfen
