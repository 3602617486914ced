// Temporary file, complete write, sync, rename.
#include "xml/SafeFile.h"

#include "xml/FileUtils.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace quillfen {

TFileWriteCalls& FileWriteCalls()
{
  static TFileWriteCalls calls{::write, ::fsync, ::rename};
  return calls;
}

namespace {

std::string FolderOf(const std::string& path)
{
  const auto slash = path.rfind('/');
  if (slash == std::string::npos)
    return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

mode_t NewFileMode(const std::string& path)
{
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode))
    return info.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// The temporary file: removed on destruction unless it was renamed.
class TTemporaryFile {
public:
  explicit TTemporaryFile(const std::string& target)
      : Target(target), Name(PathCombine(FolderOf(target), ".quillfen.XXXXXX"))
  {
    Fd = ::mkstemp(Name.data());
    if (Fd < 0)
      throw EInOutError(FileErrorText("create", Target, errno));
  }
  TTemporaryFile(const TTemporaryFile&) = delete;
  TTemporaryFile& operator=(const TTemporaryFile&) = delete;
  ~TTemporaryFile()
  {
    if (Fd >= 0)
      ::close(Fd);
    if (!Renamed)
      ::unlink(Name.c_str());
  }

  void Write(std::string_view bytes)
  {
    while (!bytes.empty()) {
      const ssize_t written = FileWriteCalls().Write(Fd, bytes.data(), bytes.size());
      if (written < 0 && errno == EINTR)
        continue;
      if (written <= 0)
        Fail(written < 0 ? errno : ENOSPC);
      bytes.remove_prefix(static_cast<std::size_t>(written));
    }
  }

  void Commit(mode_t mode)
  {
    if (::fchmod(Fd, mode) != 0 || FileWriteCalls().Sync(Fd) != 0)
      Fail(errno);
    const int fd = std::exchange(Fd, -1);
    if (::close(fd) != 0)
      Fail(errno);
    if (FileWriteCalls().Rename(Name.c_str(), Target.c_str()) != 0)
      Fail(errno);
    Renamed = true;
  }

private:
  [[noreturn]] void Fail(int error) const
  {
    throw EInOutError(FileErrorText("write", Target, error));
  }

  std::string Target;
  std::string Name;
  int Fd = -1;
  bool Renamed = false;
};

}  // namespace

void SaveFileSafely(const std::string& Path, std::string_view Bytes)
{
  if (DirExists(Path))
    throw EInOutError(FileErrorText("create", Path, EISDIR));
  const mode_t mode = NewFileMode(Path);
  TTemporaryFile file(Path);
  file.Write(Bytes);
  file.Commit(mode);
}

}  // namespace quillfen
