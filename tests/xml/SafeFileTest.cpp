// Replacing files without ever leaving one half-written.
#include "xml/SafeFile.h"

#include "tests/support/FailingWrites.h"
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

// Checks that SaveFileSafely either puts the whole new content in place or throws EInOutError and
// leaves the old file as it was. Each test works in its own temporary folder and lists it at the
// end, so a leftover temporary file fails the test. Failures are produced by swapping one of the
// four write calls (create, write, sync, rename) for a failing one while the others stay real.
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
    // The numeric ids need not belong to existing accounts; they only have to differ from those of
    // the running process.
    ASSERT_EQ(::chown((dir / "art/icon.png").c_str(), 1234, 5678), 0);
  }
  // The relative target counts from the folder that holds the link, not from the working
  // directory.
  ASSERT_EQ(::symlink("art/icon.png", (dir / "link.png").c_str()), 0);
  SaveFileSafely(dir / "link.png", "new");
  EXPECT_EQ(ReadFileBytes(dir / "art/icon.png"), "new");
  struct stat info {};
  // lstat looks at the link itself, to show that it was not replaced by a regular file; the stat
  // below follows it to the target.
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
  using namespace test;
  const TFileWriteCalls real = RealWriteCalls();
  const struct {
    const char* name;
    TFileWriteCalls calls;
    TWriteFailure failure;
    const char* cause;
  } cases[] = {
      {"full disk", {real.CreateTemp, WriteFails, real.Sync, real.Rename}, {1, ENOSPC}, "No space left on device"},
      {"disk fills half-way", {real.CreateTemp, WriteFails, real.Sync, real.Rename}, {1, ENOSPC, true},
       "No space left on device"},
      {"sync fails", {real.CreateTemp, real.Write, SyncFails, real.Rename}, {1, EIO}, "Input/output error"},
      {"rename fails", {real.CreateTemp, real.Write, real.Sync, RenameFails}, {1, EXDEV},
       "Invalid cross-device link"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TTempDir dir;
    const std::string path = dir / "icon.png";
    SaveFileSafely(path, "the good old content");
    // Installed after the good content is saved, so that only the second save meets the failing
    // call.
    const TWriteInjection failing(c.calls, c.failure);
    try {
      SaveFileSafely(path, std::string(100000, 'x'));
      ADD_FAILURE() << "no error";
    } catch (const EInOutError& error) {
      // The message names the target path the caller passed, followed by the system's text for the
      // error code.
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
    // A missing parent folder is not made, and the message says "create" here where the failures
    // above say "write".
    EXPECT_EQ(std::string(error.what()),
              "Cannot create file \"" + (dir / "missing/icon.png") + "\": No such file or directory");
  }
  EXPECT_EQ(ListDir(dir.Path()), std::vector<std::string>{"folder"});
  EXPECT_TRUE(ListDir(dir / "folder").empty());
}

}  // namespace
}  // namespace quillfen
