// A JPEG read a row at a time gives the pixels of the whole-image decoder,
// byte for byte; a picture its orientation turns or turns upside down is
// decoded whole instead, and damage found among the rows names the file.
#include "vector/ImageFile.h"
#include "graphics/JpegCodec.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/PngFixtures.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace quillfen {
namespace {

using test::TTempDir;

TAlphaBitmap ReadRows(IRowSource& source)
{
  TAlphaBitmap bitmap = TAlphaBitmap::ForOverwrite(source.Width(), source.Height());
  for (int y = 0; y < bitmap.Height(); ++y)
    source.ReadRow(bitmap.ScanLine(y));
  source.ReadEnd();
  return bitmap;
}

TEST(JpegRows, StreamedRowsAreTheWholeDecodersPixels)
{
  const TAlphaBitmap photo = test::MakePhotoLike(53, 37);  // odd sizes: partial blocks at both edges
  struct TCase {
    const char* Name;
    int Quality;
    int Orientation;
    bool Grey;
  };
  const TTempDir dir;
  for (const TCase c : {TCase{"colour", 90, 0, false}, {"fine colour", 100, 1, false}, {"grey", 90, 0, true},
                        {"mirrored", 90, 2, false}, {"mirrored grey", 75, 2, true}}) {
    SCOPED_TRACE(c.Name);
    const std::string jpeg = test::EncodeTestJpeg(photo, c.Quality, c.Orientation, false, c.Grey);
    test::WriteFileBytes(dir / "photo.jpg", jpeg);
    TImageFile file(dir / "photo.jpg");
    ASSERT_TRUE(file.Streamed());
    EXPECT_TRUE(file.Opaque());
    EXPECT_FALSE(file.Interlaced());
    const TAlphaBitmap rows = ReadRows(file);
    const TAlphaBitmap whole = DecodeJpeg(jpeg);
    ASSERT_EQ(rows.Width(), whole.Width());
    ASSERT_EQ(rows.Height(), whole.Height());
    EXPECT_TRUE(std::equal(rows.Data(), rows.Data() + rows.PixelCount(), whole.Data()));
  }
}

TEST(JpegRows, TurnedOrUpsideDownPicturesAreDecodedWhole)
{
  const TAlphaBitmap photo = test::MakePhotoLike(20, 10);
  const TTempDir dir;
  for (const int orientation : {3, 4, 5, 6, 7, 8}) {
    SCOPED_TRACE(orientation);
    test::WriteFileBytes(dir / "photo.jpg", test::EncodeTestJpeg(photo, 90, orientation));
    const TImageFile file(dir / "photo.jpg");
    EXPECT_FALSE(file.Streamed());
    ASSERT_NE(file.Pixels(), nullptr);
    EXPECT_EQ(file.Pixels()->Width(), orientation >= 5 ? 10 : 20);
  }
}

TEST(JpegRows, DamageAmongTheRowsNamesTheFile)
{
  const std::string jpeg = test::EncodeTestJpeg(test::MakePhotoLike(64, 64));
  const TTempDir dir;
  test::WriteFileBytes(dir / "cut.jpg", jpeg.substr(0, jpeg.size() / 2));
  TImageFile file(dir / "cut.jpg");  // the header is whole
  ASSERT_TRUE(file.Streamed());
  std::string error = "no error";
  try {
    (void)ReadRows(file);
  } catch (const EImageError& e) {
    error = e.what();
  }
  EXPECT_EQ(error, "Cannot read image \"" + (dir / "cut.jpg") + "\": Premature end of JPEG file") << error;
}

}  // namespace
}  // namespace quillfen
