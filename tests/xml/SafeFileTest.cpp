// Replacing files without ever leaving one half-written.
#include "xml/SafeFile.h"

#include "tests/support/TempDir.h"
#include "xml/FileUtils.h"

#include <cerrno>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillfen {
namespace {

using test::ListDir;
using test::ReadFileBytes;
using test::TTempDir;

// Makes one of the write calls fail with an error for the life of the object.
class TFailingCall {
public:
  explicit TFailingCall(TFileWriteCalls Calls) : Saved(FileWriteCalls()) { FileWriteCalls() = Calls; }
  TFailingCall(const TFailingCall&) = delete;
  TFailingCall& operator=(const TFailingCall&) = delete;
  ~TFailingCall() { FileWriteCalls() = Saved; }

private:
  TFileWriteCalls Saved;
};

ssize_t FullDisk(int, const void*, size_t)
{
  errno = ENOSPC;
  return -1;
}

// Writes part of the data, then the disk is full.
ssize_t ShortThenFull(int fd, const void* data, size_t size)
{
  static bool first = true;
  if (first && size > 1) {
    first = false;
    return ::write(fd, data, size / 2);
  }
  errno = ENOSPC;
  return -1;
}

int SyncFails(int)
{
  errno = EIO;
  return -1;
}

int RenameFails(const char*, const char*)
{
  errno = EXDEV;
  return -1;
}

TEST(SaveFileSafely, CreatesAndReplaces)
{
  TTempDir dir;
  const std::string path = dir / "out.png";
  SaveFileSafely(path, "first");
  EXPECT_EQ(ReadFileBytes(path), "first");
  ::chmod(path.c_str(), 0640);
  SaveFileSafely(path, "second, longer");
  EXPECT_EQ(ReadFileBytes(path), "second, longer");
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);  // a replaced file keeps its mode
  SaveFileSafely(path, "");
  EXPECT_EQ(ReadFileBytes(path), "");
  EXPECT_EQ(ListDir(dir.Path()), std::vector<std::string>{"out.png"});
}

TEST(SaveFileSafely, ReplacesTheFileBehindALinkAndKeepsItsOwner)
{
  TTempDir dir;
  dir.MakeDir("art");
  test::WriteFileBytes(dir / "art/icon.png", "old");
  const bool root = ::geteuid() == 0;  // only root can give a file away
  if (root) {
    ASSERT_EQ(::chown((dir / "art/icon.png").c_str(), 1234, 5678), 0);
  }
  ASSERT_EQ(::symlink("art/icon.png", (dir / "link.png").c_str()), 0);
  SaveFileSafely(dir / "link.png", "new");
  EXPECT_EQ(ReadFileBytes(dir / "art/icon.png"), "new");
  struct stat info {};
  ASSERT_EQ(::lstat((dir / "link.png").c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  ASSERT_EQ(::stat((dir / "art/icon.png").c_str(), &info), 0);
  if (root) {
    EXPECT_EQ(info.st_uid, 1234u);
    EXPECT_EQ(info.st_gid, 5678u);
  }
  EXPECT_EQ(ListDir(dir / "art"), std::vector<std::string>{"icon.png"});
}

TEST(SaveFileSafely, FailureLeavesTheOldFileAndNoTemporary)
{
  const struct {
    const char* name;
    TFileWriteCalls calls;
    const char* cause;
  } cases[] = {
      {"full disk", {::mkstemp, FullDisk, ::fsync, ::rename}, "No space left on device"},
      {"disk fills half-way", {::mkstemp, ShortThenFull, ::fsync, ::rename}, "No space left on device"},
      {"sync fails", {::mkstemp, ::write, SyncFails, ::rename}, "Input/output error"},
      {"rename fails", {::mkstemp, ::write, ::fsync, RenameFails}, "Invalid cross-device link"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TTempDir dir;
    const std::string path = dir / "icon.png";
    SaveFileSafely(path, "the good old content");
    TFailingCall failing(c.calls);
    try {
      SaveFileSafely(path, std::string(100000, 'x'));
      ADD_FAILURE() << "no error";
    } catch (const EInOutError& error) {
      EXPECT_EQ(error.what(), "Cannot write file \"" + path + "\": " + c.cause);
    }
    EXPECT_EQ(ReadFileBytes(path), "the good old content");
    EXPECT_EQ(ListDir(dir.Path()), std::vector<std::string>{"icon.png"});
  }
}

TEST(SaveFileSafely, TargetsThatCannotBeWritten)
{
  TTempDir dir;
  dir.MakeDir("folder");
  EXPECT_THROW(SaveFileSafely(dir / "folder", "x"), EInOutError);
  try {
    SaveFileSafely(dir / "missing/icon.png", "x");
    ADD_FAILURE() << "no error";
  } catch (const EInOutError& error) {
    EXPECT_EQ(std::string(error.what()),
              "Cannot create file \"" + (dir / "missing/icon.png") + "\": No such file or directory");
  }
  EXPECT_EQ(ListDir(dir.Path()), std::vector<std::string>{"folder"});
  EXPECT_TRUE(ListDir(dir / "folder").empty());
}

}  // namespace
}  // namespace quillfen
