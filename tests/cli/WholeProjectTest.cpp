// check and fill on a whole project: every module its Gradle settings
// include (nested ones too) and Eclipse-era module folders are read from the
// root, and the rules agree with each other and with fill.
#include "cli/CliRun.h"

#include "tests/cli/RunCommand.h"
#include "tests/support/PngFixtures.h"
#include "tests/support/TempDir.h"
#include "tests/support/TemplateProject.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

namespace quillfen {
namespace {

using test::RunCommand;
using test::TResult;
using test::TTempDir;

namespace fs = std::filesystem;

void Photo(const std::string& path, int side)
{
  // Creates the folders on the way, so callers can name a file in a module that does not exist
  // yet.
  fs::create_directories(fs::path(path).parent_path());
  test::MakePhotoLike(side, side).SaveToFile(path);
}

// Now in Android's layout: an app module and nested core modules, one with a
// bitmap in drawable/, one whose xhdpi folder lacks its copy.
void NestedModules(const std::string& root)
{
  fs::create_directories(root);
  // Gradle separates nested modules with colons: ":core:ui" is the folder core/ui below the root.
  test::WriteFileBytes(root + "/settings.gradle.kts",
                       "rootProject.name = \"Now\"\ninclude(\":app\")\ninclude(\":core:ui\")\n"
                       "include(\":core:notifications\")\n");
  // The app module gets density folders without images, so the findings come from the nested
  // modules.
  for (const char* density : {"mdpi", "xhdpi"})
    fs::create_directories(root + "/app/src/main/res/drawable-" + std::string(density));
  Photo(root + "/core/ui/src/main/res/drawable/badge.png", 16);
  // 24 pixels at mdpi and 96 at xxxhdpi, four times the density, are the same picture at the same
  // size on screen.
  Photo(root + "/core/notifications/src/main/res/drawable-mdpi/ic_bell.png", 24);
  Photo(root + "/core/notifications/src/main/res/drawable-xxxhdpi/ic_bell.png", 96);
  // Left empty on purpose for the test: this is the folder in which check reports ic_bell and fill
  // writes it.
  fs::create_directories(root + "/core/notifications/src/main/res/drawable-xhdpi");
}

// No Gradle settings here: each module is a folder with AndroidManifest.xml and res directly
// inside it, without src/main.
void EclipseModules(const std::string& root)
{
  for (const char* module : {"Main", "Library"}) {
    fs::create_directories(root + "/" + module);
    test::WriteFileBytes(root + "/" + module + "/AndroidManifest.xml", "<manifest package=\"a.b\"/>\n");
  }
  // Capitals and a hyphen are not allowed in Android resource names, which gives the invalid-name
  // error.
  Photo(root + "/Main/res/drawable-hdpi/Bad-Name.png", 8);
  Photo(root + "/Library/res/drawable/badge.png", 8);
}

void TemplateWithoutMdpiIcon(const std::string& root)
{
  test::MakeTemplateProject(root, 26);
  fs::remove(root + "/app/src/main/res/mipmap-mdpi/ic_launcher.webp");
}

// The same picture by day and by night, in folders whose names sort night first.
void DayAndNightTwins(const std::string& root)
{
  const std::string res = root + "/app/src/main/res";
  Photo(res + "/drawable-xhdpi/sky.png", 32);
  // copy_file does not create folders, so the night folder has to exist first.
  fs::create_directories(res + "/drawable-night-xhdpi");
  fs::copy_file(res + "/drawable-xhdpi/sky.png", res + "/drawable-night-xhdpi/sky.png");
}

// One command line and what it must give. The steps of a case run in order on the same project, so
// a check after a fill sees the files that fill wrote.
struct TStep {
  std::vector<std::string> Arguments;  // "@" stands for the project's folder
  int Status = 0;
  // Texts starting with "checked " are the exception: the test looks for them in standard error.
  std::vector<std::string> Shows;  // in standard output
  std::vector<std::string> Lacks;
};

// Make receives a path that does not exist yet and has to create the project there.
struct TCase {
  const char* Name;
  std::function<void(const std::string&)> Make;
  std::vector<TStep> Steps;
};

TEST(WholeProject, EveryModuleAndTheRulesAgree)
{
  // Used with a line break in front, this also pins the path to the start of its line.
  const std::string badge = "core/ui/src/main/res/drawable/badge.png: warning: bitmap-in-default: ";
  // Stops before the extension because the two commands go on differently: check prints a colon
  // after the name, fill prints ".png".
  const std::string bell = "core/notifications/src/main/res/drawable-xhdpi/ic_bell";
  // The steps with --module name a module both ways, as a folder (core/ui) and as a Gradle path
  // (:core:notifications); Lacks then shows that the other module was left out.
  const TCase cases[] = {
      {"nested modules are checked from the root",
       NestedModules,
       {{{"check", "@"}, 1, {"checked core/ui/src/main/res (", "\n" + badge, "\n" + bell + ": warning: missing-density"}, {}},
        {{"check", "--module", "core/ui", "@"}, 1, {badge}, {"notifications"}},
        {{"check", "--module", ":core:notifications", "--rule", "missing-density", "@"}, 1, {bell}, {"core/ui"}}}},
      {"nested modules are filled from the root",
       NestedModules,
       {{{"fill", "@"}, 0, {"/" + bell + ".png\n"}, {}},
        {{"check", "--rule", "missing-density", "@"}, 0, {}, {"missing-density"}}}},
      {"a root of Eclipse-era modules",
       EclipseModules,
       {{{"check", "@"},
         1,
         {"checked Library/res (", "checked Main/res (", "\nMain/res/drawable-hdpi/Bad-Name.png: error: invalid-name: ",
          "Library/res/drawable/badge.png: warning: bitmap-in-default: "},
         {}}}},
      {"a copy hidden on every device is neither missing nor made",
       TemplateWithoutMdpiIcon,
       {{{"check", "@"}, 0, {}, {"missing-density", "unused", "mipmap-mdpi/ic_launcher"}},
        {{"fill", "@"}, 0, {}, {"ic_launcher"}},
        {{"check", "@"}, 0, {}, {"missing-density", "unused", "mipmap-mdpi/ic_launcher"}}}},
      {"the night twin is the duplicate",
       DayAndNightTwins,
       {{{"check", "--rule", "duplicate-config", "@"},
         1,
         {"app/src/main/res/drawable-night-xhdpi/sky.png: warning: duplicate-config: ",
          "the same image as drawable-xhdpi/sky.png"},
         {"drawable-xhdpi/sky.png: warning"}}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // A new folder for each case, so no case sees another's files.
    TTempDir dir;
    const std::string project = dir / "Project";
    c.Make(project);
    for (const TStep& step : c.Steps) {
      // The table is const, so the placeholder is replaced in a copy.
      std::vector<std::string> arguments = step.Arguments;
      for (std::string& argument : arguments)
        if (argument == "@")
          argument = project;
      const TResult result = RunCommand(arguments);
      // Relies on every step having at least two arguments; the shortest is a command and "@".
      SCOPED_TRACE(arguments.front() + " " + arguments[1]);
      EXPECT_EQ(result.Status, step.Status) << result.Out << result.Err;
      // The folders read are named on standard error, the findings alone on standard output.
      for (const std::string& shown : step.Shows)
        EXPECT_NE((shown.starts_with("checked ") ? result.Err : result.Out).find(shown), std::string::npos)
            << shown << "\n" << result.Out;
      // Looks at standard output only, so a folder named on standard error does not count against
      // a step.
      for (const std::string& lacking : step.Lacks)
        EXPECT_EQ(result.Out.find(lacking), std::string::npos) << lacking << "\n" << result.Out;
    }
  }
}

}  // namespace
}  // namespace quillfen
