// Temporary file (unnamed where possible), complete write, sync, name, rename,
// folder sync.
#include "files/SafeFile.h"

#include "files/FileUtils.h"
#include "files/FolderList.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <random>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace quillfen {

namespace {

constexpr const char* TempPrefix = ".quillfen.";

int OpenUnnamed(const char* folder)
{
#ifdef O_TMPFILE
  return ::open(folder, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
#else
  errno = EOPNOTSUPP;
  return -1;
#endif
}

}  // namespace

int CreateNamedTempFile(const char* Folder, std::string& Name)
{
  Name = PathCombine(Folder, std::string(TempPrefix) + "XXXXXX");
  const int fd = ::mkostemp(Name.data(), O_CLOEXEC);
  if (fd < 0)
    Name.clear();
  return fd;
}

int CreateTempFile(const char* Folder, std::string& Name)
{
  Name.clear();
  const int fd = OpenUnnamed(Folder);
  // File systems without unnamed files say so in several ways; whatever the
  // reason, the named way gives the error worth reporting.
  return fd >= 0 ? fd : CreateNamedTempFile(Folder, Name);
}

TFileWriteCalls& FileWriteCalls()
{
  static TFileWriteCalls calls{CreateTempFile, ::write, ::fsync, ::rename, ::fsync};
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

// A followed link leads to the file it points to, so that the file is
// replaced and the link stays.
std::string ResolveLink(const std::string& path)
{
  const std::string real = RealPath(path);
  return real.empty() ? path : real;
}

std::string ReadLinkText(const std::string& path)
{
  std::string text(256, '\0');
  for (;;) {
    const ssize_t size = ::readlink(path.c_str(), text.data(), text.size());
    if (size < 0)
      return {};
    if (static_cast<std::size_t>(size) < text.size()) {
      text.resize(static_cast<std::size_t>(size));
      return text;
    }
    text.resize(text.size() * 2);
  }
}

// The umask as the kernel reports it, or -1 where it does not (before
// Linux 4.7, or without /proc).
int UmaskFromProc()
{
  const int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return -1;
  std::array<char, 4096> text{};
  ssize_t size;
  do
    size = ::read(fd, text.data(), text.size());
  while (size < 0 && errno == EINTR);
  ::close(fd);
  if (size <= 0)
    return -1;
  const std::string_view status(text.data(), static_cast<std::size_t>(size));
  constexpr std::string_view key = "\nUmask:\t";
  const auto at = status.find(key);
  if (at == std::string_view::npos)
    return -1;
  unsigned mask = 0;
  const char* first = status.data() + at + key.size();
  const auto [end, error] = std::from_chars(first, status.data() + status.size(), mask, 8);
  return error == std::errc() && end != first && mask <= 0777 ? static_cast<int>(mask) : -1;
}

// The process's umask, read without changing it: files are created from
// several threads at once, and umask(0) would let another thread's file be
// made while the mask is 0. Only where the kernel does not report it is the
// old way taken, serialised so that the safe writes at least do not race
// one another.
mode_t ProcessUmask()
{
  if (const int mask = UmaskFromProc(); mask >= 0)
    return static_cast<mode_t>(mask);
  static std::mutex lock;
  const std::lock_guard guard(lock);
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

// A name that no file in Folder has yet is found by trying: linkat refuses
// to replace. Each thread draws from its own engine.
std::string RandomTempName(const std::string& folder)
{
  thread_local std::mt19937 generator{std::random_device{}()};
  constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string name = TempPrefix;
  for (int i = 0; i < 6; ++i)
    name += letters[generator() % (sizeof letters - 1)];
  return PathCombine(folder, name);
}

// Gives an unnamed file the name Name: through its /proc entry, which needs
// no privilege, or else through the descriptor itself.
bool LinkUnnamed(int fd, const std::string& name)
{
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
    return true;
  if (errno == EEXIST)
    return false;
  return ::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0;
}

}  // namespace

TSafeFile::TSafeFile(const std::string& Path, TLinkPolicy Links) : FShownName(Path), FTarget(Path)
{
  struct stat info {};
  bool exists = ::lstat(Path.c_str(), &info) == 0;
  if (exists && S_ISLNK(info.st_mode)) {
    if (Links == TLinkPolicy::Replace) {
      FLinkText = ReadLinkText(Path);
      exists = false;  // the new file owes nothing to the link or its target
    } else {
      FTarget = ResolveLink(Path);
      exists = ::stat(FTarget.c_str(), &info) == 0;
    }
  }
  if (exists && S_ISDIR(info.st_mode))
    throw EInOutError(FileErrorText("create", Path, EISDIR));
  if (exists && !S_ISREG(info.st_mode))
    throw EInOutError("Cannot write file \"" + Path + "\": " + NotRegularFileText(info.st_mode));
  if (exists) {
    FMode = info.st_mode & 07777;
    FOwner = info.st_uid;
    FGroup = info.st_gid;
  } else {
    FMode = 0666 & ~ProcessUmask();
  }
  FFolder = FolderOf(FTarget);
  FFd = FileWriteCalls().CreateTemp(FFolder.c_str(), FTempName);
  if (FFd < 0)
    throw EInOutError(FileErrorText("create", Path, errno));
}

TSafeFile::~TSafeFile()
{
  if (FFd >= 0)
    ::close(FFd);
  if (!FRenamed && !FTempName.empty())
    ::unlink(FTempName.c_str());
}

void TSafeFile::Write(std::string_view Bytes)
{
  while (!Bytes.empty()) {
    const ssize_t written = FileWriteCalls().Write(FFd, Bytes.data(), Bytes.size());
    if (written < 0 && errno == EINTR)
      continue;
    if (written <= 0)
      Fail(written < 0 ? errno : ENOSPC);
    Bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

void TSafeFile::GiveName()
{
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = RandomTempName(FFolder);
    if (LinkUnnamed(FFd, name)) {
      FTempName = std::move(name);
      return;
    }
    if (errno != EEXIST)
      Fail(errno);
  }
  Fail(EEXIST);
}

void TSafeFile::Commit()
{
  // Only a privileged process can hand the file back to the old owner;
  // anyone else keeps it as their own, as a newly created file would be.
  if (FOwner != static_cast<uid_t>(-1))
    [[maybe_unused]] const int ignored = ::fchown(FFd, FOwner, FGroup);
  if (::fchmod(FFd, FMode) != 0 || FileWriteCalls().Sync(FFd) != 0)
    Fail(errno);
  if (FTempName.empty())
    GiveName();
  const int fd = std::exchange(FFd, -1);
  if (::close(fd) != 0)
    Fail(errno);
  if (FileWriteCalls().Rename(FTempName.c_str(), FTarget.c_str()) != 0)
    Fail(errno);
  FRenamed = true;
  // The new name is only safe from a power cut once the folder is on disk
  // too. The file itself is already complete and in place, so a folder that
  // cannot be synced (some file systems refuse) is no failure of the write.
  const int folder = ::open(FFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    [[maybe_unused]] const int ignored = FileWriteCalls().SyncFolder(folder);
    ::close(folder);
  }
}

void TSafeFile::Fail(int Error) const
{
  throw EInOutError(FileErrorText("write", FShownName, Error));
}

void SaveFileSafely(const std::string& Path, std::string_view Bytes, TLinkPolicy Links)
{
  TSafeFile file(Path, Links);
  file.Write(Bytes);
  file.Commit();
}

}  // namespace quillfen
