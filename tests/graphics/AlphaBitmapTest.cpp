// The bitmap's pixel store, copying, and PNG output: what is written and that
// it reads back to the same pixels.
#include "graphics/AlphaBitmap.h"
#include "graphics/PngCodec.h"
#include "graphics/Resample.h"

#include "files/FileUtils.h"
#include "tests/support/PixelAsserts.h"
#include "tests/support/PngFixtures.h"
#include "tests/support/TempDir.h"

#include <functional>
#include <gtest/gtest.h>
#include <sstream>

namespace quillfen {
namespace {

using test::ExpectSamePixels;

using test::ListDir;
using test::ReadFileBytes;
using test::TTempDir;

// Every alpha value, each with a colour that differs from its neighbours,
// including colour under alpha 0.
TAlphaBitmap EveryAlpha()
{
  TAlphaBitmap bitmap(16, 16);
  // Pixel i sits in row i / 16, column i % 16, and the casts wrap modulo 256: i = 37 lands in row
  // 2, column 5 as blue 3, green 218, red 230, alpha 37. Pixel 0 has alpha 0 over green 255 and
  // red 5, so a codec that clears colour under full transparency is caught.
  for (int i = 0; i < 256; ++i)
    bitmap.ScanLine(i / 16)[i % 16] = {static_cast<std::uint8_t>(i * 7), static_cast<std::uint8_t>(255 - i),
                                       static_cast<std::uint8_t>(i * 13 + 5), static_cast<std::uint8_t>(i)};
  return bitmap;
}

// Saves and loads through one in-memory stream; its read position is still at the start after the
// write, so no rewind is needed.
TAlphaBitmap RoundTrip(const TAlphaBitmap& bitmap)
{
  std::stringstream stream;
  bitmap.SaveToStream(stream);
  TAlphaBitmap loaded;
  loaded.LoadFromStream(stream);
  return loaded;
}

struct TChunk {
  std::string Type;
  std::string Data;
};

// Walks the chunks after the 8-byte signature without checking their CRCs. The 12 is the length,
// type and CRC fields of 4 bytes each: IHDR at 8 holds 13 bytes, so the next chunk starts at 8 +
// 12 + 13 = 33.
std::vector<TChunk> Chunks(const std::string& png)
{
  std::vector<TChunk> chunks;
  for (std::size_t at = 8; at + 12 <= png.size();) {
    // Through unsigned char, since a plain char of 0x80 or more may be negative and would spread
    // ones over the other bytes of the length.
    const auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(png[i])); };
    const std::uint32_t length = byte(at) << 24 | byte(at + 1) << 16 | byte(at + 2) << 8 | byte(at + 3);
    chunks.push_back({png.substr(at + 4, 4), png.substr(at + 8, length)});
    at += 12 + length;
  }
  return chunks;
}

// An empty bitmap is written as zero bytes, since a PNG cannot have a side of 0.
TEST(AlphaBitmap, EmptyWhenEitherSideIsZero)
{
  TTempDir dir;
  for (auto [width, height] : {std::pair{0, 0}, {0, 5}, {5, 0}}) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    const TAlphaBitmap bitmap(width, height);
    EXPECT_TRUE(bitmap.Empty());
    std::stringstream stream;
    bitmap.SaveToStream(stream);
    EXPECT_TRUE(stream.str().empty());
    bitmap.SaveToFile(dir / "empty.png");
    EXPECT_EQ(ReadFileBytes(dir / "empty.png"), "");
  }
  EXPECT_FALSE(TAlphaBitmap(1, 1).Empty());
}

// Every way of sizing a bitmap, the resampler's result included, refuses
// more than 2^28 pixels with the same message, before allocating.
TEST(AlphaBitmap, SizesBeyondThePixelLimitAreRefused)
{
  const TAlphaBitmap small = test::MakeUniform(2, 2, {1, 2, 3, 255});
  // Catches EImageError alone, so a std::bad_alloc from an allocation tried too early escapes and
  // fails the test.
  const auto message = [](const std::function<void()>& make) {
    try {
      make();
    } catch (const EImageError& error) {
      return std::string(error.what());
    }
    return std::string("no error");
  };
  // One column over: 16384 x 16384 is exactly the 268435456 allowed.
  EXPECT_EQ(message([] { (void)TAlphaBitmap(16385, 16384); }),
            "Image too large: 16385 x 16384 pixels (at most 268435456 pixels)");
  // In 32 bits this product would wrap to -1600 and pass a plain comparison with the limit, so the
  // count has to be made in a wider type.
  EXPECT_EQ(message([] { TAlphaBitmap bitmap; bitmap.SetSize(1600, 2147483647); }),
            "Image too large: 1600 x 2147483647 pixels (at most 268435456 pixels)");
  // 2560000000 pixels, past the signed 32-bit range as well; the message names the target's size,
  // not the 2 x 2 source's.
  EXPECT_EQ(message([&small] { (void)ResampleBitmap(small, 1600, 1600000); }),
            "Image too large: 1600 x 1600000 pixels (at most 268435456 pixels)");
}

TEST(AlphaBitmap, PngRoundTripKeepsEveryPixel)
{
  for (const TAlphaBitmap& bitmap : {EveryAlpha(), test::MakeUniform(1, 1, {1, 2, 3, 4}),
                                     test::MakeUniform(3, 1, {9, 8, 7, 255}), test::MakePhotoLike(37, 23)}) {
    SCOPED_TRACE(std::to_string(bitmap.Width()) + " x " + std::to_string(bitmap.Height()));
    ExpectSamePixels(RoundTrip(bitmap), bitmap);
  }
}

// An opaque bitmap is stored as RGB (type 2), and a single pixel below 255 is enough to need RGBA
// (type 6).
TEST(AlphaBitmap, ColourTypeFollowsTransparency)
{
  const struct {
    const char* name;
    TAlphaBitmap bitmap;
    char colourType;
  } cases[] = {
      {"opaque", test::MakeUniform(4, 3, {10, 20, 30, 255}), 2},
      {"one pixel below 255", [] {
         TAlphaBitmap b = test::MakeUniform(4, 3, {10, 20, 30, 255});
         // The last pixel, one step below opaque: a scan that stops early or allows a tolerance
         // would choose RGB and lose it.
         b.ScanLine(2)[3].alpha = 254;
         return b;
       }(), 6},
      {"every alpha", EveryAlpha(), 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string png = EncodePng(c.bitmap);
    ASSERT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    const std::vector<TChunk> chunks = Chunks(png);
    // IHDR, at least one IDAT, IEND. With fewer chunks the loop over the middle ones would pass
    // without checking anything.
    ASSERT_GE(chunks.size(), 3u);
    const std::string& header = chunks.front().Data;
    EXPECT_EQ(chunks.front().Type, "IHDR");
    EXPECT_EQ(header[8], 8);   // bit depth
    EXPECT_EQ(header[9], c.colourType);
    EXPECT_EQ(header[12], 0);  // no interlace
    for (std::size_t i = 1; i + 1 < chunks.size(); ++i)
      EXPECT_EQ(chunks[i].Type, "IDAT");  // no ancillary chunks
    EXPECT_EQ(chunks.back().Type, "IEND");
    ExpectSamePixels(RoundTrip(c.bitmap), c.bitmap);
  }
}

// The writer's bytes are libpng's with the same settings, so files do not
// change with it: every size class of the window zlib is given (and the one
// the header names), an IDAT split at 8 KiB, both colour types, and random
// pixels, whose Paeth predictions take every branch.
TEST(AlphaBitmap, PngFilesAreLibpngsBytes)
{
  // A fixed seed gives the same pixels on each run. The top byte of the state is used because the
  // low bits of such a generator repeat after short periods.
  const auto noise = [](int width, int height, bool opaque) {
    TAlphaBitmap bitmap(width, height);
    std::uint32_t state = 12345;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        TBGRAPixel& pixel = bitmap.ScanLine(y)[x];
        for (std::uint8_t* channel : {&pixel.blue, &pixel.green, &pixel.red, &pixel.alpha}) {
          state = state * 1664525u + 1013904223u;
          *channel = static_cast<std::uint8_t>(state >> 24);
        }
        // Alpha is drawn first and then overwritten, so opaque and translucent noise of one size
        // share their colours.
        if (opaque)
          pixel.alpha = 255;
      }
    return bitmap;
  };
  // Noise hardly compresses, so its size carries through to the file: 64 x 64 RGB is 64 * (1 +
  // 192) = 12352 filtered bytes, enough for a second IDAT, and 123 x 77 RGBA is 37961, more than
  // zlib's largest window of 32768.
  const TAlphaBitmap cases[] = {
      test::MakeUniform(1, 1, {1, 2, 3, 4}), test::MakeUniform(1, 1, {1, 2, 3, 255}), noise(9, 1, false),
      noise(1, 6, true),  noise(3, 5, false),
      noise(7, 2, true),  test::MakePhotoLike(24, 24), noise(40, 40, false), noise(64, 64, true),
      test::MakePhotoLike(300, 211), noise(123, 77, false),
  };
  for (const TAlphaBitmap& bitmap : cases) {
    const bool alpha = HasTransparency(bitmap);
    SCOPED_TRACE(std::to_string(bitmap.Width()) + " x " + std::to_string(bitmap.Height()) + (alpha ? " RGBA" : " RGB"));
    test::TPngFixture fixture;
    fixture.Width = bitmap.Width();
    fixture.Height = bitmap.Height();
    fixture.ColorType = alpha ? 6 : 2;
    fixture.PaethRunLength = true;
    for (int y = 0; y < bitmap.Height(); ++y)
      for (int x = 0; x < bitmap.Width(); ++x) {
        const TBGRAPixel pixel = bitmap.ScanLine(y)[x];
        // The bitmap holds blue first, while PNG samples run red, green, blue, alpha.
        fixture.Samples.insert(fixture.Samples.end(), {pixel.red, pixel.green, pixel.blue});
        if (alpha)
          fixture.Samples.push_back(pixel.alpha);
      }
    // Comparing files rather than pixels also catches a changed filter, compression setting or
    // IDAT split, which would still decode correctly.
    EXPECT_EQ(EncodePng(bitmap), test::EncodeTestPng(fixture));
  }
}

TEST(AlphaBitmap, AssignMakesAnIndependentCopy)
{
  const TAlphaBitmap source = EveryAlpha();
  TAlphaBitmap copy(2, 2);
  copy.Assign(source);
  ExpectSamePixels(copy, source);
  copy.ScanLine(0)[0] = {1, 1, 1, 1};
  EXPECT_NE(source.ScanLine(0)[0], copy.ScanLine(0)[0]);

  // Self-assignment must keep the pixels; an Assign that resized or cleared its target first would
  // lose them. The changed pixel tells kept content from a fresh copy of the source.
  copy.Assign(copy);
  EXPECT_EQ(copy.ScanLine(0)[0], (TBGRAPixel{1, 1, 1, 1}));

  // A 0 x 7 source leaves 0 x 0, so the height of 7 does not survive either.
  copy.Assign(TAlphaBitmap(0, 7));
  EXPECT_TRUE(copy.Empty());
  EXPECT_EQ(copy.Width(), 0);
  EXPECT_EQ(copy.Height(), 0);
}

TEST(AlphaBitmap, SaveToFileReplacesAndLoadsBack)
{
  TTempDir dir;
  const std::string path = dir / "icon.png";
  test::WriteFileBytes(path, "an older, longer file that must go entirely");
  const TAlphaBitmap bitmap = EveryAlpha();
  bitmap.SaveToFile(path);
  TAlphaBitmap loaded;
  loaded.LoadFromFile(path);
  ExpectSamePixels(loaded, bitmap);
  // The listing also shows that saving leaves no temporary file beside the result.
  EXPECT_EQ(ListDir(dir.Path()), std::vector<std::string>{"icon.png"});
}

TEST(AlphaBitmap, SaveToFileFailureNamesTheFileAndLeavesNothing)
{
  TTempDir dir;
  // A folder in the file's place makes the save fail whatever the user's rights, which a read-only
  // folder would not do for root.
  dir.MakeDir("drawable-hdpi/icon.png");
  const std::string path = dir / "drawable-hdpi/icon.png";
  try {
    EveryAlpha().SaveToFile(path);
    FAIL() << "no error";
  } catch (const EInOutError& error) {
    EXPECT_EQ(std::string(error.what()), "Cannot create file \"" + path + "\": Is a directory");
  }
  // The one entry is the folder made above: the failed save neither removed it nor left a partial
  // file next to it.
  EXPECT_EQ(ListDir(dir / "drawable-hdpi"), std::vector<std::string>{"icon.png"});
}

}  // namespace
}  // namespace quillfen
