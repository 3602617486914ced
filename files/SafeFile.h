// Replacing a file without ever leaving it half-written: the bytes go to a new
// temporary file in the same folder, which takes the target's name only when
// it is complete. On any failure the temporary file goes and the previous
// target stays as it was. Where the file system allows, the temporary file has
// no name until just before the rename, so that a killed process leaves
// nothing behind.
#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>
#include <unistd.h>

namespace quillfen {

// What a symbolic link at the target's place means.
enum class TLinkPolicy {
  // The file it points to is replaced and the link stays: the user's own
  // files, such as a settings file kept as a link into a repository.
  Follow,
  // The link itself is replaced by the new file and what it pointed to is
  // left alone: files in folders that came from elsewhere, such as a cloned
  // project, where a link could point anywhere.
  Replace,
};

// One file being replaced. Errors throw EInOutError naming the path as given
// and the cause; a target that exists and is not a regular file (a device, a
// named pipe, a socket, directly or behind a followed link) is refused before
// anything is written. A replaced file keeps its permission bits (and, for a
// privileged process, its owner); a new one gets 0666 less the umask.
class TSafeFile {
public:
  TSafeFile(const std::string& Path, TLinkPolicy Links);
  TSafeFile(const TSafeFile&) = delete;
  TSafeFile& operator=(const TSafeFile&) = delete;
  // Without Commit, the temporary file goes and the target stays as it was.
  ~TSafeFile();

  void Write(std::string_view Bytes);
  // Syncs the file, gives it the target's name and syncs the folder.
  void Commit();

  [[nodiscard]] const std::string& Path() const { return FShownName; }
  // With TLinkPolicy::Replace, the text of the link found at the target's
  // place (which Commit replaces); empty when there was none.
  [[nodiscard]] const std::string& LinkText() const { return FLinkText; }

private:
  [[noreturn]] void Fail(int Error) const;
  void GiveName();

  std::string FShownName;
  std::string FTarget;
  std::string FFolder;
  std::string FTempName;  // empty while the file has no name
  std::string FLinkText;
  mode_t FMode = 0;
  uid_t FOwner = static_cast<uid_t>(-1);
  gid_t FGroup = static_cast<gid_t>(-1);
  int FFd = -1;
  bool FRenamed = false;
};

// Writes Bytes as the whole content of Path, replacing any file of that name
// (an empty Bytes gives a file of length 0).
void SaveFileSafely(const std::string& Path, std::string_view Bytes, TLinkPolicy Links = TLinkPolicy::Follow);

// The system calls through which the safe writes go, so that tests can make
// them fail as a full disk, a folder without write permission or a failing
// device would (root ignores permission bits, so such failures cannot be
// arranged for real).
struct TFileWriteCalls {
  // Creates a temporary file in Folder, open for reading and writing: without
  // a name where the file system allows (Name left empty), else with a new
  // name that is stored in Name.
  int (*CreateTemp)(const char* Folder, std::string& Name);
  ssize_t (*Write)(int fd, const void* data, size_t size);
  int (*Sync)(int fd);
  int (*Rename)(const char* from, const char* to);
  // The folder's sync after the rename; its failure is not the write's.
  int (*SyncFolder)(int fd) = ::fsync;
};
TFileWriteCalls& FileWriteCalls();

// The two ways of CreateTemp: the first falls back on the second.
int CreateTempFile(const char* Folder, std::string& Name);
int CreateNamedTempFile(const char* Folder, std::string& Name);

}  // namespace quillfen
