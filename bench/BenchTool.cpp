// Helpers for the whole-process timing:
//   quillfen-bench-tool make SIDE OUT.png   writes a photo-like RGBA source
//   quillfen-bench-tool decode IN.png       decodes and does nothing else (the decode floor)
#include "graphics/AlphaBitmap.h"

#include "tests/support/PngFixtures.h"

#include <iostream>
#include <string>

int main(int argc, char** argv)
{
  const std::string command = argc > 1 ? argv[1] : "";
  try {
    if (command == "make" && argc == 4) {
      const int side = std::stoi(argv[2]);
      quillfen::test::MakePhotoLike(side, side).SaveToFile(argv[3]);
      return 0;
    }
    if (command == "decode" && argc == 3) {
      quillfen::TAlphaBitmap bitmap;
      bitmap.LoadFromFile(argv[2]);
      return bitmap.Empty() ? 1 : 0;
    }
  } catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
    return 1;
  }
  std::cerr << "usage: quillfen-bench-tool make SIDE OUT.png | decode IN.png\n";
  return 2;
}
