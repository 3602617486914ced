// The headless command run in-process: what it writes, what it prints, and
// its exit status for every kind of failure.
#include "cli/CliRun.h"

#include "android/NinePatch.h"
#include "graphics/AlphaBitmap.h"
#include "graphics/Resample.h"
#include "strings/ShellQuote.h"
#include "files/FolderLock.h"
#include "tests/cli/RunCommand.h"
#include "tests/support/Aapt2.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/PixelAsserts.h"
#include "tests/support/PngFixtures.h"
#include "tests/support/ProjectLayouts.h"
#include "tests/support/TempDir.h"
#include "tests/support/TemplateProject.h"

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace quillfen {
namespace {

using test::ListDir;
using test::TTempDir;

// The first line of a failed project check. Tests that care about which check came first compare
// just this beginning, because the cause that follows differs.
const std::string ProjectInvalidText = "The destination is not an Android project folder\n";

using test::RunCommand;
using test::TResult;

// The setting shared by the tests: a picture of 100 x 50 pixels and a project that has two of the
// six density folders. GoogleTest builds a new fixture object for each test, so copies written by
// one are not seen by another.
class CliTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    // Twice as wide as high, so a copy with swapped or independently chosen sides shows up in the
    // sizes. The size option sets the width: half an inch at hdpi is 120 pixels, and the height
    // follows as 60.
    Source = test::MakePhotoLike(100, 50);
    Source.SaveToFile(Dir / "icon.png");
    Dir.MakeDir("app/res/drawable-hdpi");
    Dir.MakeDir("app/res/drawable-xhdpi");
  }

  TTempDir Dir;
  // Kept in memory after saving, so that tests can resample it themselves and compare the result
  // with the files the command wrote.
  TAlphaBitmap Source;
};

// A run that writes waits while another run holds the resources folder, so
// that neither removes what the other has just written; a dry run does not.
TEST_F(CliTest, WaitsForAnotherRunWritingToTheSameResources)
{
  // An optional, so that the lock can be let go in the middle of the test with reset() and not
  // just at the end of the scope.
  std::optional<TFolderLock> other(std::in_place, Dir / "app/res");
  // Runs on this thread while the lock is held. If a dry run waited for the lock, the test would
  // hang here, since nothing else could release it.
  EXPECT_EQ(RunCommand({"--dry-run", "--size", "0.5", Dir / "icon.png", Dir / "app"}).Status, ceDone);
  // Declared before the thread that fills it, and read after join(), which is what makes the other
  // thread's write visible here.
  TResult result;
  std::thread run([&] { result = RunCommand({"-q", "--size", "0.5", Dir / "icon.png", Dir / "app"}); });
  // Gives the run time to reach the lock. If the machine is slow and the run has not got that far,
  // the next check still passes, so the delay cannot cause a false failure.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  // EXPECT and not ASSERT: a failed ASSERT would leave the function while the thread is still
  // joinable, and destroying a joinable std::thread ends the whole process.
  EXPECT_TRUE(ListDir(Dir / "app/res/drawable-hdpi").empty());
  other.reset();
  run.join();
  EXPECT_EQ(result.Status, ceDone) << result.Err;
  // The notice appears in spite of -q, so a quiet run that seems to stand still still tells why.
  EXPECT_EQ(result.Err, "Waiting for another run of the tool that writes to " + QuotedName(Dir / "app/res") + "...\n");
  EXPECT_EQ(ListDir(Dir / "app/res/drawable-hdpi"), std::vector<std::string>{"icon.png"});
}

TEST_F(CliTest, WritesOnlyTheExistingDensityFolders)
{
  // Half an inch is 120 pixels at 240 dpi and 160 at 320 dpi. Both are wider than the source's
  // 100, which brings the notes about grown copies as well as those about absent folders.
  const TResult result = RunCommand({"--size", "0.5", "--unit", "in", Dir / "icon.png", Dir / "app"});
  EXPECT_EQ(result.Status, ceDone);
  const std::string hdpi = Dir / "app/res/drawable-hdpi/icon.png";
  const std::string xhdpi = Dir / "app/res/drawable-xhdpi/icon.png";
  // Notes on the densities without a folder and the copies larger than the source; -q leaves them out.
  EXPECT_EQ(result.Err, "no drawable-ldpi: not written\nno drawable-mdpi: not written\n"
                        "no drawable-xxhdpi: not written\nno drawable-xxxhdpi: not written\n" +
                            hdpi + ": grown from 100 x 50 to 120 x 60 pixels (a larger source would be sharper)\n" +
                            xhdpi + ": grown from 100 x 50 to 160 x 80 pixels (a larger source would be sharper)\n");
  // The same run again, over the copies just written: replacing a file of the same name is no
  // error and calls for no message.
  EXPECT_EQ(RunCommand({"-q", "--size", "0.5", Dir / "icon.png", Dir / "app"}).Err, "");
  EXPECT_EQ(result.Out, hdpi + "\n" + xhdpi + "\n");
  // The absent density folders are skipped and not made; that takes --create.
  EXPECT_EQ(ListDir(Dir / "app/res"), (std::vector<std::string>{"drawable-hdpi", "drawable-xhdpi"}));
  // The first element names the tuple type, which lets the second be written as a bare list.
  for (auto [path, width, height] : {std::tuple{hdpi, 120, 60}, {xhdpi, 160, 80}}) {
    SCOPED_TRACE(path);
    TAlphaBitmap written;
    written.LoadFromFile(path);
    const TAlphaBitmap expected = ResampleBitmap(Source, width, height);
    // The sizes are asserted before the pixels are compared, since std::equal runs over as many
    // pixels as the written file has and would read past the expected bitmap if that were smaller.
    ASSERT_EQ(written.Width(), width);
    ASSERT_EQ(written.Height(), height);
    EXPECT_TRUE(std::equal(written.Data(), written.Data() + written.PixelCount(), expected.Data()));
  }
}

TEST_F(CliTest, DefaultsAndCentimetersAndTrimmedSource)
{
  // Blanks around the source path are removed, as the file without them is found. The destination
  // here is the res folder itself, where other tests name the folder above it.
  EXPECT_EQ(RunCommand({" " + (Dir / "icon.png") + " ", Dir / "app/res"}).Status, ceDone);
  TAlphaBitmap written;
  written.LoadFromFile(Dir / "app/res/drawable-xhdpi/icon.png");
  EXPECT_EQ(written.Width(), 320);  // 1 inch
  // 2.54 cm is one inch, so the width must come out as the 320 pixels of the default. The options
  // are written with an equals sign this time, which has to mean the same as two separate
  // arguments.
  EXPECT_EQ(RunCommand({"--unit=cm", "--size=2.54", Dir / "icon.png", Dir / "app"}).Status, ceDone);
  written.LoadFromFile(Dir / "app/res/drawable-xhdpi/icon.png");
  EXPECT_EQ(written.Width(), 320);
  // The size is limited without an error: 7 inches become 5, and 5 times 240 is 1200 pixels at
  // hdpi, where 7 would give 1680.
  EXPECT_EQ(RunCommand({"--size", "7", Dir / "icon.png", Dir / "app"}).Status, ceDone);  // clamped to 5
  written.LoadFromFile(Dir / "app/res/drawable-hdpi/icon.png");
  EXPECT_EQ(written.Width(), 1200);
}

TEST_F(CliTest, DryRunPrintsAndWritesNothing)
{
  const TResult result = RunCommand({"--dry-run", "--size", "0.5", Dir / "icon.png", Dir / "app"});
  EXPECT_EQ(result.Status, ceDone);
  // The table lists all six densities, whether or not the project has their folders, while the
  // paths at the end are just the two that a real run would write. Low is 0.5 times 120, so 60 x
  // 30.
  EXPECT_EQ(result.Out, "Source\n  icon.png\nSize\n  100 x 50\n  0.5 in by 0.25 in\nSize at dpis\n"
                        "  low 60 x 30\n  medium 80 x 40\n  high 120 x 60\n  x-high 160 x 80\n"
                        "  xx-high 240 x 120\n  xxx-high 320 x 160\n\n" +
                            (Dir / "app/res/drawable-hdpi/icon.png") + "\n" +
                            (Dir / "app/res/drawable-xhdpi/icon.png") + "\n");
  EXPECT_TRUE(ListDir(Dir / "app/res/drawable-hdpi").empty());
}

// Each row fails one check and compares the complete error text, so a message from a later check,
// or a second one, fails the row too.
TEST_F(CliTest, ChecksRunInOrderWithTheirMessages)
{
  test::WriteFileBytes(Dir / "notes.png", "just some text\n");
  // The length keeps the zero bytes in the string, which would otherwise end at the first of them.
  // Though named .png, the file is recognised as a JPEG by its content, as the message in its row
  // shows.
  test::WriteFileBytes(Dir / "photo.png", std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00", 11));
  // At half an inch the ldpi copy is 60 pixels wide, and its height is 60 / 1000 of a pixel, which
  // rounds to 0.
  test::MakePhotoLike(1000, 1).SaveToFile(Dir / "flat.png");
  // A res folder with nothing in it: it counts as a resources folder but has no density folder,
  // the case whose message suggests --create.
  Dir.MakeDir("empty/res");
  const std::string noFolders = "No folder drawable-ldpi, drawable-mdpi, drawable-hdpi, drawable-xhdpi, "
                                "drawable-xxhdpi or drawable-xxxhdpi in ";
  // The first row has two things wrong, a source that does not exist and a project without density
  // folders. The expected text names the source alone, which shows the order of the checks and
  // that the first failure ends them.
  const struct {
    const char* name;
    std::vector<std::string> arguments;
    std::string err;
  } cases[] = {
      {"missing source before a bad project", {Dir / "none.png", Dir / "empty"},
       "Cannot open file \"" + (Dir / "none.png") +
           "\": No such file or directory\n"},
      {"not an image", {Dir / "notes.png", Dir / "app"},
       "The source is not a valid png image file\nCannot read image \"" + (Dir / "notes.png") +
           "\": Not a PNG file\n"},
      {"a JPEG cut short", {Dir / "photo.png", Dir / "app"},
       "The source is not a valid png image file\nCannot read image \"" + (Dir / "photo.png") +
           "\": Premature end of JPEG file\n"},
      {"no density folder", {Dir / "icon.png", Dir / "empty"},
       "The destination is not an Android project folder\n" + noFolders + "\"" + (Dir / "empty/res") +
           "\" (--create makes drawable-mdpi, drawable-hdpi, drawable-xhdpi, drawable-xxhdpi and drawable-xxxhdpi)\n"},
      {"heights of 0", {"--size", "0.5", Dir / "flat.png", Dir / "app"},
       "The desired size is too small\nAt 0.5 in, ldpi would get 60 x 0 pixels\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TResult result = RunCommand(c.arguments);
    EXPECT_EQ(result.Status, ceCheckFailed);
    EXPECT_EQ(result.Err, c.err);
    EXPECT_EQ(result.Out, "");
    EXPECT_TRUE(ListDir(Dir / "app/res/drawable-hdpi").empty());
  }
}

TEST_F(CliTest, UsageErrors)
{
  const std::string source = Dir / "icon.png";
  const std::string app = Dir / "app";
  // Sizes are read strictly: a decimal comma, a trailing blank and an empty value are refused. The
  // quality needs the webp format and a whole number from 1 to 100, so 0 is refused here although
  // the encoder itself takes 0 for lossless. Format names are case-sensitive.
  const std::vector<std::string> cases[] = {
      {"--size", "", source, app},     {"--size", "abc", source, app}, {"--size", "1,5", source, app},
      {"--size", "2 ", source, app},   {"--unit", "mm", source, app},  {"--bogus", source, app},
      {source},                        {source, app, "--size"},        {"--dry-run=yes", source, app},
      {},                              {"--jobs", "0", source, app},   {"-j", "x", source, app},
      {"--jobs=-1", source, app},      {"-j1025", source, app},        {"--null=1", source, app},
      {"--format", "gif", source, app}, {"--format=PNG", source, app}, {"--quality", "80", source, app},
      {"--quality", "80", "--format", "png", source, app}, {"--format", "webp", "--quality", "0", source, app},
      {"--format", "webp", "--quality=101", source, app}, {"--format", "webp", "--quality", "8x", source, app},
  };
  for (const auto& arguments : cases) {
    SCOPED_TRACE(::testing::PrintToString(arguments));
    const TResult result = RunCommand(arguments);
    EXPECT_EQ(result.Status, ceUsage);
    // One line of reason and the way to the help, not the whole help.
    EXPECT_EQ(result.Err.rfind("quillfen-cli: ", 0), 0u);
    // Two line ends in all: the reason and the pointer to the help. A reason that grew to two
    // lines, or the full help text, would fail here.
    EXPECT_EQ(std::count(result.Err.begin(), result.Err.end(), '\n'), 2) << result.Err;
    EXPECT_TRUE(result.Err.ends_with("\nTry 'quillfen-cli --help'\n")) << result.Err;
  }
  // Asked once after the loop, since a copy written by one of the rows would still be there.
  EXPECT_TRUE(ListDir(Dir / "app/res/drawable-hdpi").empty());
}

// Several sources: each checked and written as alone, a failure reported
// under the source's name while the others go on, the written paths grouped
// by source in the order given, and the highest status.
TEST_F(CliTest, ManySourcesGoOnPastAFailureAndKeepTheirOrder)
{
  const TAlphaBitmap second = test::MakePhotoLike(40, 40, 7);
  // Four sources with different fates: icon.png and second.png are written, none.png does not
  // exist and fails its check, and stuck.png fails while it is being written.
  second.SaveToFile(Dir / "second.png");
  Source.SaveToFile(Dir / "stuck.png");
  // A file cannot be put in place of a folder, so this brings about a write error without relying
  // on permissions, which would not stop a run as root.
  Dir.MakeDir("app/res/drawable-hdpi/stuck.png");  // a folder where a copy goes
  const std::string hdpi = Dir / "app/res/drawable-hdpi/";
  const std::string xhdpi = Dir / "app/res/drawable-xhdpi/";
  // One thread and four must give the same text. With four, the sources may finish in another
  // order than they were given, so the output has to be put in order again.
  for (const char* jobs : {"1", "4"}) {
    SCOPED_TRACE(jobs);
    const TResult result = RunCommand({"-q", "-j", jobs, Dir / "icon.png", Dir / "none.png", Dir / "stuck.png",
                                       Dir / "second.png", Dir / "app"});
    // One source failed its check and another its write. The write failure has the higher status
    // and decides the result, and it does so although two sources were written in full.
    EXPECT_EQ(result.Status, ceWriteFailed);
    EXPECT_EQ(result.Out, hdpi + "icon.png\n" + xhdpi + "icon.png\n" + hdpi + "second.png\n" + xhdpi +
                              "second.png\n");
    // With several sources a message begins with the source it belongs to, and the messages follow
    // the order of the arguments. The stuck source's paths are absent from the output above.
    EXPECT_EQ(result.Err, (Dir / "none.png") + ": Cannot open file \"" +
                              (Dir / "none.png") + "\": No such file or directory\n" + (Dir / "stuck.png") +
                              ": Cannot create file \"" + hdpi + "stuck.png\": Is a directory\n");
    TAlphaBitmap written;
    written.LoadFromFile(xhdpi + "second.png");
    // Without --size the width is one inch, 320 pixels at xhdpi, and a square source keeps its
    // shape.
    test::ExpectSamePixels(written, ResampleBitmap(second, 320, 320));
  }
  const TResult checks = RunCommand({Dir / "icon.png", Dir / "none.png", Dir / "app"});
  EXPECT_EQ(checks.Status, ceCheckFailed);
}

// The process's umask for one test, restored after it.
class TUmask {
public:
  // umask() sets the new mask and returns the old one in the same call, so nothing else has to
  // read it beforehand.
  explicit TUmask(mode_t mask) : FOld(::umask(mask)) {}
  // A copy would restore the mask a second time, possibly after another object has set its own.
  TUmask(const TUmask&) = delete;
  TUmask& operator=(const TUmask&) = delete;
  ~TUmask() { ::umask(FOld); }

private:
  mode_t FOld;
};

// Many sources written on several threads at once: every new copy gets 0666
// less the umask, as with one source, and a copy that replaces a file keeps
// that file's mode.
TEST_F(CliTest, ManySourcesOnSeveralThreadsGetTheUmasksMode)
{
  constexpr int Sources = 60;
  // Without the syncs the copies follow each other closely, as on a fast disk.
  TFileWriteCalls calls = test::RealWriteCalls();
  // The replacements return 0, which reports success without waiting for the disk. The other calls
  // stay the real ones, so the files are still written.
  calls.Sync = calls.SyncFolder = [](int) { return 0; };
  // Has to live until the end of the test, since the replaced calls are meant to stand for its
  // lifetime. It needs a name for that: an unnamed temporary would be gone at the end of the line.
  const test::TWriteInjection noSync(calls, {});
  std::vector<std::string> arguments = {"-q", "-j", "8", "--size", "0.2"};
  const TAlphaBitmap small = test::MakePhotoLike(16, 16);
  for (int i = 0; i < Sources; ++i) {
    arguments.push_back(Dir / ("s" + std::to_string(i) + ".png"));
    small.SaveToFile(arguments.back());
  }
  arguments.push_back(Dir / "app");
  // One of the sixty names gets a file beforehand, so that replacing an old file and making new
  // ones happen side by side on the threads.
  const std::string replaced = Dir / "app/res/drawable-hdpi/s7.png";
  // Several rounds: threads meet at a shared umask only now and then.
  for (const mode_t mask : {mode_t{022}, mode_t{077}, mode_t{022}, mode_t{077}, mode_t{022}, mode_t{077}}) {
    SCOPED_TRACE(mask);
    // Starts each round without copies. Files from the round before would be replaced instead of
    // made, and would then keep their old mode under the new mask.
    std::filesystem::remove_all(Dir / "app");
    Dir.MakeDir("app/res/drawable-hdpi");
    Dir.MakeDir("app/res/drawable-xhdpi");
    test::WriteFileBytes(replaced, "old");
    // Set by chmod because the mode of a newly made file depends on the umask. The value 0604
    // differs from both modes the masks give to new files, 0644 and 0600, so a kept mode cannot be
    // mistaken for a fresh one.
    ASSERT_EQ(::chmod(replaced.c_str(), 0604), 0);
    // Comes after the folders and the old file have been made, so that these do not depend on the
    // mask of the round.
    const TUmask umask(mask);
    ASSERT_EQ(RunCommand(arguments).Status, ceDone);
    // Counts the wrong ones instead of failing for each, which could otherwise give up to 120
    // messages in a round.
    int wrong = 0;
    for (const char* density : {"hdpi", "xhdpi"})
      for (int i = 0; i < Sources; ++i) {
        const std::string copy = Dir / ("app/res/drawable-" + std::string(density) + "/s" + std::to_string(i) + ".png");
        struct stat info {};
        ASSERT_EQ(::stat(copy.c_str(), &info), 0) << copy;
        // A mask of 022 turns 0666 into 0644 and one of 077 turns it into 0600. The replaced file
        // is expected to have 0604 in both cases.
        const mode_t expected = copy == replaced ? 0604 : 0666 & ~mask;
        wrong += (info.st_mode & 07777) != expected;
      }
    EXPECT_EQ(wrong, 0) << "copies of the wrong mode";
    // Setting the same mask again is the way to read it: the call returns what was in force, which
    // must be what the round set. A run that changed the umask for a moment must have put it back.
    EXPECT_EQ(::umask(mask), mask) << "the run changed the umask";
  }
}

TEST_F(CliTest, TwoSourcesWithOneNameAreAUsageErrorBeforeAnyWrite)
{
  Dir.MakeDir("other");
  Source.SaveToFile(Dir / "other/icon.png");
  // second.png does not exist, yet the complaint is about the two sources of one name. The names
  // are therefore compared before any source is opened.
  const TResult result = RunCommand({Dir / "second.png", Dir / "icon.png", Dir / "other/icon.png", Dir / "app"});
  EXPECT_EQ(result.Status, ceUsage);
  EXPECT_EQ(result.Err.rfind("quillfen-cli: \"" + (Dir / "icon.png") + "\" and \"" + (Dir / "other/icon.png") +
                                 "\" would both write icon.png\n",
                             0),
            0u)
      << result.Err;
  EXPECT_EQ(result.Out, "");
  EXPECT_TRUE(ListDir(Dir / "app/res/drawable-hdpi").empty());

  // --name gives every source's copies the one name.
  const TResult named = RunCommand({"--name", "ic_one", Dir / "second.png", Dir / "icon.png", Dir / "app"});
  EXPECT_EQ(named.Status, ceUsage);
  EXPECT_NE(named.Err.find("would both write ic_one.png"), std::string::npos) << named.Err;
  EXPECT_TRUE(ListDir(Dir / "app/res/drawable-hdpi").empty());
}

// -0: each path ends in NUL, for one source and for several; progress only
// on a terminal and never with --quiet.
TEST_F(CliTest, NullSeparatedPathsAndProgressOnlyOnATerminal)
{
  test::MakePhotoLike(20, 10).SaveToFile(Dir / "two.png");
  const std::string hdpi = Dir / "app/res/drawable-hdpi/";
  const std::string xhdpi = Dir / "app/res/drawable-xhdpi/";
  const TResult one = RunCommand({"-0", "-q", "--size", "0.25", Dir / "icon.png", Dir / "app"}, true);
  // The zero is appended as a character. As the string literal "\0" it would add nothing, because
  // a C string ends at its first zero byte.
  EXPECT_EQ(one.Out, hdpi + "icon.png" + '\0' + xhdpi + "icon.png" + '\0');
  EXPECT_EQ(one.Err, "");
  const TResult two = RunCommand({"--null", "--size", "0.25", Dir / "icon.png", Dir / "two.png", Dir / "app"}, true);
  // The first source's part is the same text as in the run before, although this run has several
  // sources and replaces files already there.
  EXPECT_EQ(two.Out, one.Out + hdpi + "two.png" + '\0' + xhdpi + "two.png" + '\0');
  EXPECT_NE(two.Err.find("[2/2] "), std::string::npos);
  // Two sources on a terminal would show progress, so an empty text proves that --quiet stops it.
  // In the next line there is no terminal, and -q keeps out the other notes as well.
  EXPECT_EQ(RunCommand({"--quiet", Dir / "icon.png", Dir / "two.png", Dir / "app"}, true).Err, "");
  EXPECT_EQ(RunCommand({"-q", Dir / "icon.png", Dir / "two.png", Dir / "app"}, false).Err, "");
}

TEST_F(CliTest, HelpVersionAndOperandsAfterDoubleDash)
{
  EXPECT_EQ(RunCommand({"--help"}).Status, ceDone);
  EXPECT_NE(RunCommand({"--help"}).Out.find("--dry-run"), std::string::npos);
  EXPECT_EQ(RunCommand({"--version"}).Out.rfind("quillfen-cli ", 0), 0u);
  test::MakePhotoLike(8, 8).SaveToFile(Dir / "-icon.png");
  // --name is needed because a hyphen is not allowed in a resource name, so the file's own name
  // would be refused.
  const TResult result = RunCommand({"--name", "icon", "--", Dir / "-icon.png", Dir / "app"});
  EXPECT_EQ(result.Status, ceDone) << result.Err;
}

// A copy that no bitmap or format could hold fails the size check before
// anything is written; an SVG that librsvg cannot draw is named in the cause.
TEST_F(CliTest, ACopyTooLargeOrAnSvgThatCannotBeDrawnFailsItsCheck)
{
  // At 5 inches the hdpi copy is 1200 pixels wide and, being 400 times as high, 480000 high. That
  // is 576 million pixels, more than twice the limit named in the message.
  test::MakePhotoLike(1, 400).SaveToFile(Dir / "tall.png");
  TResult result = RunCommand({"--size", "5", Dir / "tall.png", Dir / "app"});
  EXPECT_EQ(result.Status, ceCheckFailed) << result.Err;
  EXPECT_EQ(result.Err, "The desired size is too large\n" + QuotedName(Dir / "tall.png") +
                            ": the hdpi copy would be 1200 x 480000 pixels, more than 268435456 pixels\n");
  // The same width with 40 times the height is 57.6 million pixels, well below the pixel limit.
  // What fails is the side of 48000, which WebP cannot hold, so this reaches the format's own
  // limit.
  test::MakePhotoLike(1, 40).SaveToFile(Dir / "strip.png");
  result = RunCommand({"--size", "5", "--format", "webp", Dir / "strip.png", Dir / "app"});
  EXPECT_EQ(result.Status, ceCheckFailed) << result.Err;
  EXPECT_EQ(result.Err, "The desired size is too large\n" + QuotedName(Dir / "strip.png") +
                            ": the hdpi copy would be 1200 x 48000 pixels, WebP holds at most 16383 x 16383 pixels, "
                            "not 1200 x 48000\n");
  EXPECT_TRUE(ListDir(Dir / "app/res/drawable-hdpi").empty());

  // Nested uses, each drawing the one before ten times: librsvg stops drawing.
  std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
                    "width='10' height='10'><defs><rect id='l0' width='1' height='1'/>";
  // Each level refers ten times to the one below, so the seventh stands for ten million rectangles
  // while the file stays small. The limit met is one on drawing work, not on file size or picture
  // size.
  for (int level = 1; level <= 7; ++level) {
    svg += "<g id='l" + std::to_string(level) + "'>";
    for (int i = 0; i < 10; ++i)
      svg += "<use xlink:href='#l" + std::to_string(level - 1) + "'/>";
    svg += "</g>";
  }
  svg += "</defs><use xlink:href='#l7'/></svg>";
  test::WriteFileBytes(Dir / "bomb.svg", svg);
  result = RunCommand({"--size", "0.1", Dir / "bomb.svg", Dir / "app"});
  EXPECT_EQ(result.Status, ceCheckFailed) << result.Err;
  // Compared up to the word SVG and no further: what follows is the library's own wording, which
  // may differ between its releases.
  EXPECT_EQ(result.Err.rfind("The source is not a valid png image file\nCannot read image \"" + (Dir / "bomb.svg") +
                                 "\": SVG: ",
                             0),
            0u)
      << result.Err;
  EXPECT_TRUE(ListDir(Dir / "app/res/drawable-hdpi").empty());
}

TEST_F(CliTest, AWriteErrorEndsTheRunWithStatusThree)
{
  // A folder with the name of the copy, so the copy cannot be put in its place.
  Dir.MakeDir("app/res/drawable-hdpi/icon.png");
  const TResult result = RunCommand({Dir / "icon.png", Dir / "app"});
  EXPECT_EQ(result.Status, ceWriteFailed);
  EXPECT_EQ(result.Out, "");
  // With one source the message stands alone, without the source's name in front of it that a run
  // with several sources adds.
  EXPECT_EQ(result.Err,
            "Cannot create file \"" + (Dir / "app/res/drawable-hdpi/icon.png") + "\": Is a directory\n");
  // The other density's folder is empty too: after the failure at hdpi no xhdpi copy is left
  // behind.
  EXPECT_TRUE(ListDir(Dir / "app/res/drawable-xhdpi").empty());
}

// A cloned project's link is replaced by the copy, and the command says so
// beside the paths; a named pipe at a copy's place is a write error.
TEST_F(CliTest, WhatStandsAtACopysPlace)
{
  Dir.MakeDir("outside");
  test::WriteFileBytes(Dir / "outside/notes.txt", "notes");
  const std::string hdpi = Dir / "app/res/drawable-hdpi/icon.png";
  const std::string xhdpi = Dir / "app/res/drawable-xhdpi/icon.png";
  // The target is resolved from the folder of the link, app/res/drawable-hdpi, so three steps up
  // lead to the temporary folder and from there to outside/notes.txt.
  ASSERT_EQ(::symlink("../../../outside/notes.txt", hdpi.c_str()), 0);
  // Quiet leaves out the notes, not this warning.
  TResult result = RunCommand({"-q", Dir / "icon.png", Dir / "app"});
  EXPECT_EQ(result.Status, ceDone);
  EXPECT_EQ(result.Out, hdpi + "\n" + xhdpi + "\n");
  EXPECT_EQ(result.Err, "\"" + hdpi + "\" was a symbolic link to \"../../../outside/notes.txt\": the link is "
                        "replaced by the copy, and the file it pointed to is left as it was\n");
  // Had the command written through the link, this file would now hold a PNG. Its old text shows
  // that the link itself was replaced.
  EXPECT_EQ(test::ReadFileBytes(Dir / "outside/notes.txt"), "notes");

  // The first run left a copy here, and mkfifo fails when the name is already taken.
  ASSERT_EQ(::unlink(xhdpi.c_str()), 0);
  ASSERT_EQ(::mkfifo(xhdpi.c_str(), 0644), 0);
  result = RunCommand({Dir / "icon.png", Dir / "app"});
  EXPECT_EQ(result.Status, ceWriteFailed);
  // The hdpi copy stands at its place from the first run and nothing hinders it, yet its path is
  // not printed: a source that fails lists no paths.
  EXPECT_EQ(result.Out, "");
  EXPECT_EQ(result.Err, "Cannot write file \"" + xhdpi + "\": Is a named pipe (FIFO), not a regular file\n");
}

// The source as an 8-bit RGBA PNG written by the test encoder, with or
// without interlacing.
std::string EncodeRgba(const TAlphaBitmap& bitmap, bool interlaced)
{
  test::TPngFixture fixture;
  fixture.Width = bitmap.Width();
  fixture.Height = bitmap.Height();
  fixture.Interlaced = interlaced;
  for (std::size_t i = 0; i < bitmap.PixelCount(); ++i) {
    const TBGRAPixel p = bitmap.Data()[i];
    // The samples are appended in the order red, green, blue, alpha that PNG uses, picked by name,
    // so the order of the fields in the bitmap's pixel does not matter.
    fixture.Samples.insert(fixture.Samples.end(), {p.red, p.green, p.blue, p.alpha});
  }
  return test::EncodeTestPng(fixture);
}

// The command decodes its source row by row while it resamples: every copy
// must be what ResampleBitmap makes of the whole decoded source.
TEST_F(CliTest, StreamedCopiesMatchTheWholeBitmapResampler)
{
  // With the fixture's two folders this makes four densities, so that one pass over the source has
  // to feed several copies of different sizes at once.
  Dir.MakeDir("app/res/drawable-ldpi");
  Dir.MakeDir("app/res/drawable-mdpi");
  // The sizes cover shrinking, growing and both in one run. At 0.3 inch the 51 pixel source
  // becomes 36 and 48 pixels wide at ldpi and mdpi, but 72 and 96 at hdpi and xhdpi. Interlaced
  // rows do not arrive in order from top to bottom, hence the rows that repeat a size with that
  // flag.
  const struct {
    int width, height;
    const char* size;
    bool interlaced;
  } cases[] = {{300, 200, "0.5", false}, {300, 200, "0.5", true}, {37, 23, "1", false},
               {51, 400, "0.3", false},  {51, 400, "0.3", true},  {600, 20, "1", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + (c.interlaced ? " interlaced" : ""));
    // The height serves as the seed of the picture, so the two rows of one size have the same
    // pixels and differ just in how these are stored.
    const TAlphaBitmap source = test::MakePhotoLike(c.width, c.height, static_cast<std::uint32_t>(c.height));
    test::WriteFileBytes(Dir / "src.png", EncodeRgba(source, c.interlaced));
    const TResult result = RunCommand({"--size", c.size, Dir / "src.png", Dir / "app"});
    ASSERT_EQ(result.Status, ceDone) << result.Err;
    for (const char* folder : {"ldpi", "mdpi", "hdpi", "xhdpi"}) {
      SCOPED_TRACE(folder);
      TAlphaBitmap written;
      written.LoadFromFile(Dir / ("app/res/drawable-" + std::string(folder) + "/src.png"));
      // The expected bitmap takes its size from the written file, so this compares pixels alone.
      // That the sizes are right is checked in the tests above.
      test::ExpectSamePixels(written, ResampleBitmap(source, written.Width(), written.Height()));
    }
  }
}

// A source whose header reads but whose pixels do not fails the source check
// once its pixels are decoded, after the project and size checks, and
// before any copy is written.
TEST_F(CliTest, ADecodeErrorAfterTheHeaderWritesNothing)
{
  const TAlphaBitmap source = test::MakePhotoLike(64, 64);
  const std::string good = EncodeRgba(source, false);
  std::string badCrc = good;
  // A PNG chunk is four bytes of length, four of type, the data, and four of checksum. The length
  // of the image data therefore stands right before the letters IDAT.
  const std::size_t idat = good.find("IDAT");
  std::size_t idatLength = 0;
  // The length is stored with its highest byte first: the bytes 0, 0, 1 and 44 give 1 x 256 + 44 =
  // 300. The cast matters because a plain char may be negative from 128 on.
  for (std::size_t i = idat - 4; i < idat; ++i)
    idatLength = idatLength * 256 + static_cast<unsigned char>(good[i]);
  // The four letters and the data are skipped, which leads to the first byte of the checksum. XOR
  // with a value other than 0 is certain to change it, while the data stay as they were.
  badCrc[idat + 4 + idatLength] ^= 0x55;
  // Each row has a different cause, but the first line of the message is the same as for a file
  // that is no image at all.
  const struct {
    const char* name;
    std::string bytes;
    const char* cause;
  } cases[] = {
      {"truncated", good.substr(0, good.size() / 2), "Unexpected end of file"},
      {"crc", badCrc, "IDAT: CRC error"},
      {"interlaced truncated", EncodeRgba(source, true).substr(0, good.size() / 2), "Unexpected end of file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::WriteFileBytes(Dir / "bad.png", c.bytes);
    const TResult result = RunCommand({Dir / "bad.png", Dir / "app"});
    EXPECT_EQ(result.Status, ceCheckFailed);
    EXPECT_EQ(result.Out, "");
    EXPECT_EQ(result.Err, "The source is not a valid png image file\nCannot read image \"" + (Dir / "bad.png") +
                              "\": " + c.cause + "\n");
    // Decoding fails while copies may already be under way, so both folders are looked at for
    // anything left behind.
    EXPECT_TRUE(ListDir(Dir / "app/res/drawable-hdpi").empty());
    EXPECT_TRUE(ListDir(Dir / "app/res/drawable-xhdpi").empty());
  }
  // The project is still checked before the pixels are decoded; a file cut
  // short is known from its first chunk header already.
  test::WriteFileBytes(Dir / "bad.png", badCrc);
  Dir.MakeDir("empty");
  // Both the pixels and the project are bad here, and the project is the one reported. The variant
  // with the wrong checksum is used because its header and length are in order, so the fault is
  // not known until decoding.
  EXPECT_EQ(RunCommand({Dir / "bad.png", Dir / "empty"}).Err.rfind("The destination is not an Android project folder\n", 0), 0u);
}

// A name that Android's build would reject fails the fourth check, with the
// rule broken and the name to use instead; --name gives the copies another.
TEST_F(CliTest, CopiesNeedAValidResourceName)
{
  const std::string rule = "is not allowed: a resource name holds only lowercase a-z, 0-9 and \"_\"";
  // The rows that succeed give the name with and without .png and must write the same file, so the
  // extension is not doubled. In the refusals a suggested name repairs the given one: lower case,
  // an underscore for the blank, or ic_ in front of a digit or a Java keyword.
  const struct {
    const char* source;
    std::vector<std::string> options;
    std::string err;  // empty: done
    std::vector<std::string> written;
  } cases[] = {
      {"Ic Camera.png", {},
       "The source's file name is not a valid Android resource name\n\"Ic Camera.png\": \"I\" " + rule +
           "; suggested name \"ic_camera.png\" (give it with --name)\n",
       {}},
      {"1icon.png", {},
       "The source's file name is not a valid Android resource name\n\"1icon.png\": a resource name must start "
       "with a letter; suggested name \"ic_1icon.png\" (give it with --name)\n",
       {}},
      {"Ic Camera.png", {"--name", "ic_camera"}, "", {"ic_camera.png"}},
      {"Ic Camera.png", {"--name=ic_camera.png"}, "", {"ic_camera.png"}},
      {"icon.png", {"--name", "switch"},
       "The name given is not a valid Android resource name\n\"switch.png\": \"switch\" is a Java keyword; "
       "suggested name \"ic_switch.png\"\n",
       {}},
      {"icon.png", {"--name", "../icon"},
       "The name given is not a valid Android resource name\n\"../icon.png\": \".\" " + rule +
           "; suggested name \"ic_icon.png\"\n",
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.source) + " " + ::testing::PrintToString(c.options));
    Source.SaveToFile(Dir / c.source);
    std::vector<std::string> arguments = c.options;
    // The options come first and the destination last, since the last operand is taken as the
    // project.
    arguments.insert(arguments.end(), {"-q", Dir / c.source, Dir / "app"});
    const TResult result = RunCommand(arguments);
    EXPECT_EQ(result.Status, c.err.empty() ? ceDone : ceCheckFailed);
    EXPECT_EQ(result.Err, c.err);
    // For the refused rows the expected list is empty, so the same line proves that nothing was
    // written.
    EXPECT_EQ(ListDir(Dir / "app/res/drawable-xhdpi"), c.written);
    for (const std::string& name : c.written)
      EXPECT_EQ(result.Out, (Dir / "app/res/drawable-hdpi/") + name + "\n" + (Dir / "app/res/drawable-xhdpi/") +
                                name + "\n");
    // Empties both folders by removing and making them again, so that the next row's list shows
    // its own copies alone.
    std::filesystem::remove_all(Dir / "app/res/drawable-hdpi");
    std::filesystem::remove_all(Dir / "app/res/drawable-xhdpi");
    Dir.MakeDir("app/res/drawable-hdpi");
    Dir.MakeDir("app/res/drawable-xhdpi");
  }
  // The name is the fourth check: a missing project is reported first.
  Dir.MakeDir("empty");
  // The name and the project are both bad, and the project's message comes first.
  EXPECT_EQ(RunCommand({Dir / "Ic Camera.png", Dir / "empty"}).Err.rfind(ProjectInvalidText, 0), 0u);
  // The dry run shows the name that would be written.
  const TResult dry = RunCommand({"--dry-run", "--name", "ic_camera", Dir / "Ic Camera.png", Dir / "app"});
  // Under the heading for the source the dry run still shows the file's own name, and the path
  // below carries the new one.
  EXPECT_EQ(dry.Status, ceDone);
  EXPECT_NE(dry.Out.find("\n" + (Dir / "app/res/drawable-xhdpi/ic_camera.png") + "\n"), std::string::npos) << dry.Out;
  EXPECT_NE(dry.Out.find("  Ic Camera.png\n"), std::string::npos);
}

// A pipe has no name of its own to give the copies ("63" for a shell's
// "<(...)"): the command asks for --name, and reads the pipe with one.
TEST_F(CliTest, APipeSourceNeedsAName)
{
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  // /dev/fd names a descriptor of the process that opens it. This works because the command runs
  // inside the test's own process, where the read end is open.
  const std::string pipe = "/dev/fd/" + std::to_string(ends[0]);
  // The refusal must come before anything is read: nothing has been written to the pipe yet, and
  // its write end is still open, so a read would wait for ever.
  const TResult unnamed = RunCommand({pipe, Dir / "app"});
  EXPECT_EQ(unnamed.Status, ceUsage);
  EXPECT_EQ(unnamed.Err.rfind("quillfen-cli: SOURCE \"" + pipe +
                                  "\" is not a regular file and has no name to give the copies: name them with --name\n",
                              0),
            0u)
      << unnamed.Err;

  // The whole source fits in the pipe's buffer: written before the command reads.
  const std::string bytes = test::ReadFileBytes(Dir / "icon.png");
  // 65536 bytes is the usual capacity of a pipe on Linux. A larger source would block the write
  // below, because the reader does not start until the write has returned.
  ASSERT_LT(bytes.size(), 65536u);
  ASSERT_EQ(::write(ends[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  ::close(ends[1]);
  // The write end has been closed before this, so the command meets the end of the data once it
  // has read the picture. With that end open it would go on waiting for more.
  const TResult named = RunCommand({"--name", "piped", pipe, Dir / "app"});
  ::close(ends[0]);
  EXPECT_EQ(named.Status, ceDone) << named.Err;
  EXPECT_EQ(ListDir(Dir / "app/res/drawable-hdpi"), std::vector<std::string>{"piped.png"});
}

// WebP, JPEG and SVG sources are told by their content, whatever their
// name, also through a pipe.
TEST_F(CliTest, WebpJpegAndSvgSources)
{
  const std::vector<std::string> folders{"hdpi", "xhdpi"};
  const auto copy = [&](const std::string& folder, const std::string& name) {
    return Dir / ("app/res/drawable-" + folder + "/" + name + ".png");
  };
  // Gives the copies that the WebP source is compared with.
  ASSERT_EQ(RunCommand({"--size", "0.5", "--name", "from_png", Dir / "icon.png", Dir / "app"}).Status, ceDone);

  // A lossless WebP of the PNG: the same copies, byte for byte.
  test::WriteFileBytes(Dir / "photo.webp", test::EncodeTestWebpLossless(Source));
  TResult result = RunCommand({"--size", "0.5", "--name", "from_webp", Dir / "photo.webp", Dir / "app"});
  ASSERT_EQ(result.Status, ceDone) << result.Err;
  // Equal bytes and not just equal pixels: a lossless source with the same pixels must lead to the
  // very same files, whichever decoder delivered them.
  for (const std::string& folder : folders)
    EXPECT_EQ(test::ReadFileBytes(copy(folder, "from_webp")), test::ReadFileBytes(copy(folder, "from_png")));

  // A JPEG stored on its side (EXIF orientation 6), through a pipe: upright copies.
  const std::string jpeg = test::EncodeTestJpeg(Source, 90, 6);
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  ASSERT_EQ(::write(ends[1], jpeg.data(), jpeg.size()), static_cast<ssize_t>(jpeg.size()));
  ::close(ends[1]);
  result = RunCommand({"--size", "0.5", "--name", "from_jpeg", "/dev/fd/" + std::to_string(ends[0]), Dir / "app"});
  ::close(ends[0]);
  ASSERT_EQ(result.Status, ceDone) << result.Err;
  TAlphaBitmap written;
  written.LoadFromFile(copy("hdpi", "from_jpeg"));
  EXPECT_EQ(written.Width(), 120);
  EXPECT_EQ(written.Height(), 240);

  // An SVG named like a PNG: its viewBox is its size, and each copy is drawn at its own size.
  test::WriteFileBytes(Dir / "logo.png", "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 40 30'>"
                                        "<circle cx='20' cy='15' r='12' fill='#3366cc'/></svg>");
  result = RunCommand({"--dry-run", "--size", "0.5", Dir / "logo.png", Dir / "app"});
  EXPECT_NE(result.Out.find("Size\n  40 x 30\n"), std::string::npos) << result.Out;
  EXPECT_NE(result.Out.find("  high 120 x 90\n"), std::string::npos) << result.Out;
  result = RunCommand({"--size", "0.5", "--name", "from_svg", Dir / "logo.png", Dir / "app"});
  ASSERT_EQ(result.Status, ceDone) << result.Err;
  // Placed after the checks that do not need the tool, so these have run in any case. A shell
  // command that finds nothing returns a status other than 0, which skips the comparison that
  // follows.
  if (std::system("command -v rsvg-convert >/dev/null") != 0)
    GTEST_SKIP() << "rsvg-convert is not installed: the SVG copies are not compared with its drawing";
  for (auto [folder, width, height] : {std::tuple{"hdpi", 120, 90}, {"xhdpi", 160, 120}}) {
    SCOPED_TRACE(folder);
    const std::string reference = Dir / "reference.png";
    // The reference is drawn afresh at each copy's size. A copy scaled from one drawing of the SVG
    // would have different pixels at its edges and fail the comparison.
    ASSERT_EQ(std::system(("rsvg-convert -w " + std::to_string(width) + " -h " + std::to_string(height) + " -o '" +
                           reference + "' '" + (Dir / "logo.png") + "'")
                              .c_str()),
              0);
    TAlphaBitmap expected;
    expected.LoadFromFile(reference);
    written.LoadFromFile(copy(folder, "from_svg"));
    test::ExpectSamePixels(written, expected);
  }
}

// A nine-patch is read whole and checked with the source; its copies keep a
// rebuilt frame that Android's compiler accepts.
TEST_F(CliTest, NinePatchSources)
{
  // The size given is that of the picture inside the frame, which makes a file of 62 x 32. A
  // quarter of an inch is 60 pixels at hdpi and 80 at xhdpi, and with the frame the copies are 62
  // x 32 and 82 x 42: the size option does not count the frame.
  const TAlphaBitmap button = test::MakeNinePatchButton(60, 30);
  button.SaveToFile(Dir / "bg_button.9.png");
  const TResult result = RunCommand({"--size", "0.25", Dir / "bg_button.9.png", Dir / "app"});
  ASSERT_EQ(result.Status, ceDone) << result.Err;
  // The frame is read once from the source and handed to the resampler for both sizes, since the
  // marks have to be placed anew for each.
  const TNinePatchFrame frame = ReadNinePatchFrame(button);
  for (auto [folder, width, height] : {std::tuple{"hdpi", 62, 32}, {"xhdpi", 82, 42}}) {
    SCOPED_TRACE(folder);
    const std::string path = Dir / ("app/res/drawable-" + std::string(folder) + "/bg_button.9.png");
    TAlphaBitmap written;
    written.LoadFromFile(path);
    test::ExpectSamePixels(written, ResampleNinePatch(button, frame, width, height));
    // An extra check where the Android tool is installed. The comparison of pixels above holds
    // without it, so the test is not skipped when it is absent.
    if (test::Aapt2Available()) {
      EXPECT_EQ(test::Aapt2Refusal(path), "");
    }
  }

  // --name without an extension keeps the source a nine-patch.
  EXPECT_EQ(RunCommand({"--name", "bg_other", Dir / "bg_button.9.png", Dir / "app"}).Status, ceDone);
  EXPECT_TRUE(std::filesystem::exists(Dir / "app/res/drawable-hdpi/bg_other.9.png"));

  TAlphaBitmap smeared = button;
  // Row 17, column 0 lies in the left line of the frame. Black at half opacity is not a valid
  // mark, and the message gives the place as column, then row.
  smeared.ScanLine(17)[0] = {0, 0, 0, 128};
  smeared.SaveToFile(Dir / "bad.9.png");
  Dir.MakeDir("empty");
  // The destination has no density folder either, but the error is about the frame, so a
  // nine-patch is read in full together with the source check.
  const TResult bad = RunCommand({Dir / "bad.9.png", Dir / "empty"});  // before the project check
  EXPECT_EQ(bad.Status, ceCheckFailed);
  EXPECT_EQ(bad.Err, "The source is not a valid png image file\nCannot read image \"" + (Dir / "bad.9.png") +
                         "\": not a nine-patch: frame pixel (0, 17) is neither opaque black, opaque red nor "
                         "transparent\n");

  // 0.05 cm is about 0.02 inch, or 2.36 pixels at ldpi, which gives a width of 2. The height is a
  // sixth of that, 0.39, and rounds to 0.
  test::MakeNinePatchButton(60, 10).SaveToFile(Dir / "flat.9.png");
  const TResult tooSmall = RunCommand({"--size", "0.05", "--unit", "cm", Dir / "flat.9.png", Dir / "app"});
  EXPECT_EQ(tooSmall.Err, "The desired size is too small\nAt 0.05 cm, ldpi would get 2 x 0 pixels inside the "
                          "nine-patch frame\n");
  // Two pixels of width are both frame, so nothing is left for the picture.
  TAlphaBitmap frameOnly(2, 9);
  frameOnly.SaveToFile(Dir / "empty.9.png");
  EXPECT_NE(RunCommand({Dir / "empty.9.png", Dir / "app"}).Err.find("the picture inside its frame is empty"),
            std::string::npos);
}

// Which folders get the copies, or which cause the project check gives, in
// the layouts of old and today's projects.
TEST_F(CliTest, ProjectLayouts)
{
  using enum test::TLayoutFailure;
  // The layouts come from a shared table that states what should happen in each; this loop turns a
  // row into a command line and compares output, status, message and folders.
  for (const test::TProjectLayout& layout : test::ProjectLayouts()) {
    SCOPED_TRACE(layout.Name);
    TTempDir dir;
    test::MakeLayout(dir, layout);
    // Quiet, so that in the rows that succeed the error text can be expected to be empty.
    std::vector<std::string> arguments{"--size", "0.25", "--quiet"};
    if (layout.Kind == fkMipmap)
      arguments.push_back("--mipmap");
    if (layout.Create)
      arguments.push_back("--create");
    // The picture comes from the fixture's folder and the project from this row's own. The picture
    // therefore does not turn up in the folder tree compared at the end.
    arguments.insert(arguments.end(), {Dir / "icon.png", dir / layout.Chosen});
    const TResult result = RunCommand(arguments);

    // Built in the order of the row's list, so the order in which the folders are written is
    // checked as well. For a layout that fails the list must be empty, as no paths are printed
    // then.
    std::string written;
    for (const std::string& folder : layout.Written)
      written += (dir / folder) + "/icon.png\n";
    EXPECT_EQ(result.Out, written);
    const std::string failed = "The destination is not an Android project folder\n";
    // Each kind of failure has its complete text. The messages name the folder that was looked at:
    // the resources folder if one was found, otherwise the folder the user chose.
    switch (layout.Failure) {
    case None:
      EXPECT_EQ(result.Status, ceDone);
      EXPECT_EQ(result.Err, "");
      break;
    case NoDensityFolder:
      EXPECT_EQ(result.Status, ceCheckFailed);
      EXPECT_EQ(result.Err, failed + "No folder drawable-ldpi, drawable-mdpi, drawable-hdpi, drawable-xhdpi, "
                                     "drawable-xxhdpi or drawable-xxxhdpi in \"" + (dir / layout.Resources) +
                                "\" (--create makes drawable-mdpi, drawable-hdpi, drawable-xhdpi, drawable-xxhdpi "
                                "and drawable-xxxhdpi)\n");
      break;
    case SeveralModules:
      EXPECT_EQ(result.Status, ceCheckFailed);
      EXPECT_EQ(result.Err, failed + "\"" + (dir / layout.Chosen) +
                                "\" has several modules with src/main/res: phone, wear; choose one with --module NAME\n");
      break;
    case NoResources:
      EXPECT_EQ(result.Status, ceCheckFailed);
      EXPECT_EQ(result.Err, failed + "No resources in \"" + (dir / layout.Chosen) +
                                "\": no res folder, no drawable- or mipmap- density folders, no src/main/res, "
                                "no app/src/main/res, no module with src/main/res or src/androidMain/res, and no android/ "
                                "or platforms/android/ with such a module\n");
      break;
    }
    // Compared after failures too: a run that stops must not leave new folders, and one with
    // --create must have made exactly those the table states.
    EXPECT_EQ(test::FoldersBelow(dir.Path()), test::FoldersAfterRun(layout));
  }
}

// --night and --qualifier name each folder as the build requires; the
// copies of a night set are the day set's resource, and link beside it.
TEST_F(CliTest, QualifiedFoldersLinkBesideTheDayOnes)
{
  const std::string res = Dir / "app/res";
  // Makes the day set first, so that the later night copies have a plain set of the same resource
  // beside them, and the link at the end sees both.
  ASSERT_EQ(RunCommand({"-q", "--size", "0.25", Dir / "icon.png", Dir / "app"}).Status, ceDone);
  // Without --create the qualified folders are not made, and the message lists their full names.
  // The refusal shows how the name is put together before anything is written.
  const TResult refused = RunCommand({"-q", "--night", "--qualifier", "ldrtl", Dir / "icon.png", Dir / "app"});
  EXPECT_EQ(refused.Status, ceCheckFailed);
  EXPECT_NE(refused.Err.find("No folder drawable-ldrtl-night-ldpi, "), std::string::npos) << refused.Err;

  const TResult night = RunCommand({"-q", "--size", "0.25", "--night", "--qualifier", "ldrtl", "--create",
                                    Dir / "icon.png", Dir / "app"});
  EXPECT_EQ(night.Status, ceDone) << night.Err;
  // The layout direction stands before the night qualifier, whatever the order of the options:
  // Android's build accepts qualifiers in one fixed order only, with the density after these two.
  EXPECT_TRUE(night.Out.starts_with(res + "/drawable-ldrtl-night-mdpi/icon.png\n")) << night.Out;
  // The qualifiers are given in the wrong order, and a version belongs at the very end, after the
  // density: drawable-land-mdpi-v31.
  const TResult versioned = RunCommand(
      {"-q", "--size", "0.25", "--qualifier=v31-land", "--create", Dir / "icon.png", Dir / "app"});
  EXPECT_EQ(versioned.Status, ceDone) << versioned.Err;
  EXPECT_TRUE(versioned.Out.starts_with(res + "/drawable-land-mdpi-v31/icon.png\n")) << versioned.Err;

  // A night file that hides the night copies is named; the day copies are not its concern.
  Dir.MakeDir("app/res/drawable-ldrtl-night-anydpi");
  test::WriteFileBytes(res + "/drawable-ldrtl-night-anydpi/icon.xml", "<vector/>");
  // Written as night-ldrtl this time, which must lead to the same folders as the two options
  // above. They exist by now, so --create is not needed.
  const TResult hidden = RunCommand({"-q", "--size", "0.25", "--qualifier", "night-ldrtl", Dir / "icon.png", Dir / "app"});
  EXPECT_NE(hidden.Err.find("drawable-ldrtl-night-anydpi/icon.xml hides these copies"), std::string::npos)
      << hidden.Err;
  // The same resource without qualifiers: the hiding file stands in another set, so no warning may
  // appear.
  EXPECT_EQ(RunCommand({"-q", "--size", "0.25", Dir / "icon.png", Dir / "app"}).Err, "");
  // Taken away before the link, as it was planted for the warning alone.
  std::filesystem::remove_all(res + "/drawable-ldrtl-night-anydpi");

  // An unknown word, a density, which the command chooses itself, and two qualifiers that exclude
  // each other. All three are usage errors, found before the project matters.
  for (const char* wrong : {"dark", "hdpi", "night-notnight"}) {
    const TResult usage = RunCommand({"--qualifier", wrong, Dir / "icon.png", Dir / "app"});
    EXPECT_EQ(usage.Status, ceUsage) << wrong;
    EXPECT_TRUE(usage.Err.starts_with("quillfen-cli: --qualifier: \"")) << usage.Err;
  }

  // Skips the rest where the Android tools are not installed. It stands here and not at the top so
  // that the checks above run on any machine.
  QUILLFEN_REQUIRE_AAPT2_LINK();
  std::string dump;
  // An empty text means that the resources linked. The dump then lists what the package holds, and
  // the lines below look there for the night, the versioned and the plain copies.
  EXPECT_EQ(test::Aapt2LinkRefusal(res, 21, &dump), "");
  for (const char* file : {"(ldrtl-night-mdpi)", "drawable-land-mdpi-v31/icon.png",
                           "drawable-hdpi-v4/icon.png"})
    EXPECT_NE(dump.find(file), std::string::npos) << file << " in\n" << dump;
}

// A flavour's copies go into its own source set, made on the way, and the
// build links them over main's.
TEST_F(CliTest, SourceSetMadeAndLinkedOverMain)
{
  const std::string main = test::MakeTemplateProject(Dir / "MyApp", 24);
  const std::string free = Dir / "MyApp/app/src/free/res";
  // There is no --create, yet the flavour's folders are made: naming a source set is enough.
  const TResult result = RunCommand({"-q", "--size", "0.25", "--source-set", "free", Dir / "icon.png", Dir / "MyApp"});
  EXPECT_EQ(result.Status, ceDone) << result.Err;
  std::string written;
  // Five densities without ldpi, the same that --create makes elsewhere.
  for (const char* density : {"mdpi", "hdpi", "xhdpi", "xxhdpi", "xxxhdpi"})
    written += free + "/drawable-" + density + "/icon.png\n";
  EXPECT_EQ(result.Out, written);
  // Main's folder must stay as it was. Copies put there would go into each flavour's app.
  EXPECT_FALSE(std::filesystem::exists(main + "/drawable-mdpi"));
  // Night copies of the flavour, beside its day ones.
  EXPECT_EQ(RunCommand({"-q", "--size", "0.25", "--source-set=free", "--night", Dir / "icon.png", Dir / "MyApp"})
                .Status,
            ceDone);

  // The name becomes part of a path, so an empty one and those that would lead out of src/ are
  // refused as usage errors.
  for (const char* wrong : {"", "../main", ".."})
    EXPECT_EQ(RunCommand({"--source-set", wrong, Dir / "icon.png", Dir / "MyApp"}).Status, ceUsage) << wrong;

  QUILLFEN_REQUIRE_AAPT2_LINK();
  std::string dump;
  // Main comes first and the flavour as the overlay on it, in the way the build merges source
  // sets.
  EXPECT_EQ(test::Aapt2LinkOverlayRefusal(main, free, 24, &dump), "");
  // The linked package shows the night folder with -v8 at its end, though the command wrote it as
  // drawable-night-xxxhdpi. The name looked for is that of the package, not of the folder on disk.
  EXPECT_NE(dump.find("drawable-night-xxxhdpi-v8/icon.png"), std::string::npos) << dump;
}

TEST_F(CliTest, ModuleMipmapAndDp)
{
  // Two modules, so that a module must be chosen, and the chosen one has a drawable folder beside
  // its mipmap one. With --mipmap the drawable folder must be left alone.
  Dir.MakeDir("Two/phone/src/main/res/mipmap-hdpi");
  Dir.MakeDir("Two/wear/src/main/res/mipmap-xhdpi");
  Dir.MakeDir("Two/wear/src/main/res/drawable-xhdpi");
  const TResult result = RunCommand({"--module", "wear", "--unit", "dp", "--size", "48", "--mipmap", Dir / "icon.png",
                                     Dir / "Two"});
  EXPECT_EQ(result.Status, ceDone) << result.Err;
  EXPECT_EQ(result.Out, (Dir / "Two/wear/src/main/res/mipmap-xhdpi/icon.png") + "\n");
  TAlphaBitmap written;
  written.LoadFromFile(Dir / "Two/wear/src/main/res/mipmap-xhdpi/icon.png");
  EXPECT_EQ(written.Width(), 96);  // 48 dp at twice mdpi
  EXPECT_EQ(written.Height(), 48);

  // The size is clamped to the range of the unit, wherever --unit stands.
  const std::string dry = RunCommand({"--size", "2", "--unit=dp", "--dry-run", Dir / "icon.png", Dir / "app"}).Out;
  EXPECT_NE(dry.find("\n  8 dp by 4 dp\nSize at dpis\n  low 6 x 3\n"), std::string::npos) << dry;
  // The message names the path that was tried for the module, so a mistyped name is easy to see.
  // An empty name, below, is a usage error instead, found without looking at the project.
  const TResult missing = RunCommand({"--module=tv", Dir / "icon.png", Dir / "Two"});
  EXPECT_EQ(missing.Status, ceCheckFailed);
  EXPECT_EQ(missing.Err, "The destination is not an Android project folder\nNo folder \"" +
                             (Dir / "Two/tv/src/main/res") + "\" or src/androidMain/res for the module tv\n");
  EXPECT_EQ(RunCommand({"--module", "", Dir / "icon.png", Dir / "Two"}).Status, ceUsage);
  EXPECT_EQ(RunCommand({"--mipmap=yes", Dir / "icon.png", Dir / "Two"}).Status, ceUsage);
}

// With --create, the folders are made only when the run goes on to write:
// not in a dry run, and not kept when no copy could be written.
TEST_F(CliTest, CreateMakesTheFoldersOnlyForARealRun)
{
  // The values folder makes this a resources folder in use that has no density folders yet, and
  // shows in the lists below that nothing else came or went.
  Dir.MakeDir("Fresh/res/values");
  const std::string res = Dir / "Fresh/res";
  const TResult dry = RunCommand({"--create", "--dry-run", Dir / "icon.png", Dir / "Fresh"});
  EXPECT_EQ(dry.Status, ceDone);
  // The blank line that ends the report is followed at once by the mdpi path, so the list starts
  // there. The dry run names files in folders that do not exist yet.
  EXPECT_NE(dry.Out.find("\n\n" + res + "/drawable-mdpi/icon.png\n"), std::string::npos) << dry.Out;
  EXPECT_EQ(dry.Out.find("drawable-ldpi"), std::string::npos);
  EXPECT_EQ(ListDir(res), std::vector<std::string>{"values"});

  test::MakePhotoLike(1, 400).SaveToFile(Dir / "tall.png");
  // Here the size check fails although a folder could have been made, so the list after it must
  // still show values alone.
  const TResult tooLarge = RunCommand({"--create", "--size", "5", Dir / "tall.png", Dir / "Fresh"});
  EXPECT_EQ(tooLarge.Status, ceCheckFailed);
  EXPECT_EQ(ListDir(res), std::vector<std::string>{"values"});

  test::MakePhotoLike(1000, 1).SaveToFile(Dir / "flat.png");
  const TResult small = RunCommand({"--create", "--size", "0.5", Dir / "flat.png", Dir / "Fresh"});
  EXPECT_EQ(small.Status, ceCheckFailed);  // too small: checked before anything is made
  EXPECT_EQ(ListDir(res), std::vector<std::string>{"values"});
}

// Several sources with --create: the folders are made once, before the runs,
// so that every source is written into all of them, whichever runs first; when
// no source is written they go again.
TEST_F(CliTest, CreateWithManySourcesMakesTheFoldersOnceForAll)
{
  Dir.MakeDir("Fresh/res/values");
  const std::string res = Dir / "Fresh/res";
  test::MakePhotoLike(30, 30, 3).SaveToFile(Dir / "second.png");
  // As many threads as sources, and one source that fails. If each run made its own folders, the
  // first could see a project without any while another was still making them.
  const TResult result =
      RunCommand({"--create", "-j3", Dir / "icon.png", Dir / "none.png", Dir / "second.png", Dir / "Fresh"});
  // One source failed its check, so the status says so, though the folders stay and the other two
  // sources are written in full.
  EXPECT_EQ(result.Status, ceCheckFailed);
  std::string expected;
  for (const char* name : {"icon.png", "second.png"})
    for (const char* density : {"mdpi", "hdpi", "xhdpi", "xxhdpi", "xxxhdpi"})
      expected += res + "/drawable-" + density + "/" + name + "\n";
  EXPECT_EQ(result.Out, expected);
  EXPECT_EQ(ListDir(res), (std::vector<std::string>{"drawable-hdpi", "drawable-mdpi", "drawable-xhdpi",
                                                     "drawable-xxhdpi", "drawable-xxxhdpi", "values"}));

  Dir.MakeDir("Empty/res/values");
  test::MakePhotoLike(1000, 1).SaveToFile(Dir / "flat.png");
  // One source does not exist and the other is too flat for its size, so neither leaves a copy.
  // The folders were made before either was tried and have to be removed again.
  const TResult none = RunCommand({"--create", "--size", "0.5", Dir / "none.png", Dir / "flat.png", Dir / "Empty"});
  EXPECT_EQ(none.Status, ceCheckFailed);
  EXPECT_EQ(ListDir(Dir / "Empty/res"), std::vector<std::string>{"values"});
}

// WebP copies as the Android build takes them: lossless and lossy beside
// each other under their own names, compiled and linked with the module's
// minimum SDK.
TEST_F(CliTest, WebpCopiesLinkInTheModule)
{
  const std::string res = Dir.MakeDir("App/app/src/main/res");
  Dir.MakeDir("App/app/src/main/res/drawable-mdpi");
  Dir.MakeDir("App/app/src/main/res/drawable-xxhdpi");
  // 18 is the lowest minimum SDK at which lossless copies are accepted, so this also tests the
  // edge of the limit.
  test::WriteFileBytes(Dir / "App/app/build.gradle.kts", "android {\n  defaultConfig {\n    minSdk = 18\n  }\n}\n");
  const TResult lossless = RunCommand({"--format", "webp", "--size", "0.3", Dir / "icon.png", Dir / "App"});
  EXPECT_EQ(lossless.Status, ceDone) << lossless.Err;
  EXPECT_EQ(lossless.Out, res + "/drawable-mdpi/icon.webp\n" + res + "/drawable-xxhdpi/icon.webp\n");
  // A new name avoids a clash with the copies just written, and the two kinds then stand side by
  // side in each folder.
  const TResult lossy =
      RunCommand({"--format=webp", "--quality=70", "--name", "photo", "--size", "0.3", Dir / "icon.png", Dir / "App"});
  EXPECT_EQ(lossy.Status, ceDone) << lossy.Err;
  EXPECT_EQ(ListDir(res + "/drawable-xxhdpi"), (std::vector<std::string>{"icon.webp", "photo.webp"}));
  // Both files hold the same picture at the same size, so the smaller one shows that the quality
  // reached the encoder and the copy is really lossy.
  EXPECT_LT(test::ReadFileBytes(res + "/drawable-xxhdpi/photo.webp").size(),
            test::ReadFileBytes(res + "/drawable-xxhdpi/icon.webp").size());

  QUILLFEN_REQUIRE_AAPT2_LINK();
  std::string dump;
  EXPECT_EQ(test::Aapt2LinkRefusal(res, 18, &dump), "");
  for (const char* resource : {"drawable/icon", "drawable/photo"})
    EXPECT_NE(dump.find(resource), std::string::npos) << dump;
}

// Below 18 the module is refused, with where its minimum SDK was read; a
// dry run says when it is assumed.
TEST_F(CliTest, WebpNeedsAModuleOfMinimumSdk18)
{
  // In this test res is the density folder itself, not the resources folder above it as elsewhere.
  const std::string res = Dir.MakeDir("App/app/src/main/res/drawable-hdpi");
  const std::vector<std::string> arguments{"--format", "webp", "--size", "0.3", Dir / "icon.png", Dir / "App"};
  // No build file exists yet, so the minimum SDK is an assumption, and the dry run has to say so
  // and name the folder where it looked. The value of 21 is enough for WebP, so the run goes on.
  const TResult assumed =
      RunCommand({"--dry-run", "--format", "webp", "--quality", "90", Dir / "icon.png", Dir / "App"});
  EXPECT_EQ(assumed.Status, ceDone);
  EXPECT_NE(assumed.Out.find("\nFormat\n  webp lossy, quality 90\nMinimum SDK\n  21, assumed: no build.gradle.kts "
                             "or build.gradle in " + (Dir / "App/app") + "\n\n" + res + "/icon.webp\n"),
            std::string::npos)
      << assumed.Out;

  // 17 is one below the limit. The old spelling minSdkVersion in the Groovy file must be read as
  // well as minSdk in the Kotlin one.
  test::WriteFileBytes(Dir / "App/app/build.gradle", "android {\n  defaultConfig {\n    minSdkVersion 17\n  }\n}\n");
  const TResult refused = RunCommand(arguments);
  EXPECT_EQ(refused.Status, ceCheckFailed);
  EXPECT_EQ(refused.Out, "");
  EXPECT_EQ(refused.Err, "The project's minimum SDK is too low for WebP copies\nminSdk 17 in " +
                             (Dir / "App/app/build.gradle") +
                             "; lossless WebP and WebP with transparency need API level 18 (Android 4.3) or above: "
                             "write PNG copies (--format png) or raise minSdk\n");
  EXPECT_TRUE(ListDir(res).empty());
  // The same module takes PNG copies without complaint: the limit belongs to the format, not to
  // the project.
  EXPECT_EQ(RunCommand({"--size", "0.3", Dir / "icon.png", Dir / "App"}).Status, ceDone);
}

}  // namespace
}  // namespace quillfen

namespace quillfen {
namespace {

// Another file of a copy's resource name stops the run (status 1), naming
// every such file for all sources before any is written; --replace writes
// the copies, then removes them and names each; --dry-run lists them.
TEST_F(CliTest, OtherFilesOfACopysResourceStopTheRunUnlessReplaced)
{
  const std::string res = Dir / "app/res";
  // Two files that would be the same resource as the copies of two.png, one in each folder and of
  // different kinds, so a check of one folder or one extension alone would miss one of them.
  test::WriteFileBytes(res + "/drawable-hdpi/two.webp", "x");
  test::WriteFileBytes(res + "/drawable-xhdpi/two.xml", "<vector/>");
  test::MakePhotoLike(20, 10).SaveToFile(Dir / "two.png");
  // The last entry is the project. In this list icon.png comes first and has nothing in its way.
  const std::vector<std::string> sources{Dir / "icon.png", Dir / "two.png", Dir / "app"};
  const std::string refusal = "Other files already hold the copies' resource under another name\n"
                              "drawable-hdpi/two.webp\ndrawable-xhdpi/two.xml\n"
                              "Android's build refuses two files of one resource in a folder: --replace writes the "
                              "copies and removes these files\n";
  // One source and several must give the same text. In the second run icon.png must not be written
  // either: its folder still holds two.webp alone, so the check covers all sources before the
  // first is written.
  for (const auto& arguments : {std::vector<std::string>{Dir / "two.png", Dir / "app"}, sources}) {
    const TResult refused = RunCommand(arguments);
    EXPECT_EQ(refused.Status, ceCheckFailed);
    EXPECT_EQ(refused.Err, refusal);
    EXPECT_EQ(refused.Out, "");
    EXPECT_EQ(ListDir(res + "/drawable-hdpi"), std::vector<std::string>{"two.webp"});
  }

  // The files to be removed are listed in spite of -q, because losing files is more than a note.
  // Nothing is removed yet, as the list after the run shows.
  std::vector<std::string> dryRun{"--dry-run", "--replace", "-q"};
  dryRun.insert(dryRun.end(), sources.begin(), sources.end());
  const TResult planned = RunCommand(dryRun);
  EXPECT_EQ(planned.Status, ceDone);
  EXPECT_NE(planned.Err.find("would remove " + res + "/drawable-hdpi/two.webp\nwould remove " + res +
                             "/drawable-xhdpi/two.xml\n"),
            std::string::npos)
      << planned.Err;
  EXPECT_EQ(ListDir(res + "/drawable-xhdpi"), std::vector<std::string>{"two.xml"});

  std::vector<std::string> replace{"--replace", "-q"};
  replace.insert(replace.end(), sources.begin(), sources.end());
  const TResult replaced = RunCommand(replace);
  EXPECT_EQ(replaced.Status, ceDone);
  // The source's name stands in front of the first line alone, since both removals belong to one
  // message of that source.
  EXPECT_EQ(replaced.Err, (Dir / "two.png") + ": removed " + res + "/drawable-hdpi/two.webp\nremoved " + res +
                              "/drawable-xhdpi/two.xml\n");
  // The copies stand and the other files are gone, which leaves one file for each resource in each
  // folder, as the build demands.
  EXPECT_EQ(ListDir(res + "/drawable-hdpi"), (std::vector<std::string>{"icon.png", "two.png"}));
  EXPECT_EQ(ListDir(res + "/drawable-xhdpi"), (std::vector<std::string>{"icon.png", "two.png"}));
}

TEST_F(CliTest, SourcesWhoseCopiesWouldBeOneResourceAreAUsageError)
{
  // The two names differ just in the case of the extension. The copies always end in .png, so they
  // would be the same file.
  Source.SaveToFile(Dir / "icon.PNG");
  const TResult result = RunCommand({Dir / "icon.png", Dir / "icon.PNG", Dir / "app"});
  EXPECT_EQ(result.Status, ceUsage);
  EXPECT_EQ(result.Err, "quillfen-cli: \"" + (Dir / "icon.png") + "\" and \"" + (Dir / "icon.PNG") +
                            "\" would both write icon.png\nTry 'quillfen-cli --help'\n");
  // An empty file will do, because the names are compared before any content is read. Here the two
  // file names differ, icon.png and icon.9.png, but both stand for the resource icon, so the
  // message names the resource.
  test::WriteFileBytes(Dir / "icon.9.png", "");
  EXPECT_NE(RunCommand({Dir / "icon.png", Dir / "icon.9.png", Dir / "app"}).Err.find("would both write the resource \"icon\""),
            std::string::npos);
  EXPECT_TRUE(ListDir(Dir / "app/res/drawable-hdpi").empty());
}

// The template's project links before a run, still links after a refused
// one, and links after --replace; the adaptive icon that hides the legacy
// copies from Android 8.0 on is named.
TEST_F(CliTest, ATemplateProjectLinksAfterEveryRunThatSucceeds)
{
  // Stands at the top, unlike in the tests above, because each step here is judged by linking the
  // project.
  QUILLFEN_REQUIRE_AAPT2_LINK();
  const std::string res = test::MakeTemplateProject(Dir / "MyApp");
  // Linked once before any run, so that a later failure can be put down to the copies and not to
  // the template.
  ASSERT_EQ(test::Aapt2LinkRefusal(res, 24), "");
  const std::vector<std::string> run{"-q", "--mipmap", "--size", "48", "--unit", "dp", Dir / "ic_launcher.png",
                                     Dir / "MyApp"};
  Source.SaveToFile(Dir / "ic_launcher.png");
  // The template already has ic_launcher.webp, which would be the same resource as the new PNG, so
  // the run stops before it writes.
  const TResult refused = RunCommand(run);
  EXPECT_EQ(refused.Status, ceCheckFailed);
  EXPECT_EQ(refused.Out, "");
  EXPECT_EQ(ListDir(res + "/mipmap-hdpi"), (std::vector<std::string>{"ic_launcher.webp", "ic_launcher_round.webp"}));
  // The refused run must leave the project as it found it. A PNG beside the WebP would make this
  // link fail.
  EXPECT_EQ(test::Aapt2LinkRefusal(res, 24), "");

  std::vector<std::string> replace = run;
  replace.insert(replace.begin(), "--replace");
  const TResult replaced = RunCommand(replace);
  EXPECT_EQ(replaced.Status, ceDone) << replaced.Err;
  // The adaptive icon is no second file in the copies' folders, so it is kept, and the warning is
  // all it gets. It appears in spite of -q.
  EXPECT_NE(replaced.Err.find("mipmap-anydpi-v26/ic_launcher.xml hides these copies on Android 8.0 and later\n"),
            std::string::npos)
      << replaced.Err;
  // Just the file of the same resource goes. The round icon, whose name merely begins alike, has
  // to stay.
  EXPECT_EQ(ListDir(res + "/mipmap-hdpi"), (std::vector<std::string>{"ic_launcher.png", "ic_launcher_round.webp"}));
  EXPECT_EQ(test::Aapt2LinkRefusal(res, 24), "");
}

}  // namespace
}  // namespace quillfen
