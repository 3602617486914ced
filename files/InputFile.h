// Reading a file through a descriptor: opened without blocking, so that a
// named pipe or a device given as a file name cannot hang the program, and
// read as a plain stream, so that a pipe that is allowed works (a regular
// file can also seek).
#pragma once

#include <cstdint>
#include <istream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

namespace quillfen {

// What may be opened besides a regular file.
enum class TInputKinds {
  RegularOnly,    // anything else is refused without reading from it
  RegularOrPipe,  // a pipe or named pipe too (a command's source: "<(curl ...)")
};

class TInputFile : public std::istream {
public:
  TInputFile();
  TInputFile(const TInputFile&) = delete;
  TInputFile& operator=(const TInputFile&) = delete;
  ~TInputFile() override;

  // Opens FileName for reading. Throws EInOutError naming the file and the
  // cause when it cannot be opened or is not of the kinds allowed (a folder,
  // a device or a socket; a pipe too unless allowed).
  void Open(const std::string& FileName, TInputKinds Kinds);

  // Up to Count bytes (at most 64 KiB) from the read position, without
  // consuming them: a pipe's format can be told before its reader takes it.
  [[nodiscard]] std::string_view Peek(std::size_t Count);

  // The size that the file had when it was opened (0 for a pipe).
  [[nodiscard]] std::int64_t OpenedSize() const { return FBuffer.FSize; }

private:
  class TBuffer : public std::streambuf {
  public:
    ~TBuffer() override;
    void Close();
    void Start(int Fd, bool Owned, std::int64_t Size);
    std::string_view Peek(std::size_t Count);
    int FFd = -1;
    bool FOwned = false;
    std::int64_t FOffset = 0;
    std::int64_t FSize = 0;
    std::vector<char> FData = std::vector<char>(64 * 1024);

  protected:
    int_type underflow() override;
    // A file that can seek (not a pipe) tells its position and its end and
    // goes back to a position, so that a PNG can be read again from its
    // start and its chunks' lengths checked against what the file holds.
    pos_type seekoff(off_type Offset, std::ios_base::seekdir Direction, std::ios_base::openmode Which) override;
    pos_type seekpos(pos_type Position, std::ios_base::openmode Which) override;
  };
  TBuffer FBuffer;
};

}  // namespace quillfen
