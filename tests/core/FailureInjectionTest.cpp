// Writing the copies when the disk, the folders or the files fail. Every case
// leaves no partial and no temporary file, keeps the copies that were there
// and names the file in the error. Tests run as root, where permission bits
// stop no write, so most failures are injected through the file-write seam.
#include "core/DensityRun.h"

#include "files/FileUtils.h"
#include "files/SafeFile.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/PngFixtures.h"
#include "tests/support/TempDir.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace quillfen {
namespace {

using test::ListDir;
using test::ReadFileBytes;
using test::TTempDir;

using test::CreateFails;
using test::RenameFails;
using test::SyncFails;
using test::WriteFails;
using TInjected = test::TWriteFailure;
using TInjection = test::TWriteInjection;

// A project whose six density folders hold an older copy of icon.png.
class FailureInjection : public ::testing::Test {
protected:
  FailureInjection()
  {
    for (TDotsPerInch d : AllDensities) {
      FFolders[d] = FDir.MakeDir("app/res/drawable-" + std::string(DensityFolderNames[d]));
      test::WriteFileBytes(Copy(d), Old(d));
    }
    FDetails.Valid = true;
    FDetails.Width = FSource.Width();
    FDetails.Height = FSource.Height();
    FDetails.Size = 0.2f;
    ComputeSizes(FDetails);
  }

  [[nodiscard]] std::string Copy(TDotsPerInch d) const { return FFolders[d] + "/icon.png"; }
  [[nodiscard]] static std::string Old(TDotsPerInch d) { return "old " + std::string(DensityFolderNames[d]); }

  // Runs, and gives the error's message ("" when none) and the paths written.
  std::string Run(std::vector<std::string>& Written,
                  const std::function<void(const std::string&)>& AfterEach = nullptr)
  {
    try {
      WriteDensityCopies(FSource, FDetails, FFolders, "icon.png", [&](const std::string& path) {
        Written.push_back(path);
        if (AfterEach)
          AfterEach(path);
      });
    } catch (const std::exception& error) {
      return error.what();
    }
    return {};
  }

  // The copy is a complete new PNG of its density's size.
  void ExpectNewCopy(TDotsPerInch d) const
  {
    TAlphaBitmap copy;
    ASSERT_NO_THROW(copy.LoadFromFile(Copy(d)));
    EXPECT_EQ(copy.Width(), FDetails.Sizes[d].Width);
    EXPECT_EQ(copy.Height(), FDetails.Sizes[d].Height);
  }

  TTempDir FDir;
  TDpiFolders FFolders;
  const TAlphaBitmap FSource = test::MakePhotoLike(40, 30);
  TImageDetails FDetails;
};

// The third copy (hdpi) fails; ldpi and mdpi are new, hdpi and the rest as before.
TEST_F(FailureInjection, AFailedWriteKeepsThePreviousCopyAndLeavesNoTemporaryFile)
{
  const TFileWriteCalls real = test::RealWriteCalls();
  const struct {
    const char* name;
    TFileWriteCalls calls;
    TInjected failure;
    const char* message;  // % stands for the hdpi copy's path
  } cases[] = {
      {"full disk", {real.CreateTemp, WriteFails, real.Sync, real.Rename}, {3, ENOSPC},
       "Cannot write file \"%\": No space left on device"},
      {"disk fills half-way", {real.CreateTemp, WriteFails, real.Sync, real.Rename}, {3, ENOSPC, true},
       "Cannot write file \"%\": No space left on device"},
      {"quota exceeded", {real.CreateTemp, WriteFails, real.Sync, real.Rename}, {3, EDQUOT},
       "Cannot write file \"%\": Disk quota exceeded"},
      {"folder without write permission", {CreateFails, real.Write, real.Sync, real.Rename}, {3, EACCES},
       "Cannot create file \"%\": Permission denied"},
      {"read-only file system", {CreateFails, real.Write, real.Sync, real.Rename}, {3, EROFS},
       "Cannot create file \"%\": Read-only file system"},
      {"device fails on sync", {real.CreateTemp, real.Write, SyncFails, real.Rename}, {3, EIO},
       "Cannot write file \"%\": Input/output error"},
      {"rename refused", {real.CreateTemp, real.Write, real.Sync, RenameFails}, {3, EACCES},
       "Cannot write file \"%\": Permission denied"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (TDotsPerInch d : AllDensities)
      test::WriteFileBytes(Copy(d), Old(d));
    std::vector<std::string> written;
    std::string message;
    {
      TInjection injection(c.calls, c.failure);
      message = Run(written);
    }
    std::string expected = c.message;
    expected.replace(expected.find('%'), 1, Copy(dpiHigh));
    EXPECT_EQ(message, expected);
    EXPECT_EQ(written, (std::vector<std::string>{Copy(dpiLow), Copy(dpiMedium)}));
    ExpectNewCopy(dpiLow);
    ExpectNewCopy(dpiMedium);
    EXPECT_EQ(ReadFileBytes(Copy(dpiHigh)), Old(dpiHigh));
    EXPECT_EQ(ReadFileBytes(Copy(dpiExtraHigh)), Old(dpiExtraHigh));
    for (TDotsPerInch d : AllDensities)
      EXPECT_EQ(ListDir(FFolders[d]), std::vector<std::string>{"icon.png"}) << DensityFolderNames[d];
  }
}

TEST_F(FailureInjection, ATargetThatIsAFolderStaysAFolder)
{
  std::filesystem::remove(Copy(dpiHigh));
  FDir.MakeDir("app/res/drawable-hdpi/icon.png/inner");
  std::vector<std::string> written;
  EXPECT_EQ(Run(written), "Cannot create file \"" + Copy(dpiHigh) + "\": Is a directory");
  EXPECT_EQ(written.size(), 2u);
  EXPECT_EQ(ListDir(Copy(dpiHigh)), std::vector<std::string>{"inner"});
  EXPECT_EQ(ListDir(FFolders[dpiHigh]), std::vector<std::string>{"icon.png"});
  EXPECT_EQ(ReadFileBytes(Copy(dpiExtraHigh)), Old(dpiExtraHigh));
}

TEST_F(FailureInjection, AProjectFolderRemovedMidRunEndsTheRunWithoutRecreatingIt)
{
  std::vector<std::string> written;
  const std::string project = FDir / "app";
  const std::string message = Run(written, [&](const std::string& path) {
    if (path == Copy(dpiMedium))
      std::filesystem::remove_all(project);
  });
  EXPECT_EQ(message, "Cannot create file \"" + Copy(dpiHigh) + "\": No such file or directory");
  EXPECT_EQ(written.size(), 2u);
  EXPECT_FALSE(std::filesystem::exists(project));
  EXPECT_EQ(ListDir(FDir.Path()), std::vector<std::string>{});
}

// The run writes from the bitmap in memory: a source deleted after loading,
// or one that is itself among the copies being replaced, changes nothing.
TEST_F(FailureInjection, ASourceThatVanishesAfterLoadingIsNotNeeded)
{
  const std::string source = Copy(dpiExtraHigh);
  FSource.SaveToFile(source);
  TAlphaBitmap loaded;
  loaded.LoadFromFile(source);
  ASSERT_EQ(::unlink(source.c_str()), 0);
  std::vector<std::string> written;
  WriteDensityCopies(loaded, FDetails, FFolders, "icon.png", [&](const std::string& path) { written.push_back(path); });
  EXPECT_EQ(written.size(), AllDensities.size());
  for (TDotsPerInch d : AllDensities)
    ExpectNewCopy(d);
}

}  // namespace
}  // namespace quillfen
