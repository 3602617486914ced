// Helpers for the whole-process timing:
//   quillfen-bench-tool make SIDE OUT.png                writes a photo-like RGBA source
//   quillfen-bench-tool decode IN.png                    decodes and does nothing else (the decode floor)
//   quillfen-bench-tool crop IN.png WIDTH OUT.png...     decodes and writes the top-left corner of each
//                                                        output size, unresampled (the I/O floor)
//   quillfen-bench-tool baseline IN.png WIDTH OUT.png... decodes, resamples with the baseline and writes
// Each WIDTH OUT.png pair is one output; its height follows the source's aspect.
#include "bench/BaselineResample.h"
#include "graphics/AlphaBitmap.h"

#include "tests/support/PngFixtures.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iostream>
#include <stdexcept>
#include <string>

namespace {

using quillfen::TAlphaBitmap;

TAlphaBitmap Load(const char* FileName)
{
  TAlphaBitmap bitmap;
  bitmap.LoadFromFile(FileName);
  if (bitmap.Empty())
    throw std::runtime_error(std::string("empty image: ") + FileName);
  return bitmap;
}

TAlphaBitmap TopLeft(const TAlphaBitmap& Source, int Width, int Height)
{
  if (Width > Source.Width() || Height > Source.Height())
    throw std::runtime_error("crop larger than the source");
  TAlphaBitmap copy = TAlphaBitmap::ForOverwrite(Width, Height);
  for (int y = 0; y < Height; ++y)
    std::memcpy(copy.ScanLine(y), Source.ScanLine(y), std::size_t(Width) * sizeof(quillfen::TBGRAPixel));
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
    if (command == "make" && argc == 4) {
      const int side = std::stoi(argv[2]);
      quillfen::test::MakePhotoLike(side, side).SaveToFile(argv[3]);
      return 0;
    }
    if (command == "decode" && argc == 3) {
      Load(argv[2]);
      return 0;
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
    std::cerr << "usage: quillfen-bench-tool make SIDE OUT.png | decode IN.png\n"
                 "       | crop IN.png WIDTH OUT.png... | baseline IN.png WIDTH OUT.png...\n";
  return status;
}
