// A temporary folder for one test, removed with everything in it.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace quillfen::test {

class TTempDir {
public:
  TTempDir();
  TTempDir(const TTempDir&) = delete;
  TTempDir& operator=(const TTempDir&) = delete;
  ~TTempDir();

  [[nodiscard]] const std::string& Path() const { return FPath; }
  // Path + "/" + Relative.
  [[nodiscard]] std::string operator/(const std::string& Relative) const { return FPath + "/" + Relative; }
  // Creates the folder Relative and its parents; returns its path.
  std::string MakeDir(const std::string& Relative) const;

private:
  std::string FPath;
};

[[nodiscard]] std::string ReadFileBytes(const std::string& Path);
void WriteFileBytes(const std::string& Path, const std::string& Bytes);
// The names in a folder, sorted, without "." and "..".
[[nodiscard]] std::vector<std::string> ListDir(const std::string& Path);
// Every regular file below Folder, by its path from there, with its bytes.
[[nodiscard]] std::map<std::string, std::string> FilesBelow(const std::string& Folder);

}  // namespace quillfen::test
