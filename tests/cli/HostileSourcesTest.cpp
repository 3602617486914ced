// Damaged and hostile sources given to the command: each fails the source
// check with the decoder's cause, writes nothing, and is refused within a
// small, fixed amount of memory whatever the file claims.
#include "cli/CliRun.h"

#include "tests/cli/RunCommand.h"
#include "tests/support/ChildRun.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/PngFixtures.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace quillfen
