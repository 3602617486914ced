// Replacing files without ever leaving one half-written.
#include "files/SafeFile.h"

#include "files/FileUtils.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/TempDir.h"

#include <cerrno>
#include <filesystem>
#include <cstdlib>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quillfen {
namespace {

using test::ListDir;
using test::ReadFileBytes;
using test::TTempDir;

// Exercises SaveFileSafely and the TSafeFile class, which put new content into a temporary file,
// sync it and rename it over the target. Tests look at the content, mode and type of the target,
// and list its folder to see that no temporary file stays behind. Failures are injected through a
// table of write calls shared by the whole process, so a changed table must last no longer than
// its test or be confined to a child process.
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
  // Empty content is a valid save and leaves a file of zero bytes.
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
    // Ids unlike those of the running user, so the checks below fail if the new file is left with
    // its creator's owner.
    ASSERT_EQ(::chown((dir / "art/icon.png").c_str(), 1234, 5678), 0);
  }
  ASSERT_EQ(::symlink("art/icon.png", (dir / "link.png").c_str()), 0);
  // No policy is given, so the link is followed: the file behind it changes and the link stays.
  SaveFileSafely(dir / "link.png", "new");
  EXPECT_EQ(ReadFileBytes(dir / "art/icon.png"), "new");
  struct stat info {};
  // lstat looks at the link itself; stat would report the file behind it.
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
  // Each row swaps one step for a failing one and keeps the others real, so the error can come
  // only from that step.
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
      // The same where the temporary file has a name from the start.
      {"named, full disk", {CreateNamedTempFile, WriteFails, real.Sync, real.Rename}, {1, ENOSPC},
       "No space left on device"},
      {"named, rename fails", {CreateNamedTempFile, real.Write, real.Sync, RenameFails}, {1, EXDEV},
       "Invalid cross-device link"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TTempDir dir;
    const std::string path = dir / "icon.png";
    // Saved before the injection starts, since this write has to succeed. In later rounds it also
    // relies on the previous injection having ended with its scope.
    SaveFileSafely(path, "the good old content");
    const TWriteInjection failing(c.calls, c.failure);
    try {
      SaveFileSafely(path, std::string(100000, 'x'));
      // Records the failure without leaving the test, so the content and the folder are still
      // checked.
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
    // Fails while the temporary file is being created, hence "Cannot create file" where later
    // steps say "Cannot write file".
    SaveFileSafely(dir / "missing/icon.png", "x");
    ADD_FAILURE() << "no error";
  } catch (const EInOutError& error) {
    EXPECT_EQ(std::string(error.what()),
              "Cannot create file \"" + (dir / "missing/icon.png") + "\": No such file or directory");
  }
  EXPECT_EQ(ListDir(dir.Path()), std::vector<std::string>{"folder"});
  EXPECT_TRUE(ListDir(dir / "folder").empty());
}

// A project's files are outside input: a link there is replaced, never
// written through, whatever it points to.
TEST(SaveFileSafely, ReplacingALinkLeavesWhatItPointedTo)
{
  TTempDir dir;
  dir.MakeDir("outside");
  dir.MakeDir("project");
  test::WriteFileBytes(dir / "outside/notes.txt", "notes");
  ::chmod((dir / "outside/notes.txt").c_str(), 0600);
  const struct {
    const char* name;
    std::string target;
  } cases[] = {
      {"file outside", "../outside/notes.txt"},
      {"device", "/dev/null"},
      {"folder", "../outside"},
      {"nothing", "../outside/missing.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir / "project/icon.png";
    // Clears the regular file left by the previous case, because symlink fails on an existing
    // name. In the first round there is nothing to remove, which is no error.
    std::filesystem::remove(path);
    ASSERT_EQ(::symlink(c.target.c_str(), path.c_str()), 0);
    TSafeFile file(path, TLinkPolicy::Replace);
    // The text as stored in the link, not resolved, taken before Commit puts the new file in the
    // link's place.
    EXPECT_EQ(file.LinkText(), c.target);
    file.Write("png");
    file.Commit();
    struct stat info {};
    ASSERT_EQ(::lstat(path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    // umask can only be read by setting it, so it is set to 0 and put back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // With a mask of 022 this is 0644, whereas the first case's target has 0600.
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);  // nothing taken from the link's target
    EXPECT_EQ(ReadFileBytes(path), "png");
    EXPECT_EQ(ListDir(dir / "project"), std::vector<std::string>{"icon.png"});
  }
  EXPECT_EQ(ReadFileBytes(dir / "outside/notes.txt"), "notes");
  // The link to a missing file must not bring that file into being.
  EXPECT_EQ(ListDir(dir / "outside"), std::vector<std::string>{"notes.txt"});
  struct stat null {};
  ASSERT_EQ(::stat("/dev/null", &null), 0);
  EXPECT_TRUE(S_ISCHR(null.st_mode));
}

// Nothing is ever written to a device, a named pipe or a socket, whether it
// stands at the path or behind a followed link; a plain file behind a
// followed link is still replaced.
TEST(SaveFileSafely, NeverWritesToWhatIsNotARegularFile)
{
  TTempDir dir;
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);
  ASSERT_EQ(::symlink("pipe", (dir / "to-pipe").c_str()), 0);
  ASSERT_EQ(::symlink("/dev/null", (dir / "to-null").c_str()), 0);
  // Replace spares no pipe that stands at the path itself: it applies to links. Opening this pipe
  // for writing would wait for a reader, so the refusal has to come before such an open.
  const struct {
    const char* name;
    TLinkPolicy links;
    const char* cause;
  } cases[] = {
      {"pipe", TLinkPolicy::Follow, "Is a named pipe (FIFO), not a regular file"},
      {"pipe", TLinkPolicy::Replace, "Is a named pipe (FIFO), not a regular file"},
      {"to-pipe", TLinkPolicy::Follow, "Is a named pipe (FIFO), not a regular file"},
      {"to-null", TLinkPolicy::Follow, "Is a character device, not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      SaveFileSafely(dir / c.name, "x", c.links);
      ADD_FAILURE() << "no error";
    } catch (const EInOutError& error) {
      EXPECT_EQ(error.what(), "Cannot write file \"" + (dir / c.name) + "\": " + c.cause);
    }
  }
  struct stat info {};
  ASSERT_EQ(::lstat((dir / "pipe").c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
  ASSERT_EQ(::stat("/dev/null", &info), 0);
  EXPECT_TRUE(S_ISCHR(info.st_mode));
  // Links and pipe are all still there, with no temporary file beside them.
  EXPECT_EQ(ListDir(dir.Path()), (std::vector<std::string>{"pipe", "to-null", "to-pipe"}));
}

// A write killed half-way leaves no temporary file where the file system
// allows unnamed ones.
TEST(SaveFileSafely, AKilledWriteLeavesNothingBehind)
{
  TTempDir dir;
  // O_TMPFILE makes a file without a name that vanishes on close, if the file system supports it;
  // the probe finds out and leaves nothing behind.
  const int probe = ::open(dir.Path().c_str(), O_TMPFILE | O_RDWR, 0600);
  if (probe < 0)
    GTEST_SKIP() << "no unnamed files on this file system";
  ::close(probe);
  const std::string path = dir / "icon.png";
  SaveFileSafely(path, "the good old content");
  // The kill has to hit another process. The child also has its own copy of the call table, so the
  // parent's stays unchanged.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    FileWriteCalls().Write = [](int fd, const void* data, size_t size) -> ssize_t {
      // Real bytes reach the temporary file before the kill: 50000 if the whole content comes in
      // one call.
      [[maybe_unused]] const ssize_t half = ::write(fd, data, size / 2);
      ::kill(::getpid(), SIGKILL);
      return -1;
    };
    SaveFileSafely(path, std::string(100000, 'x'));
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Had the save survived, the child would have left through _exit(0) and this would be false.
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(ReadFileBytes(path), "the good old content");
  EXPECT_EQ(ListDir(dir.Path()), std::vector<std::string>{"icon.png"});
}

// The folder is synced once the new name is in it.
TEST(SaveFileSafely, SyncsTheFolderAfterTheRename)
{
  TTempDir dir;
  // Static, so that the lambda below can use them without a capture. They outlive the test, which
  // is why both are set afresh before use.
  static std::string target;
  static std::vector<std::string> seen;
  target = dir / "icon.png";
  seen.clear();
  TFileWriteCalls calls = test::RealWriteCalls();
  calls.SyncFolder = [](int fd) {
    struct stat info {};
    ::fstat(fd, &info);
    // Reads the target at the moment of the sync: "new" means the rename has already happened,
    // while before it the file does not exist yet.
    seen.push_back(std::string(S_ISDIR(info.st_mode) ? "folder" : "file") + (ReadFileBytes(target) == "new" ? " after" : " before"));
    return ::fsync(fd);
  };
  // No step is meant to fail here; the injection only installs the table for the length of the
  // test.
  const test::TWriteInjection injection(calls, {0, 0});
  SaveFileSafely(target, "new");
  // A single entry: the folder is synced once, and no other descriptor goes through this call.
  EXPECT_EQ(seen, std::vector<std::string>{"folder after"});
}

}  // namespace
}  // namespace quillfen
