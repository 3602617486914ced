// JPEG, WebP and SVG sources: decoded against the libraries' own encoders,
// turned as their EXIF orientation says, refused with a cause when damaged
// or too large, and an SVG drawn without reaching outside itself.
#include "vector/ImageFile.h"
#include "graphics/JpegCodec.h"
#include "graphics/SvgImage.h"
#include "graphics/WebpCodec.h"
#include "tests/support/ChildRun.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/PngChunks.h"
#include "tests/support/PngFixtures.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>

namespace quillfen {
namespace {

using test::TTempDir;

bool SamePixels(const TAlphaBitmap& a, const TAlphaBitmap& b)
{
  return a.Width() == b.Width() && a.Height() == b.Height() &&
         std::equal(a.Data(), a.Data() + a.PixelCount(), b.Data());
}

std::string ErrorOf(const std::function<void()>& action)
{
  try {
    action();
  } catch (const EImageError& error) {
    return error.what();
  }
  return "no error";
}

TEST(WebpSource, LosslessStillAndAnimationDecodeToTheirPixels)
{
  const TAlphaBitmap photo = test::MakePhotoLike(37, 21);  // soft transparency included
  EXPECT_TRUE(SamePixels(DecodeWebp(test::EncodeTestWebpLossless(photo)), photo));

  const TAlphaBitmap second = test::MakePhotoLike(37, 21, 7);
  EXPECT_TRUE(SamePixels(DecodeWebp(test::EncodeTestWebpAnimation({photo, second})), photo));
}

// A 6 x 4 picture whose top-left 2 x 2 block is red, on blue: where the red
// block lands shows how the picture was turned.
// Only the first frame is shown, so it is decoded alone into one canvas:
// libwebp's animation decoder would clear and hold two more.
TEST(WebpSource, AnAnimationsFirstFrameTakesOneCanvasAndNoMore)
{
  const std::string canvas = test::WebpCanvasClaim(4096, 4096);
  const test::TChildRun run = test::RunInChild([&] {
    const TAlphaBitmap decoded = DecodeWebp(canvas);
    return std::to_string(decoded.Width()) + " x " + std::to_string(decoded.Height());
  });
  EXPECT_EQ(run.Report, "4096 x 4096");
  EXPECT_GE(run.GrowthKiB, 0);
  if (test::PeakMemoryIsTheProgramsOwn()) {
    EXPECT_LT(run.GrowthKiB, 64 * 1024);  // less than the one canvas: its empty pages cost nothing until read
  }
  const TAlphaBitmap decoded = DecodeWebp(canvas);
  EXPECT_EQ(decoded.ScanLine(0)[0], (TBGRAPixel{0, 0, 255, 255}));
  EXPECT_EQ(std::count(decoded.Data(), decoded.Data() + decoded.PixelCount(), TBGRAPixel{0, 0, 0, 0}),
            static_cast<std::ptrdiff_t>(decoded.PixelCount() - 1));
  EXPECT_EQ(ErrorOf([] { (void)DecodeWebp(test::WebpCanvasClaim(4097, 4096)); }),
            "WebP: animation canvas too large: 4097 x 4096 pixels (at most 16777216 pixels)");
}

TEST(JpegSource, ExifOrientationTurnsThePicture)
{
  TAlphaBitmap picture = test::MakeUniform(48, 32, {255, 0, 0, 255});
  for (int y = 0; y < 16; ++y)
    std::fill_n(picture.ScanLine(y), 16, TBGRAPixel{0, 0, 255, 255});
  struct TCase {
    int Orientation;
    bool BigEndian;
    int Width, Height;
    int RedX, RedY;  // a pixel inside the red block after turning
  };
  for (const TCase c : {TCase{0, false, 48, 32, 4, 4}, {1, true, 48, 32, 4, 4}, {2, false, 48, 32, 43, 4},
                        {3, true, 48, 32, 43, 27}, {4, false, 48, 32, 4, 27}, {5, false, 32, 48, 4, 4},
                        {6, true, 32, 48, 27, 4}, {7, false, 32, 48, 27, 43}, {8, false, 32, 48, 4, 43}}) {
    SCOPED_TRACE(c.Orientation);
    const TAlphaBitmap decoded = DecodeJpeg(test::EncodeTestJpeg(picture, 95, c.Orientation, c.BigEndian));
    ASSERT_EQ(decoded.Width(), c.Width);
    ASSERT_EQ(decoded.Height(), c.Height);
    const TBGRAPixel red = decoded.ScanLine(c.RedY)[c.RedX];
    EXPECT_GT(red.red, 200);
    EXPECT_LT(red.blue, 60);
    const TBGRAPixel centre = decoded.ScanLine(c.Height / 2)[c.Width / 2];
    EXPECT_GT(centre.blue, 200);
    EXPECT_EQ(centre.alpha, 255);
  }
}

TEST(ImageSources, DamagedOrOversizedFilesFailWithTheCauseAndTheFile)
{
  const TAlphaBitmap photo = test::MakePhotoLike(40, 30);
  const std::string jpeg = test::EncodeTestJpeg(photo);
  const std::string webp = test::EncodeTestWebpLossless(photo);
  std::string hugeJpeg = jpeg;  // SOF0 says 40000 x 40000
  const std::size_t sof = hugeJpeg.find("\xff\xc0");
  ASSERT_NE(sof, std::string::npos);
  hugeJpeg.replace(sof + 5, 4, std::string("\x9c\x40\x9c\x40", 4));
  // A WebP whose extended header claims a 20000 x 20000 canvas.
  const std::string hugeWebp = std::string("RIFF\x16\0\0\0WEBPVP8X\x0a\0\0\0\0\0\0\0", 24) +
                               std::string("\x1f\x4e\x00\x1f\x4e\x00", 6);
  struct TCase {
    const char* Name;
    std::string Bytes;
    std::string Cause;
  };
  const TCase cases[] = {
      {"cut.jpg", jpeg.substr(0, jpeg.size() / 2), "Premature end of JPEG file"},
      {"garbled.jpg", jpeg.substr(0, 200) + std::string(300, '\x17'), ""},
      {"huge.jpg", hugeJpeg, "Image too large: 40000 x 40000 pixels"},
      {"cut.webp", webp.substr(0, webp.size() / 2), "WebP: not enough data"},
      {"huge.webp", hugeWebp, "Image too large: 20000 x 20000 pixels"},
      {"broken.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'><rect", "SVG: "},
      {"nosize.svg", "<svg xmlns='http://www.w3.org/2000/svg'><rect width='4' height='4'/></svg>",
       std::string(SvgNoSizeText)},
      {"anim.gif", "GIF89a\x04\0\x04\0\0\0\0;", "a GIF file is not an image that can be resized"},
      {"selector.xml", "<selector xmlns:android='http://schemas.android.com/apk/res/android'/>",
       "an XML file is not an image that can be resized (PNG, JPEG, WebP, SVG or a vector drawable)"},
      {"shape.xml", "<shape xmlns:android='http://schemas.android.com/apk/res/android'><solid android:color='#f00'/></shape>",
       "an XML file is not an image that can be resized (PNG, JPEG, WebP, SVG or a vector drawable)"},
      {"vector.xml", "<vector xmlns:android='http://schemas.android.com/apk/res/android'/>",
       "vector drawable: the vector has no android:width above 0"},
  };
  const TTempDir dir;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    test::WriteFileBytes(dir / c.Name, c.Bytes);
    const std::string error = ErrorOf([&] { TImageFile file(dir / c.Name); (void)file.ReadImage(); });
    EXPECT_EQ(error.rfind("Cannot read image \"" + (dir / c.Name) + "\": ", 0), 0u) << error;
    EXPECT_NE(error.find(c.Cause), std::string::npos) << error;
    EXPECT_EQ(ErrorOf([&] { (void)LoadImageFile(dir / c.Name); }), error);
  }
}

// One file of each kind that the user's own source may be but a project's
// file may not: the project's limits refuse it by its claim, the source's
// limits let it through to its real verdict. A side that cairo cannot draw
// is refused under both.
TEST(ImageSources, ProjectFilesAreReadUnderTighterLimitsThanTheSource)
{
  const std::string pngClaim =
      test::PngStart(5000, 4000, 6) + test::PngChunk("IDAT", "\x78\x9c") + test::PngChunk("IEND", "");
  const std::string jpegClaim = test::JpegSizeClaim(test::MakePhotoLike(16, 16), 5000, 4000);
  const std::string webpClaim = std::string("RIFF\x16\0\0\0WEBPVP8X\x0a\0\0\0\0\0\0\0", 24) +
                                std::string("\x87\x13\x00\x9f\x0f\x00", 6);  // canvas 5000 x 4000
  std::string manyElements = "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'>";
  for (int i = 0; i < ProjectLimits.SvgElements; ++i)
    manyElements += "<g/>";
  manyElements += "</svg>";
  const std::string tooWide = "<svg xmlns='http://www.w3.org/2000/svg' width='32768' height='10'/>";
  struct TCase {
    const char* Name;
    std::string Bytes;
    std::string ProjectCause;
    std::string SourceCause;  // empty: read without error
  };
  const std::string tooLarge = "Image too large: 5000 x 4000 pixels (at most 16777216 pixels)";
  const TCase cases[] = {
      {"claim.png", pngClaim, tooLarge, ""},
      {"claim.jpg", jpegClaim, tooLarge, ""},  // streamed: its damage shows in its rows
      {"claim.webp", webpClaim, tooLarge, "WebP: "},
      {"many.svg", manyElements, "SVG: more than 100000 elements", ""},
      // A declared size sets only the aspect ratio: each copy is drawn at its own size.
      {"wide.svg", tooWide, "", ""},
      {"widest.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='32767' height='10'/>", "", ""},
  };
  const TTempDir dir;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    test::WriteFileBytes(dir / c.Name, c.Bytes);
    const auto open = [&](const TImageLimits& limits) {
      return ErrorOf([&] { TImageFile file(dir / c.Name, TInputKinds::RegularOnly, limits); });
    };
    const std::string project = open(ProjectLimits);
    const std::string source = open(SourceLimits);
    if (c.ProjectCause.empty())
      EXPECT_EQ(project, "no error");
    else
      EXPECT_NE(project.find(c.ProjectCause), std::string::npos) << project;
    if (c.SourceCause.empty()) {
      EXPECT_EQ(source, "no error");
    } else {
      EXPECT_EQ(source.find("too large: 5000"), std::string::npos) << source;
      EXPECT_NE(source.find(c.SourceCause), std::string::npos) << source;
    }
  }
}

// Pango's own warnings for a font it cannot make would take many lines of
// the command's standard error.
TEST(SvgSource, TheLibrariesOwnWarningsAreNotPrinted)
{
  testing::internal::CaptureStderr();
  const TSvgImage svg("<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8'>"
                      "<text y='8' font-size='100000'>W</text></svg>");
  (void)svg.Render(8, 8);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(SvgSource, IntrinsicSizeFromWidthAndHeightOrTheViewBox)
{
  struct TCase {
    const char* Attributes;
    int Width, Height;
  };
  for (const TCase c : {TCase{"width='48' height='24'", 48, 24},
                        {"width='1in' height='0.5in' viewBox='0 0 10 5'", 96, 48},
                        {"viewBox='0 0 30.4 12.6'", 30, 13},
                        {"width='100%' height='100%' viewBox='0 0 20 40'", 20, 40},
                        // Beyond the side limit, the declared size keeps only its aspect ratio.
                        {"width='100000' height='100000'", 32767, 32767},
                        {"width='1e9' height='5e8'", 32767, 16384}}) {
    SCOPED_TRACE(c.Attributes);
    const TSvgImage svg("<svg xmlns='http://www.w3.org/2000/svg' " + std::string(c.Attributes) + "/>");
    EXPECT_EQ(svg.Width(), c.Width);
    EXPECT_EQ(svg.Height(), c.Height);
  }
}

TEST(SvgSource, DrawsAtAnySizeUnpremultipliedAndLoadsNothingFromOutside)
{
  const TTempDir dir;
  const TAlphaBitmap red = test::MakeUniform(4, 4, {0, 0, 255, 255});
  red.SaveToFile(dir / "outside.png");
  // Left half opaque green, right half half-transparent blue; the images
  // over it would cover it if they were loaded.
  const std::string svg =
      "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' viewBox='0 0 20 10'>"
      "<rect width='10' height='10' fill='#00ff00'/><rect x='10' width='10' height='10' fill='#0000ff' "
      "fill-opacity='0.5'/>"
      "<image width='20' height='10' preserveAspectRatio='none' href='outside.png'/>"
      "<image width='20' height='10' preserveAspectRatio='none' xlink:href='file://" +
      (dir / "outside.png") +
      "'/>"
      "<image width='20' height='10' preserveAspectRatio='none' href='http://127.0.0.1:9/x.png'/>"
      "</svg>";
  test::WriteFileBytes(dir / "picture.svg", svg);
  TImageFile file(dir / "picture.svg");
  ASSERT_NE(file.Svg(), nullptr);
  const TAlphaBitmap drawn = file.Svg()->Render(200, 100);
  ASSERT_EQ(drawn.Width(), 200);
  ASSERT_EQ(drawn.Height(), 100);
  EXPECT_EQ(drawn.ScanLine(50)[50], (TBGRAPixel{0, 255, 0, 255}));
  const TBGRAPixel blue = drawn.ScanLine(50)[150];
  EXPECT_EQ(blue.blue, 255);
  EXPECT_EQ(blue.red, 0);
  EXPECT_NEAR(blue.alpha, 128, 1);
}

}  // namespace
}  // namespace quillfen
