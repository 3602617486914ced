// Live child and attribute lists, and the XPath snapshot list.
#include "tests/xml/XmlFixture.h"

#include <gtest/gtest.h>

namespace quillfen {
namespace {

using test::Parse;
using test::RootXml;

// Checks one list interface over two kinds of list. Lists from GetNodes and GetAttributes work on
// the tree itself, so adding, removing and clearing change the document and the same list object
// shows the result. Lists from FindNodes hold a fixed result and ignore every change asked of
// them. Most checks compare the root's serialised XML, which also shows the text and comments that
// a child list does not count.
TEST(NodeListTest, IndexingAndNames)
{
  const TRef<IDocument> document = Parse("<r a=\"1\" b=\"2\">t<x/><!--c--><y>v</y><x>2</x></r>");
  const TRef<INode> root = document->GetRoot();
  const struct {
    const char* what;
    TRef<INodeList> list;
    std::int32_t count;
    const char* firstName;
    const char* lastText;
    bool negativeGivesFirst;
  } cases[] = {
      {"element children", root->GetNodes(), 3, "x", "2", true},
      {"attributes", root->GetAttributes(), 2, "a", "2", true},
      {"XPath snapshot", root->FindNodes("x|y"), 3, "x", "2", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(c.list);
    EXPECT_EQ(c.list->GetCount(), c.count);
    EXPECT_EQ(c.list->GetByIndex(0)->GetName(), c.firstName);
    EXPECT_EQ(c.list->GetByIndex(c.count - 1)->GetText(), c.lastText);
    EXPECT_EQ(c.list->GetByIndex(c.count), nullptr);
    // A negative index gives the first entry of a live list but null from a snapshot, whereas an
    // index equal to the count gives null in both.
    EXPECT_EQ(c.list->GetByIndex(-1) != nullptr, c.negativeGivesFirst);
    if (c.negativeGivesFirst) {
      EXPECT_EQ(c.list->GetByIndex(-1)->GetName(), c.firstName);
    }
    EXPECT_EQ(c.list->GetByName("missing"), nullptr);
    EXPECT_EQ(c.list->GetByName("X"), nullptr);
  }
  EXPECT_EQ(root->GetAttributes()->GetByName("b")->GetText(), "2");
  EXPECT_EQ(root->GetNodes()->GetByName("y")->GetText(), "v");
  // Two elements are named x, and the empty result shows that the first is taken, since the second
  // holds "2".
  EXPECT_EQ(root->FindNodes("x")->GetByName("x")->GetText(), "");
}

TEST(NodeListTest, ListsOverNodesWithoutChildrenOrAttributesAreEmpty)
{
  const TRef<IDocument> document = Parse("<r a=\"1\">text</r>");
  const TRef<INode> nodes[] = {document, document->GetRoot()->FindNode("@a"),
                               document->GetRoot()->FindNode("text()")};
  for (const TRef<INode>& node : nodes) {
    SCOPED_TRACE(node->GetName());
    // A node that can have no attributes still hands back a list, not null. Adding to it gives
    // null, and clearing or removing does nothing.
    const TRef<INodeList> attributes = node->GetAttributes();
    EXPECT_EQ(attributes->GetCount(), 0);
    EXPECT_EQ(attributes->Add("n"), nullptr);
    attributes->Clear();
    attributes->Remove("a");
  }
  EXPECT_EQ(document->GetNodes()->GetCount(), 1);
  EXPECT_EQ(RootXml(document), "<r a=\"1\">text</r>");
}

TEST(NodeListTest, LiveListsChangeTheTree)
{
  const TRef<IDocument> document = Parse("<r a=\"1\" b=\"2\">t<x/><!--c--><y/><x/></r>");
  const TRef<INode> root = document->GetRoot();
  const TRef<INodeList> nodes = root->GetNodes();
  const TRef<INodeList> attributes = root->GetAttributes();

  // Removing by name takes out the first match only, so the x after y stays.
  nodes->Remove("x");
  EXPECT_EQ(RootXml(document), "<r a=\"1\" b=\"2\">t<!--c--><y/><x/></r>");
  nodes->Remove(nodes->GetByName("y"));
  attributes->Remove("a");
  attributes->Remove("zz");
  EXPECT_EQ(RootXml(document), "<r b=\"2\">t<!--c--><x/></r>");
  // Adding an attribute that exists hands it back with its value kept; a new one starts with a
  // single space.
  EXPECT_EQ(attributes->Add("b")->GetText(), "2");
  EXPECT_EQ(attributes->Add("c")->GetText(), " ");
  EXPECT_EQ(nodes->Add("z")->GetName(), "z");
  EXPECT_EQ(RootXml(document), "<r b=\"2\" c=\" \">t<!--c--><x/><z/></r>");

  attributes->Clear();
  nodes->Clear();  // text and comments go too
  EXPECT_EQ(RootXml(document), "<r/>");
}

TEST(NodeListTest, AddMovesANodeAndItsWrapperFollows)
{
  const TRef<IDocument> document = Parse("<r><a>one</a><b>two<c/></b></r>");
  const TRef<INode> root = document->GetRoot();
  const TRef<INode> a = root->FindNode("a");
  const TRef<INode> c = root->FindNode("b/c");
  // The node leaves its old parent when it is added to the new one, and the reference c taken
  // before the move stays valid.
  a->GetNodes()->Add(c);
  EXPECT_EQ(RootXml(document), "<r>\n  <a>one<c/></a>\n  <b>two</b>\n</r>");
  EXPECT_EQ(c->GetParent()->GetName(), "a");

  // Text added after text merges into it; the wrapper follows to the merged node.
  const TRef<INode> text = a->FindNode("text()");
  root->FindNode("b")->GetNodes()->Add(text);
  EXPECT_EQ(text->GetText(), "twoone");
  EXPECT_EQ(text->GetParent()->GetName(), "b");
  // With its text gone, a holds only an element and is now indented, unlike the mixed content
  // above.
  const std::string moved = "<r>\n  <a>\n    <c/>\n  </a>\n  <b>twoone</b>\n</r>";
  EXPECT_EQ(RootXml(document), moved);

  // Moves that would break the tree are refused.
  const TRef<INode> loose = document->CreateAttribute("k");
  // In turn: a parent into its own child, a node into itself, a document into an element, and an
  // attribute into a child list.
  c->GetNodes()->Add(a);
  a->GetNodes()->Add(a);
  a->GetNodes()->Add(document);
  document->GetNodes()->Add(loose);
  EXPECT_EQ(RootXml(document), moved);
  a->GetAttributes()->Add(loose);
  EXPECT_EQ(a->GetXml(), "<a k=\" \">\n  <c/>\n</a>");
}

TEST(NodeListTest, SnapshotListsDoNotChange)
{
  const TRef<IDocument> document = Parse("<r><x/><x/></r>");
  const TRef<INodeList> found = document->GetRoot()->FindNodes("x");
  found->Clear();
  found->Remove("x");
  found->Remove(found->GetByIndex(0));
  found->Add(document->GetRoot());
  EXPECT_EQ(found->Add("y"), nullptr);
  EXPECT_EQ(found->GetCount(), 2);
  EXPECT_EQ(document->GetRoot()->GetNodes()->GetCount(), 2);
}

}  // namespace
}  // namespace quillfen
