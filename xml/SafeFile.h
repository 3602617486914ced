// Replacing a file without ever leaving it half-written: the bytes go to a new
// temporary file in the same folder, which is renamed over the target only
// when it is complete. On any failure the temporary file is removed and the
// previous target stays as it was.
#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>

namespace quillfen {

// Writes Bytes as the whole content of Path, replacing any file of that name
// (an empty Bytes gives a file of length 0). Throws EInOutError naming Path
// and the cause. A replaced file keeps its permission bits; a new one gets
// 0666 less the umask.
void SaveFileSafely(const std::string& Path, std::string_view Bytes);

// The system calls through which SaveFileSafely writes, so that tests can make
// them fail as a full disk, a folder without write permission or a failing
// device would (root ignores permission bits, so such failures cannot be
// arranged for real).
struct TFileWriteCalls {
  int (*CreateTemp)(char* pattern);  // mkstemp
  ssize_t (*Write)(int fd, const void* data, size_t size);
  int (*Sync)(int fd);
  int (*Rename)(const char* from, const char* to);
};
TFileWriteCalls& FileWriteCalls();

}  // namespace quillfen
