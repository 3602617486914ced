// The resource-name rule and the nearest valid name, over a table of names.
#include "android/ResourceName.h"

#include <gtest/gtest.h>

namespace quillfen {
namespace {

// Each row runs through both functions, so the faults also pin the order of the checks: bad
// characters first, then the first letter, then Java keywords. "-icon.png" is faulted for its "-",
// not for its start, and "New.png" for its "N", though "new" is a keyword.
TEST(ResourceName, RuleAndSuggestion)
{
  const struct {
    const char* file;
    const char* fault;  // empty when valid
    // Capitals become lowercase, and a run of characters outside the rule, "_" included, becomes
    // one "_": "icon - Copy (2).png" gives "icon_copy_2_.png". A result that starts wrongly or is
    // a keyword gets "ic_" in front, without doubling the "_": "_icon.png" gives "ic_icon.png".
    const char* suggested;
  } cases[] = {
      {"icon.png", "", "icon.png"},
      {"ic_camera_24.png", "", "ic_camera_24.png"},
      {"bg_button.9.png", "", "bg_button.9.png"},
      {"icon", "", "icon"},  // no extension: all name
      {"a", "", "a"},
      {"icon.PNG", "", "icon.PNG"},  // the extension in any case
      {"ic_star.webp", "", "ic_star.webp"},
      {"Ic Star.WEBP", "\"I\" is not allowed: a resource name holds only lowercase a-z, 0-9 and \"_\"",
       "ic_star.webp"},
      {"Ic Camera.png", "\"I\" is not allowed: a resource name holds only lowercase a-z, 0-9 and \"_\"",
       "ic_camera.png"},
      {"ic-camera.png", "\"-\" is not allowed: a resource name holds only lowercase a-z, 0-9 and \"_\"",
       "ic_camera.png"},
      {"IconBig.png", "\"I\" is not allowed: a resource name holds only lowercase a-z, 0-9 and \"_\"",
       "iconbig.png"},
      {"my.icon.png", "\".\" is not allowed: a resource name holds only lowercase a-z, 0-9 and \"_\"",
       "my_icon.png"},
      {"caf\xC3\xA9.png", "\"\xC3\xA9\" is not allowed: a resource name holds only lowercase a-z, 0-9 and \"_\"",
       "caf_.png"},
      {"Bg Button.9.PNG", "\"B\" is not allowed: a resource name holds only lowercase a-z, 0-9 and \"_\"",
       "bg_button.9.png"},
      {"icon - Copy (2).png", "\" \" is not allowed: a resource name holds only lowercase a-z, 0-9 and \"_\"",
       "icon_copy_2_.png"},
      {"a__b.9", "\".\" is not allowed: a resource name holds only lowercase a-z, 0-9 and \"_\"", "a_b_9"},
      {"1icon.png", "a resource name must start with a letter", "ic_1icon.png"},
      {"_icon.png", "a resource name must start with a letter", "ic_icon.png"},
      {"-icon.png", "\"-\" is not allowed: a resource name holds only lowercase a-z, 0-9 and \"_\"",
       "ic_icon.png"},
      {"class.png", "\"class\" is a Java keyword", "ic_class.png"},
      {"New.png", "\"N\" is not allowed: a resource name holds only lowercase a-z, 0-9 and \"_\"",
       "ic_new.png"},
      {"true.9.png", "\"true\" is a Java keyword", "ic_true.9.png"},
      {"classes.png", "", "classes.png"},
      {".png", "the resource name before the extension is empty", "ic.png"},
      {"", "the resource name before the extension is empty", "ic"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(ResourceNameFault(c.file), c.fault);
    const std::string suggested = SuggestResourceFileName(c.file);
    EXPECT_EQ(suggested, c.suggested);
    // The suggestion goes back through the rule, so a change to one function that the other does
    // not follow fails here even where the row's text matches.
    EXPECT_EQ(ResourceNameFault(suggested), "");
    EXPECT_EQ(IsNinePatchName(suggested), IsNinePatchName(c.file));
  }
}

// The longer ".9.png" has to be tried before ".png", or "bg.9.png" would split into "bg.9" and
// ".png". An extension outside the known ones stays in the name, which is why "bg.jpg" comes back
// whole with an empty extension.
TEST(ResourceName, ExtensionsAndKeywords)
{
  EXPECT_EQ(SplitResourceFileName("bg.9.png").Name, "bg");
  EXPECT_EQ(SplitResourceFileName("bg.9.png").Extension, ".9.png");
  EXPECT_EQ(SplitResourceFileName("bg.png").Extension, ".png");
  EXPECT_EQ(SplitResourceFileName("bg.jpg").Name, "bg.jpg");
  EXPECT_EQ(SplitResourceFileName("bg.jpg").Extension, "");
  EXPECT_TRUE(IsNinePatchName("a.9.PNG"));
  EXPECT_FALSE(IsNinePatchName("a9.png"));
  // One character short of ".9.png", so a check that compares the end of a name must cope with
  // names shorter than the ending.
  EXPECT_FALSE(IsNinePatchName(".9.pn"));
  for (const char* word : {"abstract", "synchronized", "while", "null", "goto"})
    EXPECT_TRUE(IsJavaKeyword(word)) << word;
  for (const char* word : {"", "Class", "icon", "whiles"})
    EXPECT_FALSE(IsJavaKeyword(word)) << word;
}

}  // namespace
}  // namespace quillfen
