// The run's sequence as its front ends see it: which questions come, in what
// order, and when none may come; the plan of copies as data; and a source
// that breaks only past its header, which fails the source check after the
// other checks and leaves no copy and no made folder behind.
#include "core/CopyRun.h"

#include "files/FileUtils.h"
#include "tests/support/PngFixtures.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace quillfen {
namespace {

using test::ListDir;
using test::TTempDir;

// Answers as told and records what it was asked, and told, in order.
class TRecordingFrontEnd : public IRunFrontEnd {
public:
  bool MakeFolders(const TProjectFolders&, const TFolderSet&) override
  {
    Events.push_back("make folders?");
    return MakeFoldersAnswer;
  }
  bool UseSuggestedName(const std::string&, const std::string& suggested) override
  {
    Events.push_back("use " + suggested + "?");
    return UseSuggestedAnswer;
  }
  bool ReplaceFiles(const std::vector<TResourceFile>& files) override
  {
    std::string question = "replace";
    for (const TResourceFile& file : files)
      question += " " + file.Shown;
    Events.push_back(question + "?");
    return ReplaceAnswer;
  }
  void Working(bool busy) override { Events.push_back(busy ? "busy" : "idle"); }
  void CopyWritten(const std::string& path) override
  {
    Events.push_back("wrote " + ExtractFileName(path));
    if (OnWritten)
      OnWritten(path);
  }
  void FileRemoved(const std::string& path) override { Events.push_back("removed " + ExtractFileName(path)); }

  bool MakeFoldersAnswer = true;
  bool UseSuggestedAnswer = true;
  bool ReplaceAnswer = true;
  std::function<void(const std::string&)> OnWritten;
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

// Another file of a copy's resource name (any extension, or in a folder of
// the same configuration) is asked about once, for all folders, after the
// other checks; they go only once every copy is in place.
TEST_F(CopyRunTest, OtherFilesOfTheCopiesResourceAreAskedAboutAndRemovedAfterTheirCopy)
{
  const std::string res = Dir.MakeDir("app/res");
  for (const char* file : {"drawable-mdpi/icon.webp", "drawable-hdpi-v4/icon.xml", "drawable-xhdpi/icon.png",
                           "drawable-xhdpi/icons.png"}) {
    Dir.MakeDir("app/res/" + std::filesystem::path(file).parent_path().string());
    test::WriteFileBytes(res + "/" + file, "x");
  }
  Dir.MakeDir("app/res/drawable-hdpi");
  const std::string source = Source("icon.png");
  for (const bool answer : {false, true}) {
    SCOPED_TRACE(answer ? "Yes" : "No");
    TRecordingFrontEnd frontEnd;
    frontEnd.ReplaceAnswer = answer;
    TRunSource run(source, TInputKinds::RegularOnly);
    const TRunOutcome outcome = RunResizeAndCopy(Request("app"), run, frontEnd);
    const std::string question = "replace drawable-mdpi/icon.webp drawable-hdpi-v4/icon.xml?";
    if (!answer) {
      ASSERT_TRUE(outcome.Failure);
      EXPECT_EQ(outcome.Failure->Check, TRunCheck::Conflict);
      EXPECT_EQ(outcome.Failure->Cause, "drawable-mdpi/icon.webp\ndrawable-hdpi-v4/icon.xml");
      EXPECT_EQ(frontEnd.Events, std::vector<std::string>{question});
      EXPECT_EQ(ListDir(res + "/drawable-mdpi"), std::vector<std::string>{"icon.webp"});
      continue;
    }
    ASSERT_FALSE(outcome.Failure);
    EXPECT_EQ(frontEnd.Events,
              (std::vector<std::string>{question, "busy", "wrote icon.png", "wrote icon.png", "wrote icon.png",
                                        "removed icon.webp", "removed icon.xml", "idle"}));
    EXPECT_EQ(ListDir(res + "/drawable-mdpi"), std::vector<std::string>{"icon.png"});
    EXPECT_TRUE(ListDir(res + "/drawable-hdpi-v4").empty());
    EXPECT_EQ(ListDir(res + "/drawable-xhdpi"), (std::vector<std::string>{"icon.png", "icons.png"}));
  }
}

// A file that cannot be removed once the copies are written is a write error
// that names it; the copies stay.
TEST_F(CopyRunTest, AReplacedFileThatCannotBeRemovedEndsTheRunNamingIt)
{
  const std::string res = Dir.MakeDir("res");
  Dir.MakeDir("res/drawable-mdpi");
  Dir.MakeDir("res/drawable-hdpi");
  test::WriteFileBytes(res + "/drawable-mdpi/icon.jpg", "x");
  TRecordingFrontEnd frontEnd;
  // Something puts a folder in its place once it has been planned: unlink refuses.
  frontEnd.OnWritten = [&](const std::string& path) {
    if (path != res + "/drawable-mdpi/icon.png")
      return;
    std::filesystem::remove(res + "/drawable-mdpi/icon.jpg");
    Dir.MakeDir("res/drawable-mdpi/icon.jpg/inside");
  };
  TRunSource source(Source("icon.png"), TInputKinds::RegularOnly);
  try {
    (void)RunResizeAndCopy(Request("res"), source, frontEnd);
    FAIL() << "no error";
  } catch (const EInOutError& error) {
    EXPECT_NE(std::string(error.what()).find(res + "/drawable-mdpi/icon.jpg"), std::string::npos) << error.what();
  }
  EXPECT_EQ(ListDir(res + "/drawable-mdpi"), (std::vector<std::string>{"icon.jpg", "icon.png"}));
  EXPECT_EQ(ListDir(res + "/drawable-hdpi"), std::vector<std::string>{"icon.png"});
}

// Copies that a preferred folder hides are written, with a warning each.
TEST_F(CopyRunTest, CopiesThatAnotherFolderHidesAreWrittenWithAWarning)
{
  const std::string res = Dir.MakeDir("res");
  Dir.MakeDir("res/drawable-hdpi");
  Dir.MakeDir("res/drawable-anydpi");
  test::WriteFileBytes(res + "/drawable-anydpi/icon.xml", "<vector/>");
  TRecordingFrontEnd frontEnd;
  TRunSource source(Source("icon.png"), TInputKinds::RegularOnly);
  const TRunOutcome outcome = RunResizeAndCopy(Request("res"), source, frontEnd);
  ASSERT_FALSE(outcome.Failure);
  EXPECT_EQ(outcome.Plan.HiddenWarnings,
            std::vector<std::string>{"drawable-anydpi/icon.xml hides these copies on every device"});
  EXPECT_EQ(ListDir(res + "/drawable-hdpi"), std::vector<std::string>{"icon.png"});
}

// The build takes "icon.PNG" for a raw file: the copies' extension is lower case.
TEST(RequestedFileName, WritesTheExtensionInLowerCase)
{
  const struct {
    std::string source;
    std::optional<std::string> name;
    std::string expected;
  } cases[] = {
      {"/a/icon.PNG", std::nullopt, "icon.png"},
      {"/a/bg.9.PNG", std::nullopt, "bg.9.png"},
      {"/a/Photo.Png", std::nullopt, "Photo.png"},
      {"/a/icon", std::nullopt, "icon"},
      {"/a/bg.9.png", "frame", "frame.9.png"},
      {"/a/x.png", "Star.PNG", "Star.png"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RequestedFileName(c.source, c.name), c.expected) << c.source;
}

}  // namespace
}  // namespace quillfen
