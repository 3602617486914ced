// WebP encoding as libwebp's own decoder reads it back: lossless keeps every
// pixel, colour under transparency included; lossy is smaller and close; the
// row writer gives the same file as the whole-bitmap encoder; and a size
// that WebP cannot hold leaves nothing behind.
#include "graphics/WebpEncoder.h"

#include "files/FileUtils.h"
#include "tests/support/PixelAsserts.h"
#include "tests/support/PngFixtures.h"
#include "tests/support/TempDir.h"
#include "tests/support/WebpFiles.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace quillfen {
namespace {

using test::TTempDir;

// Photo-like, with fully transparent pixels that still carry colour.
TAlphaBitmap SourceWithHiddenColour()
{
  TAlphaBitmap bitmap = test::MakePhotoLike(67, 41);
  for (int x = 0; x < bitmap.Width(); ++x)
    bitmap.ScanLine(5)[x] = {static_cast<std::uint8_t>(x), 200, 17, 0};
  return bitmap;
}

TEST(WebpEncoder, LosslessKeepsEveryPixelAndLossyIsSmallerAndClose)
{
  const TAlphaBitmap source = SourceWithHiddenColour();
  const std::string lossless = EncodeWebp(source);
  test::ExpectSamePixels(test::DecodeTestWebp(lossless), source);

  const TAlphaBitmap opaque = test::MakeUniform(9, 4, {1, 2, 3, 255});
  test::ExpectSamePixels(test::DecodeTestWebp(EncodeWebp(opaque)), opaque);

  const std::string lossy = EncodeWebp(source, 80);
  EXPECT_LT(lossy.size(), lossless.size());
  const TAlphaBitmap decoded = test::DecodeTestWebp(lossy);
  ASSERT_EQ(decoded.Width(), source.Width());
  ASSERT_EQ(decoded.Height(), source.Height());
  EXPECT_LT(test::MeanVisibleDifference(decoded, source), 4.0);
}

TEST(WebpEncoder, TheRowWriterGivesTheEncodersFile)
{
  TTempDir dir;
  const TAlphaBitmap source = SourceWithHiddenColour();
  for (int quality : {0, 50}) {
    SCOPED_TRACE(quality);
    const std::string path = dir / ("copy" + std::to_string(quality) + ".webp");
    const std::unique_ptr<TImageFileWriter> writer =
        NewImageFileWriter({ifWebp, quality}, path, source.Width(), source.Height(), TLinkPolicy::Replace);
    for (int y = 0; y < source.Height(); ++y)
      writer->WriteRow(source.ScanLine(y));
    EXPECT_FALSE(std::filesystem::exists(path));  // named only once complete
    writer->Commit();
    EXPECT_EQ(test::ReadFileBytes(path), EncodeWebp(source, quality));
  }
}

TEST(WebpEncoder, ASizeBeyondWebpsLimitIsRefusedAndLeavesNothing)
{
  TTempDir dir;
  for (auto [width, height] : {std::pair{MaxWebpSide + 1, 1}, {1, MaxWebpSide + 1}}) {
    EXPECT_THROW((TWebpFileWriter(dir / "big.webp", width, height, TLinkPolicy::Replace, 0)), EInOutError);
    EXPECT_THROW((void)EncodeWebp(TAlphaBitmap(width, height)), EImageError);
  }
  EXPECT_TRUE(test::ListDir(dir.Path()).empty());
  EXPECT_EQ(FormatSizeFault(ifWebp, MaxWebpSide, MaxWebpSide), "");
  EXPECT_EQ(FormatSizeFault(ifPng, MaxWebpSide + 1, 1), "");
}

}  // namespace
}  // namespace quillfen
