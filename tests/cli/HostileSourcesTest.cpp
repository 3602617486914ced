// Damaged and hostile sources given to the command: each fails the source
// check with the decoder's cause, writes nothing, and is refused within a
// small, fixed amount of memory whatever the file claims. Hostile vector
// sources and options likewise end within a bound of processor time and
// memory, with a clear error naming the file or a result aapt2 links.
#include "cli/CliRun.h"
#include "files/SmallFile.h"

#include "tests/cli/RunCommand.h"
#include "tests/support/ChildRun.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/PngFixtures.h"
#include "tests/support/TempDir.h"

#include "tests/support/Aapt2.h"
#include "tests/support/TemplateProject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace quillfen {
namespace {

using test::TTempDir;

TEST(HostileSources, AreRefusedWithTheCauseWritingNothingWithinLittleMemory)
{
  const std::string photo = test::EncodeTestJpeg(test::MakePhotoLike(400, 300));
  struct TCase {
    const char* Name;
    std::string Bytes;
    std::string Cause;
  };
  const TCase cases[] = {
      // Cut in half with an end marker appended: libjpeg would fill the rest with grey.
      {"cut.jpg", photo.substr(0, photo.size() / 2) + "\xff\xd9", "Corrupt JPEG data: premature end of data segment"},
      // A frame of 16384 x 16384 holding 8 x 8 pixels of data.
      {"claim.jpg", test::JpegSizeClaim(test::MakePhotoLike(8, 8), 16384, 16384),
       "Corrupt JPEG data: premature end of data segment"},
      // A progressive 4096 x 4096 whose last scan repeats 10,000 times.
      {"bomb.jpg", test::JpegScanBomb(4096, 10000), "JPEG: more than 256 scans"},
      // 92 bytes: one 1 x 1 frame on a 16383 x 16383 canvas.
      {"canvas.webp", test::WebpCanvasClaim(16383, 16383),
       "WebP: animation canvas too large: 16383 x 16383 pixels (at most 16777216 pixels)"},
  };
  constexpr long MostKiB = 64 * 1024;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TTempDir dir;
    dir.MakeDir("res/drawable-hdpi");
    dir.MakeDir("res/drawable-xxxhdpi");
    test::WriteFileBytes(dir / c.Name, c.Bytes);
    const test::TChildRun run = test::RunInChild([&] {
      const test::TResult result = test::RunCommand({"-q", dir / c.Name, dir.Path()});
      return std::to_string(result.Status) + "\n" + result.Out + "\n" + result.Err;
    });
    EXPECT_EQ(run.Report, std::to_string(ceCheckFailed) + "\n\nThe source is not a valid png image file\nCannot read image \"" +
                              (dir / c.Name) + "\": " + c.Cause + "\n");
    EXPECT_GE(run.GrowthKiB, 0);
    if (test::PeakMemoryIsTheProgramsOwn()) {
      EXPECT_LT(run.GrowthKiB, MostKiB);
    }
    EXPECT_EQ(test::ListDir(dir / "res/drawable-hdpi"), std::vector<std::string>{});
    EXPECT_EQ(test::ListDir(dir / "res/drawable-xxxhdpi"), std::vector<std::string>{});
  }
}

// Cause with "FILE" standing for File.
std::string WithFile(std::string Cause, const std::string& File)
{
  if (const std::size_t at = Cause.find("FILE"); at != std::string::npos)
    Cause.replace(at, 4, File);
  return Cause;
}

// The command run in a child within a time and memory bound: it ends with
// Status and its standard error (returned) holds Cause, "FILE" standing for File.
std::string RunWithinBounds(const std::vector<std::string>& Arguments, int Status, const std::string& Cause,
                            const std::string& File)
{
  constexpr long MostKiB = 64 * 1024;
  const int cpuSeconds = test::PeakMemoryIsTheProgramsOwn() ? 60 : 900;
  const test::TChildRun run = test::RunInChild(
      [&] {
        const test::TResult result = test::RunCommand(Arguments);
        return std::to_string(result.Status) + "\n" + result.Err;
      },
      cpuSeconds);
  EXPECT_GE(run.GrowthKiB, 0) << run.Report;
  if (test::PeakMemoryIsTheProgramsOwn()) {
    EXPECT_LT(run.GrowthKiB, MostKiB);
  }
  const std::size_t newline = run.Report.find('\n');
  EXPECT_EQ(run.Report.substr(0, newline), std::to_string(Status)) << run.Report;
  EXPECT_NE(run.Report.find(WithFile(Cause, File)), std::string::npos) << run.Report;
  return newline == std::string::npos ? std::string() : run.Report.substr(newline + 1);
}

// A run that failed left Project as it was (Before); one that succeeded
// lost none of its files. True when the run succeeded.
bool KeptTheProject(const std::map<std::string, std::string>& Before, const std::string& Project, int Status)
{
  const std::map<std::string, std::string> after = test::FilesBelow(Project);
  if (Status != ceDone) {
    EXPECT_TRUE(after == Before) << "the project changed";
    return false;
  }
  for (const auto& [path, bytes] : Before)
    EXPECT_TRUE(after.contains(path)) << path << " was lost";
  return true;
}

std::string Nested(int Depth, const std::string& Open, const std::string& Inner)
{
  std::string text;
  for (int i = 0; i < Depth; ++i)
    text += Open;
  text += Inner;
  for (int i = 0; i < Depth; ++i)
    text += "</g>";
  return text;
}

std::string SvgOf(const std::string& Body)
{
  return R"~(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" viewBox="0 0 24 24">)~" +
         Body + "</svg>";
}

// Hostile vector sources, options and baselines: each ends within its bounds with a cause or a valid result.
TEST(HostileSources, VectorInputsAndOptionsEndWithinBoundsWithACauseOrAValidResult)
{
  QUILLFEN_REQUIRE_AAPT2_LINK();
  const std::string rect = "<rect x='2' y='2' width='20' height='20' fill='#3366CC'/>";
  // 564 bytes: nine selector steps over 60 nested groups.
  const std::string selector =
      SvgOf("<style>a g g g g g g g g rect{fill:red}</style>" + Nested(60, "<g>", rect));
  // An objectBoundingBox clip on <use>s 7 deep and 10 wide: 10^7 outlines.
  std::string uses = "<defs><clipPath id='c' clipPathUnits='objectBoundingBox'><rect width='.5' height='.5'/>"
                     "</clipPath><rect id='l0' width='1' height='1'/>";
  for (int level = 1; level <= 7; ++level) {
    uses += "<g id='l" + std::to_string(level) + "'>";
    for (int i = 0; i < 10; ++i)
      uses += "<use href='#l" + std::to_string(level - 1) + "' x='" + std::to_string(i) + "'/>";
    uses += "</g>";
  }
  uses += "</defs><g clip-path='url(#c)'><use href='#l7'/></g>";
  // 250 nested translucent groups around 5,000 small shapes.
  std::string grid;
  for (int i = 0; i < 5000; ++i)
    grid += "<rect x='" + std::to_string(i % 100 * 0.24) + "' y='" + std::to_string(i / 100 * 0.48) +
            "' width='.1' height='.1'/>";
  const std::string arcs = SvgOf("<path d='M2 2 A4 2 1e308 0 1 20 20 M2 20 A1e-308 1e-308 0 0 1 20 2' stroke='#000'/>");
  const std::string banana = R"~(<vector xmlns:android="http://schemas.android.com/apk/res/android"
    android:width="24dp" android:height="24dp" android:viewportWidth="24" android:viewportHeight="24">
    <path android:fillColor="#FF0000" android:pathData="Q banana"/>
</vector>
)~";
  struct TCase {
    const char* Name;
    std::string FileName;
    std::string Bytes;
    std::vector<std::string> Options;
    int Status;
    std::string Cause;  // in standard error; FILE stands for the source's path
  };
  const TCase cases[] = {
      {"1 selector steps", "logo.svg", selector, {"--format", "vector", "--unit", "dp", "--size", "24"}, ceDone, ""},
      {"1 selector steps, launcher", "logo.svg", selector, {"--launcher", "--format", "vector", "--name", "ic_hostile"}, ceDone, ""},
      {"1 selector steps, splash", "logo.svg", selector, {"--splash", "--format", "vector"}, ceDone, ""},
      {"3 bounds of uses", "logo.svg", SvgOf(uses), {"--format", "vector", "--unit", "dp", "--size", "24"},
       ceCheckFailed, "\"FILE\": SVG: more than 100000 elements to convert"},
      {"3 group opacity layers", "logo.svg", SvgOf(Nested(250, "<g opacity='.9'>", grid)),
       {"--format", "vector", "--unit", "dp", "--size", "24"}, ceDone, ""},
      {"4 mcc0", "logo.svg", SvgOf(rect), {"--qualifier", "mcc0"}, ceUsage, "\"mcc0\" is not a country code"},
      {"4 mcc1000", "logo.svg", SvgOf(rect), {"--qualifier", "mcc1000"}, ceUsage, "\"mcc1000\" is not a country code"},
      {"4 mnc1000", "logo.svg", SvgOf(rect), {"--qualifier", "mcc310-mnc1000"}, ceUsage,
       "\"mnc1000\" is not a network code"},
      {"4 splash named class", "logo.svg", SvgOf(rect), {"--splash", "--name", "class"}, ceCheckFailed,
       "\"class\": \"class\" is a Java keyword"},
      {"9 splash size 0", "logo.svg", SvgOf(rect), {"--splash", "--size", "0", "--dry-run"}, ceDone, ""},
      {"9 splash size 1e10", "logo.svg", SvgOf(rect), {"--splash", "--size", "1e10"}, ceDone, ""},
      {"9 splash size -5", "logo.svg", SvgOf(rect), {"--splash", "--size=-5"}, ceDone, ""},
      {"9 arcs of extreme rotation and radii", "logo.svg", arcs, {"--format", "vector", "--unit", "dp", "--size", "24"},
       ceDone, ""},
      {"11 path data Q banana", "banana.xml", banana, {"--unit", "dp", "--size", "24"}, ceCheckFailed,
       "Cannot read image \"FILE\": vector drawable: line 3: <path>'s pathData is not path data at offset 2"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TTempDir dir;
    const std::string res = test::MakeTemplateProject(dir / "MyApp");
    const std::string source = dir / c.FileName;
    test::WriteFileBytes(source, c.Bytes);
    const std::map<std::string, std::string> before = test::FilesBelow(dir / "MyApp");
    std::vector<std::string> arguments = c.Options;
    arguments.insert(arguments.end(), {source, dir / "MyApp"});
    (void)RunWithinBounds(arguments, c.Status, c.Cause, source);
    if (!KeptTheProject(before, dir / "MyApp", c.Status))
      continue;
    EXPECT_EQ(test::Aapt2LinkRefusal(res, 24), "");
  }
}

// Hostile values files, in the project or beside a vector drawable source:
// no run hangs on a pipe, reads a link out of the project or holds a file
// over the limit; each is named in a warning, and a run that cannot keep a
// user's resource stops naming the file. Nothing is lost.
TEST(HostileSources, ValuesFilesEndWithinBoundsNamedInAWarningLosingNothing)
{
  QUILLFEN_REQUIRE_AAPT2_LINK();
  enum THostile { hkPipe, hkLinkOut, hkHuge, hkEntity };
  const std::string valuesRes = "MyApp/app/src/main/res/values/";
  const std::string logoRes = "Logo/res/values/";
  struct TCase {
    const char* Name;
    THostile Kind;
    std::string File;  // from the test's folder
    std::vector<std::string> Arguments;  // PROJECT, SOURCE (a vector drawable using @color/brand) and PNG stand for theirs
    int Status;
    std::string Cause;  // in standard error; FILE stands for the hostile file's path
  };
  const std::string pipeCause = "warning: values file \"FILE\" not read: Is a named pipe (FIFO), not a regular file";
  const std::string linkCause = "warning: values file \"FILE\" not read: a link that leads out of the project";
  const std::string hugeCause = "warning: values file \"FILE\" not read: larger than 1048576 bytes";
  const TCase cases[] = {
      {"2 pipe, check", hkPipe, valuesRes + "x.xml", {"check", "PROJECT"}, ceDone, pipeCause},
      {"2 pipe, fill", hkPipe, valuesRes + "x.xml", {"fill", "PROJECT"}, ceDone, pipeCause},
      {"2 pipe, vector source", hkPipe, logoRes + "x.xml",
       {"--create", "--unit", "dp", "--size", "24", "SOURCE", "PROJECT"}, ceDone, pipeCause},
      {"2 pipe, vector source to a vector", hkPipe, logoRes + "x.xml",
       {"--format", "vector", "--unit", "dp", "--size", "24", "SOURCE", "PROJECT"}, ceDone, pipeCause},
      // The pipe might define a colour of the screen's: never assumed not to.
      {"2 pipe, splash screen", hkPipe, valuesRes + "x.xml", {"--splash", "PNG", "PROJECT"}, ceCheckFailed,
       "values/x.xml (which cannot be read to tell: Is a named pipe (FIFO), not a regular file)"},
      {"2 link out, check", hkLinkOut, valuesRes + "linked.xml", {"check", "PROJECT"}, ceDone, linkCause},
      // Its colour is not taken from outside: the source's @color/brand is undefined.
      {"2 link out, vector source", hkLinkOut, logoRes + "brand.xml",
       {"--create", "--unit", "dp", "--size", "24", "SOURCE", "PROJECT"}, ceCheckFailed, linkCause},
      {"2 over the limit, check", hkHuge, valuesRes + "huge.xml", {"check", "PROJECT"}, ceDone, hugeCause},
      {"2 over the limit, launcher icon", hkHuge, valuesRes + "huge.xml",
       {"--launcher", "PNG", "--name", "ic_hostile", "PROJECT"}, ceCheckFailed,
       "values/huge.xml (which cannot be read to tell: larger than 1048576 bytes)"},
      {"6 entity-defined colour, splash screen", hkEntity, valuesRes + "splash_colors.xml",
       {"--splash", "PNG", "--replace", "PROJECT"}, ceCheckFailed,
       "values/splash_colors.xml holds a document type declaration"},
  };
  const std::string resources = "<resources><color name=\"brand\">#3366CC</color></resources>\n";
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TTempDir dir;
    const std::string res = test::MakeTemplateProject(dir / "MyApp");
    std::filesystem::create_directories(dir / "Logo/res/drawable");
    std::filesystem::create_directories(dir / "Logo/res/values");
    const std::string source = dir / "Logo/res/drawable/logo.xml";
    test::WriteFileBytes(source, R"~(<vector xmlns:android="http://schemas.android.com/apk/res/android"
    android:width="24dp" android:height="24dp" android:viewportWidth="24" android:viewportHeight="24">
    <path android:fillColor="@color/brand" android:pathData="M2,2h20v20h-20z"/>
</vector>
)~");
    if (c.Kind != hkLinkOut)
      test::WriteFileBytes(dir / "Logo/res/values/brand.xml", resources);
    test::MakePhotoLike(64, 64).SaveToFile(dir / "logo.png");
    const std::string hostile = dir / c.File;
    switch (c.Kind) {
    case hkPipe: ASSERT_EQ(::mkfifo(hostile.c_str(), 0600), 0); break;
    case hkLinkOut:
      test::WriteFileBytes(dir / "outside.xml", resources);
      ASSERT_EQ(::symlink((dir / "outside.xml").c_str(), hostile.c_str()), 0);
      break;
    case hkHuge:
      // Valid values that the build reads, past the reader's limit.
      test::WriteFileBytes(hostile, "<resources>" + std::string(MaxSmallFileBytes, ' ') +
                                        "<color name=\"ic_hostile_background\">#FFFFFF</color></resources>\n");
      break;
    case hkEntity:
      test::WriteFileBytes(hostile, "<?xml version=\"1.0\"?>\n<!DOCTYPE resources [<!ENTITY e \"<color "
                                    "name='brand_accent'>#FF0000</color>\">]>\n<resources>&e;<color "
                                    "name=\"splash_background\">#FFFFFF</color></resources>\n");
      break;
    }
    const std::map<std::string, std::string> before = test::FilesBelow(dir / "MyApp");
    std::vector<std::string> arguments;
    for (const std::string& argument : c.Arguments)
      arguments.push_back(argument == "PROJECT" ? dir / "MyApp"
                          : argument == "SOURCE" ? source
                          : argument == "PNG"    ? dir / "logo.png"
                                                 : argument);
    const std::string err = RunWithinBounds(arguments, c.Status, c.Cause, hostile);
    const std::string cause = WithFile(c.Cause, hostile);
    EXPECT_EQ(err.find(cause), err.rfind(cause)) << "named once:\n" << err;
    if (!KeptTheProject(before, dir / "MyApp", c.Status))
      continue;
    // The build's judge reads whatever stands in values/: a pipe would block it.
    if (c.Kind == hkPipe)
      std::filesystem::remove(hostile);
    EXPECT_EQ(test::Aapt2LinkRefusal(res, 24), "");
  }
}

}  // namespace
}  // namespace quillfen
