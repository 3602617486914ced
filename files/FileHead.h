// The one bounded reader of a file's first bytes, for readers of other
// people's projects: never through a link, never blocking on a named pipe,
// at most a buffer's size however large the file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillfen {

struct TFileHead {
  bool MoreThanHead = false;  // the file goes on past the bytes read
  std::int64_t Size = 0;      // the file's size in bytes
  std::string Failure;        // why it could not be opened: "Cannot open file ..."; empty otherwise
};

// Reads up to Buffer's size of the regular file at Path into Buffer; the
// bytes read (a view into Buffer), or nullopt when Path is not a readable
// regular file (a link, a pipe, a device: Failure stays empty for those).
[[nodiscard]] std::optional<std::string_view> ReadFileHead(const std::string& Path, std::vector<char>& Buffer,
                                                           TFileHead& Head);

}  // namespace quillfen
