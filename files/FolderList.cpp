// Listing a folder with the entry types the folder gives, so that a large
// resources folder costs one system call per link, not per file.
#include "files/FolderList.h"

#include "files/FileUtils.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <system_error>

namespace quillfen {

std::string RealPath(const std::string& Path)
{
  // Given a null buffer, realpath allocates the result with malloc, hence free as the deleter. An
  // empty path stands for the root, matching PathCombine, which turns an empty folder into "/" +
  // name.
  const std::unique_ptr<char, void (*)(void*)> real(::realpath(Path.empty() ? "/" : Path.c_str(), nullptr), std::free);
  return real ? std::string(real.get()) : std::string();
}

bool PathInside(const std::string& Path, const std::string& Root)
{
  if (Root.empty() || Path.size() < Root.size() || Path.compare(0, Root.size(), Root) != 0)
    return false;
  // A shared prefix is not enough: with Root "/web", "/web2/x" passes the compare but has "2" at
  // index 4, so it is outside. Root "/" already ends in the separator and needs its own case.
  return Path.size() == Root.size() || Root == "/" || Path[Root.size()] == '/';
}

std::vector<TFolderEntry> ListFolder(const std::string& Folder, const std::string& Root, std::string* Failure)
{
  std::vector<TFolderEntry> listed;
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(Folder.empty() ? "/" : Folder.c_str()), ::closedir);
  if (!dir) {
    if (Failure)
      *Failure = std::generic_category().message(errno);
    return listed;
  }
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string name = entry->d_name;
    if (name.empty() || name[0] == '.')
      continue;
    TFolderEntry item{name, PathCombine(Folder, name), TEntryKind::Other, false};
    struct stat info {};
    // The mode is filled in from d_type where that settles it; links, and file systems that report
    // no type, need the fstatat, which looks at the entry and not at a link's target.
    if (entry->d_type == DT_REG || entry->d_type == DT_DIR)
      info.st_mode = entry->d_type == DT_REG ? S_IFREG : S_IFDIR;
    else if (::fstatat(::dirfd(dir.get()), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
      continue;  // gone since it was listed
    if (S_ISLNK(info.st_mode)) {
      item.Link = true;
      const std::string target = RealPath(item.Path);
      // An unresolved link gives an empty target, which PathInside rejects for any Root. The stat
      // overwrites info, so the kind set below is the target's, while Name stays the link's.
      if (!PathInside(target, Root) || ::stat(target.c_str(), &info) != 0) {
        item.Kind = TEntryKind::Outside;
        item.Path.clear();
        listed.push_back(std::move(item));
        continue;
      }
      item.Path = target;
    }
    item.Kind = S_ISREG(info.st_mode) ? TEntryKind::File : S_ISDIR(info.st_mode) ? TEntryKind::Folder : TEntryKind::Other;
    listed.push_back(std::move(item));
  }
  // readdir promises no order; sorting by name makes the result repeatable.
  std::sort(listed.begin(), listed.end(), [](const auto& a, const auto& b) { return a.Name < b.Name; });
  return listed;
}

}  // namespace quillfen
