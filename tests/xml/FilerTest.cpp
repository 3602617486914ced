// The filer: reads with defaults, stored defaults, writes through ForceNode,
// and numbers that keep "." under a locale whose decimal separator is ",".
#include "tests/xml/XmlFixture.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>

namespace quillfen {
namespace {

using test::Parse;
using test::RootXml;

// With the last argument false, a read must leave the document as it is. A text that exists but
// does not fit the type gives the default, just as a missing node does.
TEST(FilerTest, ReadsGiveTheTextOrTheDefault)
{
  const TRef<IDocument> document =
      Parse("<r n=\"attr\"><empty/><int> 42</int><bad>12abc</bad><f>2.5</f><b> Yes </b><d>1-1-25</d></r>");
  const TRef<IFiler> filer = document->GetRoot()->GetFiler();
  const std::string before = document->GetXml();
  // For a string an existing empty element is a value, so the default is not used. For numbers, as
  // the ReadInt of the same node shows, empty text gives the default.
  EXPECT_EQ(filer->ReadStr("empty", "default", false), "");
  EXPECT_EQ(filer->ReadStr("missing", "default", false), "default");
  EXPECT_EQ(filer->ReadStr("@n", "default", false), "attr");
  EXPECT_EQ(filer->ReadInt("empty", 7, false), 7);
  EXPECT_EQ(filer->ReadInt("int", 7, false), 42);
  // The whole text has to be a number: "12abc" gives 7, not 12. Blanks in front, as in " 42", are
  // allowed.
  EXPECT_EQ(filer->ReadInt("bad", 7, false), 7);
  EXPECT_EQ(filer->ReadFloat("f", 1, false), 2.5F);
  EXPECT_EQ(filer->ReadFloat("empty", 1, false), 1.0F);
  EXPECT_TRUE(filer->ReadBool("b", false, false));
  // Dates are counted in days, with 1 January 2025 as 45658.
  EXPECT_EQ(filer->ReadDate("d", 0, false), 45658.0);
  EXPECT_EQ(filer->ReadDate("bad", 3, false), 3.0);
  EXPECT_EQ(document->GetXml(), before);
  EXPECT_EQ(test::Held(filer->GetDocument()), test::Held(document));
}

// With the last argument true, a missing node is created holding the default as text. False and 0
// are stored too, so a default is not mistaken for nothing to write.
TEST(FilerTest, StoredReadsWriteTheDefaultsText)
{
  const TRef<IDocument> document = Parse("<r/>");
  const TRef<IFiler> filer = document->GetRoot()->GetFiler();
  EXPECT_FALSE(filer->ReadBool("b", false, true));
  EXPECT_EQ(filer->ReadInt("i", 0, true), 0);
  EXPECT_EQ(filer->ReadFloat("f", 1, true), 1.0F);
  EXPECT_EQ(filer->ReadStr("s", "x & y", true), "x & y");
  EXPECT_EQ(filer->ReadStr("@a", "v", true), "v");
  // The fraction is the time of day: 0.5 is stored as 12:00:00.
  EXPECT_EQ(filer->ReadDate("d", 45658.5, true), 45658.5);
  EXPECT_EQ(RootXml(document), "<r a=\"v\">\n  <b>false</b>\n  <i>0</i>\n  <f>1</f>\n  <s>x &amp; y</s>\n"
                               "  <d>1-1-25 12:00:00</d>\n</r>");
}

TEST(FilerTest, WritesFindOrCreateTheirNodes)
{
  const TRef<IDocument> document = Parse("<r><keep>old<sub/></keep></r>");
  const TRef<IFiler> filer = document->GetRoot()->GetFiler();
  // Both levels of the path are missing, so a is created and then b inside it.
  filer->WriteInt("a/b", -5);
  filer->WriteStr("@name", "n");
  // The second write finds the attribute the first one made, and replaces its value instead of
  // adding another.
  filer->WriteStr("@name", "m");
  filer->WriteFloat("size", 2.54F);
  filer->WriteBool("flag", true);
  // Writing an empty string keeps the element but clears its content, the child <sub/> included.
  filer->WriteStr("keep", "");
  filer->WriteDate("when", 45658.5);
  // Keys that can be neither found nor made change nothing.
  filer->WriteStr("", "lost");
  filer->WriteStr("@name/x", "lost");
  filer->WriteStr("[1]", "lost");
  // The float nearest to 2.54 is written with ten digits, 2.539999962, which is enough for the
  // read below to give back the same float.
  EXPECT_EQ(RootXml(document), "<r name=\"m\">\n  <keep/>\n  <a>\n    <b>-5</b>\n  </a>\n"
                               "  <size>2.539999962</size>\n  <flag>true</flag>\n  <when>1-1-25 12:00:00</when>\n</r>");
  EXPECT_EQ(filer->ReadInt("a/b", 0, false), -5);
  EXPECT_EQ(filer->ReadFloat("size", 0, false), 2.54F);
  EXPECT_EQ(filer->ReadStr("@name", "", false), "m");
}

TEST(FilerTest, AFilerKeepsItsDocumentAlive)
{
  // Declared outside the block, so that it outlives the only named reference to the document.
  TRef<IFiler> filer;
  {
    const TRef<IDocument> document = Parse("<r><v>kept</v></r>");
    filer = document->GetRoot()->GetFiler();
  }
  EXPECT_EQ(filer->ReadStr("v", "", false), "kept");
  // The count is 1, so the filer's own hold is what keeps the tree.
  EXPECT_EQ(DocumentCount(test::Held(filer->GetDocument())), 1);
}

// Restores the C locale however the test ends.
class TCommaLocale {
public:
  // setlocale returns null for a locale that is not installed, so the first name that works is
  // kept. If none does, the locale is unchanged and Name stays empty.
  TCommaLocale()
  {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "nl_NL.UTF-8", "ru_RU.UTF-8"})
      if (std::setlocale(LC_ALL, name)) {
        FName = name;
        break;
      }
  }
  // Not copyable, because the end of a copy would set the locale back while the first object still
  // relies on it.
  TCommaLocale(const TCommaLocale&) = delete;
  TCommaLocale& operator=(const TCommaLocale&) = delete;
  ~TCommaLocale() { std::setlocale(LC_ALL, "C"); }
  [[nodiscard]] const std::string& Name() const { return FName; }

private:
  std::string FName;
};

TEST(FilerTest, NumbersKeepTheirPointUnderACommaLocale)
{
  // Changes the locale of the whole process, so it must stand before the formatting and live to
  // the end of the test.
  const TCommaLocale locale;
  // scripts/install-deps generates de_DE.UTF-8; without it this test would
  // prove nothing, so it fails rather than skips.
  ASSERT_FALSE(locale.Name().empty()) << "no locale with a \",\" decimal separator is installed";
  char printed[16];
  std::snprintf(printed, sizeof printed, "%.1f", 2.5);
  // Shows that the C library really writes a comma now. Without this, a locale with a point would
  // let every check below pass.
  ASSERT_STREQ(printed, "2,5") << locale.Name();

  const TRef<IDocument> document = Parse("<r><comma>2,5</comma><point>2.5</point></r>");
  const TRef<IFiler> filer = document->GetRoot()->GetFiler();
  filer->WriteFloat("size", 2.54F);
  filer->WriteFloat("small", 1.5E-7F);
  EXPECT_EQ(filer->ReadStr("size", "", false), "2.539999962");
  // The exponent has no padding zero, where printf would write E-07.
  EXPECT_EQ(filer->ReadStr("small", "", false), "1.500000053E-7");
  EXPECT_EQ(filer->ReadFloat("size", 0, false), 2.54F);
  EXPECT_EQ(filer->ReadFloat("point", 0, false), 2.5F);
  // "2,5" is not read as a number even in this locale, so the default 9 comes back.
  EXPECT_EQ(filer->ReadFloat("comma", 9, false), 9.0F);
  EXPECT_EQ(filer->ReadFloat("missing", 0.5F, true), 0.5F);
  // The stored default has to be written with a point as well.
  EXPECT_EQ(filer->ReadStr("missing", "", false), "0.5");
}

}  // namespace
}  // namespace quillfen
