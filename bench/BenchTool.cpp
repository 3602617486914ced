// Helpers for the whole-process timing:
//   quillfen-bench-tool make SIDE OUT.png [opaque]       writes a photo-like RGBA source, or with
//                                                        "opaque" the same picture without transparency
//                                                        (saved as RGB)
//   quillfen-bench-tool jpeg IN.png OUT.jpg [QUALITY]    writes the picture as a JPEG (quality 90 by
//                                                        default), the common photo source
//   quillfen-bench-tool decode IN.png                    decodes with libpng into a whole bitmap and does
//                                                        nothing else (the decode floor)
//   quillfen-bench-tool decode-rows IN.png [own]         decodes with libpng row by row into one reused
//                                                        row (the row-decode floor); with "own", with the
//                                                        tool's own reader
//   quillfen-bench-tool crop IN.png WIDTH OUT.png...     decodes and writes the top-left corner of each
//                                                        output size, unresampled, the source repeated
//                                                        where the copy is larger (the I/O floor)
//   quillfen-bench-tool baseline IN.png WIDTH OUT.png... decodes, resamples with the baseline and writes
//   quillfen-bench-tool same A.png B.png                 exits 0 when the two hold the same pixels, else
//                                                        prints the largest channel difference, exits 1
//   quillfen-bench-tool vector-diff IN.svg VECTOR.xml    draws both at 4 px a dp of the vector's size,
//                                                        prints the share of differing pixels; exits 0
//                                                        when it is not a visible difference, else 1
// Each WIDTH OUT.png pair is one output; its height follows the source's aspect.
#include "bench/BaselineResample.h"
#include "graphics/AlphaBitmap.h"
#include "graphics/PngCodec.h"
#include "graphics/SvgImage.h"
#include "vector/VectorImage.h"

#include "tests/support/ImageFixtures.h"
#include "tests/support/PngFixtures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using quillfen::TAlphaBitmap;

// The floors decode with libpng, as before the tool had a reader of its own.
TAlphaBitmap LoadWithLibpng(const char* FileName)
{
  std::ifstream file(FileName, std::ios::binary);
  if (!file)
    throw std::runtime_error(std::string("cannot open ") + FileName);
  return quillfen::DecodePng(file, quillfen::TPngDecoder::Libpng);
}

TAlphaBitmap Load(const char* FileName)
{
  TAlphaBitmap bitmap = LoadWithLibpng(FileName);
  if (bitmap.Empty())
    throw std::runtime_error(std::string("empty image: ") + FileName);
  return bitmap;
}

void DecodeRows(const char* FileName, quillfen::TPngDecoder Decoder)
{
  std::ifstream file(FileName, std::ios::binary);
  if (!file)
    throw std::runtime_error(std::string("cannot open ") + FileName);
  quillfen::TPngRowReader reader(file, Decoder);
  std::vector<quillfen::TBGRAPixel> row(static_cast<std::size_t>(reader.Width()));
  for (int y = 0; y < reader.Height(); ++y)
    reader.ReadRow(row.data());
  reader.ReadEnd();
}

// The top-left corner of the source, unresampled; a copy larger than the
// source repeats it (640² from a 512² source).
TAlphaBitmap TopLeft(const TAlphaBitmap& Source, int Width, int Height)
{
  TAlphaBitmap copy = TAlphaBitmap::ForOverwrite(Width, Height);
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; x += Source.Width())
      std::memcpy(copy.ScanLine(y) + x, Source.ScanLine(y % Source.Height()),
                  std::size_t(std::min(Width - x, Source.Width())) * sizeof(quillfen::TBGRAPixel));
  return copy;
}

// Writes one output per WIDTH OUT.png pair in Args, made by MakeCopy(source, width, height).
template <typename TMakeCopy>
int WriteCopies(const char* SourceName, int Count, char** Args, TMakeCopy MakeCopy)
{
  if (Count < 2 || Count % 2 != 0)
    return 2;
  const TAlphaBitmap source = Load(SourceName);
  for (int i = 0; i < Count; i += 2) {
    const int width = std::stoi(Args[i]);
    const int height = std::max(1, int(std::lround(double(width) * source.Height() / source.Width())));
    MakeCopy(source, width, height).SaveToFile(Args[i + 1]);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv)
{
  const std::string command = argc > 1 ? argv[1] : "";
  int status = 2;
  try {
    if (command == "make" && (argc == 4 || (argc == 5 && std::string(argv[4]) == "opaque"))) {
      const int side = std::stoi(argv[2]);
      quillfen::TAlphaBitmap source = quillfen::test::MakePhotoLike(side, side);
      if (argc == 5)
        for (std::size_t i = 0; i < source.PixelCount(); ++i)
          source.Data()[i].alpha = 255;
      source.SaveToFile(argv[3]);
      return 0;
    }
    if (command == "jpeg" && (argc == 4 || argc == 5)) {
      quillfen::TAlphaBitmap source;
      source.LoadFromFile(argv[2]);
      const int quality = argc == 5 ? std::stoi(argv[4]) : 90;
      std::ofstream(argv[3], std::ios::binary) << quillfen::test::EncodeTestJpeg(source, quality);
      return 0;
    }
    if (command == "decode" && argc == 3) {
      LoadWithLibpng(argv[2]);
      return 0;
    }
    if (command == "decode-rows" && (argc == 3 || (argc == 4 && std::string(argv[3]) == "own"))) {
      DecodeRows(argv[2], argc == 4 ? quillfen::TPngDecoder::Own : quillfen::TPngDecoder::Libpng);
      return 0;
    }
    if (command == "same" && argc == 4) {
      quillfen::TAlphaBitmap a;
      quillfen::TAlphaBitmap b;
      a.LoadFromFile(argv[2]);
      b.LoadFromFile(argv[3]);
      if (a.Width() != b.Width() || a.Height() != b.Height()) {
        std::cerr << "sizes differ\n";
        return 1;
      }
      int largest = 0;
      const auto* pa = reinterpret_cast<const std::uint8_t*>(a.Data());
      const auto* pb = reinterpret_cast<const std::uint8_t*>(b.Data());
      for (std::size_t i = 0; i < a.PixelCount() * 4; ++i)
        largest = std::max(largest, std::abs(int{pa[i]} - int{pb[i]}));
      if (largest > 0)
        std::cerr << "largest channel difference " << largest << '\n';
      return largest == 0 ? 0 : 1;
    }
    if (command == "vector-diff" && argc == 4) {
      const auto read = [](const char* name) {
        std::ifstream file(name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
      };
      const quillfen::TVectorImage vector(read(argv[3]));
      const quillfen::TSvgImage source(read(argv[2]));
      const int width = std::max(1, static_cast<int>(std::nearbyint(vector.WidthDp() * 4)));
      const int height = std::max(1, static_cast<int>(std::nearbyint(vector.HeightDp() * 4)));
      const quillfen::TDrawingDifference difference =
          quillfen::CompareDrawings(source.Render(width, height), vector.Image().Render(width, height));
      std::cout << difference.Text() << '\n';
      return difference.Share() <= quillfen::VisibleDifferenceShare ? 0 : 1;
    }
    if (command == "crop" && argc > 3)
      status = WriteCopies(argv[2], argc - 3, argv + 3, TopLeft);
    else if (command == "baseline" && argc > 3)
      status = WriteCopies(argv[2], argc - 3, argv + 3, quillfen::bench::BaselineResample);
  } catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
    return 1;
  }
  if (status == 2)
    std::cerr << "usage: quillfen-bench-tool make SIDE OUT.png [opaque] | jpeg IN.png OUT.jpg [QUALITY] | decode IN.png\n"
                 "       | decode-rows IN.png [own] | crop IN.png WIDTH OUT.png... | baseline IN.png WIDTH OUT.png...\n"
                 "       | same A.png B.png | vector-diff IN.svg VECTOR.xml\n";
  return status;
}
