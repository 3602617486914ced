// A Windows icon file (.ico) whose images are PNG files, as every browser and
// Windows since Vista read them: smaller than bitmap entries and drawn by the
// same encoder as every other file the tool writes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillfen {

// One image of an icon file as its directory entry states it.
struct TIcoEntry {
  int Width = 0;   // 1 to 256 (the entry's 0 stands for 256)
  int Height = 0;
  int BitCount = 0;
  std::uint32_t Bytes = 0;
  std::uint32_t Offset = 0;
  bool Png = false;  // the image's bytes start with PNG's signature
};

// An icon file holding each of Pngs (square PNG files of 1 to 256 pixels a
// side, given with their side), in that order.
[[nodiscard]] std::string EncodeIco(const std::vector<std::pair<int, std::string>>& Pngs);

// The directory of an icon file's bytes. Throws std::runtime_error with the
// cause when they are not an icon file or an entry lies past their end.
[[nodiscard]] std::vector<TIcoEntry> ReadIcoEntries(std::string_view Bytes);

}  // namespace quillfen
