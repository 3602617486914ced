// The run's sequence as its front ends see it: which questions come, in what
// order, and when none may come; the plan of copies as data; and a source
// that breaks only past its header, which fails the source check after the
// other checks and leaves no copy and no made folder behind.
#include "core/CopyRun.h"

#include "files/FileUtils.h"
#include "tests/support/PngFixtures.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace quillfen {
namespace {

using test::ListDir;
using test::TTempDir;

// Answers as told and records what it was asked, and told, in order.
class TRecordingFrontEnd : public IRunFrontEnd {
public:
  bool MakeFolders(const TProjectFolders&, TFolderKind) override
  {
    Events.push_back("make folders?");
    return MakeFoldersAnswer;
  }
  bool UseSuggestedName(const std::string&, const std::string& suggested) override
  {
    Events.push_back("use " + suggested + "?");
    return UseSuggestedAnswer;
  }
  void Working(bool busy) override { Events.push_back(busy ? "busy" : "idle"); }
  void CopyWritten(const std::string& path) override { Events.push_back("wrote " + ExtractFileName(path)); }

  bool MakeFoldersAnswer = true;
  bool UseSuggestedAnswer = true;
  std::vector<std::string> Events;
};

class CopyRunTest : public ::testing::Test {
protected:
  std::string Source(const std::string& name, int width = 40, int height = 20) const
  {
    test::MakePhotoLike(width, height).SaveToFile(Dir / name);
    return Dir / name;
  }

  TRunRequest Request(const std::string& project) const
  {
    TRunRequest request;
    request.Size = 0.25f;
    request.Project = Dir / project;
    return request;
  }

  TTempDir Dir;
};

TEST_F(CopyRunTest, QuestionsComeInTheChecksOrderAndStopWithTheFirstFailure)
{
  Dir.MakeDir("fresh/res");
  Dir.MakeDir("old/res/drawable-hdpi");
  const struct {
    const char* name;
    std::string source, project;
    bool makeFolders, useSuggested;
    std::optional<TRunCheck> failed;
    std::vector<std::string> events;
  } cases[] = {
      {"unreadable source: nothing asked", Dir / "none.png", "fresh", true, true, TRunCheck::Source, {}},
      {"fresh project, answered No", Source("icon.png"), "fresh", false, true, TRunCheck::Project, {"make folders?"}},
      {"bad name, answered No", Source("Icon.png"), "old", true, false, TRunCheck::Name, {"use icon.png?"}},
      {"fresh project and bad name, both Yes", Source("My Icon.png"), "fresh", true, true, std::nullopt,
       {"make folders?", "use my_icon.png?", "busy", "wrote my_icon.png", "wrote my_icon.png", "wrote my_icon.png",
        "wrote my_icon.png", "wrote my_icon.png", "idle"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TRecordingFrontEnd frontEnd;
    frontEnd.MakeFoldersAnswer = c.makeFolders;
    frontEnd.UseSuggestedAnswer = c.useSuggested;
    TRunSource source(c.source, TInputKinds::RegularOnly);
    const TRunOutcome outcome = RunResizeAndCopy(Request(c.project), source, frontEnd);
    ASSERT_EQ(outcome.Failure.has_value(), c.failed.has_value());
    if (c.failed) {
      EXPECT_EQ(outcome.Failure->Check, *c.failed);
    }
    EXPECT_EQ(frontEnd.Events, c.events);
    EXPECT_TRUE(ListDir(Dir / "old/res/drawable-hdpi").empty());
  }
  EXPECT_EQ(ListDir(Dir / "fresh/res/drawable-xxxhdpi"), std::vector<std::string>{"my_icon.png"});
}

// What the next kinds of output build on: one entry per file with its
// density, folder, name and size, known before anything is written.
TEST_F(CopyRunTest, ADryRunPlansEveryCopyAndWritesNothing)
{
  Dir.MakeDir("app/src/main/res/drawable-mdpi");
  Dir.MakeDir("app/src/main/res/drawable-xxhdpi");
  TRunRequest request = Request("");
  request.Units = ukDp;
  request.Size = 48.0f;
  request.Name = "ic_star";
  request.DryRun = true;
  TRecordingFrontEnd frontEnd;
  TRunSource source(Source("star.png", 100, 50), TInputKinds::RegularOnly);
  const TRunOutcome outcome = RunResizeAndCopy(request, source, frontEnd);

  ASSERT_FALSE(outcome.Failure);
  const std::string res = Dir / "app/src/main/res";
  EXPECT_EQ(outcome.Plan.Project.Resources, res);
  EXPECT_FALSE(outcome.Plan.MakeFolders);
  ASSERT_EQ(outcome.Plan.Copies.size(), 2u);
  EXPECT_EQ(outcome.Plan.Copies[0].Density, dpiMedium);
  EXPECT_EQ(outcome.Plan.Copies[0].Path(), res + "/drawable-mdpi/ic_star.png");
  EXPECT_EQ(outcome.Plan.Copies[0].Size, (TImageSize{48, 24}));
  EXPECT_EQ(outcome.Plan.Copies[1].Density, dpiExtraExtraHigh);
  EXPECT_EQ(outcome.Plan.Copies[1].Size, (TImageSize{144, 72}));
  EXPECT_TRUE(frontEnd.Events.empty());
  EXPECT_TRUE(ListDir(res + "/drawable-mdpi").empty());
}

TEST_F(CopyRunTest, ASourceDamagedPastItsHeaderFailsTheSourceCheckAndUndoesTheFolders)
{
  Dir.MakeDir("fresh/res");
  std::string bytes = test::ReadFileBytes(Source("icon.png", 64, 64));
  bytes.resize(bytes.size() - 40);  // image data cut short
  test::WriteFileBytes(Dir / "icon.png", bytes);
  TRecordingFrontEnd frontEnd;
  TRunSource source(Dir / "icon.png", TInputKinds::RegularOnly);
  const TRunOutcome outcome = RunResizeAndCopy(Request("fresh"), source, frontEnd);

  ASSERT_TRUE(outcome.Failure);
  EXPECT_EQ(outcome.Failure->Check, TRunCheck::Source);
  EXPECT_EQ(outcome.Failure->Message, SourceInvalidMessage);
  EXPECT_NE(outcome.Failure->Cause.find(Dir / "icon.png"), std::string::npos) << outcome.Failure->Cause;
  EXPECT_EQ(frontEnd.Events, (std::vector<std::string>{"make folders?", "busy", "idle"}));
  EXPECT_TRUE(ListDir(Dir / "fresh/res").empty());
}

}  // namespace
}  // namespace quillfen
