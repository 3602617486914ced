// File and folder helpers over POSIX calls.
#include "files/FileUtils.h"

#include "strings/ShellQuote.h"
#include "strings/StringUtils.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace quillfen {

std::string PathCombine(const std::string& Folder, const std::string& Name)
{
  std::string result = Folder;
  if (result.empty() || (result.back() != '/' && result.back() != '\\'))
    result += '/';
  return result + Name;
}

bool DirCreate(const std::string& Path)
{
  // mkdir fails on a folder that already exists, so false here does not mean the folder is absent;
  // DirForce therefore tests with DirExists first.
  return ::mkdir(Path.c_str(), 0777) == 0;
}

bool DirExists(const std::string& Path)
{
  struct stat info {};
  return ::stat(Path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool DirForce(const std::string& Path)
{
  if (Path.empty())
    throw EInOutError("Cannot create empty directory");
  std::string path = Path;
  // Trailing separators must go before the parent is cut off: for "a/b/" the parent would be
  // "a/b", the recursion would make it, and the last DirCreate would then fail on an existing
  // folder. The size test keeps "/" itself.
  while (path.size() > 1 && (path.back() == '/' || path.back() == '\\'))
    path.pop_back();
  if (DirExists(path))
    return true;
  // The recursion makes parents from the top down: "/a/b" first asks for "/a", whose only slash is
  // at 0, so it is created directly. A relative name without a slash has no parent to make either.
  const auto slash = path.find_last_of("/\\");
  if (slash != std::string::npos && slash > 0 && !DirForce(path.substr(0, slash)))
    return false;
  return DirCreate(path);
}

namespace {

std::string CurrentDir()
{
  std::vector<char> buffer(4096);
  // ERANGE means the buffer is too short, so it doubles until the path fits; another error, such
  // as a removed current folder, falls back to the root.
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE)
      return "/";
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

// Resolves "." and ".." steps and doubled separators of an absolute path.
std::string ResolveDots(const std::string& path)
{
  // This works on the text alone, so a link before ".." is not followed. "/a/./b//../c" pushes a
  // and b, drops b at "..", then pushes c and gives "/a/c". A ".." at the root is ignored.
  std::vector<std::string> steps;
  std::size_t start = 0;
  while (start <= path.size()) {
    auto end = path.find('/', start);
    if (end == std::string::npos)
      end = path.size();
    const std::string step = path.substr(start, end - start);
    if (step == "..") {
      if (!steps.empty())
        steps.pop_back();
    } else if (!step.empty() && step != ".") {
      steps.push_back(step);
    }
    start = end + 1;
  }
  std::string result;
  for (const auto& step : steps)
    result += "/" + step;
  return result.empty() ? "/" : result;
}

// Expands a leading "~/" with HOME, makes the path absolute and clean.
std::string ExpandFileName(std::string path)
{
  // Only "~/" is expanded; "~name" stays an ordinary relative name. With HOME unset or "/", "~/.x"
  // becomes "/.x".
  if (path.rfind("~/", 0) == 0) {
    const char* home = std::getenv("HOME");
    std::string prefix = home ? home : "";
    if (prefix == "/")
      prefix.clear();
    if (!prefix.empty() && prefix.back() == '/')
      prefix.pop_back();
    path = prefix + path.substr(1);
  }
  // Backslashes must turn into "/" before the test for an absolute path and before ResolveDots,
  // which splits at "/" only.
  for (char& c : path)
    if (c == '\\')
      c = '/';
  if (path.empty() || path.front() != '/')
    path = PathCombine(CurrentDir(), path);
  return ResolveDots(path);
}

}  // namespace

std::string ConfigDir(const std::string& Name, bool Create)
{
  // The name is lowered before "~" is expanded, so the letters of HOME keep their case.
  const std::string dir = ExpandFileName(StrLowerAscii("~/." + Name));
  if (Create)
    (void)DirForce(dir);
  return dir;
}

std::string ExtractFileName(const std::string& Path)
{
  // A path that ends in a separator gives an empty name.
  const auto separator = Path.find_last_of("/\\");
  return separator == std::string::npos ? Path : Path.substr(separator + 1);
}

std::string FileErrorText(const std::string& Verb, const std::string& Path, int Error)
{
  // Not strerror: the command writes files from several threads at once.
  return "Cannot " + Verb + " file " + QuotedName(Path) + ": " + std::generic_category().message(Error);
}

std::string NotRegularFileText(mode_t Mode)
{
  // A regular file's mode would also end up as "a special file", so callers test S_ISREG first.
  const char* kind = S_ISFIFO(Mode)  ? "a named pipe (FIFO)"
                     : S_ISCHR(Mode) ? "a character device"
                     : S_ISBLK(Mode) ? "a block device"
                     : S_ISSOCK(Mode) ? "a socket"
                     : S_ISDIR(Mode)  ? "a directory"
                                      : "a special file";
  return std::string("Is ") + kind + ", not a regular file";
}

}  // namespace quillfen
