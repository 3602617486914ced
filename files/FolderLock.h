// An advisory lock on a folder, as build tools hold one on what they write:
// two runs that replace files in one resources folder take turns, so that
// neither removes the file the other has just written. The folder itself is
// locked (flock on its descriptor): no lock file is left among the user's
// resources. Only runs of this tool honour it.
#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace quillfen {

class TFolderLock {
public:
  TFolderLock() = default;
  // Takes the lock on Folder, waiting for another holder up to Patience;
  // Waiting is told once when the lock is held elsewhere. Throws
  // EInOutError naming the folder when it cannot be opened, or when the
  // other holder keeps it past Patience.
  explicit TFolderLock(const std::string& Folder, std::chrono::milliseconds Patience = std::chrono::minutes(2),
                       const std::function<void()>& Waiting = {});
  TFolderLock(TFolderLock&& Other) noexcept;
  TFolderLock& operator=(TFolderLock&& Other) noexcept;
  TFolderLock(const TFolderLock&) = delete;
  TFolderLock& operator=(const TFolderLock&) = delete;
  ~TFolderLock();

  [[nodiscard]] bool Held() const { return FFd >= 0; }

private:
  int FFd = -1;
};

}  // namespace quillfen
