// Reading files through descriptors.
#include "files/InputFile.h"

#include "files/FileUtils.h"
#include "files/FolderList.h"
#include "strings/ShellQuote.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillfen {

TInputFile::TBuffer::~TBuffer()
{
  Close();
}

void TInputFile::TBuffer::Close()
{
  if (FOwned && FFd >= 0)
    ::close(FFd);
  FFd = -1;
  FOwned = false;
}

void TInputFile::TBuffer::Start(int Fd, bool Owned, std::int64_t Size)
{
  Close();
  FFd = Fd;
  FOwned = Owned;
  FOffset = 0;
  FSize = Size;
  setg(nullptr, nullptr, nullptr);
}

TInputFile::TBuffer::int_type TInputFile::TBuffer::underflow()
{
  if (gptr() < egptr())
    return traits_type::to_int_type(*gptr());
  if (FFd < 0)
    return traits_type::eof();
  ssize_t got;
  do
    got = ::read(FFd, FData.data(), FData.size());
  while (got < 0 && errno == EINTR);
  if (got <= 0)
    return traits_type::eof();  // a read error ends the data as the end of file does
  FOffset += got;
  setg(FData.data(), FData.data(), FData.data() + got);
  return traits_type::to_int_type(*gptr());
}

std::string_view TInputFile::TBuffer::Peek(std::size_t Count)
{
  Count = std::min(Count, FData.size());
  auto have = static_cast<std::size_t>(egptr() - gptr());
  if (have < Count && FFd >= 0) {
    if (have > 0 && gptr() != FData.data())
      std::memmove(FData.data(), gptr(), have);
    while (have < Count) {
      ssize_t got;
      do
        got = ::read(FFd, FData.data() + have, FData.size() - have);
      while (got < 0 && errno == EINTR);
      if (got <= 0)
        break;
      FOffset += got;
      have += static_cast<std::size_t>(got);
    }
    setg(FData.data(), FData.data(), FData.data() + have);
  }
  return {gptr(), std::min(have, Count)};
}

std::string_view TInputFile::Peek(std::size_t Count)
{
  return FBuffer.Peek(Count);
}

TInputFile::TBuffer::pos_type TInputFile::TBuffer::seekoff(off_type Offset, std::ios_base::seekdir Direction,
                                                           std::ios_base::openmode Which)
{
  const pos_type failed(off_type(-1));
  if (FFd < 0 || (Which & std::ios_base::in) == 0 || ::lseek(FFd, 0, SEEK_CUR) < 0)
    return failed;
  const std::int64_t current = FOffset - (egptr() - gptr());
  if (Direction == std::ios_base::cur && Offset == 0)
    return pos_type(off_type(current));
  struct stat info {};
  if (Direction == std::ios_base::end && ::fstat(FFd, &info) != 0)
    return failed;
  const std::int64_t base = Direction == std::ios_base::beg ? 0 : Direction == std::ios_base::cur ? current : info.st_size;
  const std::int64_t target = base + Offset;
  if (target < 0 || ::lseek(FFd, target, SEEK_SET) < 0)
    return failed;
  FOffset = target;
  setg(nullptr, nullptr, nullptr);
  return pos_type(off_type(target));
}

TInputFile::TBuffer::pos_type TInputFile::TBuffer::seekpos(pos_type Position, std::ios_base::openmode Which)
{
  return seekoff(off_type(Position), std::ios_base::beg, Which);
}

TInputFile::TInputFile() : std::istream(nullptr)
{
  rdbuf(&FBuffer);
}

TInputFile::~TInputFile() = default;

namespace {

int OpenWithoutBlocking(const std::string& fileName)
{
  int fd;
  do
    fd = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  while (fd < 0 && errno == EINTR);
  return fd;
}

// A named pipe in a file system, as opposed to a pipe reached through /proc
// (/dev/fd/N, /dev/stdin), which has no name of its own to resolve to.
bool IsNamedPipe(const std::string& fileName)
{
  const std::string real = RealPath(fileName);
  return !real.empty() && !real.starts_with("/proc/");
}

}  // namespace

void TInputFile::Open(const std::string& FileName, TInputKinds Kinds)
{
  FBuffer.Close();
  int fd = OpenWithoutBlocking(FileName);
  if (fd < 0)
    throw EInOutError(FileErrorText("open", FileName, errno));
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    const int error = errno;
    ::close(fd);
    throw EInOutError(FileErrorText("open", FileName, error));
  }
  const bool pipe = S_ISFIFO(info.st_mode) && Kinds == TInputKinds::RegularOrPipe;
  if (!S_ISREG(info.st_mode) && !pipe) {
    ::close(fd);
    if (S_ISDIR(info.st_mode))
      throw EInOutError(FileErrorText("open", FileName, EISDIR));
    throw EInOutError("Cannot open file " + QuotedName(FileName) + ": " + NotRegularFileText(info.st_mode));
  }
  // Reading waits for data from here on. A named pipe opened without
  // blocking may have no writer yet, which would read as an empty file, so
  // it is opened again the ordinary way, which waits for one. A pipe that
  // the shell handed over has its writer, or has had it and holds its data.
  if (pipe && IsNamedPipe(FileName)) {
    ::close(fd);
    do
      fd = ::open(FileName.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
      throw EInOutError(FileErrorText("open", FileName, errno));
  } else {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  }
  FBuffer.Start(fd, true, S_ISREG(info.st_mode) ? info.st_size : 0);
  clear();
}

}  // namespace quillfen
