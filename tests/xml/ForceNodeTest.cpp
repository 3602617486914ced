// Finding or creating nodes at "/"-separated paths.
#include "tests/xml/XmlFixture.h"

#include <gtest/gtest.h>

namespace quillfen {
namespace {

using test::Parse;
using test::RootXml;

// Runs ForceNode over tables of starting XML and path, and checks both the node handed back and
// the tree left behind. The tree is compared even when the result is null, because a path can make
// a node and still fail at a later step. From an element the steps lead down below it, while from
// the document the first step stands for the root element. Each table row gets its own document,
// so rows do not affect one another.
TEST(ForceNodeTest, FromAnElement)
{
  // A step that matches nothing and is no usable name is passed over, and the walk goes on from
  // the same element. With no item whose n is 2, left lands directly under r, and a lone "größe"
  // hands back r itself. "@name/x" makes the attribute, with a single space as its value, before
  // it ends in null.
  const struct {
    const char* start;
    const char* path;
    const char* result;  // name of the node handed back, "" for null
    const char* after;
  } cases[] = {
      {"<r/>", "items", "items", "<r>\n  <items/>\n</r>"},
      {"<r><items>1</items></r>", "items", "items", "<r>\n  <items>1</items>\n</r>"},
      {"<r/>", "a/b", "b", "<r>\n  <a>\n    <b/>\n  </a>\n</r>"},
      {"<r/>", "a//b", "b", "<r>\n  <a>\n    <b/>\n  </a>\n</r>"},
      {"<r/>", "a/", "a", "<r>\n  <a/>\n</r>"},
      {"<r/>", "@name", "name", "<r name=\" \"/>"},
      {"<r name=\"v\"/>", "@name", "name", "<r name=\"v\"/>"},
      {"<r/>", "@name/x", "", "<r name=\" \"/>"},
      {"<r/>", "", "", "<r/>"},
      {"<r><item n=\"1\"/></r>", "item[@n=\"2\"]/left", "left", "<r>\n  <item n=\"1\"/>\n  <left/>\n</r>"},
      {"<r><item n=\"1\"/></r>", "item[@n=\"1\"]/left", "left", "<r>\n  <item n=\"1\">\n    <left/>\n  </item>\n</r>"},
      {"<r/>", "1bad/ok", "ok", "<r>\n  <ok/>\n</r>"},
      {"<r/>", "gr\xC3\xB6\xC3\x9F" "e", "r", "<r/>"},
      {"<r>t</r>", "text()/x", "", "<r>t</r>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " : " + c.path);
    const TRef<IDocument> document = Parse(c.start);
    const TRef<INode> node = document->GetRoot()->ForceNode(c.path);
    EXPECT_EQ(node ? node->GetName() : "", c.result);
    EXPECT_EQ(RootXml(document), c.after);
  }
}

TEST(ForceNodeTest, ASecondCallFindsWhatTheFirstMade)
{
  const TRef<IDocument> document = Parse("<r/>");
  const TRef<INode> first = document->GetRoot()->ForceNode("a/b");
  const TRef<INode> second = document->GetRoot()->ForceNode("a/b");
  // Comparing the libxml2 nodes shows that both calls reached the same element, whether or not
  // they share a wrapper.
  EXPECT_EQ(first->GetInstance()->Pointer(), second->GetInstance()->Pointer());
  EXPECT_EQ(document->GetRoot()->GetNodes()->GetCount(), 1);
}

TEST(ForceNodeTest, FromTheDocumentTheFirstStepIsTheRoot)
{
  // A root of another name is replaced together with its content, but only by a usable step:
  // "1bad" and a leading slash give null and keep config.
  const struct {
    const char* start;  // "" for a new empty document
    const char* path;
    const char* result;
    const char* root;
  } cases[] = {
      {"", "settings", "settings", "<settings/>"},
      {"<settings><a/></settings>", "settings", "settings", "<settings>\n  <a/>\n</settings>"},
      {"<config><a/></config>", "settings", "settings", "<settings/>"},
      {"<config/>", "settings/units", "units", "<settings>\n  <units/>\n</settings>"},
      {"<config/>", "1bad", "", "<config/>"},
      {"<config/>", "/settings", "", "<config/>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " : " + c.path);
    const TRef<IDocument> document = *c.start ? Parse(c.start) : NewDocument();
    const TRef<INode> node = document->ForceNode(c.path);
    EXPECT_EQ(node ? node->GetName() : "", c.result);
    EXPECT_EQ(RootXml(document), c.root);
  }
}

TEST(ForceNodeTest, NullWhereNothingCanBeMade)
{
  const TRef<IDocument> document = Parse("<r a=\"1\">t</r>");
  const TRef<INode> loose = document->CreateElement("loose");
  EXPECT_EQ(loose->ForceNode("x"), nullptr);
  EXPECT_EQ(document->GetRoot()->FindNode("@a")->ForceNode("x"), nullptr);
  EXPECT_EQ(document->GetRoot()->FindNode("text()")->ForceNode("x"), nullptr);
  EXPECT_EQ(RootXml(document), "<r a=\"1\">t</r>");
  document->GetRoot()->GetNodes()->Add(loose);  // so that the tree frees it
}

}  // namespace
}  // namespace quillfen
