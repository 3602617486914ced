// The document object: its shared count, replacing the tree, the root,
// creating nodes, loading, saving and Indent. Run under AddressSanitizer and
// valgrind, these also prove that no tree is freed twice or leaked.
#include "tests/support/TempDir.h"
#include "tests/xml/XmlFixture.h"

#include <gtest/gtest.h>

namespace quillfen {
namespace {

using test::Held;
using test::Parse;
using test::RootXml;

// Two document objects made over one libxml2 tree must share a count, and the tree must last until
// the second of them is gone, whichever that is.
TEST(DocumentTest, DocumentsOverOneTreeShareOneCount)
{
  // Both orders of release are run, because the object that parsed the tree must have no special
  // claim to it: the other one has to keep it alive alone.
  for (const bool firstGoesFirst : {true, false}) {
    SCOPED_TRACE(firstGoesFirst);
    TRef<IDocument> first = Parse("<a><b/></a>");
    // A bare pointer that owns nothing. It is usable here only while first or second still holds
    // the tree.
    const xmlDocPtr tree = Held(first);
    EXPECT_EQ(DocumentCount(tree), 1);
    // Goes through a child node to get a second document object, as GetDocument on first itself
    // would return first.
    TRef<IDocument> second = first->GetRoot()->GetNodes()->GetByIndex(0)->GetDocument();
    EXPECT_EQ(Held(second), tree);
    // The root, list and node objects of the chain above have left no count behind: only the two
    // document objects are counted.
    EXPECT_EQ(DocumentCount(tree), 2);
    // A document object is its own document: no new count.
    EXPECT_EQ(first->GetDocument().Get(), first.Get());
    EXPECT_EQ(DocumentCount(tree), 2);

    // A reference and not a copy: another TRef would hold the object too, and setting kept to null
    // would then not free the tree.
    TRef<IDocument>& kept = firstGoesFirst ? second : first;
    (firstGoesFirst ? first : second) = nullptr;
    // One holder is left, so the tree may still be read through the bare pointer.
    EXPECT_EQ(DocumentCount(tree), 1);
    EXPECT_EQ(RootXml(kept), "<a>\n  <b/>\n</a>");
    kept = nullptr;  // frees the tree, once
  }
}

// Replacing the tree through one object must leave another object over the former tree untouched.
// Afterwards the two documents are independent, each with a count of 1.
TEST(DocumentTest, ReplacingTheTreeDropsOnlyThisObjectsReference)
{
  TRef<IDocument> document = Parse("<old/>");
  // Keeps the old tree alive past SetXml. Without it, old would point to freed memory when its
  // count is read below.
  const TRef<IDocument> other = document->GetRoot()->GetDocument();
  const xmlDocPtr old = Held(document);

  document->SetXml("<new/>");
  EXPECT_EQ(DocumentCount(old), 1);
  EXPECT_EQ(DocumentCount(Held(document)), 1);
  EXPECT_EQ(document->GetRoot()->GetName(), "new");
  EXPECT_EQ(other->GetRoot()->GetName(), "old");

  const struct {
    const char* name;
    // The lambdas capture nothing, so they convert to this plain function pointer.
    void (*replace)(IDocument&);
  } failures[] = {
      {"text that does not parse", [](IDocument& d) { d.SetXml("<a><b></a>"); }},
      {"empty text", [](IDocument& d) { d.SetXml(""); }},
      {"missing file", [](IDocument& d) { d.LoadFromFile("/nonexistent/quillfen/x.xml"); }},
      {"null root", [](IDocument& d) { d.SetRoot(nullptr); }},
  };
  // A failed replacement leaves an empty document: neither the former tree stays nor does an
  // exception come out.
  for (const auto& failure : failures) {
    SCOPED_TRACE(failure.name);
    // Fills the document again for each row, since the row before has emptied it and a failure
    // that changed nothing would go unseen.
    document->SetXml("<full><x/></full>");
    failure.replace(*document);
    EXPECT_EQ(document->GetRoot(), nullptr);
    // Even empty, the object holds a tree of its own with a count of 1, so it can be used further
    // without a null check.
    EXPECT_EQ(DocumentCount(Held(document)), 1);
    EXPECT_EQ(document->GetXml(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
  }
}

TEST(DocumentTest, SetRootReplacesAndFreesTheFormerRoot)
{
  const TRef<IDocument> document = Parse("<old><child>text</child></old>");
  const TRef<INode> root = document->CreateElement("fresh");
  ASSERT_TRUE(root);
  document->SetRoot(root);
  // Compares the libxml2 nodes beneath, since two INode objects may stand for the same node.
  EXPECT_EQ(document->GetRoot()->GetInstance()->Pointer(), root->GetInstance()->Pointer());
  EXPECT_EQ(RootXml(document), "<fresh/>");
  // Setting the root it already has changes nothing.
  document->SetRoot(document->GetRoot());
  EXPECT_EQ(RootXml(document), "<fresh/>");
  // A child of the root can become the root; the rest of the old tree goes.
  ASSERT_TRUE(document->ForceNode("fresh/inner/leaf"));
  // The new root lies inside the old one, so it has to be taken out before the old root is freed,
  // or it would be freed along with it. Its own child, leaf, has to move with it.
  document->SetRoot(document->GetRoot()->GetNodes()->GetByIndex(0));
  EXPECT_EQ(RootXml(document), "<inner>\n  <leaf/>\n</inner>");
}

TEST(DocumentTest, CreateNodesOnlyForIdentifiers)
{
  const TRef<IDocument> document = NewDocument();
  // The last name is split in two literals because a hex escape takes every hex digit after it,
  // and "e" is one. The list covers an empty name, a lone underscore, a leading digit, a hyphen,
  // an index and letters outside ASCII.
  for (const char* bad : {"", "_", "1a", "a-b", "item[1]", "gr\xC3\xB6\xC3\x9F" "e"}) {
    SCOPED_TRACE(bad);
    // A bad name is answered with null, not with an exception, so callers have to check the
    // result.
    EXPECT_EQ(document->CreateElement(bad), nullptr);
    EXPECT_EQ(document->CreateAttribute(bad), nullptr);
  }
  const TRef<INode> element = document->CreateElement("item");
  const TRef<INode> attribute = document->CreateAttribute("name");
  EXPECT_EQ(element->GetKind(), nkElement);
  EXPECT_EQ(attribute->GetKind(), nkAttribute);
  // A new attribute starts with one blank as its text, not with an empty string, and it is saved
  // that way below.
  EXPECT_EQ(attribute->GetText(), " ");
  EXPECT_EQ(element->GetParent(), nullptr);
  // Added, they belong to the tree and are freed with it.
  document->SetRoot(element);
  // The attribute is added after its element has become the root, so both now hang in the
  // document's tree.
  element->GetAttributes()->Add(attribute);
  EXPECT_EQ(RootXml(document), "<item name=\" \"/>");
}

// The text of a document or an element joins all text beneath it in document order, CDATA and
// child elements included, but leaves comments out: "one", "two" and "three" without "c". Nodes
// that are not elements, attributes or text get fixed names.
TEST(DocumentTest, KindsNamesAndText)
{
  const TRef<IDocument> document = Parse("<r a=\"v\">one<!--c--><![CDATA[two]]><e>three</e></r>");
  const TRef<INode> root = document->GetRoot();
  const TRef<INode> parent = root->GetParent();
  const struct {
    const char* what;
    // Typed as INode so that documents and plain nodes fit in one table.
    TRef<INode> node;
    TNodeKind kind;
    const char* name;
    const char* text;
  } cases[] = {
      {"document", document, nkDocument, "DOCUMENT", "onetwothree"},
      {"root's parent", parent, nkDocument, "DOCUMENT", "onetwothree"},
      {"element", root, nkElement, "r", "onetwothree"},
      {"attribute", root->FindNode("@a"), nkAttribute, "a", "v"},
      {"text", root->FindNode("text()"), nkText, "text", "one"},
      {"comment", root->FindNode("comment()"), nkOther, "comment", "c"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // FindNode returns null when nothing matches, so this stops the test before the node is used.
    ASSERT_TRUE(c.node);
    EXPECT_EQ(c.node->GetKind(), c.kind);
    EXPECT_EQ(c.node->GetName(), c.name);
    EXPECT_EQ(c.node->GetText(), c.text);
  }
  EXPECT_EQ(document->GetParent(), nullptr);
}

TEST(DocumentTest, SetTextKeepsSpecialCharactersAndOnlyChangesElementsAndAttributes)
{
  const TRef<IDocument> document = Parse("<r a=\"v\">old<e/></r>");
  const TRef<INode> root = document->GetRoot();
  // Holds a carriage return and line feed, letters outside ASCII, and the literal characters
  // "&amp;", which must come back as those five characters and not as a single "&".
  const std::string value = "a < b & \"c\" > 'd' \xC3\xA4\r\n&amp;";
  root->SetText(value);
  EXPECT_EQ(root->GetText(), value);
  // SetText replaces all of the content, so the child <e/> is gone, and the new text itself is not
  // counted among the nodes.
  EXPECT_EQ(root->GetNodes()->GetCount(), 0);
  const TRef<INode> attribute = root->FindNode("@a");
  attribute->SetText(value);
  EXPECT_EQ(attribute->GetText(), value);
  root->SetText("");
  // libxml2 writes non-ASCII as character references in a document without
  // a declared encoding.
  EXPECT_EQ(root->GetXml(), "<r a=\"a &lt; b &amp; &quot;c&quot; &gt; 'd' &#xE4;&#13;&#10;&amp;amp;\"/>");

  root->SetText("t");
  // Taken after the root has text again, because the text() search below needs a text node to
  // find.
  const std::string before = document->GetXml();
  document->SetText("x");
  root->FindNode("text()")->SetText("x");
  // This call and the two before it must be ignored without an error: text can't be set on a
  // document or a text node, nor XML on an element.
  root->SetXml("<other/>");
  EXPECT_EQ(document->GetXml(), before);
}

TEST(DocumentTest, GetXmlOfADocumentStartsWithTheDeclaration)
{
  const TRef<IDocument> document = Parse("<a><b>t</b></a>");
  EXPECT_EQ(document->GetXml(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a>\n  <b>t</b>\n</a>\n");
  // A node below the document is written alone, with no declaration and no line break at its end.
  EXPECT_EQ(document->GetRoot()->FindNode("b")->GetXml(), "<b>t</b>");
}

TEST(DocumentTest, GetNextSkipsOtherNodeTypes)
{
  const TRef<IDocument> document = Parse("<r a=\"1\" b=\"2\"><x/> text <!--c--><y/></r>");
  const TRef<INode> x = document->GetRoot()->FindNode("x");
  // Between x and y lie a text node and a comment, and both are passed over.
  EXPECT_EQ(x->GetNext()->GetName(), "y");
  EXPECT_EQ(x->GetNext()->GetNext(), nullptr);
  // From an attribute the next one is an attribute too, never a child element.
  EXPECT_EQ(document->GetRoot()->FindNode("@a")->GetNext()->GetName(), "b");
  EXPECT_EQ(document->GetNext(), nullptr);
  EXPECT_EQ(document->GetRoot()->GetNext(), nullptr);
}

TEST(DocumentTest, FindNodeAndFindNodesGiveNullForNothing)
{
  const TRef<IDocument> document = Parse("<r><i n=\"1\"/><i n=\"2\"/></r>");
  const TRef<INode> root = document->GetRoot();
  EXPECT_EQ(root->FindNodes("missing"), nullptr);
  // The quotes inside the path belong to XPath, and the result may be an attribute just as well as
  // an element.
  EXPECT_EQ(root->FindNode("i[@n=\"2\"]/@n")->GetText(), "2");
  EXPECT_EQ(root->FindNode("/r/i")->GetText(), "");
  EXPECT_EQ(document->FindNode("r")->GetName(), "r");
  // Three kinds of failure that all give null: text that is not XPath, expressions whose result is
  // a number, a string or a boolean instead of nodes, and namespace nodes, which have no INode.
  for (const char* none : {"i[", "", "count(i)", "'text'", "1 = 1", "namespace::*"}) {
    SCOPED_TRACE(none);
    EXPECT_EQ(root->FindNode(none), nullptr);
    EXPECT_EQ(root->FindNodes(none), nullptr);
  }
  // A node in no document is still searched from itself.
  const TRef<INode> loose = document->CreateElement("loose");
  EXPECT_EQ(loose->FindNode("/loose"), nullptr);
  EXPECT_EQ(loose->FindNode(".")->GetInstance()->Pointer(), loose->GetInstance()->Pointer());
  // Gives the loose node an owner, so that it is freed with the tree.
  root->GetNodes()->Add(loose);
}

// A document is also a node, so asking it for either interface succeeds, while an element is not a
// document. Asking for an interface the object lacks gives null.
TEST(DocumentTest, QueryInterfaceFollowsTheIdentifiers)
{
  const TRef<IDocument> document = Parse("<r/>");
  const TRef<INode> asNode = document;
  EXPECT_EQ(Supports<IDocument>(asNode).Get(), document.Get());
  EXPECT_TRUE(Supports<IInterface>(asNode));
  EXPECT_EQ(Supports<IDocument>(document->GetRoot()), nullptr);
  EXPECT_TRUE(Supports<INode>(document->GetRoot()));
  EXPECT_EQ(Supports<INodeList>(document->GetRoot()), nullptr);
  EXPECT_TRUE(Supports<INodeList>(document->GetNodes()));
  EXPECT_TRUE(Supports<IFiler>(document->GetFiler()));
  EXPECT_EQ(Supports<IFiler>(document->GetNodes()), nullptr);
}

TEST(DocumentTest, SaveLoadAndIndent)
{
  const test::TTempDir dir;
  const std::string file = dir / "doc.xml";
  const TRef<IDocument> document =
      Parse("<r>\n  <a>  <b>keep</b>\t</a>\r\n <c x=\" \"/>\n<d>\n</d> </r>");
  // Drops the blank text between elements and puts in a line break and one tab for each level. The
  // text "keep" and the blank in the attribute stay, and <d>, which held only a line break,
  // becomes empty.
  document->Indent();
  document->SaveToFile(file);
  // The line breaks put in are a carriage return and a line feed, and the former is saved as &#xD;
  // because an XML reader would otherwise fold the pair into one line feed. Unlike GetXml, the
  // saved declaration names no encoding.
  EXPECT_EQ(test::ReadFileBytes(file),
            "<?xml version=\"1.0\"?>\n"
            "<r>&#xD;\n\t<a>&#xD;\n\t\t<b>keep</b>&#xD;\n\t</a>&#xD;\n\t<c x=\" \"/>&#xD;\n\t<d/>&#xD;\n</r>\n");

  const TRef<IDocument> loaded = NewDocument();
  loaded->LoadFromFile(file);
  EXPECT_EQ(loaded->FindNode("r/a/b")->GetText(), "keep");
  // Indenting again gives the same tree: the old indentation is blank text.
  loaded->Indent();
  // Equal only if the old breaks and tabs are removed before new ones are added. Otherwise each
  // round would add another layer.
  EXPECT_EQ(loaded->GetXml(), document->GetXml());
}

}  // namespace
}  // namespace quillfen
