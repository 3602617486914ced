/*
 * Gives a test a folder of its own below the system's temporary directory and deletes it when the
 * object goes. The free functions read, write and list files as plain bytes and sorted names, so
 * that tests can compare results directly.
 */
#include "tests/support/TempDir.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <stdlib.h>

namespace quillfen::test {

TTempDir::TTempDir()
{
  std::string pattern = (std::filesystem::temp_directory_path() / "quillfen-test-XXXXXX").string();
  // mkdtemp replaces the X's in place with a unique suffix and creates the folder, so pattern then
  // holds the real path.
  if (::mkdtemp(pattern.data()) == nullptr)
    throw std::runtime_error("mkdtemp failed");
  FPath = pattern;
}

TTempDir::~TTempDir()
{
  // Taking an error code keeps remove_all from reporting failures by exception, which must not
  // leave a destructor.
  std::error_code ignored;
  std::filesystem::remove_all(FPath, ignored);
}

std::string TTempDir::MakeDir(const std::string& Relative) const
{
  const std::string path = *this / Relative;
  // Folders that exist already are no error, so layouts may share parents or repeat a folder.
  std::filesystem::create_directories(path);
  return path;
}

std::string ReadFileBytes(const std::string& Path)
{
  std::ifstream file(Path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

void WriteFileBytes(const std::string& Path, const std::string& Bytes)
{
  std::ofstream file(Path, std::ios::binary | std::ios::trunc);
  file.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
}

std::vector<std::string> ListDir(const std::string& Path)
{
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(Path))
    names.push_back(entry.path().filename().string());
  // Directory iteration has no defined order.
  std::sort(names.begin(), names.end());
  return names;
}

std::map<std::string, std::string> FilesBelow(const std::string& Folder)
{
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(Folder))
    if (entry.is_regular_file())
      files[std::filesystem::relative(entry.path(), Folder).string()] = ReadFileBytes(entry.path().string());
  return files;
}

}  // namespace quillfen::test
