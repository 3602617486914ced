// The one reader for the small text files the tool looks into: build files,
// manifests, values files, version catalogs. Bounded, so that a huge or
// endless file cannot make a run hold it all, and opened without blocking, so
// that a named pipe in a file's place cannot hang the run.
#pragma once

#include <cstddef>
#include <string>

namespace quillfen {

inline constexpr std::size_t MaxSmallFileBytes = std::size_t{1} << 20;

struct TSmallFile {
  bool Exists = false;  // something stands at the path, readable or not
  std::string Text;     // the whole file, when it could be read
  std::string Error;    // why it could not be read in full: "Cannot read file \"x\": ..."

  [[nodiscard]] bool Read() const { return Exists && Error.empty(); }
};

// The regular file at Path (links followed), when it holds at most Limit
// bytes. A missing file is not an error: Exists says whether there is one.
[[nodiscard]] TSmallFile ReadSmallFile(const std::string& Path, std::size_t Limit = MaxSmallFileBytes);

}  // namespace quillfen
