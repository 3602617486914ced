// An open file descriptor, closed when it goes out of scope.
#pragma once

#include <unistd.h>

namespace quillfen {

class TFileDescriptor {
public:
  explicit TFileDescriptor(int Fd) : FFd(Fd) {}
  TFileDescriptor(const TFileDescriptor&) = delete;
  TFileDescriptor& operator=(const TFileDescriptor&) = delete;
  ~TFileDescriptor()
  {
    if (FFd >= 0)
      ::close(FFd);
  }

  // The descriptor; negative when the open it holds failed.
  [[nodiscard]] int Fd() const { return FFd; }

private:
  int FFd;
};

}  // namespace quillfen
