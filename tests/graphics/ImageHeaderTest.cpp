// Formats by content and sizes from headers, over hand-made file starts of
// every kind, cut short and damaged ones among them.
#include "graphics/ImageHeader.h"

#include "tests/support/PngFixtures.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace quillfen {
namespace {

// Takes ints so that values above 0x7F can be listed without a narrowing error. Each is cut to its
// low byte, so a wider number must be split by the caller.
std::string Bytes(std::initializer_list<int> values)
{
  std::string bytes;
  for (int v : values)
    bytes += static_cast<char>(v);
  return bytes;
}

// A JPEG's start: SOI, an APP1 segment of Padding bytes, then SOF2 (progressive).
std::string JpegHead(int width, int height, int padding)
{
  // The segment length counts its own two bytes: padding 3000 gives 3002, written high byte first
  // as 0x0B, 0xBA.
  std::string head = Bytes({0xFF, 0xD8, 0xFF, 0xE1, (padding + 2) >> 8, (padding + 2) & 0xFF});
  head += std::string(static_cast<std::size_t>(padding), 'x');
  // The extra 0xFF bytes are legal fill before the marker code 0xC2. Length 17 is 8 plus 3 bytes
  // for each of 3 components, and height comes before width.
  head += Bytes({0xFF, 0xFF, 0xFF, 0xC2, 0, 17, 8, height >> 8, height & 0xFF, width >> 8, width & 0xFF, 3});
  return head + std::string(20, '\0');
}

// The chunk name must be four characters, trailing space included, and the payload under 256
// bytes, as only the low byte of its size is written. The RIFF size is four spaces, so it never
// matches the real length.
std::string RiffWebP(const std::string& chunk, const std::string& payload)
{
  std::string head = "RIFF" + std::string(4, '\x20') + "WEBP" + chunk + Bytes({static_cast<int>(payload.size()), 0, 0, 0});
  return head + payload + std::string(16, '\0');
}

TEST(ImageHeader, FormatAndSizeFromTheStart)
{
  test::TPngFixture png;
  png.Width = 300;
  png.Height = 7;
  png.Samples.assign(300 * 7 * 4, 0);
  // VP8L: signature 0x2F, then 14 bits width - 1, 14 bits height - 1.
  const std::uint32_t lossless = (49 - 1) | (64 - 1) << 14;
  // A known format with no size in reach expects 0 x 0: the PNG cut at 20 bytes still holds its
  // width but not its height. In the lossy WebP, 0x40 sets a scale bit above the 14-bit height;
  // left unmasked, 108 would read as 16492.
  const struct {
    const char* what;
    std::string head;
    TImageFormat format;
    int width;
    int height;
  } cases[] = {
      {"PNG", test::EncodeTestPng(png), TImageFormat::Png, 300, 7},
      {"PNG cut in its header", test::EncodeTestPng(png).substr(0, 20), TImageFormat::Png, 0, 0},
      {"JPEG after EXIF", JpegHead(640, 480, 3000), TImageFormat::Jpeg, 640, 480},
      {"JPEG cut before its frame", JpegHead(640, 480, 3000).substr(0, 1000), TImageFormat::Jpeg, 0, 0},
      {"WebP lossy", RiffWebP("VP8 ", Bytes({0, 0, 0, 0x9D, 0x01, 0x2A, 192, 0, 108, 0x40})), TImageFormat::WebP,
       192, 108},
      {"WebP lossless", RiffWebP("VP8L", Bytes({0x2F, static_cast<int>(lossless & 0xFF),
                                                static_cast<int>(lossless >> 8 & 0xFF),
                                                static_cast<int>(lossless >> 16 & 0xFF),
                                                static_cast<int>(lossless >> 24)})),
       TImageFormat::WebP, 49, 64},
      {"WebP extended", RiffWebP("VP8X", Bytes({0x10, 0, 0, 0, 0xFF, 0x01, 0, 0x0F, 0, 0})), TImageFormat::WebP, 512,
       16},
      {"GIF", "GIF89a" + Bytes({0x20, 0x03, 0x10, 0x00}), TImageFormat::Gif, 800, 16},
      {"SVG", "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- drawn -->\n<svg xmlns=\"http://www.w3.org/2000/svg\"/>",
       TImageFormat::Svg, 0, 0},
      {"vector drawable", "<vector xmlns:android=\"...\"/>", TImageFormat::Xml, 0, 0},
      {"adaptive icon", "  <adaptive-icon/>", TImageFormat::Xml, 0, 0},
      {"svgfoo element", "<svgfoo/>", TImageFormat::Xml, 0, 0},
      {"text", "hello", TImageFormat::Unknown, 0, 0},
      {"empty", "", TImageFormat::Unknown, 0, 0},
  };
  for (const auto& c : cases) {
    const TImageHeader header = IdentifyImage(c.head);
    EXPECT_EQ(header.Format, c.format) << c.what;
    EXPECT_EQ(header.Width, c.width) << c.what;
    EXPECT_EQ(header.Height, c.height) << c.what;
  }
}

TEST(ImageHeader, FilesThatCannotBeReadAreUnknown)
{
  test::TTempDir dir;
  // JPEG bytes under a PNG name show that content decides, not the extension.
  test::WriteFileBytes(dir / "a.png", JpegHead(3, 2, 10));
  EXPECT_EQ(IdentifyImageFile(dir / "a.png").Format, TImageFormat::Jpeg);
  EXPECT_EQ(ImageFormatName(IdentifyImageFile(dir / "a.png").Format), "JPEG");
  // A missing file and a folder give a result, not an exception, which would fail this test.
  EXPECT_EQ(IdentifyImageFile(dir / "missing.png").Format, TImageFormat::Unknown);
  EXPECT_EQ(IdentifyImageFile(dir.Path()).Format, TImageFormat::Unknown);
}

}  // namespace
}  // namespace quillfen
