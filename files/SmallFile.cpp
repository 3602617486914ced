// Reading a small file whole through a descriptor.
#include "files/SmallFile.h"

#include "files/FileDescriptor.h"
#include "files/FileUtils.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillfen {
namespace {

std::string CannotRead(const std::string& path, const std::string& cause)
{
  return "Cannot read file \"" + path + "\": " + cause;
}

}  // namespace

TSmallFile ReadSmallFile(const std::string& Path, std::size_t Limit)
{
  TSmallFile result;
  const TFileDescriptor file(::open(Path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (file.Fd() < 0) {
    // Kept at once, since later calls may change errno.
    const int error = errno;
    // A dangling link also gives ENOENT and so counts as missing; a file without read permission
    // exists and gets an Error.
    result.Exists = error != ENOENT && error != ENOTDIR;
    if (result.Exists)
      result.Error = FileErrorText("open", Path, error);
    return result;
  }
  result.Exists = true;
  struct stat info {};
  if (::fstat(file.Fd(), &info) != 0) {
    result.Error = FileErrorText("read", Path, errno);
    return result;
  }
  // Asked of the open descriptor, so the file checked is the file read. A folder opens for reading
  // without error and is turned away here.
  if (!S_ISREG(info.st_mode)) {
    result.Error = CannotRead(Path, NotRegularFileText(info.st_mode));
    return result;
  }
  const std::string tooLarge = CannotRead(Path, "larger than " + std::to_string(Limit) + " bytes");
  // Spares reading a file already known to be too big; one of exactly Limit bytes passes.
  if (static_cast<std::uintmax_t>(info.st_size) > Limit) {
    result.Error = tooLarge;
    return result;
  }
  // Read to the end, not to the size: a file that grows meanwhile is caught.
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(file.Fd(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR)
      continue;
    if (got < 0) {
      result.Error = FileErrorText("read", Path, errno);
      break;
    }
    if (got == 0)
      break;
    result.Text.append(buffer, static_cast<std::size_t>(got));
    // Text can pass Limit by at most one buffer before the loop stops. With a Limit of 1048576,
    // sixteen full reads are accepted and one more byte is refused.
    if (result.Text.size() > Limit) {
      result.Error = tooLarge;
      break;
    }
  }
  // A partial text is never returned beside an Error.
  if (!result.Error.empty())
    result.Text.clear();
  return result;
}

}  // namespace quillfen
