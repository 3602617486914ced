// Failing file writes for the tests, through SaveFileSafely's seam: tests run
// as root, where permission bits stop no write and a full disk cannot be
// arranged. The seam's calls count down to the one that fails with an error.
#pragma once

#include "files/SafeFile.h"

namespace quillfen::test {

struct TWriteFailure {
  int Call = 1;            // the failing call of the injected kind: 1 for the first
  int Error = 0;           // errno of the failure
  bool HalfFirst = false;  // writes: half of the data reaches the disk first
};

// Calls that fail as Failure says; the others reach the system.
int CreateFails(const char* folder, std::string& name);
ssize_t WriteFails(int fd, const void* data, size_t size);
int SyncFails(int fd);
int RenameFails(const char* from, const char* to);

// The system's own calls.
[[nodiscard]] TFileWriteCalls RealWriteCalls();

// Puts Calls in the seam, failing as Failure says, for the life of the object.
class TWriteInjection {
public:
  TWriteInjection(TFileWriteCalls Calls, TWriteFailure Failure);
  TWriteInjection(const TWriteInjection&) = delete;
  TWriteInjection& operator=(const TWriteInjection&) = delete;
  ~TWriteInjection();

private:
  TFileWriteCalls FSaved;
};

}  // namespace quillfen::test
