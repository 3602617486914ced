// Reading the start of a file without following links or blocking.
#include "files/FileHead.h"

#include "files/FileDescriptor.h"
#include "files/FileUtils.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillfen {

std::optional<std::string_view> ReadFileHead(const std::string& Path, std::vector<char>& Buffer, TFileHead& Head)
{
  const TFileDescriptor file(::open(Path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  const int fd = file.Fd();
  if (fd < 0) {
    Head.Failure = FileErrorText("open", Path, errno);
    return std::nullopt;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
    return std::nullopt;
  // A regular file's size says when its end is reached: no read to find it.
  const auto size = static_cast<std::size_t>(std::max<off_t>(info.st_size, 0));
  const std::size_t wanted = std::min(Buffer.size(), size);
  std::size_t filled = 0;
  while (filled < wanted) {
    const ssize_t got = ::read(fd, Buffer.data() + filled, wanted - filled);
    if (got < 0)
      return std::nullopt;
    if (got == 0)
      break;
    filled += static_cast<std::size_t>(got);
  }
  Head.MoreThanHead = filled < size;
  Head.Size = info.st_size;
  return std::string_view(Buffer.data(), filled);
}

}  // namespace quillfen
