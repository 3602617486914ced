// quillfen-cli check and fill run in-process on small projects: the reports
// in their three forms with their statuses, and the copies fill makes.
#include "cli/CliRun.h"

#include "android/NinePatch.h"
#include "files/FolderList.h"
#include "graphics/AlphaBitmap.h"
#include "tests/cli/RunCommand.h"
#include "tests/support/Aapt2.h"
#include "tests/support/ChildRun.h"
#include "tests/support/PngFixtures.h"
#include "tests/support/TempDir.h"
#include "tests/support/TemplateProject.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace quillfen {
namespace {

using test::TTempDir;

using test::RunCommand;
using test::TResult;

// The tests below rely on this starting state: check reports warnings alone, and fill has two
// copies of ic_star to make. A change to the planted files changes the expected reports and lists.
class ProjectCommandsTest : public ::testing::Test {
protected:
  // A Gradle project whose drawables lack hdpi and xhdpi copies of ic_star.
  void SetUp() override
  {
    // drawable-xxhdpi is left out on purpose: an absent folder is reported once as
    // missing-density-folder, whereas hdpi and xhdpi exist but are empty, and so lack ic_star.
    for (const char* density : {"mdpi", "hdpi", "xhdpi", "xxxhdpi"})
      Dir.MakeDir(std::string("MyApp/app/src/main/res/drawable-") + density);
    // 48 x 24 at mdpi and 192 x 96 at xxxhdpi are the same size on screen, as xxxhdpi has four
    // times the pixels of mdpi.
    Plant("drawable-mdpi/ic_star.png", 48, 24);
    Plant("drawable-xxxhdpi/ic_star.png", 192, 96);
  }

  // Width and height are those of the whole file. For a nine-patch they include the frame of one
  // pixel on each side: 42 x 82 holds a picture of 40 x 80.
  void Plant(const std::string& relative, int width, int height) const
  {
    // The folder is whatever stands before the last slash, so relative must contain one. Folders
    // missing so far, such as drawable-nodpi, are made on the way.
    Dir.MakeDir("MyApp/app/src/main/res/" + relative.substr(0, relative.rfind('/')));
    const std::string path = Res(relative);
    if (relative.ends_with(".9.png"))
      test::MakeNinePatchButton(width - 2, height - 2).SaveToFile(path);
    else
      test::MakePhotoLike(width, height).SaveToFile(path);
  }

  // An empty argument gives the resources folder itself, which the source set test passes to
  // check.
  [[nodiscard]] std::string Res(const std::string& relative) const
  {
    return Dir / ("MyApp/app/src/main/res/" + relative);
  }

  [[nodiscard]] std::string Project() const { return Dir / "MyApp"; }

  TTempDir Dir;
};

TEST_F(ProjectCommandsTest, TextReportSortedByPathAndItsStatus)
{
  // nodpi is no density of its own, so this picture adds an invalid-name finding and nothing about
  // missing copies.
  Plant("drawable-nodpi/Bad-Name.png", 8, 8);
  const TResult result = RunCommand({"check", Project()});
  EXPECT_EQ(result.Status, 1);
  // Findings alone on standard output, one a line, for wc -l and grep.
  EXPECT_EQ(result.Err, "checked app/src/main/res (minimum SDK 21, assumed: no build.gradle.kts or build.gradle in " +
                            RealPath(Dir / "MyApp/app") + ")\n");
  // The order is that of the paths, hdpi, nodpi, xhdpi, xxhdpi, with the error between warnings.
  // Of the bad characters in "Bad-Name" the first alone is named. The absent xxhdpi folder has one
  // finding of its own and none for ic_star.
  EXPECT_EQ(result.Out,
            "app/src/main/res/drawable-hdpi/ic_star: warning: missing-density: no copy of \"ic_star\" here; it has "
                "copies in drawable-mdpi, drawable-xxxhdpi\n"
                "app/src/main/res/drawable-nodpi/Bad-Name.png: error: invalid-name: \"B\" is not allowed: a resource "
                "name holds only lowercase a-z, 0-9 and \"_\"\n"
                "app/src/main/res/drawable-xhdpi/ic_star: warning: missing-density: no copy of \"ic_star\" here; it "
                "has copies in drawable-mdpi, drawable-xxxhdpi\n"
                "app/src/main/res/drawable-xxhdpi: warning: missing-density-folder: no drawable-xxhdpi folder: the "
                "bitmaps in drawable-mdpi, drawable-xxxhdpi have no copy for xxhdpi screens, where Android scales "
                "them from another density\n");

  // Repeated --rule options add up, and both spellings, with a space and with "=", are taken.
  const TResult onlyNames = RunCommand({"check", "--rule", "invalid-name", "--rule=conflict", Project()});
  EXPECT_EQ(onlyNames.Status, 1);
  EXPECT_EQ(onlyNames.Out.find("missing-density"), std::string::npos) << onlyNames.Out;
  // The status counts only the rules asked for: the warnings of the fixture are still there, yet
  // the result is 0.
  EXPECT_EQ(RunCommand({"check", "--rule", "conflict", Project()}).Status, 0);
}

TEST_F(ProjectCommandsTest, JsonReportEscapesHostileNames)
{
  // No finding still gives a complete JSON array, so a reader need not treat empty output as a
  // special case.
  const TResult none = RunCommand({"check", "--json", "--rule", "conflict", Project()});
  EXPECT_EQ(none.Status, 0);
  EXPECT_EQ(none.Out, "[]\n");

  // One name with a case for each escape: a quote, a backslash, a line feed, the control byte 1,
  // the byte 0xFF, which is not UTF-8, and a valid two-byte character.
  Plant(std::string("drawable-hdpi/a\"b\\c\nd\x01\xff\xc3\xa9.png"), 8, 8);
  const TResult result = RunCommand({"check", "--json", "--rule", "invalid-name", Project()});
  EXPECT_EQ(result.Status, 1);
  // JSON must be valid UTF-8, so 0xFF turns into the replacement character EF BF BD, while the
  // valid pair C3 A9 passes unchanged. The message names the quote, the first character that a
  // resource name may not hold.
  EXPECT_EQ(result.Out,
            "[\n  {\"rule\": \"invalid-name\", \"lintId\": null, \"severity\": \"error\", \"path\": "
            "\"app/src/main/res/drawable-hdpi/a\\\"b\\\\c\\nd\\u0001\xEF\xBF\xBD\xC3\xA9.png\", "
            "\"message\": \"\\\"\\\"\\\" is not allowed: a resource name holds only lowercase a-z, 0-9 and \\\"_\\\"\"}\n]\n");
}

// A name holding an escape sequence or a line feed would act on the user's
// terminal or split a finding in two: on the terminal, check, fill and the
// copy run quote it as ls does; JSON keeps it raw (escaped).
TEST_F(ProjectCommandsTest, NamesWithControlBytesAreQuotedInEveryTextMessage)
{
  // Line feeds are let through, as they end the lines; the count below covers them. The cast
  // matters where char is signed: bytes from 128 up would be negative and pass for control bytes.
  const auto controlFree = [](const std::string& text) {
    return std::none_of(text.begin(), text.end(), [](char c) {
      return c != '\n' && (static_cast<unsigned char>(c) < 32 || c == 127);
    });
  };
  // ESC followed by "[2J" clears a terminal's screen, so an unquoted name would wipe the report.
  Plant("drawable-hdpi/a\x1b[2Jb.png", 8, 8);
  // At two densities, so that fill has a copy of it to skip.
  Plant("drawable-xxxhdpi/two\nlines.png", 8, 8);
  Plant("drawable-mdpi/two\nlines.png", 8, 8);
  const TResult check = RunCommand({"check", "--rule", "invalid-name", Project()});
  EXPECT_EQ(check.Status, 1);
  EXPECT_TRUE(controlFree(check.Out)) << check.Out;
  // Three files with bad names give three lines. A raw line feed from either "two\nlines" path
  // would raise the count.
  EXPECT_EQ(std::count(check.Out.begin(), check.Out.end(), '\n'), 3) << check.Out;
  // The form is the shell's: the plain parts stand in '...', and the escape byte, 033 in octal, in
  // $'...'. Pasted into a shell, the pieces join to the real name.
  EXPECT_TRUE(check.Out.starts_with("'app/src/main/res/drawable-hdpi/a'$'\\033''[2Jb.png': error: invalid-name: "))
      << check.Out;
  // The leading line feed ties the match to the start of a line.
  EXPECT_NE(check.Out.find("\n'app/src/main/res/drawable-xxxhdpi/two'$'\\n''lines.png': error: invalid-name: "),
            std::string::npos)
      << check.Out;
  const TResult json = RunCommand({"check", "--json", "--rule", "invalid-name", Project()});
  EXPECT_NE(json.Out.find("\"app/src/main/res/drawable-hdpi/a\\u001B[2Jb.png\""), std::string::npos) << json.Out;

  const TResult fill = RunCommand({"fill", Project()});
  EXPECT_TRUE(controlFree(fill.Err)) << fill.Err;
  // The place and the reason are each quoted as one piece, so the closing quote of the reason
  // stands after "rename it first" and not after the file name.
  EXPECT_NE(fill.Err.find("'drawable-hdpi/two'$'\\n''lines': skipped: 'drawable-xxxhdpi/two'$'\\n''lines.png has "
                          "no valid resource name: rename it first'\n"),
            std::string::npos)
      << fill.Err;

  // This name never existed on disk. It comes from the command line, so the copy run has to quote
  // arguments as well as names read from folders.
  const std::string missing = Dir / "gone\x1b[2J.png";
  const TResult copy = RunCommand({missing, Project()});
  EXPECT_EQ(copy.Status, 1);
  EXPECT_TRUE(controlFree(copy.Err)) << copy.Err;
  EXPECT_NE(copy.Err.find("Cannot open file '" + Dir.Path() + "/gone'$'\\033''[2J.png': No such file or directory\n"),
            std::string::npos)
      << copy.Err;
}

// What cannot be read is named with its cause: check names the folder it
// could not read and fails, instead of taking it for an empty one; fill says
// why it could not read a copy's source. Run without root's rights (a
// forked child drops them), for which no file is unreadable.
TEST_F(ProjectCommandsTest, WhatCannotBeReadIsNamedWithItsCause)
{
  // Puts a file into the folder about to be closed, so that taking the folder for an empty one
  // would lose something real.
  Plant("drawable-hdpi/ic_moon.png", 36, 36);
  // The child may run under another user id and must still be able to pass through the temporary
  // folder.
  ASSERT_EQ(::chmod(Dir.Path().c_str(), 0755), 0);
  // The xxxhdpi file is the highest copy of ic_star and so the source that fill opens. Its folder
  // stays readable, so the file is found and only opening it fails.
  ASSERT_EQ(::chmod(Res("drawable-xxxhdpi/ic_star.png").c_str(), 0), 0);
  ASSERT_EQ(::chmod(Res("drawable-hdpi").c_str(), 0), 0);
  // Rights once dropped cannot be taken back, so this happens in a forked child; the tests that
  // follow keep theirs. The string returned by the lambda comes back as child.Report.
  const test::TChildRun child = test::RunInChild([&] {
    // The group goes first: once the user id is no longer root's, changing the group is refused. A
    // run that did not start as root keeps its ids.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
      return std::string("cannot drop root's rights");
    const TResult check = RunCommand({"check", Project()});
    // A dry run still has to read the source to plan the copy, so it meets the same failure
    // without needing to write.
    const TResult fill = RunCommand({"fill", "--dry-run", Project()});
    // Cuts the "checked ..." line, which ends in ")", so that the report begins with check's
    // status followed directly by its complaint.
    return std::to_string(check.Status) + "\n" + check.Err.substr(check.Err.find(")\n") + 2) +
           std::to_string(fill.Status) + "\n" + fill.Err;
  });
  ::chmod(Res("drawable-hdpi").c_str(), 0755);
  ::chmod(Res("drawable-xxxhdpi/ic_star.png").c_str(), 0644);
  // Searching backwards from position 0 can match only at the start. The leading 1 is check's
  // status: an unreadable folder fails the run.
  EXPECT_EQ(child.Report.rfind("1\nquillfen-cli: check: cannot read folder app/src/main/res/drawable-hdpi: "
                               "Permission denied\n",
                               0),
            0u)
      << child.Report;
  EXPECT_NE(child.Report.find("skipped: Cannot open file \"" + Res("drawable-xxxhdpi/ic_star.png") +
                              "\": Permission denied\n"),
            std::string::npos)
      << child.Report;
}

TEST_F(ProjectCommandsTest, SarifLogNamesRulesLevelsAndFilesFromTheProject)
{
  // The space shows the difference between a path and a URI: in the log it must appear as %20.
  Plant("drawable-hdpi/Bad Name.png", 8, 8);
  const TResult result = RunCommand({"check", "--sarif", Project()});
  EXPECT_EQ(result.Status, 1);
  const std::string& log = result.Out;
  // ruleIndex is the rule's position in the log's own list of rules, so inserting a rule before
  // one of these moves the number. The last URI has no extension, because it names a copy that
  // does not exist.
  for (const char* part : {"\"version\": \"2.1.0\"", "\"$schema\": \"https://json.schemastore.org/sarif-2.1.0.json\"",
                           "\"name\": \"quillfen-cli\"", "{\"id\": \"bitmap-in-default\", \"shortDescription\": {\"text\": ",
                           "{\"ruleId\": \"invalid-name\", \"ruleIndex\": 4, \"level\": \"error\"",
                           "\"properties\": {\"lintId\": \"IconDensities\"}}",
                           "\"uri\": \"app/src/main/res/drawable-hdpi/Bad%20Name.png\"",
                           "{\"ruleId\": \"missing-density\", \"ruleIndex\": 0, \"level\": \"warning\"",
                           "\"uri\": \"app/src/main/res/drawable-xhdpi/ic_star\""})
    EXPECT_NE(log.find(part), std::string::npos) << part << "\n" << log;
  // With nothing found the log is still written, with an empty results array: SARIF's way to say
  // that the check ran and found nothing.
  const TResult empty = RunCommand({"check", "--sarif", "--rule", "conflict", Project()});
  EXPECT_EQ(empty.Status, 0);
  EXPECT_NE(empty.Out.find("\"results\": []"), std::string::npos) << empty.Out;
}

// Every module with resources is read, or the one --module names; paths
// run from the folder given. --fail-on picks the severities that fail, and a
// baseline hides the findings it recorded.
TEST_F(ProjectCommandsTest, EveryModuleSeveritiesAndABaseline)
{
  // lib has no build file; its src/main/res alone makes it a module that check reads.
  Dir.MakeDir("MyApp/lib/src/main/res/drawable-hdpi");
  test::MakePhotoLike(8, 8).SaveToFile(Dir / "MyApp/lib/src/main/res/drawable-hdpi/Bad-Name.png");
  const TResult both = RunCommand({"check", "--rule", "invalid-name", "--rule", "missing-density", Project()});
  EXPECT_EQ(both.Status, 1);
  EXPECT_NE(both.Err.find("checked app/src/main/res ("), std::string::npos) << both.Err;
  EXPECT_NE(both.Err.find("checked lib/src/main/res ("), std::string::npos) << both.Err;
  // The leading line feed shows that the finding is not on the first line: lib's findings follow
  // those of app.
  EXPECT_NE(both.Out.find("\nlib/src/main/res/drawable-hdpi/Bad-Name.png: error: invalid-name: "), std::string::npos);
  EXPECT_TRUE(both.Out.starts_with("app/src/main/res/drawable-hdpi/ic_star: warning: missing-density: ")) << both.Out;

  const TResult lib = RunCommand({"check", "--module", "lib", Project()});
  EXPECT_EQ(lib.Out.find("app/src/main/res"), std::string::npos) << lib.Out;
  EXPECT_NE(lib.Out.find("lib/src/main/res/drawable-hdpi/Bad-Name.png"), std::string::npos) << lib.Out;

  // The app module's findings are all warnings.
  EXPECT_EQ(RunCommand({"check", "--module", "app", Project()}).Status, 1);
  // The threshold changes the status, not the findings: app has warnings alone and passes, while
  // the whole project fails below because of the error in lib.
  EXPECT_EQ(RunCommand({"check", "--module", "app", "--fail-on", "error", Project()}).Status, 0);
  EXPECT_EQ(RunCommand({"check", "--fail-on=error", Project()}).Status, 1);

  // Kept beside MyApp and not in it, so the file is no part of the project being checked.
  const std::string baseline = Dir / "baseline.txt";
  // Recording succeeds with status 0 although there are findings, so a project can adopt a
  // baseline without a failing run.
  const TResult recorded = RunCommand({"check", "--write-baseline", baseline, Project()});
  EXPECT_EQ(recorded.Status, 0) << recorded.Err;
  const TResult same = RunCommand({"check", "--baseline", baseline, Project()});
  EXPECT_EQ(same.Status, 0);
  EXPECT_EQ(same.Out.find(": warning: "), std::string::npos) << same.Out;
  // Planted after the recording, so it is the one bad name the baseline does not know. Bad-Name
  // stays hidden and New-Name alone sets the status to 1.
  test::MakePhotoLike(8, 8).SaveToFile(Res("drawable-hdpi/New-Name.png"));
  const TResult json = RunCommand({"check", "--json", "--baseline", baseline, Project()});
  EXPECT_EQ(json.Status, 1);
  EXPECT_EQ(json.Out.find("Bad-Name"), std::string::npos) << json.Out;
  EXPECT_NE(json.Out.find("\"path\": \"app/src/main/res/drawable-hdpi/New-Name.png\""), std::string::npos) << json.Out;
  // The line looks like a rule and a path, yet the file is refused with status 2, the same as for
  // wrong usage, rather than read as a baseline that hides nothing.
  test::WriteFileBytes(Dir / "not-a-baseline.txt", "invalid-name x\n");
  EXPECT_EQ(RunCommand({"check", "--baseline", Dir / "not-a-baseline.txt", Project()}).Status, 2);
}

// A baseline keys each finding by its name's bytes, so
// a new name that differs from a recorded one only in bytes outside UTF-8
// still shows; and a baseline written over the one read keeps every entry
// still found, also those of rules that --rule left out.
TEST_F(ProjectCommandsTest, ABaselineKeepsNamesApartAndSurvivesBeingWrittenOverItself)
{
  const std::string baseline = Dir / "baseline.txt";
  // 0xFF here and 0xFE below are both outside UTF-8 and look alike once replaced for display. A
  // key built from the displayed text would hide the second name behind the first.
  Plant("drawable-hdpi/bad\xff.png", 8, 8);
  ASSERT_EQ(RunCommand({"check", "--write-baseline", baseline, Project()}).Status, 0);
  Plant("drawable-hdpi/bad\xfe.png", 8, 8);
  const TResult added = RunCommand({"check", "--json", "--baseline", baseline, Project()});
  EXPECT_EQ(added.Status, 1);
  EXPECT_NE(added.Out.find("drawable-hdpi/bad"), std::string::npos) << added.Out;
  // The recorded warnings stay hidden, so the output above comes from the new name and not from a
  // baseline that was ignored.
  EXPECT_EQ(added.Out.find("ic_star"), std::string::npos) << added.Out;

  // The passes build on each other: the first records the new name as well, and the second
  // rewrites that file while looking at one rule only.
  for (const std::vector<std::string>& written :
       {std::vector<std::string>{"check", "--baseline", baseline, "--write-baseline", baseline, Project()},
        std::vector<std::string>{"check", "--rule", "invalid-name", "--baseline", baseline, "--write-baseline",
                                 baseline, Project()}}) {
    // The second argument tells the passes apart: "--baseline" in the first, "--rule" in the
    // second.
    SCOPED_TRACE(written[1]);
    ASSERT_EQ(RunCommand(written).Status, 0);
    // Runs without --rule on purpose: had the second pass dropped the missing-density entries from
    // the file, those warnings would show here and make the status 1.
    const TResult next = RunCommand({"check", "--baseline", baseline, Project()});
    EXPECT_EQ(next.Status, 0) << next.Out;
  }
}

// A module's other source sets are read after main, each named by its path;
// a resources folder given is read alone.
TEST_F(ProjectCommandsTest, SourceSetsAreCheckedAfterMain)
{
  // free has resources next to its code; test, below, has code alone and must not be listed.
  Dir.MakeDir("MyApp/app/src/free/res/drawable-hdpi");
  Dir.MakeDir("MyApp/app/src/free/java");
  Dir.MakeDir("MyApp/app/src/test/java");
  test::MakePhotoLike(8, 8).SaveToFile(Dir / "MyApp/app/src/free/res/drawable-hdpi/Bad-Name.png");
  // Three ways to reach the same module: the project, the project with --module, and the module's
  // own folder.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"check", Project()}, {"check", "--module", "app", Project()}, {"check", Dir / "MyApp/app"}}) {
    const TResult result = RunCommand(arguments);
    // Paths run from the folder given, so the "app/" prefix goes when the module itself is the
    // argument.
    const std::string shown = arguments.back() == Project() ? "app/src/" : "src/";
    EXPECT_TRUE(result.Err.starts_with("checked " + shown + "main/res (minimum SDK 21")) << result.Err;
    // The match begins with the end of main's line, so free must come directly after it, although
    // it sorts before main by name.
    EXPECT_NE(result.Err.find(")\nchecked " + shown + "free/res (minimum SDK 21"), std::string::npos) << result.Err;
    EXPECT_NE(result.Out.find("\n" + shown + "free/res/drawable-hdpi/Bad-Name.png: error: invalid-name: "),
              std::string::npos)
        << result.Out;
    EXPECT_EQ(result.Out.find("src/test"), std::string::npos) << result.Out;
  }
  // Res("") is main's own res folder; the flavour lies outside it, so its bad name is not
  // reported.
  EXPECT_EQ(RunCommand({"check", Res("")}).Out.find("Bad-Name"), std::string::npos);
}

// check and fill find a cross-platform project's Android resources as a run
// does, and name them from the folder given.
TEST_F(ProjectCommandsTest, CrossPlatformRootsAreCheckedAndFilled)
{
  for (const char* inside : {"android", "platforms/android"}) {
    SCOPED_TRACE(inside);
    const std::string root = Dir / ("Cross/" + std::string(inside));
    // Clears the layout of the pass before. Otherwise the second pass would find both android and
    // platforms/android and could succeed on the wrong one.
    std::filesystem::remove_all(Dir / "Cross");
    Dir.MakeDir("Cross/lib");
    std::filesystem::create_directories(root);
    // The target exists already, so the contents of MyApp land directly in it: app ends up as
    // android/app, with no MyApp level between.
    std::filesystem::copy(Dir / "MyApp", root, std::filesystem::copy_options::recursive);
    const std::string shown = std::string(inside) + "/app/src/main/res";
    const TResult check = RunCommand({"check", Dir / "Cross"});
    EXPECT_EQ(check.Status, 1);
    EXPECT_TRUE(check.Err.starts_with("checked " + shown + " (")) << check.Err;
    EXPECT_TRUE(check.Out.starts_with(shown + "/drawable-hdpi/ic_star: warning: missing-density")) << check.Out;
    const TResult fill = RunCommand({"fill", Dir / "Cross"});
    EXPECT_EQ(fill.Status, 0) << fill.Err;
    // fill prints the full path of each copy, whereas check's paths above run from the folder
    // given.
    EXPECT_NE(fill.Out.find(root + "/app/src/main/res/drawable-hdpi/ic_star.png\n"), std::string::npos) << fill.Out;
  }
  // A Kotlin Multiplatform module keeps its Android resources in androidMain.
  Dir.MakeDir("Kmp/composeApp/src/androidMain/res/drawable-hdpi");
  // The only picture in the project, so its finding must open the report; androidMain has to be
  // found where a main folder is usual.
  test::MakePhotoLike(8, 8).SaveToFile(Dir / "Kmp/composeApp/src/androidMain/res/drawable-hdpi/Bad-Name.png");
  const TResult kmp = RunCommand({"check", Dir / "Kmp"});
  EXPECT_TRUE(kmp.Out.starts_with("composeApp/src/androidMain/res/drawable-hdpi/Bad-Name.png: error: invalid-name"))
      << kmp.Out;
}

// Android Studio's template project, fresh and after the tool's own launcher
// icons, is healthy: check finds nothing in it.
TEST(CheckTemplateProject, FreshAndWithTheToolsLauncherIconsHasNoFinding)
{
  // Adaptive icons came with API 26, so the two values cover a project that still needs plain
  // bitmaps for older devices and one that does not.
  for (int minSdk : {24, 26}) {
    SCOPED_TRACE(minSdk);
    TTempDir dir;
    test::MakeTemplateProject(dir / "MyApp", minSdk);
    // At 26 no device shows the template's legacy bitmaps, but the
    // template writes them so: no finding either.
    const TResult fresh = RunCommand({"check", "--fail-on", "note", dir / "MyApp"});
    // The strictest threshold: even a note would turn the status into 1.
    EXPECT_EQ(fresh.Status, 0) << fresh.Out;
    EXPECT_EQ(fresh.Out, "");

    test::MakePhotoLike(64, 64).SaveToFile(dir / "fg.png");
    // --replace is given because the template brings launcher icons of its own under the names
    // that the run writes.
    const TResult icons = RunCommand({"--launcher", "--replace", dir / "fg.png", dir / "MyApp"});
    ASSERT_EQ(icons.Status, 0) << icons.Err;
    const TResult after = RunCommand({"check", dir / "MyApp"});
    EXPECT_EQ(after.Status, 0) << after.Out;
    // A note would leave the status at 0 under the default threshold, so the empty output is what
    // shows that there is none.
    EXPECT_EQ(after.Out, "");
    QUILLFEN_REQUIRE_AAPT2_LINK();
    EXPECT_EQ(test::Aapt2LinkRefusal(dir / "MyApp/app/src/main/res", minSdk), "");
  }
}

TEST_F(ProjectCommandsTest, UsageErrorsAndProjectsWithoutResources)
{
  // Each row breaks one rule: a folder missing or given twice, two report forms at once, an
  // unknown rule or severity, a baseline that is not there, or an option that belongs to the other
  // command.
  const std::vector<std::vector<std::string>> usage{{"check"},
                                                    {"check", "--json", "--sarif", Project()},
                                                    {"check", "--rule", "no-such-rule", Project()},
                                                    {"check", Project(), Project()},
                                                    {"check", "--dry-run", Project()},
                                                    {"check", "--fail-on", "never", Project()},
                                                    {"check", "--baseline", Dir / "no-such-file", Project()},
                                                    {"fill", "--json", Project()},
                                                    {"fill"}};
  for (const auto& arguments : usage) {
    const TResult result = RunCommand(arguments);
    EXPECT_EQ(result.Status, 2) << arguments[1];
    // Standard output stays empty, so a script reading the report never gets an error message in
    // its place.
    EXPECT_EQ(result.Out, "");
    EXPECT_EQ(result.Err.rfind("quillfen-cli: ", 0), 0u) << result.Err;
  }
  for (const char* command : {"check", "fill"}) {
    const TResult result = RunCommand({command, Dir / "nothing"});
    EXPECT_EQ(result.Status, 2);
    // Both commands give the same words for a folder that does not exist, and here without the
    // program's name in front.
    EXPECT_EQ(result.Err, "The destination is not an Android project folder\nNo folder \"" + (Dir / "nothing") + "\"\n");
  }
}

TEST_F(ProjectCommandsTest, FillMakesTheMissingCopiesAtTheirSizes)
{
  // The pictures inside the frames are 10 x 20 and, below, 40 x 80: the same button at one and
  // four times the pixels.
  Plant("drawable-mdpi/bg.9.png", 12, 22);
  Plant("drawable-xxxhdpi/bg.9.png", 42, 82);
  const TResult dry = RunCommand({"fill", "--dry-run", Project()});
  EXPECT_EQ(dry.Status, 0) << dry.Err;
  // Status 1 shows that the copies are still missing after the dry run.
  EXPECT_EQ(RunCommand({"check", "--rule", "missing-density", Project()}).Status, 1) << "the dry run wrote";

  const TResult result = RunCommand({"fill", Project()});
  EXPECT_EQ(result.Status, 0) << result.Err;
  // The dry run must announce the same files in the same order as the real run.
  EXPECT_EQ(result.Out, dry.Out);
  // Ordered by resource first and density second. Nothing is made for xxhdpi, whose folder the
  // project does not have.
  EXPECT_EQ(result.Out, Res("drawable-hdpi/bg.9.png") + "\n" + Res("drawable-xhdpi/bg.9.png") + "\n" +
                            Res("drawable-hdpi/ic_star.png") + "\n" + Res("drawable-xhdpi/ic_star.png") + "\n");
  // Sizes come from the xxxhdpi copy: hdpi is 1.5/4 of it, so 192 x 96 gives 72 x 36. A nine-patch
  // is scaled without its frame: 40 x 80 gives 15 x 30, and the frame makes it 17 x 32. Scaling
  // all 42 pixels would give 15.75 instead.
  const struct {
    const char* file;
    int width;
    int height;
  } sizes[] = {{"drawable-hdpi/ic_star.png", 72, 36}, {"drawable-xhdpi/ic_star.png", 96, 48},
               {"drawable-hdpi/bg.9.png", 17, 32},    {"drawable-xhdpi/bg.9.png", 22, 42}};
  for (const auto& s : sizes) {
    TAlphaBitmap copy;
    copy.LoadFromFile(Res(s.file));
    EXPECT_EQ(copy.Width(), s.width) << s.file;
    EXPECT_EQ(copy.Height(), s.height) << s.file;
    // The right size alone does not make a nine-patch: the frame must still hold valid marks after
    // scaling.
    if (std::string(s.file).ends_with(".9.png")) {
      EXPECT_FALSE(NinePatchFault(copy)) << s.file;
    }
  }
  const TResult after = RunCommand({"check", "--rule", "missing-density", Project()});
  EXPECT_EQ(after.Status, 0) << after.Out;
}

TEST_F(ProjectCommandsTest, FillSkipsWhatItCannotMakeAndSaysWhy)
{
  // The highest copy is mdpi: an hdpi copy would be larger than it.
  Plant("drawable-ldpi/ic_small.png", 8, 8);
  // hdpi has 1.5 times the pixels of mdpi, so the copy would need 15 x 15 from a picture of 10 x
  // 10.
  Plant("drawable-mdpi/ic_small.png", 10, 10);
  // The highest copy is a JPEG under a PNG name.
  test::WriteFileBytes(Res("drawable-xxxhdpi/ic_photo.png"), std::string("\xFF\xD8\xFF\xE0", 4) + std::string(60, '\0'));
  // A sound PNG at a lower density does not help: fill does not fall back to it when the highest
  // copy cannot serve.
  Plant("drawable-mdpi/ic_photo.png", 10, 10);
  const TResult result = RunCommand({"fill", Project()});
  // One skipped copy is enough for status 1, yet the copies that can be made are made, as the next
  // line shows.
  EXPECT_EQ(result.Status, 1);
  EXPECT_NE(result.Out.find(Res("drawable-hdpi/ic_star.png")), std::string::npos) << result.Out;
  // Standard output lists made copies only; what was skipped goes to standard error with its
  // reason.
  EXPECT_EQ(result.Out.find("ic_small"), std::string::npos);
  EXPECT_EQ(result.Out.find("ic_photo"), std::string::npos);
  for (const char* skip : {"drawable-hdpi/ic_small: skipped: the copy would be 15 x 15 pixels, larger than its source "
                           "drawable-mdpi/ic_small.png (10 x 10)\n",
                           "drawable-hdpi/ic_photo: skipped: drawable-xxxhdpi/ic_photo.png is JPEG: copies are made "
                           "from PNG and WebP sources only\n"})
    EXPECT_NE(result.Err.find(skip), std::string::npos) << result.Err;
  // A skip does not quieten check: ic_star is complete now, and ic_small is still reported.
  const TResult after = RunCommand({"check", "--rule", "missing-density", Project()});
  EXPECT_EQ(after.Out.find("ic_star"), std::string::npos) << after.Out;
  EXPECT_NE(after.Out.find("drawable-hdpi/ic_small"), std::string::npos) << after.Out;
}

// A designer's hand-off at one density: check notes it (a note fails the run
// only when --fail-on note asks), and fill makes every lower density, after
// which check finds nothing for it.
TEST_F(ProjectCommandsTest, OneDensityBitmapIsANoteAndFillMakesItsLowerDensities)
{
  // The fixture has no xxhdpi folder. With it in place, all four densities from mdpi to xxhdpi can
  // receive a copy.
  Dir.MakeDir("MyApp/app/src/main/res/drawable-xxhdpi");
  Plant("drawable-xxxhdpi/ic_x.png", 96, 64);
  // Puts the command in front of the options and the project behind them, so each call below names
  // only what differs.
  const auto check = [&](std::vector<std::string> options) {
    options.insert(options.begin(), "check");
    options.push_back(Project());
    return RunCommand(options);
  };
  // A finding is printed, yet the status is 0: notes do not count under the default threshold.
  const TResult note = check({"--rule", "one-density"});
  EXPECT_EQ(note.Status, 0) << note.Out;
  // The path is that of the existing file and not of the missing ones, so four absent copies give
  // one line. ldpi is not among the densities named.
  EXPECT_EQ(note.Out, "app/src/main/res/drawable-xxxhdpi/ic_x.png: note: one-density: \"ic_x\" is only in "
                      "drawable-xxxhdpi: devices at mdpi, hdpi, xhdpi and xxhdpi scale it down as they draw it; fill "
                      "makes those copies\n");
  EXPECT_EQ(check({"--fail-on", "note", "--rule", "one-density"}).Status, 1);
  EXPECT_NE(check({"--json", "--rule", "one-density"}).Out.find("\"rule\": \"one-density\", \"lintId\": null, "
                                                                "\"severity\": \"note\""),
            std::string::npos);
  // The number is the rule's position in the rules list, so it moves when a rule is added or
  // removed before it.
  EXPECT_NE(check({"--sarif", "--rule", "one-density"}).Out.find("{\"ruleId\": \"one-density\", \"ruleIndex\": 20, "
                                                                 "\"level\": \"note\""),
            std::string::npos);

  const TResult fill = RunCommand({"fill", Project()});
  EXPECT_EQ(fill.Status, 0) << fill.Err;
  // 96 x 64 at four times the pixels of mdpi is 24 x 16 there; times 1.5, 2 and 3 this gives the
  // other three sizes.
  const std::tuple<const char*, int, int> copies[] = {
      {"drawable-mdpi", 24, 16}, {"drawable-hdpi", 36, 24}, {"drawable-xhdpi", 48, 32}, {"drawable-xxhdpi", 72, 48}};
  for (const auto& [folder, width, height] : copies) {
    SCOPED_TRACE(folder);
    EXPECT_NE(fill.Out.find(Res(std::string(folder) + "/ic_x.png") + "\n"), std::string::npos) << fill.Out;
    TAlphaBitmap copy;
    copy.LoadFromFile(Res(std::string(folder) + "/ic_x.png"));
    EXPECT_EQ(copy.Width(), width);
    EXPECT_EQ(copy.Height(), height);
  }
  // The output is searched for ic_x alone, so findings about other resources would not matter
  // here.
  const TResult after = RunCommand({"check", "--fail-on", "note", Project()});
  EXPECT_EQ(after.Out.find("ic_x"), std::string::npos) << after.Out;
}

// A nine-patch whose frame the build would refuse is skipped with the cause,
// like any other copy fill cannot make, and not taken for a write failure.
TEST_F(ProjectCommandsTest, FillSkipsANinePatchWithABadFrame)
{
  // At two densities, so that the others count as missing.
  test::MakePhotoLike(42, 82).SaveToFile(Res("drawable-xxxhdpi/bg.9.png"));
  // Both files have sizes that suit a nine-patch; it is the photo's pixels, running right to the
  // edge where the marks belong, that spoil the frame.
  test::MakePhotoLike(12, 22).SaveToFile(Res("drawable-mdpi/bg.9.png"));
  // The dry run goes first and writes nothing, so both passes meet the same project and must skip
  // for the same reason.
  for (const bool dryRun : {true, false}) {
    SCOPED_TRACE(dryRun ? "dry run" : "run");
    std::vector<std::string> args{"fill", Project()};
    if (dryRun)
      args.insert(args.begin() + 1, "--dry-run");
    const TResult result = RunCommand(args);
    EXPECT_EQ(result.Status, 1) << result.Err;
    // The highest copy is named, as it is the source. The text stops before the cause, so the test
    // does not depend on which pixel is refused first.
    EXPECT_NE(result.Err.find("drawable-hdpi/bg: skipped: drawable-xxxhdpi/bg.9.png is not a nine-patch: "),
              std::string::npos)
        << result.Err;
    // The bad frame costs only its own copies; ic_star is still handled in the same run.
    EXPECT_NE(result.Out.find(Res("drawable-hdpi/ic_star.png")), std::string::npos) << result.Out;
    // No half-made or unframed file may stay behind under the nine-patch's name, where the build
    // would pick it up.
    EXPECT_FALSE(std::filesystem::exists(Res("drawable-hdpi/bg.9.png")));
  }
}

TEST_F(ProjectCommandsTest, FilledCopiesPassTheAndroidBuild)
{
  QUILLFEN_REQUIRE_AAPT2_LINK();
  // Present at one density only, so the copies that the build gets at the lower densities all come
  // from fill, framed ones among them.
  Plant("drawable-xxxhdpi/bg.9.png", 42, 82);
  ASSERT_EQ(RunCommand({"fill", Project()}).Status, 0);
  // An empty answer means that aapt2 linked the folder, which holds the planted pictures together
  // with the filled copies.
  EXPECT_EQ(test::Aapt2LinkRefusal(Dir / "MyApp/app/src/main/res"), "");
}

}  // namespace
}  // namespace quillfen
