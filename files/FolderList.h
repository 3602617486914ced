// The one folder listing, with one rule for links: a link is followed only
// when its real target lies inside the tree being read (Root). Projects come
// from other people, and a link out of the project must neither be read nor
// have its files removed; a link inside (drawable-hdpi-v4 to drawable-hdpi)
// is read at its target. Names starting with "." are left out, as the
// Android build leaves them out.
#pragma once

#include <string>
#include <vector>

namespace quillfen {

enum class TEntryKind {
  File,     // a regular file, or a link inside Root to one
  Folder,   // a folder, or a link inside Root to one
  Other,    // a named pipe, a device or a socket
  Outside,  // a link that leads out of Root, or nowhere
};

struct TFolderEntry {
  std::string Name;
  std::string Path;      // where to read it: the entry itself, or a link's real target; empty for Outside
  TEntryKind Kind = TEntryKind::Other;
  bool Link = false;     // the entry itself is a symbolic link
};

// The real path of Path, or empty when it does not resolve.
[[nodiscard]] std::string RealPath(const std::string& Path);

// Whether Path (a real path) is Root or lies inside it.
[[nodiscard]] bool PathInside(const std::string& Path, const std::string& Root);

// The entries of Folder sorted by name; none when it cannot be read, and
// then Failure (when given) receives the cause ("Permission denied"). Root is
// a real path (RealPath of the tree's top folder).
[[nodiscard]] std::vector<TFolderEntry> ListFolder(const std::string& Folder, const std::string& Root,
                                                   std::string* Failure = nullptr);

}  // namespace quillfen
