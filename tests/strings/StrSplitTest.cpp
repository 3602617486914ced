// Splitting: empty pieces kept, overlapping separators each cut.
#include "strings/StringUtils.h"

#include <gtest/gtest.h>

namespace quillfen {
namespace {

// An empty text or an empty separator gives no pieces at all, not one empty piece. Otherwise n
// cuts give n + 1 pieces: "aa" sits in "aaa" at 1 and 2, and nothing is left before, between or
// after them.
TEST(StrSplitTest, Table)
{
  const struct {
    std::string text;
    std::string separator;
    StringArray pieces;
  } cases[] = {
      {"a/b/c", "/", {"a", "b", "c"}},
      {"abc", "/", {"abc"}},
      {"", "/", {}},
      {"abc", "", {}},
      {"/", "/", {"", ""}},
      {"a//b", "/", {"a", "", "b"}},
      {"/a", "/", {"", "a"}},
      {"a/", "/", {"a", ""}},
      {"aaa", "aa", {"", "", ""}},
      {"a::b::", "::", {"a", "b", ""}},
      {"item[@name=\"x\"]/left", "/", {"item[@name=\"x\"]", "left"}},
      {"\xC3\xA4/\xC3\xB6", "/", {"\xC3\xA4", "\xC3\xB6"}},
      {"aAa", "a", {"", "A", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("'" + c.text + "' at '" + c.separator + "'");
    EXPECT_EQ(StrSplit(c.text, c.separator), c.pieces);
  }
}

}  // namespace
}  // namespace quillfen
