// A JPEG source streamed into the copies writes the files that its pixels
// read whole would, byte for byte, and its damage fails the source check
// with no copy written.
#include "graphics/JpegCodec.h"
#include "tests/cli/RunCommand.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/PngFixtures.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace quillfen {
namespace {

using test::RunCommand;
using test::TResult;

TEST(JpegSource, StreamedCopiesAreTheWholePicturesCopies)
{
  const test::TTempDir dir;
  for (const char* density : {"ldpi", "hdpi", "xxxhdpi"})
    dir.MakeDir(std::string("app/res/drawable-") + density);
  // Neither side is a multiple of 8 (301 is 37 x 8 + 5, 203 is 25 x 8 + 3), so the right and
  // bottom edges end in partly used JPEG blocks.
  const std::string jpeg = test::EncodeTestJpeg(test::MakePhotoLike(301, 203), 90, 2);
  test::WriteFileBytes(dir / "photo.jpg", jpeg);
  // PNG is lossless, so both runs start from the same pixels and differ only in how these are
  // read.
  DecodeJpeg(jpeg).SaveToFile(dir / "whole.png");

  // Each copy takes its source's name, so the two runs leave photo.png and whole.png side by side
  // in each folder.
  TResult result = RunCommand({"-q", "--size", "1.5", dir / "photo.jpg", dir / "app"});
  ASSERT_EQ(result.Status, 0) << result.Err;
  result = RunCommand({"-q", "--size", "1.5", dir / "whole.png", dir / "app"});
  ASSERT_EQ(result.Status, 0) << result.Err;
  for (const char* density : {"ldpi", "hdpi", "xxxhdpi"}) {
    SCOPED_TRACE(density);
    const std::string folder = dir / (std::string("app/res/drawable-") + density);
    EXPECT_EQ(test::ReadFileBytes(folder + "/photo.png"), test::ReadFileBytes(folder + "/whole.png"));
  }

  // Half the bytes leave the picture data ending early.
  test::WriteFileBytes(dir / "cut.jpg", jpeg.substr(0, jpeg.size() / 2));
  result = RunCommand({"--size", "1.5", dir / "cut.jpg", dir / "app"});
  EXPECT_EQ(result.Status, 1);
  EXPECT_NE(result.Err.find("The source is not a valid png image file\nCannot read image \"" + (dir / "cut.jpg") +
                            "\": Premature end of JPEG file"),
            std::string::npos)
      << result.Err;
  // The list must match exactly, so even a partial cut.png would fail, and the earlier copies must
  // still be there.
  EXPECT_EQ(test::ListDir(dir / "app/res/drawable-hdpi"), (std::vector<std::string>{"photo.png", "whole.png"}));
}

}  // namespace
}  // namespace quillfen
