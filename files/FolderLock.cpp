/*
 * Takes an exclusive flock on a folder by trying without blocking and sleeping 50 ms between
 * tries, until it succeeds, fails for another reason or runs out of patience. The descriptor is
 * the whole state: -1 means nothing is held, a move hands it over and leaves -1 behind, and
 * closing it gives the lock up.
 */
#include "files/FolderLock.h"

#include "files/FileUtils.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace quillfen {

TFolderLock::TFolderLock(const std::string& Folder, std::chrono::milliseconds Patience,
                         const std::function<void()>& Waiting)
    : FFd(::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
  if (FFd < 0)
    throw EInOutError(FileErrorText("open", Folder, errno));
  const auto deadline = std::chrono::steady_clock::now() + Patience;
  bool told = false;
  while (::flock(FFd, LOCK_EX | LOCK_NB) != 0) {
    // errno is saved at once, since the calls that follow may change it.
    const int error = errno;
    if (error == EINTR)
      continue;
    if (error != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
      ::close(FFd);
      // The destructor does not run for an object whose constructor throws, so the descriptor is
      // closed by hand here.
      FFd = -1;
      throw EInOutError(error == EWOULDBLOCK
                            ? "Another run of the tool is still writing to \"" + Folder + "\": try again when it ends"
                            : FileErrorText("lock", Folder, error));
    }
    if (!told && Waiting)
      Waiting();
    told = true;
    // A short poll rather than a blocking flock: the wait stays bounded.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

TFolderLock::TFolderLock(TFolderLock&& Other) noexcept : FFd(std::exchange(Other.FFd, -1)) {}

TFolderLock& TFolderLock::operator=(TFolderLock&& Other) noexcept
{
  // Without this test a self-move would close the descriptor and lose the lock. A lock already
  // held is released before the other is taken over.
  if (this != &Other) {
    if (FFd >= 0)
      ::close(FFd);
    FFd = std::exchange(Other.FFd, -1);
  }
  return *this;
}

TFolderLock::~TFolderLock()
{
  if (FFd >= 0)
    ::close(FFd);  // closing the last descriptor releases the lock
}

}  // namespace quillfen
