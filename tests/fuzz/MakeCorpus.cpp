// Writes the fuzz targets' seed corpus: small valid inputs of each kind, made
// here so that none is copied from elsewhere. Run by scripts/fuzz-corpus;
// the files it writes are committed under tests/fuzz/corpus/<target>/.
#include "graphics/PngCodec.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/PngChunks.h"
#include "tests/support/PngFixtures.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <vector>

using namespace quillfen;
using test::TPngFixture;

namespace {

// Builds small PNG, JPEG, WebP, SVG, pixel, settings, path, number, XML and JSON inputs in memory
// and writes each one to a file named Root/target/name. Root is the one piece of state the
// builders share, so main sets it before calling them; after that they don't depend on each other
// and could run in another order. The content is computed or spelled out here, with no clock or
// random source in this code. Several seeds start with a few bytes of parameters ahead of the
// document, so a seed's layout has to change together with the target that reads it.
std::filesystem::path Root;

// Binary mode keeps line breaks inside the bytes unchanged, and writing a std::string goes by its
// length, so embedded zero bytes survive. The temporary stream closes at the end of its statement.
// An existing folder is fine, and a seed of the same name is overwritten.
void Save(const std::string& target, const std::string& name, const std::string& bytes)
{
  const std::filesystem::path folder = Root / target;
  std::filesystem::create_directories(folder);
  std::ofstream(folder / name, std::ios::binary) << bytes;
}

// Fills the samples with a fixed pattern that the seeds below rely on. At 8 bits it starts 11, 48,
// 85, 122, so the first RGB pixel is (11, 48, 85).
TPngFixture Fixture(int width, int height, int colorType, int bitDepth)
{
  TPngFixture fixture;
  fixture.Width = width;
  fixture.Height = height;
  fixture.ColorType = colorType;
  fixture.BitDepth = bitDepth;
  // Samples per pixel for PNG's colour types: 2 is RGB, 4 is gray with alpha, 6 is RGBA. Gray (0)
  // and palette (3) both fall through to one.
  const int channels = colorType == 2 ? 3 : colorType == 4 ? 2 : colorType == 6 ? 4 : 1;
  const int top = (1 << bitDepth) - 1;
  // The step 37 is odd and the range a power of two, so every value of the depth turns up before
  // the pattern repeats. At 1 bit the samples simply alternate 1, 0, 1, 0.
  for (int i = 0; i < width * height * channels; ++i)
    fixture.Samples.push_back(static_cast<std::uint16_t>((i * 37 + 11) % (top + 1)));
  return fixture;
}

void PngSeeds()
{
  Save("png", "gray-1", test::EncodeTestPng(Fixture(5, 3, 0, 1)));
  Save("png", "gray-16", test::EncodeTestPng(Fixture(3, 2, 0, 16)));
  Save("png", "gray-alpha-8", test::EncodeTestPng(Fixture(3, 3, 4, 8)));
  Save("png", "rgb-8", test::EncodeTestPng(Fixture(4, 3, 2, 8)));
  Save("png", "rgba-16", test::EncodeTestPng(Fixture(2, 2, 6, 16)));
  TPngFixture interlaced = Fixture(9, 9, 6, 8);
  interlaced.Interlaced = true;
  Save("png", "rgba-interlaced", test::EncodeTestPng(interlaced));
  TPngFixture palette = Fixture(6, 2, 3, 4);
  // Palette samples are indices, and 4 bits allow 0 to 15 while the palette below has three
  // entries. The remainder keeps them in range: 11, 0, 5 become 2, 0, 2.
  for (auto& sample : palette.Samples)
    sample %= 3;
  palette.Palette = {{10, 20, 30}, {40, 50, 60}, {250, 0, 7}};
  // Two alphas for three colours: PNG treats palette entries past the end of the list as opaque,
  // so the seed has a half-clear, a clear and an opaque entry.
  palette.PaletteAlpha = {128, 0};
  Save("png", "palette-trns", test::EncodeTestPng(palette));
  TPngFixture key = Fixture(3, 1, 2, 8);
  // Equals the first pixel that Fixture makes, so exactly one of the three pixels matches the
  // transparent colour. A change to the pattern there would leave this key matching nothing.
  key.Transparent = std::array<std::uint16_t, 3>{11, 48, 85};
  Save("png", "rgb-trns", test::EncodeTestPng(key));
  Save("png", "photo", EncodePng(test::MakePhotoLike(16, 12)));
}

// Images for the own reader: every filter type, widths 1 to 37, stored,
// fixed, dynamic and run-length streams split into odd IDAT chunks; the
// tool's own files and libpng's with its adaptive filters. Files written by
// other encoders are kept under other-encoders/ (see scripts/fuzz-corpus).
void PngReaderSeeds()
{
  const test::TDeflateKind kinds[] = {test::TDeflateKind::Stored, test::TDeflateKind::Fixed,
                                      test::TDeflateKind::Dynamic, test::TDeflateKind::RunLength};
  const std::vector<std::vector<std::size_t>> pieces = {{1u << 16}, {1, 40}, {7, 0, 13}, {33}};
  for (int width = 1; width <= 37; ++width) {
    // Even widths get alpha and odd ones don't; heights run from 1 to 5. Width 7, for example, is
    // RGB and 3 rows high.
    const int channels = width % 2 == 0 ? 4 : 3;
    const int height = 1 + width % 5;
    const TAlphaBitmap photo = test::MakePhotoLike(width, height, static_cast<std::uint32_t>(width));
    std::vector<std::uint8_t> pixels;
    for (std::size_t i = 0; i < photo.PixelCount(); ++i) {
      // PNG wants red, green, blue order, so the channels are picked by name instead of copying
      // the bitmap's memory.
      const TBGRAPixel p = photo.Data()[i];
      pixels.insert(pixels.end(), {p.red, p.green, p.blue});
      if (channels == 4)
        pixels.push_back(p.alpha);
    }
    // Up to width 25 a picture uses a single filter, which gives each of the five types five
    // widths. Wider pictures are given all five in one list.
    const std::vector<int> filters =
        width <= 25 ? std::vector<int>{width % 5} : std::vector<int>{4, 0, 1, 2, 3};
    const std::string filtered = test::FilterRows(pixels, width, height, channels, filters);
    // The remainder of the width by 4 picks the compression and the quotient picks the chunk
    // sizes, so any 16 widths in a row cover all 16 pairs. Width 7 takes kinds[3], run-length,
    // with pieces[1], {1, 40}. The colour type must agree with the channel count used for the
    // rows.
    Save("pngreader", "w" + std::to_string(width),
         test::PngStart(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), channels == 4 ? 6 : 2) +
             test::IdatAndEnd(test::DeflateBytes(filtered, kinds[width % 4]), pieces[(width / 4) % 4]));
  }
  Save("pngreader", "tool-photo", EncodePng(test::MakePhotoLike(24, 20)));
  TPngFixture adaptive = Fixture(20, 9, 6, 8);
  Save("pngreader", "libpng-adaptive", test::EncodeTestPng(adaptive));
  Save("pngreader", "libpng-rgb", test::EncodeTestPng(Fixture(13, 6, 2, 8)));
}

// Source width, source height (each a byte mod 25), target width and
// height (mod 81), then the pixel bytes, repeated.
// JPEGs of each orientation, and WebPs still and animated, lossless and lossy.
void JpegWebpSeeds()
{
  const TAlphaBitmap photo = test::MakePhotoLike(16, 12);
  Save("jpeg", "plain", test::EncodeTestJpeg(photo, 80));
  Save("jpeg", "exif-6-le", test::EncodeTestJpeg(photo, 50, 6));
  Save("jpeg", "exif-3-be", test::EncodeTestJpeg(photo, 50, 3, true));
  Save("webp", "lossless", test::EncodeTestWebpLossless(photo));
  Save("webp", "animation", test::EncodeTestWebpAnimation({photo, test::MakePhotoLike(16, 12, 5)}));
  // Damaged and hostile: cut short with an end marker, a frame claiming far
  // more than its data, repeated scans, a huge canvas for one pixel.
  const std::string jpeg = test::EncodeTestJpeg(photo, 80);
  // FF D9 is JPEG's end-of-image marker. With it the file appears to finish properly although half
  // of its data is gone, which is a different case from simply running out of bytes.
  Save("jpeg", "cut-end-marker", jpeg.substr(0, jpeg.size() / 2) + "\xff\xd9");
  // The claim comes to 16384 * 16384, about 268 million pixels, against 64 real ones.
  Save("jpeg", "size-claim", test::JpegSizeClaim(test::MakePhotoLike(8, 8), 16384, 16384));
  Save("jpeg", "scan-repeats", test::JpegScanBomb(64, 300));
  Save("webp", "canvas-claim", test::WebpCanvasClaim(16383, 16383));
}

// Nested uses, each drawing the one before ten times.
std::string NestedUses(int levels)
{
  // The text grows by ten uses a level while the drawing grows tenfold: four levels hold 40 uses
  // in groups, yet draw 10,000 rectangles. Each level refers only to the one below, so there is no
  // cycle, and with zero levels the last use points straight at the rectangle.
  std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
                    "width='10' height='10'><defs><rect id='l0' width='1' height='1'/>";
  for (int level = 1; level <= levels; ++level) {
    svg += "<g id='l" + std::to_string(level) + "'>";
    for (int i = 0; i < 10; ++i)
      svg += "<use xlink:href='#l" + std::to_string(level - 1) + "'/>";
    svg += "</g>";
  }
  return svg + "</defs><use xlink:href='#l" + std::to_string(levels) + "'/></svg>";
}

// SVGs as designers and tools write them; the first byte is the drawing's size.
void SvgSeeds()
{
  const auto save = [](const std::string& name, const std::string& document) {
    // Puts the size byte, 16, in front of every document, so the callers below pass plain SVG.
    Save("svg", name, "\x10" + document);
  };
  save("sized", "<svg xmlns='http://www.w3.org/2000/svg' width='24' height='24'>"
                "<path d='M3 3h18v18H3z' fill='#336'/></svg>");
  save("viewbox", "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 48 32'><defs><linearGradient id='g'>"
                  "<stop offset='0' stop-color='red'/><stop offset='1' stop-color='blue' stop-opacity='.5'/>"
                  "</linearGradient></defs><circle cx='24' cy='16' r='14' fill='url(#g)'/></svg>");
  save("units", "<?xml version='1.0'?><svg xmlns='http://www.w3.org/2000/svg' width='1cm' height='5mm'>"
                "<g transform='rotate(30)' opacity='.7'><rect width='10' height='4' rx='1'/></g>"
                "<text x='1' y='4' font-size='3'>Hi</text></svg>");
  save("use-and-style", "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
                        "viewBox='0 0 10 10'><style>.a{fill:green}</style><symbol id='s'><rect class='a' "
                        "width='4' height='4'/></symbol><use xlink:href='#s' x='3'/>"
                        "<filter id='f'><feGaussianBlur stdDeviation='1'/></filter>"
                        "<ellipse cx='5' cy='5' rx='3' ry='2' filter='url(#f)'/></svg>");
  // Hostile: many references, a font far too large, a side beyond cairo's.
  save("nested-uses", NestedUses(4));
  save("huge-font", "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8'>"
                    "<text y='8' font-size='100000'>W</text></svg>");
  save("too-wide", "<svg xmlns='http://www.w3.org/2000/svg' width='40000' height='1'/>");
}

// Each seed is four bytes, the source width and height and then the target's, followed by pixels
// of 4 bytes each.
void ResampleSeeds()
{
  const auto seed = [](int sw, int sh, int w, int h, const std::string& pixels) {
    return std::string{char(sw), char(sh), char(w), char(h)} + pixels;
  };
  const TAlphaBitmap photo = test::MakePhotoLike(20, 20);
  // The length is given because pixel bytes may be zero. It is 20 * 20 * 4 = 1600 bytes, enough
  // for the largest source here.
  const std::string photoBytes(reinterpret_cast<const char*>(photo.Data()), photo.PixelCount() * 4);
  Save("resample", "shrink", seed(20, 20, 5, 7, photoBytes));
  // 24 bytes are exactly 3 * 2 pixels; the 96 of the same-size seed are 6 * 4.
  Save("resample", "enlarge", seed(3, 2, 17, 9, photoBytes.substr(0, 24)));
  Save("resample", "one-pixel", seed(1, 1, 4, 4, std::string("\x10\x80\xF0\x7F", 4)));
  Save("resample", "same-size", seed(6, 4, 6, 4, photoBytes.substr(0, 96)));
  Save("resample", "to-one", seed(9, 9, 1, 1, photoBytes));
  Save("resample", "empty-source", seed(0, 5, 3, 3, ""));
  // Without the explicit 8 the string would stop at the first zero, after one byte. These two
  // pixels are fewer than the 16 of the source.
  Save("resample", "soft-alpha", seed(4, 4, 11, 2, std::string("\xFF\x00\x00\x01\x00\x00\x00\xFE", 8)));
}

// The size in hundredths of an inch less one (up to 64), then the source PNG.
void StreamSeeds()
{
  // Storing one less makes byte 0 mean one hundredth; 20 is stored as 19.
  const auto seed = [](int hundredths, const std::string& png) { return std::string(1, char(hundredths - 1)) + png; };
  const TAlphaBitmap photo = test::MakePhotoLike(30, 20);
  Save("stream", "soft-alpha", seed(20, EncodePng(photo)));
  TAlphaBitmap opaque = photo;
  for (std::size_t i = 0; i < opaque.PixelCount(); ++i)
    opaque.Data()[i].alpha = 255;
  Save("stream", "opaque", seed(10, EncodePng(opaque)));
  TAlphaBitmap late = opaque;
  // Row 17 of 20 holds the single clear pixel, so the picture looks opaque until nearly all of it
  // has been read.
  late.ScanLine(17)[3].alpha = 0;
  Save("stream", "late-transparency", seed(25, EncodePng(late)));
  TPngFixture interlaced = Fixture(13, 11, 6, 8);
  interlaced.Interlaced = true;
  Save("stream", "interlaced", seed(8, test::EncodeTestPng(interlaced)));
  Save("stream", "tall", seed(3, EncodePng(test::MakePhotoLike(3, 200))));
  Save("stream", "enlarge", seed(60, test::EncodeTestPng(Fixture(4, 3, 2, 16))));
}

// The values to write (4 bytes of a float, a source name ended by a zero
// byte), then the settings file.
void SettingsSeeds()
{
  // Taken highest byte first, the four bytes are the float 2.54, the same value as 2.539999962 in
  // the stored document. The closing zero is added as a char, because a literal "\0" would append
  // nothing.
  const std::string values = std::string("\x40\x22\x8F\x5C", 4) + "/home/user/icon.png" + '\0';
  Save("settings", "stored", values + "<?xml version=\"1.0\"?>\n<settings><size>2.539999962</size><units>1</units>"
                                      "<source>/a/icon.png</source><project>/a/app</project></settings>\n");
  Save("settings", "empty", values);
  Save("settings", "other-root", values + "<config><size>3</size></config>");
  Save("settings", "damaged", values + "<settings><size>3</size>");
  // Valid XML that differs in form from the stored seed: an extra attribute, blanks around a
  // number, an exponent, a one-digit month.
  Save("settings", "by-hand", values + "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- mine -->\n"
                                       "<settings extra=\"1\">\n  <units> 0 </units>\n  <size>1e0</size>\n"
                                       "  <when>1-2-03 04:05:06</when>\n  <flag>yes</flag>\n</settings>\n");
}

// A count byte (mod 4), that many paths each ended by a line break, then the document.
void NodePathSeeds()
{
  // The repeated item gives item[2] something to find, and a is there for @a. Without any xmlns,
  // the target's check on plain paths forced twice stays in force.
  const std::string document = "<settings a=\"1\"><size>2</size><group><item>x</item><item>y</item></group>"
                               "<!-- c --><text>t</text></settings>";
  // The target takes the first byte modulo 4, so 2 means two lines are read as paths and the rest
  // is the document. A count that disagrees with the lines would turn a path into document text,
  // or the reverse.
  Save("nodepath", "plain", std::string("\x02") + "size\ngroup/item/new\n" + document);
  Save("nodepath", "attribute", std::string("\x02") + "group/@kind\n@a\n" + document);
  Save("nodepath", "xpath", std::string("\x03") + "group/item[2]\n//item\n../settings\n" + document);
  Save("nodepath", "odd-steps", std::string("\x03") + "/\nsize//x\n1bad/ok\n" + document);
  // Nothing follows the one path, so the document is set from empty text.
  Save("nodepath", "no-document", std::string("\x01") + "settings/size\n");
}

// The target reads each text whole as a number, then takes its first four bytes as the bits of a
// value to write, with zeros for those that are lacking.
void NumberSeeds()
{
  // Many sit on a limit: 1e39 is above the float range and refused, 1e-46 rounds to 0, 1e-40 is
  // still a subnormal, and -2147483649 is one below the 32-bit minimum. "+7." is a number but not
  // an integer, "5e" lacks its exponent digits, and strtof alone would accept "0x10", which the
  // grammar refuses.
  const char* const texts[] = {"1",     "0.05",  " \t-2.5e3", "+7.", ".5",          "1,5",    "1e39",
                               "1e-46", "1e-40", "-0",        "2147483647", "-2147483649", "0x10", "5e"};
  // Files are named by position, n0 to n13, so a new text belongs at the end; one put in the
  // middle would renumber those after it.
  int i = 0;
  for (const char* text : texts)
    Save("number", "n" + std::to_string(i++), text);
}

void XmlScanSeeds()
{
  // Holds tags that aren't elements, in an entity's value, a CDATA section and a processing
  // instruction. 1114112 is 0x110000, one past the last Unicode code point.
  Save("xmlscan", "doctype",
       "<!DOCTYPE r [<!ENTITY e \"<x/>\">]><r a=\"&e;&#x41;&lt;\" b='&#1114112;'>"
       "<![CDATA[<y/>]]><?pi <z/>?></r>");
  Save("xmlscan", "manifest",
       "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
       "<manifest xmlns:android=\"http://schemas.android.com/apk/res/android\">\n"
       "  <application android:icon=\"@mipmap/ic_launcher\" android:roundIcon=\"@mipmap/ic_launcher_round\"/>\n"
       "</manifest>\n");
  Save("xmlscan", "unterminated", "<a x=\"unterminated");
  // The same SVG as the svg seed, but without the size byte in front.
  Save("xmlscan", "nested-uses", NestedUses(4));
  // The first color is inside a comment, so only the second is an element.
  Save("xmlscan", "values",
       "<resources><!-- <color name=\"x\"/> --><color name=\"ic_launcher_background\">#FFF</color>"
       "<item type=\"color\" name=\"a\">#000</item></resources>");
}

void PlatformJsonSeeds()
{
  Save("platformjson", "contents",
       "{\n  \"images\" : [\n    {\n      \"filename\" : \"AppIcon-512@2x.png\",\n      \"idiom\" : \"universal\",\n"
       "      \"platform\" : \"ios\",\n      \"size\" : \"1024x1024\"\n    },\n    {\n      \"appearances\" : [ {"
       " \"appearance\" : \"luminosity\", \"value\" : \"dark\" } ],\n      \"idiom\" : \"ipad\", \"scale\" : \"2x\","
       " \"size\" : \"83.5x83.5\"\n    }\n  ],\n  \"info\" : {\n    \"author\" : \"xcode\",\n    \"version\" : 1\n  }\n}\n");
  // The second src has an encoded "..", a plain one, a query and a fragment, and its sizes and
  // purpose each list two words.
  Save("platformjson", "manifest",
       "{\n    \"name\": \"my_app\",\n    \"icons\": [\n        {\n            \"src\": \"icons/Icon-192.png\",\n"
       "            \"sizes\": \"192x192\",\n            \"type\": \"image/png\"\n        },\n        {\n"
       "            \"src\": \"/a/%2e%2e/../Icon-maskable-512.png?v=1#x\",\n            \"sizes\": \"512x512 any\",\n"
       "            \"purpose\": \"maskable monochrome\"\n        }\n    ]\n}\n");
  // Balanced, so it is valid JSON and tests nesting depth alone.
  Save("platformjson", "deep", std::string(70, '[') + std::string(70, ']'));
  // The key has an escaped quote followed by a bracket, neither of which may count as structure.
  // The value is a surrogate pair for one character, and the icons list mixes in a number, a null
  // and a src that isn't a string.
  Save("platformjson", "strings", "{\"\\u00e9\\\"[\": \"\\ud83d\\ude00\", \"icons\": [1, null, {\"src\": 3}]}");
}

}  // namespace

int main(int argc, char** argv)
{
  // A wrong argument count ends the run before anything is written.
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_corpus <corpus folder>\n";
    return 2;
  }
  Root = argv[1];
  PngSeeds();
  PngReaderSeeds();
  JpegWebpSeeds();
  SvgSeeds();
  ResampleSeeds();
  StreamSeeds();
  SettingsSeeds();
  NodePathSeeds();
  NumberSeeds();
  XmlScanSeeds();
  PlatformJsonSeeds();
  return 0;
}
