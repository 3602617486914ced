// The tool's own output passes its own check: every kind of run, on every
// shape of project, leaves check with no finding that was not there before,
// and Android's linker still takes each module (a flavour linked over main,
// as the build merges it).
#include "cli/CliRun.h"

#include "graphics/AlphaBitmap.h"
#include "tests/cli/RunCommand.h"
#include "tests/support/Aapt2.h"
#include "tests/support/PngFixtures.h"
#include "tests/support/TempDir.h"
#include "tests/support/TemplateProject.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <sstream>

namespace quillfen {
namespace {

namespace fs = std::filesystem;
using test::RunCommand;
using test::TResult;
using test::TTempDir;

// A project shape: made in a folder, with the resources folders that its
// build links (each module's main, and the flavours laid over it).
struct TShape {
  // First half of the generated test name, before the "_". GoogleTest takes only letters, digits
  // and "_" there, and the joined names must be unique.
  const char* Name;
  // Handed to aapt2 when the modules are linked. It must agree with what Make writes: MakeNested
  // puts minSdk 24 into both of its build files by hand.
  int MinSdk;
  std::function<void(const std::string& Root)> Make;
  // The first entry is also the module that the "rm" step of a run deletes from. Flavours are not
  // listed: ExpectLinks finds them beside each entry.
  std::vector<std::string> Modules;  // each module's "src" folder, relative to the root
};

void Put(const std::string& Path, const std::string& Text)
{
  fs::create_directories(fs::path(Path).parent_path());
  test::WriteFileBytes(Path, Text);
}

// The template's module moved to another place and name: Kotlin
// Multiplatform's composeApp/src/androidMain.
void MoveModule(const std::string& Root, const std::string& Module, const std::string& SourceSet)
{
  // The source set is renamed while the module is still called app; the second rename then carries
  // it along. In the other order the first path would no longer exist.
  fs::rename(Root + "/app/src/main", Root + "/app/src/" + SourceSet);
  fs::rename(Root + "/app", Root + "/" + Module);
}

// Lays a second module and a flavour over the template, so that the tool meets more than one src
// folder and more than one source set in one project.
void MakeNested(const std::string& Root)
{
  (void)test::MakeTemplateProject(Root, 24);
  // Gradle reads ":core:ui" as the folder core/ui, which is where the library's files go below.
  Put(Root + "/settings.gradle.kts", "rootProject.name = \"Nested\"\ninclude(\":app\")\ninclude(\":core:ui\")\n");
  // A flavour must belong to a declared dimension, or the Android Gradle plugin rejects the build;
  // hence "tier" stands both in the list and in the flavour.
  Put(Root + "/app/build.gradle.kts", "android {\n    defaultConfig {\n        minSdk = 24\n    }\n"
                                      "    flavorDimensions += \"tier\"\n    productFlavors {\n"
                                      "        create(\"free\") { dimension = \"tier\" }\n    }\n}\n");
  // The folder bears the flavour's name, as Gradle expects. Having a res folder, it is linked over
  // app/src/main by ExpectLinks.
  Put(Root + "/app/src/free/res/values/strings.xml",
      "<resources>\n    <string name=\"app_name\">My App Free</string>\n</resources>\n");
  Put(Root + "/core/ui/build.gradle.kts", "android {\n    defaultConfig {\n        minSdk = 24\n    }\n}\n");
  Put(Root + "/core/ui/src/main/AndroidManifest.xml",
      "<manifest xmlns:android=\"http://schemas.android.com/apk/res/android\"/>\n");
  Put(Root + "/core/ui/src/main/res/values/strings.xml",
      "<resources>\n    <string name=\"ui_label\">Label</string>\n</resources>\n");
}

// The table is built once and then stays in place, so its indexes serve as test parameters and
// SetUp may keep a pointer to an element.
const std::vector<TShape>& Shapes()
{
  static const std::vector<TShape> shapes{
      {"Template24", 24, [](const std::string& root) { (void)test::MakeTemplateProject(root, 24); }, {"app/src/main"}},
      {"Template26", 26, [](const std::string& root) { (void)test::MakeTemplateProject(root, 26); }, {"app/src/main"}},
      {"Flutter", 24,
       [](const std::string& root) {
         (void)test::MakeTemplateProject(root + "/android", 24);
         // The run is given the folder above android, so the tool has to find the Android project
         // among these sibling folders by itself.
         fs::create_directories(root + "/lib");
         fs::create_directories(root + "/ios/Runner");
       },
       {"android/app/src/main"}},
      {"KotlinMultiplatform", 24,
       [](const std::string& root) {
         (void)test::MakeTemplateProject(root, 24);
         MoveModule(root, "composeApp", "androidMain");
         fs::create_directories(root + "/composeApp/src/commonMain/kotlin");
       },
       {"composeApp/src/androidMain"}},
      {"NestedModulesAndFlavour", 24, MakeNested, {"app/src/main", "core/ui/src/main"}},
  };
  return shapes;
}

// A run: its commands, with "{P}" for the project and "{logo}", "{other}",
// "{svg}", "{bell}" for the sources; Setup runs first, unchecked.
struct TRun {
  const char* Name;
  // Performed before the first check, so findings that these steps cause count as already there
  // and are not held against Commands.
  std::vector<std::vector<std::string>> Setup;
  std::vector<std::vector<std::string>> Commands;
};

const std::vector<std::string> Copies{"--create", "--size", "48", "--unit", "dp", "{logo}", "{P}"};
// The night or landscape picture of the same resource.
const std::vector<std::string> OtherCopies{"--create", "--size", "48", "--unit", "dp", "--name", "logo", "{other}", "{P}"};

// Puts the options in front of the command. Options is taken by value and Command is only read, so
// Copies can be reused: With({"--night"}, OtherCopies) yields "--night --create --size 48 ...".
std::vector<std::string> With(std::vector<std::string> Options, const std::vector<std::string>& Command)
{
  Options.insert(Options.end(), Command.begin(), Command.end());
  return Options;
}

const std::vector<TRun>& Runs()
{
  static const std::vector<TRun> runs{
      {"PngCopies", {}, {Copies}},
      {"WebpCopies", {}, {With({"--format", "webp"}, Copies)}},
      {"NightCopies", {}, {Copies, With({"--night"}, OtherCopies)}},
      {"LandCopies", {}, {Copies, With({"--qualifier", "land"}, OtherCopies)}},
      {"SourceSetCopies", {}, {Copies, With({"--source-set", "free"}, Copies)}},
      {"VectorCopies", {}, {{"--format", "vector", "{svg}", "{P}"}}},
      {"Launcher", {}, {{"--launcher", "--replace", "{logo}", "{P}"}}},
      {"LauncherWebp", {}, {{"--launcher", "--format", "webp", "--replace", "{logo}", "{P}"}}},
      {"LauncherVector", {}, {{"--launcher", "--format", "vector", "--replace", "{svg}", "{P}"}}},
      {"LauncherNight", {}, {{"--launcher", "--night", "--background", "#000000", "{logo}", "{P}"}}},
      {"LauncherThenNight",
       {},
       {{"--launcher", "--replace", "{logo}", "{P}"},
        {"--launcher", "--night", "--background", "#000000", "--replace", "{other}", "{P}"}}},
      {"Notification", {}, {{"--notification", "--name", "ic_stat_bell", "{bell}", "{P}"}}},
      {"SplashDayThenNightSameLogo", {}, {{"--splash", "{logo}", "{P}"}, {"--splash", "--night", "{logo}", "{P}"}}},
      {"SplashDayThenNightOtherLogo", {}, {{"--splash", "{logo}", "{P}"}, {"--splash", "--night", "{other}", "{P}"}}},
      {"FillAfterACopyIsRemoved", {Copies, {"rm", "hdpi/logo.png"}}, {{"fill", "{P}"}}},
  };
  return runs;
}

// A disc of Colour in the middle of a clear square: a logo inside every
// safe zone.
TAlphaBitmap Disc(int Side, TBGRAPixel Colour)
{
  // Pixel centres run from 0 to Side - 1, so for 512 the centre is 255.5 and the radius 128. The
  // disc spans half the side, less than the 66/108 (about 0.61) of an adaptive icon's safe zone.
  return test::MakeDisc(Side, Side, (Side - 1) / 2.0, (Side - 1) / 2.0, Side / 4.0, Colour);
}

// "rule path" of each finding of check --json on the root.
std::set<std::string> Findings(const std::string& Root)
{
  // Status 1 is accepted, since a project may have findings before the run; status 2 means that
  // check could not do its work, and an empty set would then prove nothing.
  const TResult result = RunCommand({"check", "--json", Root});
  EXPECT_NE(result.Status, 2) << result.Err;
  std::set<std::string> found;
  // The path is captured with its quotes and escapes, so an escaped quote does not end it early.
  // The delimiter "re" is needed because the pattern itself contains )", which would close a plain
  // raw string.
  static const std::regex finding(R"re("rule": "([^"]*)".*"path": ("(?:[^"\\]|\\.)*"))re");
  std::istringstream lines(result.Out);
  // The report holds one finding per line; the bracket lines do not match. Messages are left out
  // of the key, so a finding whose wording alone changes is not taken for a new one.
  for (std::string line; std::getline(lines, line);)
    if (std::smatch match; std::regex_search(line, match, finding))
      found.insert(match[1].str() + " " + match[2].str());
  return found;
}

// The parameter is a pair of indexes, first into Shapes() and then into Runs(). GoogleTest makes a
// new fixture for each pair, so no run sees the project of another.
class OwnOutputCheck : public ::testing::TestWithParam<std::tuple<std::size_t, std::size_t>> {
protected:
  void SetUp() override
  {
    Shape = &Shapes()[std::get<0>(GetParam())];
    Run = &Runs()[std::get<1>(GetParam())];
    Root = Dir / "Project";
    Shape->Make(Root);
    // Pixels are given blue first: {0x84, 0xdc, 0x3d} is the #3DDC84 that the SVG below uses.
    Disc(512, {0x84, 0xdc, 0x3d, 255}).SaveToFile(Dir / "logo.png");
    Disc(512, {0xee, 0x00, 0x62, 255}).SaveToFile(Dir / "other.png");
    // White on clear, because Android draws a notification icon from its alpha alone.
    Disc(96, {255, 255, 255, 255}).SaveToFile(Dir / "bell.png");
    test::WriteFileBytes(Dir / "mark.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24">
<circle cx="12" cy="12" r="6" fill="#3DDC84"/></svg>)");
  }

  // Replaces an argument only when it is a placeholder as a whole; anything else passes through
  // unchanged. The result is a new list, so the shared table keeps its placeholders.
  [[nodiscard]] std::vector<std::string> Arguments(const std::vector<std::string>& Command) const
  {
    std::vector<std::string> arguments;
    for (const std::string& argument : Command)
      arguments.push_back(argument == "{P}"       ? Root
                          : argument == "{logo}"  ? Dir / "logo.png"
                          : argument == "{other}" ? Dir / "other.png"
                          : argument == "{bell}"  ? Dir / "bell.png"
                          : argument == "{svg}"   ? Dir / "mark.svg"
                                                  : argument);
    return arguments;
  }

  // A failed ASSERT returns from this method only, so callers wrap it in ASSERT_NO_FATAL_FAILURE
  // to stop the test as well.
  void Perform(const std::vector<std::string>& Command) const
  {
    // "rm" is the test's own step, not a command of the tool. "hdpi/logo.png" becomes, for the
    // template shapes, app/src/main/res/drawable-hdpi/logo.png; a file that is not there fails the
    // run, since fill would then have no gap to close.
    if (Command.front() == "rm") {
      const std::string res = Root + "/" + Shape->Modules.front() + "/res/drawable-";
      ASSERT_TRUE(fs::remove(res + Command[1])) << res + Command[1];
      return;
    }
    const TResult result = RunCommand(Arguments(Command));
    ASSERT_EQ(result.Status, 0) << result.Err;
  }

  // Each module linked as the build links it: main, then main with each of
  // its flavours laid over it.
  void ExpectLinks() const
  {
    for (const std::string& module : Shape->Modules) {
      const std::string main = Root + "/" + module + "/res";
      EXPECT_EQ(test::Aapt2LinkRefusal(main, Shape->MinSdk), "") << module;
      // For "app/src/main" the parent is app/src, whose other subfolders are the remaining source
      // sets, including any that a run has just created.
      const fs::path src = fs::path(Root + "/" + module).parent_path();
      for (const fs::directory_entry& set : fs::directory_iterator(src)) {
        // Skips main itself, already linked above, and source sets without resources, which give
        // aapt2 nothing to lay over.
        if (set.path() == fs::path(Root + "/" + module) || !fs::is_directory(set.path() / "res"))
          continue;
        EXPECT_EQ(test::Aapt2LinkOverlayRefusal(main, set.path() / "res", Shape->MinSdk), "") << set.path();
      }
    }
  }

  TTempDir Dir;
  std::string Root;
  // Points into the static table and is not owned; the same holds for Run.
  const TShape* Shape = nullptr;
  const TRun* Run = nullptr;
};

TEST_P(OwnOutputCheck, LeavesNoNewFindingAndLinks)
{
  QUILLFEN_REQUIRE_AAPT2_LINK();
  for (const std::vector<std::string>& command : Run->Setup)
    ASSERT_NO_FATAL_FAILURE(Perform(command));
  // Taken after Setup: in FillAfterACopyIsRemoved the gap left by the deleted hdpi copy belongs to
  // the state before.
  const std::set<std::string> before = Findings(Root);
  for (const std::vector<std::string>& command : Run->Commands) {
    SCOPED_TRACE(testing::PrintToString(command));
    ASSERT_NO_FATAL_FAILURE(Perform(command));
    // Checked after each command and not just the last, so a finding that the first command causes
    // and the second removes still fails the test.
    for (const std::string& finding : Findings(Root))
      EXPECT_EQ(before.count(finding), 1u) << "new finding: " << finding;
  }
  ExpectLinks();
}

// Pairs each shape with each run: 5 shapes by 15 runs give 75 tests. The ranges follow the table
// sizes, so a new row is picked up without a change here.
INSTANTIATE_TEST_SUITE_P(RunsByShapes, OwnOutputCheck,
                         ::testing::Combine(::testing::Range<std::size_t>(0, Shapes().size()),
                                            ::testing::Range<std::size_t>(0, Runs().size())),
                         [](const auto& test) {
                           // Gives names such as "Flutter_LauncherNight", which can be picked with
                           // a test filter, in place of bare indexes.
                           return std::string(Shapes()[std::get<0>(test.param)].Name) + "_" +
                                  Runs()[std::get<1>(test.param)].Name;
                         });

}  // namespace
}  // namespace quillfen
