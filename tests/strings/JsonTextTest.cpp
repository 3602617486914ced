// JSON strings and URI paths from the bytes a file name may hold.
#include "strings/JsonText.h"

#include <gtest/gtest.h>

namespace quillfen {
namespace {

TEST(JsonText, QuotedIsValidJsonForAnyBytes)
{
  const struct {
    std::string text;
    std::string json;
  } cases[] = {
      {"", "\"\""},
      {"plain/ic_star.png", "\"plain/ic_star.png\""},
      {"q\"b\\s/", "\"q\\\"b\\\\s/\""},
      {"\n\r\t\b", "\"\\n\\r\\t\\u0008\""},
      {std::string("nul\0\x1f\x7f", 6), "\"nul\\u0000\\u001F\\u007F\""},
      {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\""},  // é € and an emoji stay
      {"\xFF", "\"\xEF\xBF\xBD\""},                                                  // not UTF-8
      {"\xC3", "\"\xEF\xBF\xBD\""},                                                  // cut short
      {"\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},                                  // overlong "/"
      {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},                  // a surrogate
      {"\xF4\x90\x80\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},  // beyond U+10FFFF
      {"a\xE2\x82", "\"a\xEF\xBF\xBD\xEF\xBF\xBD\""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(JsonQuoted(c.text), c.json) << c.text;
}

TEST(JsonText, QuotedBytesKeepsEveryByteApart)
{
  EXPECT_EQ(JsonQuotedBytes("bad\xFF"), "\"bad\\uDCFF\"");
  EXPECT_EQ(JsonQuotedBytes("bad\xFE"), "\"bad\\uDCFE\"");
  EXPECT_EQ(JsonQuotedBytes("a\xE2\x82\"\xC3\xA9"), "\"a\\uDCE2\\uDC82\\\"\xC3\xA9\"");
  // Replacement characters in a name are text, not escapes.
  EXPECT_NE(JsonQuotedBytes("bad\xEF\xBF\xBD"), JsonQuotedBytes("bad\xFF"));
}

TEST(JsonText, UriPathEncodesAllButUnreservedAndSlash)
{
  EXPECT_EQ(UriPath("app/src/main/res/drawable-hdpi/ic_star.png"), "app/src/main/res/drawable-hdpi/ic_star.png");
  EXPECT_EQ(UriPath("a b%#?\"\xC3\xA9~"), "a%20b%25%23%3F%22%C3%A9~");
}

}  // namespace
}  // namespace quillfen
