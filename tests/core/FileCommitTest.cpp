// The commit step's one rule for what a written file replaces, and its
// folders: judged on real folders, links standing in for the names under
// which a file system can show one file twice.
#include "core/FileCommit.h"

#include "files/FileUtils.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <stdexcept>

namespace quillfen {
namespace {

using test::ListDir;
using test::ReadFileBytes;
using test::TTempDir;
using test::WriteFileBytes;

class FileCommitTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    Res = Dir.MakeDir("res");
    Dir.MakeDir("res/drawable-hdpi");
    Dir.MakeDir("elsewhere");
  }

  // A plan writing "new" to drawable-hdpi/icon.png, replacing Replaced.
  [[nodiscard]] TFilePlan Plan(std::vector<TResourceFile> replaced) const
  {
    TFilePlan plan;
    plan.Resources = Res;
    plan.Files.push_back({Res + "/drawable-hdpi/icon.png", {}, std::string("new"), std::move(replaced)});
    return plan;
  }

  TCommitReport Recording()
  {
    TCommitReport report;
    report.Written = [this](const std::string& path) { Events.push_back("wrote " + path); };
    report.Removed = [this](const std::string& path) { Events.push_back("removed " + path); };
    return report;
  }

  TTempDir Dir;
  std::string Res;
  std::vector<std::string> Events;
};

// What may go and what must stay, each behind a name a project can hold.
TEST_F(FileCommitTest, RemovesOnlyOtherFilesInsideTheProjectOnceWritten)
{
  namespace fs = std::filesystem;
  struct TCase {
    const char* Name;
    std::function<TResourceFile(const std::string& res, const std::string& dir)> Arrange;
    bool Removed;   // gone and reported
    bool Refused;   // the commit throws naming it
  };
  const TCase cases[] = {
      {"another file of the resource",
       [](const std::string& res, const std::string&) {
         WriteFileBytes(res + "/drawable-hdpi/icon.webp", "old");
         return TResourceFile{res + "/drawable-hdpi", "icon.webp", "drawable-hdpi/icon.webp"};
       },
       true, false},
      {"the written file through a linked folder",
       [](const std::string& res, const std::string&) {
         WriteFileBytes(res + "/drawable-hdpi/icon.png", "old");
         fs::create_directory_symlink("drawable-hdpi", res + "/drawable-hdpi-v4");
         return TResourceFile{res + "/drawable-hdpi-v4", "icon.png", "drawable-hdpi-v4/icon.png"};
       },
       false, false},
      {"a file already gone",
       [](const std::string& res, const std::string&) {
         return TResourceFile{res + "/drawable-hdpi", "icon.jpg", "drawable-hdpi/icon.jpg"};
       },
       false, false},
      {"a file in a folder linked from outside",
       [](const std::string& res, const std::string& dir) {
         WriteFileBytes(dir + "/elsewhere/icon.webp", "theirs");
         fs::create_directory_symlink(dir + "/elsewhere", res + "/drawable-hdpi-v4");
         return TResourceFile{res + "/drawable-hdpi-v4", "icon.webp", "drawable-hdpi-v4/icon.webp"};
       },
       false, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    fs::remove_all(Res);
    fs::remove_all(Dir / "elsewhere");
    Dir.MakeDir("res/drawable-hdpi");
    Dir.MakeDir("elsewhere");
    Events.clear();
    const TResourceFile replaced = c.Arrange(Res, Dir.Path());
    const std::string path = PathCombine(replaced.Folder, replaced.FileName);
    const bool existed = fs::exists(fs::symlink_status(path));
    if (c.Refused)
      EXPECT_THROW(CommitPlan(Plan({replaced}), Recording()), EInOutError);
    else
      CommitPlan(Plan({replaced}), Recording());
    EXPECT_EQ(ReadFileBytes(Res + "/drawable-hdpi/icon.png"), "new");
    EXPECT_EQ(fs::exists(fs::symlink_status(path)), existed && !c.Removed);
    std::vector<std::string> expected{"wrote " + Res + "/drawable-hdpi/icon.png"};
    if (c.Removed)
      expected.push_back("removed " + path);
    EXPECT_EQ(Events, expected);
  }
}

// Planning drops a file that is the target itself under a second name (a
// hard link here, as a file system that ignores case shows icon.PNG), and
// finds those whose real place is outside the project.
TEST_F(FileCommitTest, PlanningKnowsTheTargetUnderAnotherNameAndFilesOutside)
{
  WriteFileBytes(Res + "/drawable-hdpi/icon.png", "old");
  std::filesystem::create_hard_link(Res + "/drawable-hdpi/icon.png", Res + "/drawable-hdpi/icon.PNG");
  WriteFileBytes(Res + "/drawable-hdpi/icon.webp", "other");
  const std::vector<TResourceFile> others =
      OtherFiles(Res + "/drawable-hdpi/icon.png", {{Res + "/drawable-hdpi", "icon.PNG", "drawable-hdpi/icon.PNG"},
                                                    {Res + "/drawable-hdpi", "icon.webp", "drawable-hdpi/icon.webp"}});
  ASSERT_EQ(others.size(), 1U);
  EXPECT_EQ(others[0].Shown, "drawable-hdpi/icon.webp");
  EXPECT_TRUE(FilesOutside(Res, others).empty());

  std::filesystem::create_directory_symlink(Dir / "elsewhere", Res + "/drawable-hdpi-v4");
  const std::vector<TResourceFile> outside =
      FilesOutside(Res, {{Res + "/drawable-hdpi-v4", "icon.webp", "drawable-hdpi-v4/icon.webp"}});
  ASSERT_EQ(outside.size(), 1U);
  const std::string text = OutsideFilesText(outside);
  EXPECT_NE(text.find("drawable-hdpi-v4/icon.webp is " + std::filesystem::canonical(Dir / "elsewhere").string()),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("will not remove a file outside the project"), std::string::npos) << text;
}

// Folders are made before the files and, when the run fails, those still
// empty go again; nothing is removed after a failed write.
TEST_F(FileCommitTest, AFailedWriteRemovesTheFoldersItMadeAndRemovesNothing)
{
  WriteFileBytes(Res + "/drawable-hdpi/icon.webp", "old");
  TFilePlan plan = Plan({{Res + "/drawable-hdpi", "icon.webp", "drawable-hdpi/icon.webp"}});
  plan.Folders = {Res + "/mipmap-anydpi-v26", Res + "/values"};
  plan.Files.push_back({Res + "/mipmap-anydpi-v26/icon.png", {}, TDrawBitmap([]() -> TAlphaBitmap {
                          throw EInOutError("Cannot write: disk full");
                        }),
                        {}});
  EXPECT_THROW(CommitPlan(plan, Recording()), EInOutError);
  EXPECT_EQ(ListDir(Res), std::vector<std::string>{"drawable-hdpi"});
  EXPECT_EQ(ListDir(Res + "/drawable-hdpi"), (std::vector<std::string>{"icon.png", "icon.webp"}));

  plan.Files.back().Content = TDrawBitmap([] { return TAlphaBitmap(1, 1); });
  Events.clear();
  CommitPlan(plan, Recording());
  EXPECT_EQ(ListDir(Res), (std::vector<std::string>{"drawable-hdpi", "mipmap-anydpi-v26", "values"}));
  EXPECT_EQ(ListDir(Res + "/drawable-hdpi"), std::vector<std::string>{"icon.png"});
  EXPECT_EQ(Events, (std::vector<std::string>{"wrote " + Res + "/drawable-hdpi/icon.png",
                                              "wrote " + Res + "/mipmap-anydpi-v26/icon.png",
                                              "removed " + Res + "/drawable-hdpi/icon.webp"}));
}

}  // namespace
}  // namespace quillfen
