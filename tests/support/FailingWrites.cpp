/*
 * The replacement calls share one countdown, which TWriteInjection sets as it swaps the table of
 * calls. The call that brings it to 0 sets errno and returns -1, and the destructor puts the saved
 * table back.
 */
#include "tests/support/FailingWrites.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace quillfen::test {
namespace {

TWriteFailure Injected;

bool FailsNow()
{
  // With Call at 3 the calls see 2, 1 and 0, so the third fails; later ones go below 0 and pass.
  return --Injected.Call == 0;
}

}  // namespace

TFileWriteCalls RealWriteCalls()
{
  return {CreateTempFile, ::write, ::fsync, ::rename, ::fsync};
}

int CreateFails(const char* folder, std::string& name)
{
  if (!FailsNow())
    return CreateTempFile(folder, name);
  errno = Injected.Error;
  return -1;
}

ssize_t WriteFails(int fd, const void* data, size_t size)
{
  if (Injected.Call == 1 && Injected.HalfFirst && size > 1) {
    // The short write leaves the countdown alone, so the next write is the one that fails.
    Injected.HalfFirst = false;
    return ::write(fd, data, size / 2);
  }
  if (!FailsNow())
    return ::write(fd, data, size);
  errno = Injected.Error;
  return -1;
}

int SyncFails(int fd)
{
  if (!FailsNow())
    return ::fsync(fd);
  errno = Injected.Error;
  return -1;
}

int RenameFails(const char* from, const char* to)
{
  if (!FailsNow())
    return ::rename(from, to);
  errno = Injected.Error;
  return -1;
}

TWriteInjection::TWriteInjection(TFileWriteCalls Calls, TWriteFailure Failure) : FSaved(FileWriteCalls())
{
  Injected = Failure;
  FileWriteCalls() = Calls;
}

TWriteInjection::~TWriteInjection()
{
  FileWriteCalls() = FSaved;
}

}  // namespace quillfen::test
