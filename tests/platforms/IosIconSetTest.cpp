// An iOS icon set's Contents.json: which entries are iOS's, the pixels an
// entry asks for, and the text written back as Xcode writes it.
#include "platforms/IosIconSet.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace quillfen {
namespace {

using test::TTempDir;

// Feeds small JSON entries to the functions that classify and measure them, then takes whole
// Contents.json files through ReadIosContents and IosContentsText. An entry's platform decides
// when its idiom is universal, and a universal entry without a platform counts as iOS. Reading
// reports trouble through the Error field of its result, so callers have to look there before
// using the JSON.
TEST(IosIconSet, TellsIosEntriesFromOtherPlatforms)
{
  const struct {
    const char* Entry;
    bool Ios;
  } cases[] = {
      {R"({"idiom": "iphone", "size": "20x20", "scale": "2x"})", true},
      {R"({"idiom": "ipad", "size": "83.5x83.5", "scale": "2x"})", true},
      {R"({"idiom": "ios-marketing", "size": "1024x1024", "scale": "1x"})", true},
      {R"({"idiom": "universal", "platform": "ios", "size": "1024x1024"})", true},
      {R"({"idiom": "universal", "size": "1024x1024"})", true},
      {R"({"idiom": "universal", "platform": "watchos", "size": "1024x1024"})", false},
      {R"({"idiom": "universal", "platform": "macos", "size": "1024x1024"})", false},
      {R"({"idiom": "mac", "size": "16x16", "scale": "2x"})", false},
      {R"({"idiom": "watch", "size": "24x24", "scale": "2x", "role": "notificationCenter"})", false},
      {R"({"idiom": "watch-marketing", "size": "1024x1024", "scale": "1x"})", false},
  };
  for (const auto& row : cases)
    EXPECT_EQ(IsIosEntry(TOrderedJson::parse(row.Entry)), row.Ios) << row.Entry;
}

// A missing scale counts as 1, and a half point is fine when the product is whole: 83.5 * 2 = 167.
// Sizes that are not square, not positive or not in the form WxH give no value, and neither does
// an unreadable scale.
TEST(IosIconSet, EntryPixelsAreSizeTimesScale)
{
  const struct {
    const char* Entry;
    std::optional<int> Pixels;
  } cases[] = {
      {R"({"size": "1024x1024"})", 1024},
      {R"({"size": "20x20", "scale": "3x"})", 60},
      {R"({"size": "83.5x83.5", "scale": "2x"})", 167},
      {R"({"size": "20x30", "scale": "1x"})", std::nullopt},
      {R"({"size": "20", "scale": "1x"})", std::nullopt},
      {R"({"size": "20x20", "scale": "two"})", std::nullopt},
      {R"({"size": "-20x-20"})", std::nullopt},
      {R"({"scale": "2x"})", std::nullopt},
  };
  for (const auto& row : cases)
    EXPECT_EQ(EntryPixels(TOrderedJson::parse(row.Entry)), row.Pixels) << row.Entry;
}

// Compares the text byte for byte, so key order, the space before each colon and the blank line
// inside an empty object or array all count. "zeta" before "info" would expose a writer that sorts
// keys.
TEST(IosIconSet, WritesBackAsXcodeDoesKeepingKeysInOrder)
{
  // Xcode's own text: read and written back unchanged.
  const std::string xcode = R"({
  "images" : [
    {
      "appearances" : [
        {
          "appearance" : "luminosity",
          "value" : "dark"
        }
      ],
      "filename" : "dark.png",
      "idiom" : "universal",
      "platform" : "ios",
      "size" : "1024x1024"
    }
  ],
  "zeta" : {

  },
  "info" : {
    "author" : "xcode",
    "version" : 1
  },
  "empty" : [

  ]
}
)";
  TTempDir dir;
  test::WriteFileBytes(dir / "Contents.json", xcode);
  const TIosContents contents = ReadIosContents(dir.Path());
  ASSERT_EQ(contents.Error, "");
  EXPECT_EQ(IosContentsText(contents.Json), xcode);
  EXPECT_EQ(EntryAppearance(contents.Json["images"][0]), "dark");
}

TEST(IosIconSet, ReadingNamesTheFileAndTheCause)
{
  TTempDir dir;
  // A folder without the file is no error: Exists is false, and images is still an array that
  // callers can go through.
  const TIosContents none = ReadIosContents(dir.Path());
  EXPECT_FALSE(none.Exists);
  EXPECT_EQ(none.Error, "");
  EXPECT_TRUE(none.Json["images"].is_array());
  // Nested 400,000 deep: refused before the writer would recurse that far.
  const std::string deep = "{\"images\": [], \"x\": " + std::string(400'000, '[') + std::string(400'000, ']') + "}";
  // In turn: text cut short, a root that is no object, images that is no array, an image that is
  // no object, and the deep nesting.
  for (const std::string& text :
       {std::string("{ \"images\" : ["), std::string("[]"), std::string("{\"images\": {}}"),
        std::string("{\"images\": [1]}"), deep}) {
    test::WriteFileBytes(dir / "Contents.json", text);
    const TIosContents read = ReadIosContents(dir.Path());
    // Position 0 means that the message starts with the quoted path. The division binds before the
    // plus, so the closing quote and space are joined to the file name first.
    EXPECT_EQ(read.Error.find("\"" + dir / "Contents.json\" "), 0u) << text.substr(0, 40) << ": " << read.Error;
  }
}

}  // namespace
}  // namespace quillfen
