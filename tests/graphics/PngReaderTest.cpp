// The own reader of 8-bit RGB and RGBA image data against libpng: the same
// pixels over every filter, width, deflate kind and IDAT split, with the
// vector and the plain unfiltering; and on every damage it meets, libpng's
// verdict and message, also when the damage comes after rows already given.
#include "graphics/Adler32.h"
#include "graphics/PngCodec.h"
#include "graphics/PngFilter.h"
#include "graphics/PngUnfilter.h"

#include "tests/support/PngChunks.h"
#include "tests/support/PngFixtures.h"

#include <gtest/gtest.h>
#include <zlib.h>
#include <functional>
#include <sstream>
#include <vector>
#include <streambuf>

namespace quillfen {
namespace {

using test::TDeflateKind;

struct TOutcome {
  bool Decoded = false;
  std::string Message;
  int Width = 0;
  int Height = 0;
  std::vector<TBGRAPixel> Pixels;  // of the rows read, up to a failure
  bool StartedOwn = false;          // the own reader took the image data
  bool EndedOwn = false;            // and kept it to the end, without handing back to libpng

  friend bool operator==(const TOutcome& a, const TOutcome& b)
  {
    return a.Decoded == b.Decoded && a.Message == b.Message && a.Width == b.Width && a.Height == b.Height &&
           a.Pixels == b.Pixels;
  }
};

// Row by row, as the command reads, so that a failure also shows at which row.
TOutcome Decode(const std::string& png, TPngDecoder decoder)
{
  std::istringstream stream(png);
  TOutcome outcome;
  try {
    TPngRowReader reader(stream, decoder);
    outcome.StartedOwn = reader.UsesOwnDecoder();
    outcome.Width = reader.Width();
    outcome.Height = reader.Height();
    std::vector<TBGRAPixel> row(static_cast<std::size_t>(reader.Width()));
    for (int y = 0; y < reader.Height(); ++y) {
      reader.ReadRow(row.data());
      outcome.Pixels.insert(outcome.Pixels.end(), row.begin(), row.end());
    }
    reader.ReadEnd();
    outcome.Decoded = true;
    outcome.EndedOwn = reader.UsesOwnDecoder();
  } catch (const EImageError& error) {
    outcome.Message = error.what();
  }
  return outcome;
}

// Bytes with runs, ramps and noise, so that every Paeth branch is taken.
std::vector<std::uint8_t> Pixels(int width, int height, int channels, std::uint32_t seed)
{
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * channels);
  std::uint32_t state = seed;
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    state = state * 1664525u + 1013904223u;
    const std::uint32_t kind = (i / 7 + seed) % 3;
    pixels[i] = static_cast<std::uint8_t>(kind == 0 ? state >> 24 : kind == 1 ? i * 3 : 200);
  }
  return pixels;
}

struct TImage {
  int Width;
  int Height;
  int Channels;
  std::vector<int> Filters;
  TDeflateKind Kind;
  std::vector<std::size_t> Pieces;
};

std::string Png(const TImage& image, int dataRows = -1)
{
  const auto pixels = Pixels(image.Width, image.Height + 1, image.Channels, static_cast<std::uint32_t>(image.Width));
  const int rows = dataRows < 0 ? image.Height : dataRows;
  const std::string filtered = test::FilterRows(pixels, image.Width, rows, image.Channels, image.Filters);
  return test::PngStart(static_cast<std::uint32_t>(image.Width), static_cast<std::uint32_t>(image.Height),
                        image.Channels == 4 ? 6 : 2) +
         test::IdatAndEnd(test::DeflateBytes(filtered, image.Kind), image.Pieces);
}

void ExpectSameAsLibpng(const std::string& png, bool ownExpected)
{
  const TOutcome libpng = Decode(png, TPngDecoder::Libpng);
  for (TPngDecoder decoder : {TPngDecoder::Own, TPngDecoder::OwnPlain}) {
    const TOutcome own = Decode(png, decoder);
    EXPECT_EQ(own.StartedOwn, ownExpected);
    EXPECT_TRUE(own == libpng) << "own: " << (own.Decoded ? "decoded" : own.Message)
                               << "; libpng: " << (libpng.Decoded ? "decoded" : libpng.Message);
  }
}

// The writer's Paeth filter: the vector lanes give the plain code's bytes, at
// every width around their eight-byte steps, and the reader's unfilter gives
// the row back.
TEST(PngFilter, PaethRowsUnfilterToTheRowInVectorLanesAndPlain)
{
  std::uint32_t state = 99;
  const auto random = [&state] {
    state = state * 1664525u + 1013904223u;
    return static_cast<std::uint8_t>(state >> 24);
  };
  for (const int channels : {3, 4})
    for (std::size_t pixels = 1; pixels <= 19; ++pixels) {
      SCOPED_TRACE(std::to_string(channels) + " channels, " + std::to_string(pixels) + " pixels");
      const std::size_t size = pixels * static_cast<std::size_t>(channels);
      std::vector<std::uint8_t> above(size + UnfilterPadding), row(size + UnfilterPadding);
      for (std::size_t i = 0; i < size; ++i) {
        above[i] = random();
        row[i] = i % 5 == 0 ? above[i] : random();  // some ties between the predictors
      }
      std::vector<std::uint8_t> vector(size + UnfilterPadding), plain(size);
      FilterPaethRow(row.data(), above.data(), vector.data(), size, channels, true);
      FilterPaethRow(row.data(), above.data(), plain.data(), size, channels, false);
      EXPECT_TRUE(std::equal(plain.begin(), plain.end(), vector.begin()));
      ASSERT_TRUE(UnfilterRow(4, vector.data(), above.data(), size, channels, false));
      EXPECT_TRUE(std::equal(row.begin(), row.begin() + static_cast<std::ptrdiff_t>(size), vector.begin()));
    }
}

TEST(PngReader, SamePixelsAsLibpngOverFiltersWidthsAndStreams)
{
  const std::vector<std::vector<int>> filters = {{0}, {1}, {2}, {3}, {4}, {4, 0, 3, 1, 2}};
  const TDeflateKind kinds[] = {TDeflateKind::Stored, TDeflateKind::Fixed, TDeflateKind::Dynamic,
                                TDeflateKind::RunLength};
  const std::vector<std::vector<std::size_t>> pieces = {{1u << 20}, {1}, {7, 0, 13}, {64, 5}};
  for (int channels : {3, 4})
    for (int width = 1; width <= 37; ++width)
      for (std::size_t f = 0; f < filters.size(); ++f) {
        const std::size_t n = static_cast<std::size_t>(width) + f;
        const TImage image{width, 1 + width % 6, channels, filters[f], kinds[n % 4], pieces[(n / 4) % 4]};
        SCOPED_TRACE(std::to_string(channels) + " channels, width " + std::to_string(width) + ", filters " +
                     std::to_string(f));
        const std::string png = Png(image);
        ASSERT_TRUE(Decode(png, TPngDecoder::Libpng).Decoded);
        ExpectSameAsLibpng(png, true);
      }
}

// Larger than one batch of inflated rows, in libpng's and other splits.
TEST(PngReader, SamePixelsAsLibpngOnLargerImages)
{
  for (const TImage& image : {TImage{300, 301, 4, {4, 4, 1, 2, 3, 0}, TDeflateKind::Dynamic, {8192}},
                              TImage{523, 290, 3, {4}, TDeflateKind::RunLength, {100000, 3}},
                              TImage{1200, 70, 4, {2, 4}, TDeflateKind::Stored, {1u << 24}}}) {
    SCOPED_TRACE(std::to_string(image.Width) + " x " + std::to_string(image.Height));
    ExpectSameAsLibpng(Png(image), true);
  }
  const TAlphaBitmap photo = test::MakePhotoLike(260, 300);
  ExpectSameAsLibpng(EncodePng(photo), true);
  std::istringstream stream(EncodePng(photo));
  const TAlphaBitmap decoded = DecodePng(stream);
  EXPECT_TRUE(std::equal(decoded.Data(), decoded.Data() + decoded.PixelCount(), photo.Data()));
}

std::string WithChunkBefore(std::string png, const std::string& type, const std::string& chunk, int which = 0)
{
  std::size_t at = png.find(type);
  for (; which > 0; --which)
    at = png.find(type, at + 1);
  return png.insert(at - 4, chunk);
}

std::string LastChunkOf(const std::string& png, const std::string& type)
{
  return png.substr(png.rfind(type) - 4);
}

// Damage that libpng may or may not forgive: the own reader hands each case
// to libpng, which gives the same result as when it reads the file alone.
// The reader's own Adler-32 against zlib's: lengths around the vector
// blocks and the span after which the sums are reduced, bytes that make the
// sums largest, and a value continued over uneven pieces.
TEST(PngReader, Adler32IsZlibs)
{
  const std::size_t lengths[] = {0, 1, 15, 16, 17, 31, 5551, 5552, 5553, 3 * 5552 + 7, 100000};
  const auto zlibs = [](std::uint32_t adler, const std::uint8_t* data, std::size_t size) {
    return static_cast<std::uint32_t>(adler32(adler, data, static_cast<uInt>(size)));
  };
  for (const std::uint8_t fill : {0x00, 0xFF, 0x5A})
    for (const std::size_t length : lengths) {
      SCOPED_TRACE(std::to_string(length) + " bytes of " + std::to_string(fill));
      std::vector<std::uint8_t> bytes(length, fill);
      if (fill == 0x5A)
        bytes = Pixels(static_cast<int>(length), 1, 1, 7);
      EXPECT_EQ(Adler32(1, bytes.data(), length), zlibs(1, bytes.data(), length));
      const std::size_t cut = length / 3 + 1;
      if (cut < length) {
        const std::uint32_t first = Adler32(1, bytes.data(), cut);
        EXPECT_EQ(Adler32(first, bytes.data() + cut, length - cut), zlibs(1, bytes.data(), length));
      }
    }
}

TEST(PngReader, LibpngsVerdictOnEveryDamage)
{
  const TImage small{9, 7, 4, {4, 0, 3, 1, 2}, TDeflateKind::Dynamic, {20}};
  const TImage large{300, 300, 4, {4, 2}, TDeflateKind::Dynamic, {8192}};
  using TDamage = std::function<std::string(const TImage&)>;
  const auto flipAt = [](std::string png, std::size_t at) {
    png[at] = static_cast<char>(png[at] ^ 0x40);
    return png;
  };
  const auto idatStream = [](const TImage& image, const std::function<std::string(std::string)>& change) {
    const auto pixels = Pixels(image.Width, image.Height, image.Channels, static_cast<std::uint32_t>(image.Width));
    const std::string filtered = test::FilterRows(pixels, image.Width, image.Height, image.Channels, image.Filters);
    return test::PngStart(static_cast<std::uint32_t>(image.Width), static_cast<std::uint32_t>(image.Height), 6) +
           test::IdatAndEnd(change(test::DeflateBytes(filtered, image.Kind)), image.Pieces);
  };
  const struct {
    const char* name;
    TDamage damage;
  } cases[] = {
      {"CRC of the last IDAT",
       [&](const TImage& i) {
         const std::string png = Png(i);
         return flipAt(png, png.size() - 13);
       }},
      {"Adler-32",
       [&](const TImage& i) {
         return idatStream(i, [](std::string z) {
           z.back() = static_cast<char>(z.back() ^ 1);
           return z;
         });
       }},
      {"too little data", [&](const TImage& i) { return Png(i, i.Height - 1); }},
      {"too much data", [&](const TImage& i) { return Png(i, i.Height + 1); }},
      {"data after the stream", [&](const TImage& i) { return idatStream(i, [](std::string z) { return z + "xyz"; }); }},
      {"empty IDAT after the data",
       [&](const TImage& i) { return WithChunkBefore(Png(i), "IEND", test::PngChunk("IDAT", "")); }},
      {"bad CRC of a text chunk after the data",
       [&](const TImage& i) {
         const std::string png = WithChunkBefore(Png(i), "IEND", test::PngChunk("tEXt", "a b"));
         return flipAt(png, png.size() - 13);
       }},
      {"letters that are no chunk type after the data",
       [&](const TImage& i) { return WithChunkBefore(Png(i), "IEND", test::PngChunk("t3Xt", "a")); }},
      {"unknown critical chunk after the data",
       [&](const TImage& i) { return WithChunkBefore(Png(i), "IEND", test::PngChunk("CRIT", "1")); }},
      {"text between IDATs",
       [&](const TImage& i) { return WithChunkBefore(Png(i), "IDAT", test::PngChunk("tEXt", "a\0b"), 2); }},
      {"no IEND", [&](const TImage& i) {
         const std::string png = Png(i);
         return png.substr(0, png.size() - LastChunkOf(png, "IEND").size());
       }},
      {"IEND with data",
       [&](const TImage& i) {
         const std::string png = Png(i);
         return png.substr(0, png.size() - 12) + test::PngChunk("IEND", "x");
       }},
      {"bad CRC of IEND", [&](const TImage& i) { return flipAt(Png(i), Png(i).size() - 1); }},
      {"filter type 5",
       [&](const TImage& i) {
         TImage bad = i;
         bad.Filters = {0, 0, 5};
         return Png(bad);
       }},
      {"preset dictionary",
       [&](const TImage& i) { return idatStream(i, [](std::string z) { return z.replace(0, 2, "\x78\xBB"); }); }},
      // A window of 256 bytes that the stream's distances go beyond.
      {"window too small",
       [&](const TImage& i) { return idatStream(i, [](std::string z) { return z.replace(0, 2, "\x08\x1D"); }); }},
      {"window over 32 KiB",
       [&](const TImage& i) { return idatStream(i, [](std::string z) { return z.replace(0, 2, "\x88\x1C"); }); }},
      {"cut inside the data", [&](const TImage& i) {
         const std::string png = Png(i);
         return png.substr(0, png.size() - 40);
       }},
      // libpng checks the last IDAT's CRC when it gives the last row.
      {"cut before the last IDAT's CRC", [&](const TImage& i) {
         const std::string png = Png(i);
         return png.substr(0, png.size() - 14);
       }},
  };
  for (const auto& c : cases)
    for (const TImage* image : {&small, &large}) {
      SCOPED_TRACE(std::string(c.name) + (image == &small ? ", small" : ", large"));
      ExpectSameAsLibpng(c.damage(*image), true);
    }
}

// Chunks that common tools write after the image data (text, time, EXIF,
// private ones) are skipped with their CRCs checked: the own reader keeps
// the image to its end instead of handing it to libpng to decode again.
TEST(PngReader, AncillaryChunksAfterTheDataStayOnTheOwnReader)
{
  using namespace std::string_literals;
  const std::string trailers[] = {
      test::PngChunk("tEXt", "Software\0hand made"s),
      test::PngChunk("tIME", "\x07\xEA\x0C\x10\x0E\x00\x00"s) + test::PngChunk("eXIf", "MM\0*\0\0\0\x08\0\0"s),
      test::PngChunk("prVt", "") + test::PngChunk("zTXt", "k\0\0"s + std::string(5, 'z')),
      // longer than one piece of the reader's input
      test::PngChunk("iTXt", "k\0\0\0\0"s + std::string(100000, 'i')),
  };
  const TImage small{9, 7, 3, {4, 1}, TDeflateKind::Dynamic, {20}};
  const TImage large{300, 300, 4, {4, 2}, TDeflateKind::Dynamic, {8192}};
  for (const TImage* image : {&small, &large})
    for (const std::string& trailer : trailers) {
      SCOPED_TRACE(trailer.substr(4, 4) + (image == &small ? ", small" : ", large"));
      const std::string png = WithChunkBefore(Png(*image), "IEND", trailer);
      const TOutcome own = Decode(png, TPngDecoder::Own);
      EXPECT_TRUE(own.Decoded) << own.Message;
      EXPECT_TRUE(own.EndedOwn);
      EXPECT_TRUE(own == Decode(png, TPngDecoder::Libpng));
    }
}

// A stream that can only be read forward.
class TForwardOnly : public std::streambuf {
public:
  explicit TForwardOnly(std::string bytes) : FBytes(std::move(bytes))
  {
    setg(FBytes.data(), FBytes.data(), FBytes.data() + FBytes.size());
  }

private:
  std::string FBytes;
};

// Every other kind of image, and a stream that cannot go back to read the
// image again, are libpng's alone.
TEST(PngReader, OtherImagesAreLibpngsAlone)
{
  test::TPngFixture palette;
  palette.ColorType = 3;
  palette.Samples = {0};
  palette.Palette = {{1, 2, 3}};
  test::TPngFixture rgb16;
  rgb16.ColorType = 2;
  rgb16.BitDepth = 16;
  rgb16.Samples = {1, 2, 3};
  test::TPngFixture interlaced;
  interlaced.Interlaced = true;
  interlaced.Samples = {1, 2, 3, 4};
  test::TPngFixture keyed;
  keyed.ColorType = 2;
  keyed.Samples = {1, 2, 3};
  keyed.Transparent = std::array<std::uint16_t, 3>{1, 2, 3};
  test::TPngFixture gray;
  gray.ColorType = 0;
  gray.Samples = {9};
  for (const test::TPngFixture& fixture : {palette, rgb16, interlaced, keyed, gray}) {
    std::istringstream stream(test::EncodeTestPng(fixture));
    EXPECT_FALSE(TPngRowReader(stream).UsesOwnDecoder());
  }
  const TAlphaBitmap photo = test::MakePhotoLike(5, 4);
  TForwardOnly buffer(EncodePng(photo));
  std::istream stream(&buffer);
  TPngRowReader reader(stream);
  EXPECT_FALSE(reader.UsesOwnDecoder());
  const TAlphaBitmap decoded = reader.ReadImage();
  EXPECT_TRUE(std::equal(decoded.Data(), decoded.Data() + decoded.PixelCount(), photo.Data()));
}

}  // namespace
}  // namespace quillfen
