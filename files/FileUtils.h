// File and folder helpers: joining paths, testing and creating folders, and
// the per-user configuration folder. Paths are UTF-8 byte strings with "/".
#pragma once

#include <stdexcept>
#include <string>
#include <sys/types.h>

namespace quillfen {

// An input/output failure that names the file and the cause, such as
// "Cannot open file \"x.png\": No such file or directory".
class EInOutError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Folder, then "/" unless Folder already ends in "/" or "\", then Name.
// An empty Folder gives "/" + Name.
[[nodiscard]] std::string PathCombine(const std::string& Folder, const std::string& Name);

// Creates the one folder Path (mode 0777 less the umask); parents are not made.
[[nodiscard]] bool DirCreate(const std::string& Path);

// True when Path names an existing folder (links followed).
[[nodiscard]] bool DirExists(const std::string& Path);

// Creates Path and every missing folder above it. Throws EInOutError
// "Cannot create empty directory" for an empty path; any other failure is false.
[[nodiscard]] bool DirForce(const std::string& Path);

// The per-user folder "~/.<name>" in lower case, absolute and without a
// trailing "/"; made with DirForce when Create is true (its result ignored).
std::string ConfigDir(const std::string& Name, bool Create);

// The part of Path after its last "/" or "\" (all of it when it has neither).
[[nodiscard]] std::string ExtractFileName(const std::string& Path);

// "Cannot <verb> file \"<path>\": <strerror(error)>".
[[nodiscard]] std::string FileErrorText(const std::string& Verb, const std::string& Path, int Error);

// What a file of Mode (a stat result) is when it is not a regular file, as
// the cause in a message: "Is a named pipe (FIFO), not a regular file".
[[nodiscard]] std::string NotRegularFileText(mode_t Mode);

}  // namespace quillfen
