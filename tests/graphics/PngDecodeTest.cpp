// Reading PNG: every colour type and depth to the right pixels, and every kind
// of bad input to an error that names the file and the cause.
#include "graphics/AlphaBitmap.h"
#include "graphics/PngCodec.h"
#include "graphics/PngFileReader.h"
#include "tests/support/Deadline.h"

#include "files/FileUtils.h"
#include "tests/support/ChildRun.h"
#include "tests/support/PngChunks.h"
#include "tests/support/PngFixtures.h"
#include "tests/support/TempDir.h"

#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

namespace quillfen {
namespace {

using test::TPngFixture;
using test::TTempDir;

struct TDecodeCase {
  const char* Name;
  TPngFixture Fixture;
  std::vector<TBGRAPixel> Expected;  // row-major
};

TPngFixture Fixture(int width, int height, int colorType, int bitDepth, std::vector<std::uint16_t> samples,
              bool interlaced = false)
{
  TPngFixture fixture;
  fixture.Width = width;
  fixture.Height = height;
  fixture.ColorType = colorType;
  fixture.BitDepth = bitDepth;
  fixture.Interlaced = interlaced;
  fixture.Samples = std::move(samples);
  return fixture;
}

TBGRAPixel Gray(std::uint8_t level, std::uint8_t alpha = 255)
{
  return {level, level, level, alpha};
}

TBGRAPixel Rgba(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha = 255)
{
  return {blue, green, red, alpha};
}

std::vector<TDecodeCase> DecodeCases()
{
  std::vector<TDecodeCase> cases;
  // Gray at 1, 2 and 4 bits: levels spread evenly over 0..255.
  for (int depth : {1, 2, 4}) {
    const int top = (1 << depth) - 1;
    TDecodeCase c{"gray low depth", Fixture(4, 2, 0, depth, {}), {}};
    for (int i = 0; i < 8; ++i) {
      const int sample = (i * 5) % (top + 1);
      c.Fixture.Samples.push_back(static_cast<std::uint16_t>(sample));
      c.Expected.push_back(Gray(static_cast<std::uint8_t>(sample * 255 / top)));
    }
    cases.push_back(c);
  }
  cases.push_back({"gray 8", Fixture(3, 1, 0, 8, {0, 128, 255}), {Gray(0), Gray(128), Gray(255)}});
  // 16-bit samples keep their high byte: 0x12FF is 18, not 19.
  cases.push_back({"gray 16", Fixture(3, 1, 0, 16, {0x12FF, 0xFFFF, 0x0080}), {Gray(18), Gray(255), Gray(0)}});
  cases.push_back({"gray alpha 8", Fixture(2, 1, 4, 8, {200, 0, 7, 255}), {Gray(200, 0), Gray(7, 255)}});
  cases.push_back({"gray alpha 16", Fixture(1, 1, 4, 16, {0x12FF, 0x80FF}), {Gray(18, 128)}});
  cases.push_back({"rgb 8", Fixture(2, 1, 2, 8, {1, 2, 3, 250, 251, 252}), {Rgba(1, 2, 3), Rgba(250, 251, 252)}});
  cases.push_back({"rgb 16", Fixture(1, 1, 2, 16, {0x0102, 0xFEFF, 0x8000}), {Rgba(1, 254, 128)}});
  cases.push_back({"rgba 8", Fixture(2, 1, 6, 8, {1, 2, 3, 0, 4, 5, 6, 77}), {Rgba(1, 2, 3, 0), Rgba(4, 5, 6, 77)}});
  cases.push_back({"rgba 16", Fixture(1, 1, 6, 16, {0x11FF, 0x2200, 0x33AA, 0x44FF}), {Rgba(0x11, 0x22, 0x33, 0x44)}});
  // Palette at every depth, with a tRNS chunk shorter than the palette.
  for (int depth : {1, 2, 4, 8}) {
    TDecodeCase c{"palette", Fixture(2, 1, 3, depth, {0, 1}), {}};
    c.Fixture.Palette = {{10, 20, 30}, {40, 50, 60}};
    c.Fixture.PaletteAlpha = {128};
    c.Expected = {Rgba(10, 20, 30, 128), Rgba(40, 50, 60, 255)};
    cases.push_back(c);
  }
  TDecodeCase grayKey{"gray tRNS", Fixture(3, 1, 0, 8, {5, 6, 5}), {Gray(5, 0), Gray(6), Gray(5, 0)}};
  grayKey.Fixture.Transparent = std::array<std::uint16_t, 3>{5, 0, 0};
  cases.push_back(grayKey);
  TDecodeCase grayKey16{"gray 16 tRNS", Fixture(2, 1, 0, 16, {0x1234, 0x12FF}), {Gray(0x12, 0), Gray(0x12)}};
  grayKey16.Fixture.Transparent = std::array<std::uint16_t, 3>{0x1234, 0, 0};
  cases.push_back(grayKey16);
  TDecodeCase rgbKey{"rgb tRNS", Fixture(2, 1, 2, 8, {1, 2, 3, 1, 2, 4}), {Rgba(1, 2, 3, 0), Rgba(1, 2, 4)}};
  rgbKey.Fixture.Transparent = std::array<std::uint16_t, 3>{1, 2, 3};
  cases.push_back(rgbKey);
  // Interlaced: every Adam7 pass holds some of these pixels.
  TDecodeCase interlaced{"interlaced rgba", Fixture(9, 9, 6, 8, {}, true), {}};
  for (int i = 0; i < 81; ++i) {
    const auto v = static_cast<std::uint8_t>(i * 3);
    interlaced.Fixture.Samples.insert(interlaced.Fixture.Samples.end(), {v, static_cast<std::uint16_t>(255 - v), 7, v});
    interlaced.Expected.push_back(Rgba(v, static_cast<std::uint8_t>(255 - v), 7, v));
  }
  cases.push_back(interlaced);
  return cases;
}

TEST(PngDecode, EveryColourTypeAndDepth)
{
  for (const TDecodeCase& c : DecodeCases()) {
    SCOPED_TRACE(std::string(c.Name) + " depth " + std::to_string(c.Fixture.BitDepth));
    std::istringstream stream(test::EncodeTestPng(c.Fixture));
    TAlphaBitmap bitmap;
    bitmap.LoadFromStream(stream);
    ASSERT_EQ(bitmap.Width(), c.Fixture.Width);
    ASSERT_EQ(bitmap.Height(), c.Fixture.Height);
    for (std::size_t i = 0; i < c.Expected.size(); ++i)
      EXPECT_EQ(bitmap.Data()[i], c.Expected[i]) << "pixel " << i;
  }
}

std::string Big32(std::uint32_t value)
{
  return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
          static_cast<char>(value)};
}

// A header that claims Width x Height RGBA pixels, followed by no pixels.
std::string HugeHeaderPng(std::uint32_t width = 100000, std::uint32_t height = 100000, bool interlaced = false)
{
  const std::string header =
      Big32(width) + Big32(height) + std::string("\x08\x06\x00\x00", 4) + std::string(1, interlaced ? 1 : 0);
  return "\x89PNG\r\n\x1a\n" + test::PngChunk("IHDR", header) + test::PngChunk("IDAT", "\x78\x9c") + test::PngChunk("IEND", "");
}

TEST(PngDecode, BadInputNamesTheFileAndTheCause)
{
  TTempDir dir;
  const std::string good = test::EncodeTestPng(Fixture(8, 8, 6, 8, std::vector<std::uint16_t>(256, 90)));
  std::string badCrc = good;
  const std::size_t idat = good.find("IDAT");
  const auto idatLength = static_cast<std::size_t>(static_cast<unsigned char>(good[idat - 1]));  // small image
  badCrc[idat + 4 + idatLength] ^= 0x55;
  std::string badSignature = good;
  badSignature[1] = 'Q';
  dir.MakeDir("folder.png");

  const struct {
    const char* name;
    std::optional<std::string> bytes;  // none: no such file, or the folder
    const char* cause;
  } cases[] = {
      {"missing.png", std::nullopt, "Cannot open file \"%\": No such file or directory"},
      {"folder.png", std::nullopt, "Cannot open file \"%\": Is a directory"},
      {"empty.png", "", "Cannot read image \"%\": Unexpected end of file"},
      {"photo.jpg", std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01", 13),
       "Cannot read image \"%\": Premature end of JPEG file"},  // read as the JPEG it is
      {"notes.png", "just some text\n", "Cannot read image \"%\": Not a PNG file"},
      {"signature.png", badSignature, "Cannot read image \"%\": Not a PNG file"},
      {"truncated.png", good.substr(0, good.size() / 2), "Cannot read image \"%\": Unexpected end of file"},
      {"no-end.png", good.substr(0, good.size() - 12), "Cannot read image \"%\": Unexpected end of file"},
      {"crc.png", badCrc, "Cannot read image \"%\": IDAT: CRC error"},
      {"huge.png", HugeHeaderPng(),
       "Cannot read image \"%\": Image too large: 100000 x 100000 pixels (at most 268435456 pixels)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir / c.name;
    if (c.bytes)
      test::WriteFileBytes(path, *c.bytes);
    std::string expected = c.cause;
    expected.replace(expected.find('%'), 1, path);
    TAlphaBitmap bitmap = test::MakeUniform(2, 3, {1, 2, 3, 4});
    try {
      bitmap.LoadFromFile(path);
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(std::string(error.what()), expected);
    }
    // A failed load leaves the bitmap as it was.
    ASSERT_EQ(bitmap.Width(), 2);
    ASSERT_EQ(bitmap.Height(), 3);
    EXPECT_EQ(bitmap.Data()[5], (TBGRAPixel{1, 2, 3, 4}));
  }
}

// Sizes are refused from the header alone, before any pixel memory is taken:
// by libpng beyond 1000000 on either side (its default user limit; it says
// only "Invalid IHDR data"), by the bitmap beyond 2^28 pixels.
// Long thin images within both limits decode.
TEST(PngDecode, SizeLimits)
{
  const struct {
    std::uint32_t width;
    std::uint32_t height;
    const char* message;  // empty: decodes
  } cases[] = {
      {1000000, 1, ""},
      {1, 1000000, ""},
      {1000001, 1, "Invalid IHDR data"},
      {1, 1000001, "Invalid IHDR data"},
      {20000, 20000, "Image too large: 20000 x 20000 pixels (at most 268435456 pixels)"},
      {1000000, 269, "Image too large: 1000000 x 269 pixels (at most 268435456 pixels)"},
      {0x80000000u, 1, "PNG unsigned integer out of range"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    const std::string message = c.message;
    std::istringstream stream(message.empty()
                                  ? test::EncodeTestPng(Fixture(int(c.width), int(c.height), 0, 1, {}))
                                  : HugeHeaderPng(c.width, c.height));
    TAlphaBitmap bitmap;
    try {
      bitmap.LoadFromStream(stream);
      EXPECT_EQ(message, "");
      EXPECT_EQ(bitmap.Width(), int(c.width));
      EXPECT_EQ(bitmap.Height(), int(c.height));
    } catch (const EImageError& error) {
      EXPECT_EQ(error.what(), message);
    }
  }
}

// What a read in a child process gave: its error, and how far its peak
// memory grew.
struct TChildRead {
  std::string Message;
  long GrowthKiB = -1;
};

TChildRead ReadInChild(const std::function<void()>& read)
{
  const test::TChildRun run = test::RunInChild([&] {
    read();
    return std::string("read without error");
  });
  return {run.Report, run.GrowthKiB};
}

// A tiny file whose chunk claims gigabytes (and ends a few bytes in): refused
// as cut short without reading or allocating what it claims, from a file
// (whose size shows it at once) and from a pipe (where the chunk is skipped).
TEST(PngDecode, AChunkClaimingMoreThanTheFileHoldsTakesNoMemory)
{
  TTempDir dir;
  const auto claiming = [](std::size_t size, const char* type, std::uint32_t claim) {
    std::string png = test::PngStart(1, 1, 6);
    for (int shift = 24; shift >= 0; shift -= 8)
      png += static_cast<char>(claim >> shift & 0xFF);
    png += type;
    png.resize(size, 'k');
    return png;
  };
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"itxt.png", claiming(270, "iTXt", 1900000000)},
      {"text.png", claiming(120, "tEXt", 512u << 20)},
  };
  constexpr long MostKiB = 8 * 1024;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir / c.name;
    test::WriteFileBytes(path, c.bytes);
    const TChildRead file = ReadInChild([&] { TAlphaBitmap().LoadFromFile(path); });
    EXPECT_EQ(file.Message, "Cannot read image \"" + path + "\": Unexpected end of file");
    EXPECT_GE(file.GrowthKiB, 0);
    if (test::PeakMemoryIsTheProgramsOwn()) {
      EXPECT_LT(file.GrowthKiB, MostKiB);
    }
    const TChildRead pipe = ReadInChild([&] {
      int ends[2];
      if (::pipe(ends) != 0 || ::write(ends[1], c.bytes.data(), c.bytes.size()) != ssize_t(c.bytes.size()))
        throw std::runtime_error("no pipe");
      ::close(ends[1]);
      (void)TPngFileReader("/dev/fd/" + std::to_string(ends[0]), TInputKinds::RegularOrPipe).ReadImage();
    });
    EXPECT_NE(pipe.Message.find("\": Unexpected end of file"), std::string::npos) << pipe.Message;
    EXPECT_GE(pipe.GrowthKiB, 0);
    if (test::PeakMemoryIsTheProgramsOwn()) {
      EXPECT_LT(pipe.GrowthKiB, MostKiB);
    }
  }
}

// An interlaced source is read whole before its rows can be used, so the
// streaming reader holds it to a quarter of the bitmap limit.
TEST(PngDecode, TheStreamingReaderLimitsInterlacedImages)
{
  TTempDir dir;
  const struct {
    std::uint32_t width, height;
    bool interlaced;
    const char* message;  // empty: the header is accepted
  } cases[] = {
      {8192, 8192, true, ""},
      {8193, 8192, true, "Interlaced image too large: 8193 x 8192 pixels (at most 67108864 pixels)"},
      {16384, 16384, true, "Interlaced image too large: 16384 x 16384 pixels (at most 67108864 pixels)"},
      {16384, 16384, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    const std::string path = dir / "big.png";
    test::WriteFileBytes(path, HugeHeaderPng(c.width, c.height, c.interlaced));
    try {
      const TPngFileReader reader(path);
      EXPECT_EQ(std::string(c.message), "");
      EXPECT_EQ(reader.Interlaced(), c.interlaced);
    } catch (const EImageError& error) {
      EXPECT_EQ(error.what(), "Cannot read image \"" + path + "\": " + c.message);
    }
  }
}

// What is not a regular file is refused at once, without waiting for a
// writer or reading for ever; only the streaming reader takes a pipe when
// asked, and reads it front to back.
TEST(PngDecode, SourcesThatAreNotRegularFiles)
{
  TTempDir dir;
  ASSERT_EQ(::mkfifo((dir / "pipe.png").c_str(), 0644), 0);
  ASSERT_EQ(::symlink("pipe.png", (dir / "to-pipe.png").c_str()), 0);
  ASSERT_EQ(::symlink("/dev/zero", (dir / "zero.png").c_str()), 0);
  const struct {
    const char* name;
    const char* cause;
  } cases[] = {
      {"pipe.png", "Is a named pipe (FIFO), not a regular file"},
      {"to-pipe.png", "Is a named pipe (FIFO), not a regular file"},
      {"zero.png", "Is a character device, not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const test::TDeadline deadline(10, c.name);
    TAlphaBitmap bitmap;
    try {
      bitmap.LoadFromFile(dir / c.name);
      ADD_FAILURE() << "no error";
    } catch (const EInOutError& error) {
      EXPECT_EQ(error.what(), "Cannot open file \"" + (dir / c.name) + "\": " + c.cause);
    }
    EXPECT_THROW(TPngFileReader reader(dir / c.name), EInOutError);
  }

  const TAlphaBitmap image = test::MakePhotoLike(40, 30);
  const std::string bytes = EncodePng(image);
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  ASSERT_EQ(::write(ends[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  ::close(ends[1]);
  {
    const test::TDeadline deadline(10, "reading a pipe");
    TPngFileReader reader("/dev/fd/" + std::to_string(ends[0]), TInputKinds::RegularOrPipe);
    ASSERT_EQ(reader.Width(), 40);
    std::vector<TBGRAPixel> row(40);
    for (int y = 0; y < 30; ++y) {
      reader.ReadRow(row.data());
      EXPECT_TRUE(std::equal(row.begin(), row.end(), image.ScanLine(y))) << "row " << y;
    }
    reader.ReadEnd();
  }
  ::close(ends[0]);
}

TEST(PngDecode, StreamReadsOneImageAndStopsAfterIt)
{
  const std::string first = test::EncodeTestPng(Fixture(1, 1, 2, 8, {1, 2, 3}));
  const std::string second = test::EncodeTestPng(Fixture(2, 1, 0, 8, {9, 9}));
  std::istringstream stream(first + second);
  TAlphaBitmap bitmap;
  bitmap.LoadFromStream(stream);
  EXPECT_EQ(bitmap.Data()[0], Rgba(1, 2, 3));
  bitmap.LoadFromStream(stream);
  EXPECT_EQ(bitmap.Width(), 2);
  EXPECT_EQ(bitmap.Data()[1], Gray(9));
}

}  // namespace
}  // namespace quillfen
