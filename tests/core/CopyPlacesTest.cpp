// What may stand at a copy's place in a project that came from elsewhere: a
// link is replaced, never written through; a device or a named pipe stops
// the run with an error that names the file and says what it is. Both runs,
// the window's (from the bitmap) and the command's (streamed from the file).
#include "core/DensityRun.h"

#include "files/FileUtils.h"
#include "graphics/Resample.h"
#include "tests/support/PixelAsserts.h"
#include "tests/support/PngFixtures.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace quillfen {
namespace {

using test::ListDir;
using test::ReadFileBytes;
using test::TTempDir;

struct TRun {
  const char* name;
  bool streamed;
};
constexpr TRun Runs[] = {{"window", false}, {"command", true}};

class CopyPlaces : public ::testing::Test {
protected:
  CopyPlaces()
  {
    for (TDotsPerInch d : AllDensities)
      Folders[d] = Dir.MakeDir("project/res/drawable-" + std::string(DensityFolderNames[d]));
    Dir.MakeDir("outside");
    Source.SaveToFile(Dir / "icon.png");
    Details.Valid = true;
    Details.Width = Source.Width();
    Details.Height = Source.Height();
    Details.Size = 0.25f;
    ComputeSizes(Details);
  }

  [[nodiscard]] std::string Copy(TDotsPerInch d) const { return Folders[d] + "/icon.png"; }

  // The run's error ("" when none); the paths written and the links replaced.
  std::string Run(const TRun& run)
  {
    Written.clear();
    Links.clear();
    const auto onWritten = [this](const std::string& path) { Written.push_back(path); };
    const auto onLink = [this](const std::string& path, const std::string& link) {
      Links.push_back(path + " -> " + link);
    };
    try {
      if (run.streamed) {
        TPngFileReader reader(Dir / "icon.png");
        StreamDensityCopies(reader, Details, Folders, "icon.png", onWritten, onLink);
      } else {
        WriteDensityCopies(Source, Details, Folders, "icon.png", onWritten, onLink);
      }
    } catch (const std::exception& error) {
      return error.what();
    }
    return {};
  }

  TTempDir Dir;
  TDpiFolders Folders;
  const TAlphaBitmap Source = test::MakePhotoLike(80, 40);
  TImageDetails Details;
  std::vector<std::string> Written;
  std::vector<std::string> Links;
};

TEST_F(CopyPlaces, ALinkIsReplacedAndWhatItPointedToStays)
{
  for (const TRun& run : Runs) {
    SCOPED_TRACE(run.name);
    test::WriteFileBytes(Dir / "outside/notes.txt", "notes");
    for (TDotsPerInch d : AllDensities)
      ::unlink(Copy(d).c_str());
    ASSERT_EQ(::symlink("../../../outside/notes.txt", Copy(dpiHigh).c_str()), 0);
    ASSERT_EQ(::symlink("/dev/null", Copy(dpiExtraHigh).c_str()), 0);
    EXPECT_EQ(Run(run), "");
    EXPECT_EQ(Written.size(), AllDensities.size());
    EXPECT_EQ(Links, (std::vector<std::string>{Copy(dpiHigh) + " -> ../../../outside/notes.txt",
                                               Copy(dpiExtraHigh) + " -> /dev/null"}));
    for (TDotsPerInch d : AllDensities) {
      struct stat info {};
      ASSERT_EQ(::lstat(Copy(d).c_str(), &info), 0);
      EXPECT_TRUE(S_ISREG(info.st_mode)) << DensityFolderNames[d];
      TAlphaBitmap copy;
      copy.LoadFromFile(Copy(d));
      test::ExpectSamePixels(copy, ResampleBitmap(Source, Details.Sizes[d].Width, Details.Sizes[d].Height));
    }
    EXPECT_EQ(ReadFileBytes(Dir / "outside/notes.txt"), "notes");
    struct stat null {};
    ASSERT_EQ(::stat("/dev/null", &null), 0);
    EXPECT_TRUE(S_ISCHR(null.st_mode));
  }
}

// The window's run has written the copies before the one that fails; the
// command's names none, as its files take their names only at the end.
TEST_F(CopyPlaces, ANamedPipeOrADeviceEndsTheRun)
{
  const struct {
    const char* name;
    bool fifo;  // else a device node like /dev/null
    const char* cause;
  } places[] = {
      {"named pipe", true, "Is a named pipe (FIFO), not a regular file"},
      {"device", false, "Is a character device, not a regular file"},
  };
  for (const TRun& run : Runs)
    for (const auto& place : places) {
      SCOPED_TRACE(std::string(run.name) + ", " + place.name);
      for (TDotsPerInch d : AllDensities)
        ::unlink(Copy(d).c_str());
      if (place.fifo)
        ASSERT_EQ(::mkfifo(Copy(dpiHigh).c_str(), 0644), 0);
      else if (::mknod(Copy(dpiHigh).c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0)
        continue;  // only root makes device nodes
      EXPECT_EQ(Run(run), "Cannot write file \"" + Copy(dpiHigh) + "\": " + place.cause);
      EXPECT_EQ(Written.size(), run.streamed ? 0u : 2u);
      EXPECT_EQ(ListDir(Folders[dpiMedium]).size(), run.streamed ? 0u : 1u);
      EXPECT_TRUE(ListDir(Folders[dpiExtraHigh]).empty());
      struct stat info {};
      ASSERT_EQ(::lstat(Copy(dpiHigh).c_str(), &info), 0);
      EXPECT_EQ(S_ISFIFO(info.st_mode), place.fifo);
      EXPECT_EQ(S_ISCHR(info.st_mode), !place.fifo);
    }
}

}  // namespace
}  // namespace quillfen
