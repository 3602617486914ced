// Hand-built PNG files for the tests: every colour type, depth, interlace
// and transparency chunk, written straight through libpng so that the
// decoder under test is checked against an independent encoder.
#pragma once

#include "graphics/AlphaBitmap.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillfen::test {

struct TPngFixture {
  int Width = 1;
  int Height = 1;
  int ColorType = 6;  // 0 gray, 2 RGB, 3 palette, 4 gray+alpha, 6 RGBA
  int BitDepth = 8;
  bool Interlaced = false;
  // Channel samples per pixel, rows top to bottom (palette: the index).
  std::vector<std::uint16_t> Samples;
  std::vector<std::array<std::uint8_t, 3>> Palette;
  std::vector<std::uint8_t> PaletteAlpha;                  // tRNS of a palette image
  std::optional<std::array<std::uint16_t, 3>> Transparent;  // tRNS of gray (first) or RGB
  // The Paeth filter on every row and zlib's run-length matching, instead of
  // libpng's adaptive filters and default matching.
  bool PaethRunLength = false;
};

[[nodiscard]] std::string EncodeTestPng(const TPngFixture& Fixture);

// A photo-like test image: smooth colour fields with fine detail and soft
// transparency towards the edges, the same for the same arguments.
[[nodiscard]] TAlphaBitmap MakePhotoLike(int Width, int Height, std::uint32_t Seed = 1);

// Every pixel the same.
[[nodiscard]] TAlphaBitmap MakeUniform(int Width, int Height, TBGRAPixel Pixel);

// A disc of Colour on a clear Width x Height canvas: the pixels whose
// (x, y) lie within Radius of (CentreX, CentreY).
[[nodiscard]] TAlphaBitmap MakeDisc(int Width, int Height, double CentreX, double CentreY, double Radius,
                                    TBGRAPixel Colour);

// A nine-patch button: a photo-like picture of Width x Height (at least 3 x 3)
// inside a frame whose black guides stretch the middle third of the top and
// left edges and pad to all but the outer sixth of the bottom and right.
[[nodiscard]] TAlphaBitmap MakeNinePatchButton(int Width, int Height);

}  // namespace quillfen::test
