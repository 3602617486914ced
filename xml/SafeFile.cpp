// Temporary file, complete write, sync, rename.
#include "xml/SafeFile.h"

#include "xml/FileUtils.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace quillfen {

TFileWriteCalls& FileWriteCalls()
{
  static TFileWriteCalls calls{::mkstemp, ::write, ::fsync, ::rename};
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

// A link is followed, so that the file it points to is replaced and the link stays.
std::string ResolveLink(const std::string& path)
{
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
    return path;
  std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
  return resolved ? std::string(resolved.get()) : path;
}

// What the new file takes over from the one it replaces.
struct TFileOwnership {
  mode_t Mode;
  uid_t Owner = static_cast<uid_t>(-1);
  gid_t Group = static_cast<gid_t>(-1);
};

TFileOwnership OwnershipFor(const std::string& path)
{
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode))
    return {info.st_mode & 07777, info.st_uid, info.st_gid};
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return {static_cast<mode_t>(0666 & ~mask)};
}

// The temporary file: removed on destruction unless it was renamed.
class TTemporaryFile {
public:
  // Target is where the file goes; errors name it as the caller did.
  TTemporaryFile(const std::string& target, const std::string& shownName)
      : Target(target), ShownName(shownName), Name(PathCombine(FolderOf(target), ".quillfen.XXXXXX"))
  {
    Fd = FileWriteCalls().CreateTemp(Name.data());
    if (Fd < 0)
      throw EInOutError(FileErrorText("create", ShownName, errno));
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

  void Commit(const TFileOwnership& ownership)
  {
    // Only a privileged process can hand the file back to the old owner;
    // anyone else keeps it as their own, as a newly created file would be.
    if (ownership.Owner != static_cast<uid_t>(-1))
      [[maybe_unused]] const int ignored = ::fchown(Fd, ownership.Owner, ownership.Group);
    if (::fchmod(Fd, ownership.Mode) != 0 || FileWriteCalls().Sync(Fd) != 0)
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
    throw EInOutError(FileErrorText("write", ShownName, error));
  }

  std::string Target;
  std::string ShownName;
  std::string Name;
  int Fd = -1;
  bool Renamed = false;
};

}  // namespace

void SaveFileSafely(const std::string& Path, std::string_view Bytes)
{
  if (DirExists(Path))
    throw EInOutError(FileErrorText("create", Path, EISDIR));
  const std::string target = ResolveLink(Path);
  const TFileOwnership ownership = OwnershipFor(target);
  TTemporaryFile file(target, Path);
  file.Write(Bytes);
  file.Commit(ownership);
}

}  // namespace quillfen
