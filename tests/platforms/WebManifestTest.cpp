// The web manifest read and rewritten: icons set in place with every other
// key and its order kept, the file's indentation kept, parse errors named,
// and the files an icon's src names.
#include "platforms/WebManifest.h"

#include <gtest/gtest.h>

namespace quillfen {
namespace {

// The manifest must first come back byte for byte, closing newline included, so the differences
// checked later can come only from the two SetIcon calls. The "label" key stands for whatever else
// an entry may hold and has to survive the rewrite.
TEST(WebManifest, SetsIconsInPlaceKeepingKeysOrderAndIndentation)
{
  const std::string text = "{\n    \"name\": \"a\",\n    \"icons\": [\n        {\n            \"src\": \"x.png\",\n"
                           "            \"sizes\": \"48x48\",\n            \"label\": \"kept\"\n        }\n    ],\n"
                           "    \"display\": \"standalone\"\n}\n";
  TWebManifest manifest = TWebManifest::Parse("m.json", text);
  EXPECT_EQ(manifest.Text(), text) << "written back as it was read";
  // Index 0 is the entry already there: "sizes" changes where it stands, "type" goes after "label"
  // because the entry had none, and the empty purpose adds no key.
  manifest.SetIcon({0, "x.png", "192x192", "image/png", ""});
  // Index 99 lies past the one-entry array, so the icon is appended as a new entry and reads back
  // as icons[1].
  manifest.SetIcon({99, "icons/Icon-maskable-192.png", "192x192", "image/png", "maskable"});
  EXPECT_EQ(manifest.Text(),
            "{\n    \"name\": \"a\",\n    \"icons\": [\n        {\n            \"src\": \"x.png\",\n"
            "            \"sizes\": \"192x192\",\n            \"label\": \"kept\",\n            \"type\": \"image/png\"\n"
            "        },\n        {\n            \"src\": \"icons/Icon-maskable-192.png\",\n"
            "            \"sizes\": \"192x192\",\n            \"type\": \"image/png\",\n"
            "            \"purpose\": \"maskable\"\n        }\n    ],\n    \"display\": \"standalone\"\n}\n");
  const std::vector<TManifestIcon> icons = manifest.Icons();
  ASSERT_EQ(icons.size(), 2U);
  EXPECT_EQ(icons[1].Kind(), ipMaskable);
  EXPECT_EQ(icons[1].SquarePngSide(), 192);
}

TEST(WebManifest, RefusesWhatIsNoManifestNamingFileAndCause)
{
  // 100,000 nested arrays, far beyond the limit of 64. A parser that recursed once per level
  // without a limit could run out of stack here instead of reporting an error.
  const std::string deep = "{\"x\": " + std::string(100'000, '[') + std::string(100'000, ']') + "}";
  // Each row pairs a text with the cause it must give; an empty cause marks a text that must
  // parse. Columns count from 1: in the first row the brace that closes too early is the 14th
  // character.
  for (const auto& [text, cause] :
       {std::pair<std::string, std::string>{"{ \"icons\": [ }", "parse error at line 1, column 14"},
        {"[]", "it is not a JSON object"},
        {"{ \"icons\": {} }", "its \"icons\" is not an array"},
        {deep, "arrays and objects nested more than 64 levels deep"},
        {"{\"x\": \"[[[[\", \"icons\": []}", ""}}) {
    if (cause.empty()) {  // brackets in a string are text
      EXPECT_NO_THROW((void)TWebManifest::Parse("web/manifest.json", text));
      continue;
    }
    // Caught by hand because the message is checked too, not just the exception's type.
    try {
      (void)TWebManifest::Parse("web/manifest.json", text);
      ADD_FAILURE() << text.substr(0, 40);
    } catch (const EManifestError& error) {
      // The quoted file name must come directly before the cause; more text may stand around the
      // two.
      EXPECT_NE(std::string(error.what()).find("\"web/manifest.json\": " + std::string(cause)), std::string::npos)
          << error.what();
    }
  }
  EXPECT_THROW((void)TWebManifest::Load("/nonexistent/manifest.json"), EManifestError);
}

TEST(WebManifest, IconPurposeAndSide)
{
  // An empty purpose and "any maskable" both count as ipAny; only "maskable" alone is ipMaskable.
  // The side is 0 unless the icon is a PNG with one square size, so "16x16 32x32", "192x144",
  // "any" and the WebP all give 0.
  const struct {
    TManifestIcon Icon;
    TIconPurpose Kind;
    int Side;
  } rows[] = {
      {{0, "a.png", "192x192", "", ""}, ipAny, 192},
      {{0, "a.png", "192x192", "image/png", "any maskable"}, ipAny, 192},
      {{0, "a.png", "512x512", "image/png", "maskable"}, ipMaskable, 512},
      {{0, "a.png", "96x96", "image/png", "monochrome"}, ipOther, 96},
      {{0, "a.svg", "any", "image/svg+xml", ""}, ipAny, 0},
      {{0, "a.png", "16x16 32x32", "image/png", ""}, ipAny, 0},
      {{0, "a.png", "192x144", "image/png", ""}, ipAny, 0},
      {{0, "a.webp", "192x192", "image/webp", ""}, ipAny, 0},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(row.Icon.Kind(), row.Kind) << row.Icon.Purpose;
    EXPECT_EQ(row.Icon.SquarePngSide(), row.Side) << row.Icon.Src << " " << row.Icon.Sizes;
  }
}

TEST(ManifestIconFile, ResolvesInsideTheWebFolderOnly)
{
  // Query and fragment are cut, %20 is decoded, "a/.." cancels out, and a single leading slash
  // means the web folder, not the disk's root. An empty result means the src names no file in that
  // folder: it climbs out, has a scheme, starts with a host or is empty.
  const std::pair<const char*, const char*> rows[] = {
      {"icons/Icon-192.png", "/w/icons/Icon-192.png"},
      {"./icons/a.png?v=2#x", "/w/icons/a.png"},
      {"/assets/icon/icon-192.png", "/w/assets/icon/icon-192.png"},
      {"a/../b%20c.png", "/w/b c.png"},
      {"../outside.png", ""},
      {"https://cdn.example/icon.png", ""},
      {"//cdn.example/icon.png", ""},
      {"data:image/png;base64,AAAA", ""},
      {"", ""},
  };
  for (const auto& [src, file] : rows)
    EXPECT_EQ(ManifestIconFile("/w", src), file) << src;
}

}  // namespace
}  // namespace quillfen
