// The bounded reader of small files and the folder listing's rule for links.
#include "files/FolderList.h"
#include "files/SmallFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillfen {
namespace {

// Covers two readers that must cope with whatever a project folder holds. ReadSmallFile reports
// absence, content or a cause in its result, and ListFolder sorts entries into kinds by where
// their links lead. Both meet named pipes without a writer, which a plain blocking open would wait
// on forever.
TEST(SmallFile, ReadsOnlySmallRegularFiles)
{
  test::TTempDir dir;
  test::WriteFileBytes(dir / "small.xml", "<a/>");
  // One byte over the limit, the smallest size that is refused.
  test::WriteFileBytes(dir / "large.xml", std::string(MaxSmallFileBytes + 1, ' '));
  ASSERT_EQ(::mkfifo((dir / "pipe.xml").c_str(), 0600), 0);
  dir.MakeDir("folder.xml");
  const struct {
    const char* name;
    bool exists;
    const char* text;
    const char* cause;  // in the error; empty when read
  } cases[] = {
      {"small.xml", true, "<a/>", ""},
      {"missing.xml", false, "", ""},
      {"large.xml", true, "", "larger than 1048576 bytes"},
      {"pipe.xml", true, "", "named pipe"},  // refused without waiting for a writer
      {"folder.xml", true, "", "directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TSmallFile file = ReadSmallFile(dir / c.name);
    EXPECT_EQ(file.Exists, c.exists);
    EXPECT_EQ(file.Text, c.text);
    EXPECT_EQ(file.Read(), c.exists && *c.cause == '\0');
    // An empty cause is found in every text, so this bears only on the rows that name one. A
    // missing file is neither read nor given a cause in the table.
    EXPECT_NE(file.Error.find(c.cause), std::string::npos) << file.Error;
    if (*c.cause) {
      EXPECT_NE(file.Error.find(dir / c.name), std::string::npos) << "the error names the file";
    }
  }
}

TEST(FolderList, FollowsLinksOnlyInsideTheRoot)
{
  // The root and the outside folder are siblings, so "../elsewhere" leaves the root while staying
  // in the temporary directory.
  test::TTempDir top;
  const std::string root = top.MakeDir("res");
  const std::string outside = top.MakeDir("elsewhere");
  top.MakeDir("res/drawable-hdpi");
  test::WriteFileBytes(top / "res/drawable-hdpi/a.png", "x");
  test::WriteFileBytes(outside + "/b.png", "x");
  ASSERT_EQ(::symlink("drawable-hdpi", (top / "res/drawable-hdpi-v4").c_str()), 0);
  ASSERT_EQ(::symlink("../elsewhere", (top / "res/drawable-xhdpi").c_str()), 0);
  ASSERT_EQ(::symlink("../elsewhere/b.png", (top / "res/out.png").c_str()), 0);
  ASSERT_EQ(::symlink("nowhere", (top / "res/dangling.png").c_str()), 0);
  ASSERT_EQ(::mkfifo((top / "res/pipe.png").c_str(), 0600), 0);
  test::WriteFileBytes(top / "res/.hidden.png", "x");

  // The temporary directory may itself be reached through a link, so inside and outside are judged
  // by the resolved root.
  const std::string real = RealPath(root);
  const std::vector<TFolderEntry> entries = ListFolder(root, real);
  // Sorted by name, with the hidden file left out. An entry that is no link keeps the root as
  // given; a followed link gets the resolved path of its target. A link that leads outside or
  // nowhere has no path, so a caller cannot open it by accident.
  const struct {
    const char* name;
    TEntryKind kind;
    std::string path;
    bool link;
  } expected[] = {
      {"dangling.png", TEntryKind::Outside, "", true},
      {"drawable-hdpi", TEntryKind::Folder, root + "/drawable-hdpi", false},
      {"drawable-hdpi-v4", TEntryKind::Folder, real + "/drawable-hdpi", true},
      {"drawable-xhdpi", TEntryKind::Outside, "", true},
      {"out.png", TEntryKind::Outside, "", true},
      {"pipe.png", TEntryKind::Other, root + "/pipe.png", false},
  };
  // Asserted because the loop uses the same index for both lists.
  ASSERT_EQ(entries.size(), std::size(expected));
  for (std::size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(entries[i].Name, expected[i].name);
    EXPECT_EQ(entries[i].Kind, expected[i].kind);
    EXPECT_EQ(entries[i].Path, expected[i].path);
    EXPECT_EQ(entries[i].Link, expected[i].link);
  }
  std::string failure;
  EXPECT_TRUE(ListFolder(top / "missing", real, &failure).empty());
  EXPECT_EQ(failure, "No such file or directory") << "a folder that cannot be read says why, not only empty";
  EXPECT_TRUE(PathInside(real + "/x", real));
  EXPECT_FALSE(PathInside(real + "x/y", real)) << "a sibling whose name starts alike is outside";
}

}  // namespace
}  // namespace quillfen
