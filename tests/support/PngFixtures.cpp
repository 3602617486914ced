/*
 * Makes test pictures in two forms: PNG bytes encoded from a fixture, and bitmaps computed from
 * their arguments alone. For a PNG, EncodeTestPng lays the samples out in memory and WriteRaw
 * drives libpng over them, while AppendBytes gathers the output in a string. The buffers and other
 * C++ objects stay in EncodeTestPng, because WriteRaw may be left by longjmp.
 */
#include "tests/support/PngFixtures.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <png.h>
#include <zlib.h>
#include <stdexcept>

namespace quillfen::test {
namespace {

// The I/O pointer is the string given to png_set_write_fn, which has to outlive the whole write.
void AppendBytes(png_structp png, png_bytep data, std::size_t size)
{
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), size);
}

void NoFlush(png_structp) {}

int Channels(int colorType)
{
  // A palette pixel is a single index. An unknown type counts as 4 here and is left for
  // png_set_IHDR to refuse.
  switch (colorType) {
  case 0: return 1;
  case 2: return 3;
  case 3: return 1;
  case 4: return 2;
  default: return 4;
  }
}

// Holds no C++ objects, so libpng's longjmp skips no destructor.
bool WriteRaw(png_structp png, png_infop info, const TPngFixture* fixture, png_bytepp rows, png_colorp palette,
              png_bytep paletteAlpha, png_color_16p transparent)
{
  // Yields 0 at first and non-zero when a libpng error jumps back, so it must precede the calls
  // that can fail.
  if (setjmp(png_jmpbuf(png)))
    return false;
  png_set_IHDR(png, info, static_cast<png_uint_32>(fixture->Width), static_cast<png_uint_32>(fixture->Height),
               fixture->BitDepth, fixture->ColorType,
               fixture->Interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (fixture->ColorType == 3)
    png_set_PLTE(png, info, palette, static_cast<int>(fixture->Palette.size()));
  // Palette entries beyond the end of the alpha list stay opaque.
  if (!fixture->PaletteAlpha.empty())
    png_set_tRNS(png, info, paletteAlpha, static_cast<int>(fixture->PaletteAlpha.size()), nullptr);
  if (transparent != nullptr)
    png_set_tRNS(png, info, nullptr, 0, transparent);
  if (fixture->PaethRunLength) {
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_PAETH);
    png_set_compression_strategy(png, Z_RLE);
  }
  png_write_info(png, info);
  // The rows hold one sample per byte even at low depths, so libpng has to pack them: at depth 1,
  // eight samples go into one byte.
  if (fixture->BitDepth < 8)
    png_set_packing(png);
  // Takes the full rows; for an interlaced image libpng picks the pixels of the seven passes
  // itself.
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

std::string EncodeTestPng(const TPngFixture& Fixture)
{
  const int channels = Channels(Fixture.ColorType);
  const int bytesPerSample = Fixture.BitDepth == 16 ? 2 : 1;
  // An RGB row 5 pixels wide at 16 bits takes 5 * 3 * 2 = 30 bytes.
  const std::size_t stride = std::size_t(Fixture.Width) * channels * bytesPerSample;
  std::vector<png_byte> pixels(stride * Fixture.Height);
  // Samples that are missing leave zero bytes, and surplus ones are ignored.
  for (std::size_t i = 0; i < Fixture.Samples.size() && i * bytesPerSample < pixels.size(); ++i) {
    if (bytesPerSample == 2) {
      // PNG stores 16-bit samples high byte first: 0x1234 becomes 0x12, 0x34.
      pixels[2 * i] = static_cast<png_byte>(Fixture.Samples[i] >> 8);
      pixels[2 * i + 1] = static_cast<png_byte>(Fixture.Samples[i] & 0xFF);
    } else {
      pixels[i] = static_cast<png_byte>(Fixture.Samples[i]);
    }
  }
  std::vector<png_bytep> rows(Fixture.Height);
  for (int y = 0; y < Fixture.Height; ++y)
    rows[y] = pixels.data() + y * stride;
  std::vector<png_color> palette;
  for (const auto& entry : Fixture.Palette)
    palette.push_back({entry[0], entry[1], entry[2]});
  std::vector<png_byte> paletteAlpha(Fixture.PaletteAlpha.begin(), Fixture.PaletteAlpha.end());
  png_color_16 transparent{};
  if (Fixture.Transparent) {
    // The first value serves as gray and as red, so the colour type need not be looked at here.
    transparent.gray = (*Fixture.Transparent)[0];
    transparent.red = (*Fixture.Transparent)[0];
    transparent.green = (*Fixture.Transparent)[1];
    transparent.blue = (*Fixture.Transparent)[2];
  }

  std::string bytes;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &bytes, AppendBytes, NoFlush);
  const bool written = WriteRaw(png, info, &Fixture, rows.data(), palette.data(), paletteAlpha.data(),
                                Fixture.Transparent ? &transparent : nullptr);
  // Comes before the throw, so that libpng's structures are released on failure too.
  png_destroy_write_struct(&png, &info);
  if (!written)
    throw std::runtime_error("test PNG could not be written");
  return bytes;
}

TAlphaBitmap MakePhotoLike(int Width, int Height, std::uint32_t Seed)
{
  TAlphaBitmap bitmap(Width, Height);
  // The odd factor keeps different seeds apart modulo 2^32.
  std::uint32_t state = Seed * 2654435761u + 1;
  // A linear congruential generator that wraps at 32 bits. The top four bits are used because the
  // low bits of such a generator repeat after short periods.
  const auto noise = [&state]() {
    state = state * 1664525u + 1013904223u;
    return static_cast<int>(state >> 28);  // 0..15
  };
  for (int y = 0; y < Height; ++y) {
    TBGRAPixel* row = bitmap.ScanLine(y);
    for (int x = 0; x < Width; ++x) {
      const double u = (x + 0.5) / Width;
      const double v = (y + 0.5) / Height;
      const double wave = 0.5 + 0.5 * std::sin(9.0 * u + 4.0 * v * v + Seed);
      const double dx = u - 0.5;
      const double dy = v - 0.5;
      // Opaque up to 0.1875 from the centre, then falling to clear at 0.5, in fractions of the
      // picture's size: at 0.25 it is 1.6 - 0.8 = 0.8.
      const double edge = std::clamp(1.6 - 3.2 * std::sqrt(dx * dx + dy * dy), 0.0, 1.0);
      const auto level = [&](double value) {
        return static_cast<std::uint8_t>(std::clamp(value * 239.0 + noise(), 0.0, 255.0));
      };
      // Braces evaluate their items from left to right, which fixes the order of the noise draws
      // (blue, green, red) and so the picture.
      row[x] = {level(wave * (1 - v)), level(0.3 + 0.6 * v * wave), level(u),
                static_cast<std::uint8_t>(std::lround(255.0 * edge))};
    }
  }
  return bitmap;
}

TAlphaBitmap MakeUniform(int Width, int Height, TBGRAPixel Pixel)
{
  TAlphaBitmap bitmap(Width, Height);
  for (int y = 0; y < Height; ++y)
    std::fill_n(bitmap.ScanLine(y), Width, Pixel);
  return bitmap;
}

// Distances run from the pixel's whole coordinates, edge included: radius 1 around (2, 2) colours
// five pixels.
TAlphaBitmap MakeDisc(int Width, int Height, double CentreX, double CentreY, double Radius, TBGRAPixel Colour)
{
  TAlphaBitmap bitmap(Width, Height);
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x)
      if ((x - CentreX) * (x - CentreX) + (y - CentreY) * (y - CentreY) <= Radius * Radius)
        bitmap.ScanLine(y)[x] = Colour;
  return bitmap;
}

TAlphaBitmap MakeNinePatchButton(int Width, int Height)
{
  const TAlphaBitmap picture = MakePhotoLike(Width, Height, 3);
  TAlphaBitmap bitmap(Width + 2, Height + 2);
  for (int y = 0; y < Height; ++y)
    std::copy_n(picture.ScanLine(y), Width, bitmap.ScanLine(y + 1) + 1);
  constexpr TBGRAPixel black{0, 0, 0, 255};
  // With Width 12 this marks x = 4 to 7, columns 5 to 8 of the framed bitmap; the bottom guide
  // below marks x = 2 to 9. Any remainder of the division goes to the middle, so even a width of 3
  // keeps one stretchable pixel.
  for (int x = Width / 3; x < Width - Width / 3; ++x)
    bitmap.ScanLine(0)[x + 1] = black;
  for (int x = Width / 6; x < Width - Width / 6; ++x)
    bitmap.ScanLine(Height + 1)[x + 1] = black;
  for (int y = Height / 3; y < Height - Height / 3; ++y)
    bitmap.ScanLine(y + 1)[0] = black;
  for (int y = Height / 6; y < Height - Height / 6; ++y)
    bitmap.ScanLine(y + 1)[Width + 1] = black;
  return bitmap;
}

}  // namespace quillfen::test
