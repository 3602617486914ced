// The start-tag reader on what a hostile or unusual file may hold, and the
// icon set's look-ups in manifests and values files that use it.
#include "android/IconSet.h"
#include "android/SplashScreen.h"
#include "android/XmlScan.h"

#include "files/SmallFile.h"
#include "tests/support/TempDir.h"

#include <optional>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace quillfen {
namespace {

// "name attr=value ..." for each start tag.
std::vector<std::string> Tags(std::string_view text)
{
  std::vector<std::string> tags;
  // The callback runs once for each start tag, in document order. Attributes arrive with
  // references already expanded, so the joined text shows the decoded values.
  ScanStartTags(text, [&](std::string_view name, const TXmlAttributes& attributes) {
    std::string tag(name);
    for (const auto& [attribute, value] : attributes)
      tag += " " + attribute + "=" + value;
    tags.push_back(tag);
  });
  return tags;
}

// Predefined and numeric references expand: "&lt;&amp;&quot;&#65;&#x42;" gives <&"AB. The null
// character and the lone surrogate D800 vanish, and the unfinished "&bogus" stays as text. An
// entity declared in the DOCTYPE is left as "&e;". Malformed markup ends the scan but keeps the
// tags already reported: "<a x/><b/>" yields nothing, not even b.
TEST(XmlScan, SkipsWhatIsNotAStartTagAndExpandsNothingButReferences)
{
  const struct {
    const char* text;
    std::vector<std::string> tags;
  } cases[] = {
      {"<?xml version=\"1.0\"?><a x='1' y = \"2\"/><b></b>", {"a x=1 y=2", "b"}},
      {"<!-- <fake/> --><a/><![CDATA[<fake/>]]>", {"a"}},
      {"<!DOCTYPE r [<!ENTITY e \"<fake/>\">]><r a=\"&e;\"/>", {"r a=&e;"}},
      {"<a v=\"&lt;&amp;&quot;&#65;&#x42;&#0;&#xD800;&bogus\"/>", {"a v=<&\"AB&bogus"}},
      {"<a v='>'/><b/>", {"a v=>", "b"}},
      {"<a/><b x=\"never ends", {"a"}},
      {"<a/><!-- never ends <b/>", {"a"}},
      {"<a x/><b/>", {}},
      {"", {}},
      {"<<<>>>", {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Tags(c.text), c.tags) << c.text;
}

TEST(XmlScan, ManifestAdviceAndColourDefinitions)
{
  test::TTempDir dir;
  const std::string res = dir.MakeDir("main/res");
  // The manifest is looked for beside the res folder, not in it. Each call overwrites the same
  // file, so every case starts from its own text alone.
  const auto advice = [&](const std::string& manifest) {
    test::WriteFileBytes(dir / "main/AndroidManifest.xml", manifest);
    return ManifestIconAdvice(res, "ic_launcher");
  };
  // Empty advice means nothing is left to add: the application tag has both icons, whatever the
  // order of its attributes or the kind of quotes. The activity's different icon has no say.
  EXPECT_EQ(advice("<manifest><application android:roundIcon='@mipmap/ic_launcher_round'\n"
                   "  android:icon=\"@mipmap/ic_launcher\"><activity android:icon='@mipmap/x'/></application>"
                   "</manifest>"),
            "");
  // A missing roundIcon, attributes that stand only in a comment, and a manifest with no
  // application tag each have to bring the advice, which names both attributes together.
  for (const char* manifest : {"<manifest><application android:icon=\"@mipmap/ic_launcher\"/></manifest>",
                               "<!-- <application android:icon=\"@mipmap/ic_launcher\" "
                               "android:roundIcon=\"@mipmap/ic_launcher_round\"/> --><application/>",
                               "<manifest/>"})
    EXPECT_NE(advice(manifest).find("android:icon=\"@mipmap/ic_launcher\" android:roundIcon=\"@mipmap/"
                                    "ic_launcher_round\""),
              std::string::npos)
        << manifest;

  dir.MakeDir("main/res/values");
  // Five definitions or lookalikes follow across four files. A color element and an item of type
  // "color" both count; the commented-out color and the string of the same name in other.xml do
  // not. The last file is the one passed as the set's own, and is left out of the result so that
  // it is not reported as clashing with itself.
  test::WriteFileBytes(dir / "main/res/values/colors.xml", "<resources><color name=\"ic_launcher_background\">"
                                                          "#fff</color></resources>");
  test::WriteFileBytes(dir / "main/res/values/items.xml",
                       "<resources><item type=\"color\" name=\"ic_launcher_background\">#fff</item></resources>");
  test::WriteFileBytes(dir / "main/res/values/other.xml",
                       "<resources><!-- <color name=\"ic_launcher_background\"/> --><string "
                       "name=\"ic_launcher_background\">x</string></resources>");
  test::WriteFileBytes(dir / "main/res/values/ic_launcher_background.xml",
                       "<resources><color name=\"ic_launcher_background\">#fff</color></resources>");
  // Each call stands for a run, which reads the values once.
  const auto definitions = [&](const std::string& colour, const std::string& own, const std::string& folder) {
    // A fresh object is needed for each call because values files are read once per object; a
    // shared one could miss the night files written further down.
    TProjectValues values;
    return ColourDefinitions(values, res, colour, own, folder);
  };
  std::vector<std::string> shown;
  for (const TResourceFile& file : definitions("ic_launcher_background", "ic_launcher_background.xml", "values"))
    shown.push_back(file.Shown);
  EXPECT_EQ(shown, (std::vector<std::string>{"values/colors.xml", "values/items.xml"}));

  // A night colour: values-night-v8 is values-night to the build; a file too
  // large to read may define it, and is never assumed not to.
  dir.MakeDir("main/res/values-night-v8");
  test::WriteFileBytes(dir / "main/res/values-night-v8/colors.xml",
                       "<resources><color name=\"splash_background\">#000</color></resources>");
  test::WriteFileBytes(dir / "main/res/values-night-v8/huge.xml", std::string(MaxSmallFileBytes + 1, ' '));
  shown.clear();
  for (const TResourceFile& file : definitions("splash_background", "splash_colors.xml", "values-night"))
    shown.push_back(file.Shown);
  // Has to stop the test on a wrong count, since the next lines index both entries.
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], "values-night-v8/colors.xml");
  // rfind with position 0 tests for a prefix; the reason after the colon is left open.
  EXPECT_EQ(shown[1].rfind("values-night-v8/huge.xml (which cannot be read to tell: ", 0), 0u) << shown[1];
  // The folder limits the search: the night definition and the unreadable night file say nothing
  // about plain values.
  EXPECT_TRUE(definitions("splash_background", "splash_colors.xml", "values").empty());
}

// A splash set's colours as its own values file gives them: literal colours
// only, each by its name, in the set's folder alone.
TEST(XmlScan, SplashColoursOfASet)
{
  const std::optional<std::string> none;
  // An empty optional means that the colour is not given as a literal of six or eight hex digits.
  // Blanks around the value are trimmed, while "#FFF" and "@color/brand" are left unread. An empty
  // element must not take the text of the colour after it, and an unclosed one gives nothing.
  const struct {
    const char* What;
    std::string Xml;
    std::optional<std::string> Background;
    std::optional<std::string> IconBackground;
  } cases[] = {
      {"as the run writes it", R"(<?xml version="1.0" encoding="utf-8"?>
<resources>
    <color name="splash_background">#102030</color>
    <color name="splash_icon_background">#405060</color>
</resources>
)", "#102030", "#405060"},
      {"single quotes, blanks, alpha, comments", R"(<resources><!-- <color name="splash_background">#000000</color> -->
<color  name = 'splash_background' >
  #80A0B0C0 </color></resources>)", "#80A0B0C0", none},
      {"references, short and odd forms left unread", R"(<resources>
<color name="splash_background">@color/brand</color>
<color name="splash_icon_background">#FFF</color>
<color name="other_background">#123456</color></resources>)", none, none},
      {"an empty element before a colour", R"(<resources><color name="splash_background"/>
<color name="splash_icon_background">#ABCDEF</color></resources>)", none, "#ABCDEF"},
      {"unclosed", R"(<resources><color name="splash_background">#102030)", none, none},
  };
  test::TTempDir dir;
  // The qualifiers choose the folder, values-night, and the set name "splash" gives both the file,
  // splash_colors.xml, and the colour names in it.
  TQualifiers night;
  night.Before = {"night"};
  (void)dir.MakeDir("values-night");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    // Each row replaces the one file, so no colour can carry over from the row before.
    test::WriteFileBytes(dir / "values-night/splash_colors.xml", c.Xml);
    const TSplashColours colours = ReadSplashColours(dir.Path(), "splash", night);
    EXPECT_EQ(colours.Background, c.Background);
    EXPECT_EQ(colours.IconBackground, c.IconBackground);
  }
  // Without qualifiers the folder is plain values. Its absence gives an empty result, with no
  // fallback to the values-night file that still exists from the loop.
  EXPECT_FALSE(ReadSplashColours(dir.Path(), "splash", {}).Background) << "values/ has no file";
}

}  // namespace
}  // namespace quillfen
