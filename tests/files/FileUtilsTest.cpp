// Path joining, folder tests and creation, and the per-user folder.
#include "files/FileUtils.h"
#include "files/InputFile.h"

#include "tests/support/TempDir.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <unistd.h>

namespace quillfen {
namespace {

using test::TTempDir;

// Checks the path helpers on plain text, the folder functions in a temporary directory, ConfigDir
// under changed values of HOME, and positioning in TInputFile. HOME belongs to the whole process,
// so tests that touch it use ConfigDirTest, which puts the old value back. The others depend on
// nothing outside their own temporary folder.
TEST(PathCombine, JoinsWithOneSeparator)
{
  // Only the end of the folder is looked at: a slash or backslash there is kept and none is added.
  // A slash that starts the name stays, so "/a" and "/b" give "/a//b", and an empty folder gives a
  // path from the root.
  const struct {
    const char* folder;
    const char* name;
    const char* expected;
  } cases[] = {
      {"/a", "b", "/a/b"}, {"/a/", "b", "/a/b"}, {"", "b", "/b"},
      {"a\\", "b", "a\\b"}, {"/a", "", "/a/"},   {"/a", "/b", "/a//b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.folder) + " + " + c.name);
    EXPECT_EQ(PathCombine(c.folder, c.name), c.expected);
  }
}

TEST(ExtractFileName, TakesThePartAfterTheLastSeparator)
{
  EXPECT_EQ(ExtractFileName("/a/b/icon.png"), "icon.png");
  EXPECT_EQ(ExtractFileName("C:\\art\\icon"), "icon");
  EXPECT_EQ(ExtractFileName("icon.png"), "icon.png");
  // A trailing separator yields an empty name, not the last folder's.
  EXPECT_EQ(ExtractFileName("/a/"), "");
}

TEST(Folders, CreateTestAndForce)
{
  TTempDir dir;
  EXPECT_TRUE(DirExists(dir.Path()));
  EXPECT_FALSE(DirExists(dir / "missing"));
  test::WriteFileBytes(dir / "file", "x");
  EXPECT_FALSE(DirExists(dir / "file"));

  EXPECT_TRUE(DirCreate(dir / "one"));
  EXPECT_FALSE(DirCreate(dir / "one"));  // exists already
  EXPECT_FALSE(DirCreate(dir / "a/b"));  // parents are not made

  // The failed call above made nothing, so all three levels are created here; the trailing slash
  // does no harm.
  EXPECT_TRUE(DirForce(dir / "a/b/c/"));
  EXPECT_TRUE(DirExists(dir / "a/b/c"));
  // An existing folder counts as success here, unlike with DirCreate.
  EXPECT_TRUE(DirForce(dir / "a/b/c"));
  EXPECT_FALSE(DirForce(dir / "file/sub"));  // a file stands in the way
  EXPECT_THROW((void)DirForce(""), EInOutError);
}

class ConfigDirTest : public ::testing::Test {
protected:
  // Null removes the variable, while "" leaves it set but empty; ConfigDir is tested with both.
  void SetHome(const char* home)
  {
    if (home)
      setenv("HOME", home, 1);
    else
      unsetenv("HOME");
  }
  void TearDown() override { SetHome(Saved ? Saved->c_str() : nullptr); }

private:
  // Read while the fixture is constructed, before a test changes HOME, and copied because setenv
  // may invalidate the pointer from getenv.
  std::optional<std::string> Saved =
      std::getenv("HOME") ? std::optional<std::string>(std::getenv("HOME")) : std::nullopt;
};

TEST_F(ConfigDirTest, ExpandsHomeAndLowersTheName)
{
  // Dots are resolved in the text alone, as these folders need not exist. An empty or unset HOME
  // means the root. Only ASCII letters are lowered: "ÄB" becomes "Äb".
  const struct {
    const char* home;
    const char* name;
    const char* expected;
  } cases[] = {
      {"/home/user", "Quillfen", "/home/user/.quillfen"},
      {"/home/user/", "quillfen", "/home/user/.quillfen"},
      {"/home/./user/../other", "QuillFen", "/home/other/.quillfen"},
      {"/", "quillfen", "/.quillfen"},
      {"", "quillfen", "/.quillfen"},
      {nullptr, "quillfen", "/.quillfen"},
      {"/home/ÄB", "ÄB", "/home/ÄB/.Äb"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.home ? c.home : "(unset)");
    SetHome(c.home);
    EXPECT_EQ(ConfigDir(c.name, false), c.expected);
  }
}

TEST_F(ConfigDirTest, CreatesTheFolderOnceAndAgain)
{
  TTempDir dir;
  SetHome(dir.Path().c_str());
  EXPECT_EQ(ConfigDir("Quillfen", true), dir / ".quillfen");
  EXPECT_EQ(ConfigDir("Quillfen", true), dir / ".quillfen");
  EXPECT_EQ(test::ListDir(dir.Path()), std::vector<std::string>{".quillfen"});
}

}  // namespace
}  // namespace quillfen

namespace quillfen {
namespace {

// A regular file tells its position and goes back to it (the PNG reader reads
// a file again from its start that way); a pipe tells none.
TEST(InputFile, RegularFilesSeekPipesDoNot)
{
  test::TTempDir dir;
  const std::string path = dir / "data.bin";
  // The file has 100003 bytes. After 99999 of them one 'a' is left, so seeking to 100000 skips it
  // and lands on "xyz".
  test::WriteFileBytes(path, std::string(100000, 'a') + "xyz");
  TInputFile file;
  file.Open(path, TInputKinds::RegularOnly);
  std::string head(99999, '\0');
  file.read(head.data(), static_cast<std::streamsize>(head.size()));
  EXPECT_EQ(static_cast<long long>(file.tellg()), 99999);
  ASSERT_TRUE(file.seekg(100000));
  std::string tail(3, '\0');
  file.read(tail.data(), 3);
  EXPECT_EQ(tail, "xyz");
  file.clear();
  ASSERT_TRUE(file.seekg(0));
  EXPECT_EQ(file.get(), 'a');

  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  TInputFile pipe;
  // The write end is still open, so opening the read end by its path does not wait for a writer.
  pipe.Open("/dev/fd/" + std::to_string(fds[0]), TInputKinds::RegularOrPipe);
  EXPECT_EQ(static_cast<long long>(pipe.tellg()), -1);
  ::close(fds[0]);
  ::close(fds[1]);
}

}  // namespace
}  // namespace quillfen
