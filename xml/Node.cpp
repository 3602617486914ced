// Node operations over libxml2, and the XPath evaluation and find-or-create
// walk that the node, the filer and the settings store share.
#include "xml/Node.h"

#include "strings/StringUtils.h"
#include "xml/Document.h"
#include "xml/Filer.h"
#include "xml/LibXml.h"
#include "xml/NodeList.h"

namespace quillfen {

TRef<INode> WrapNode(xmlNodePtr Node)
{
  return Node ? TRef<INode>(MakeRef<TNode>(Node)) : nullptr;
}

std::string NodeName(xmlNodePtr Node)
{
  if (Node->type == XML_DOCUMENT_NODE)
    return "DOCUMENT";
  return FromXml(Node->name);
}

TXPathResult EvaluateXPath(xmlNodePtr Node, const std::string& Path)
{
  TXPathContext context(xmlXPathNewContext(Node->doc));
  if (!context)
    return {};
  context->node = Node;
  const TXPathObject result(xmlXPathEval(ToXml(Path), context.get()));
  TXPathResult nodes;
  if (!result || result->type != XPATH_NODESET || !result->nodesetval)
    return nodes;
  const xmlNodeSetPtr set = result->nodesetval;
  nodes.reserve(static_cast<std::size_t>(set->nodeNr));
  for (int i = 0; i < set->nodeNr; ++i)
    // Namespace nodes in a node set are copies freed with the result, and
    // they are not xmlNode structures: no wrapper may point to them.
    if (set->nodeTab[i]->type != XML_NAMESPACE_DECL)
      nodes.push_back(set->nodeTab[i]);
  return nodes;
}

void* TNode::QueryInterface(const TGuid& Iid)
{
  if (Iid == INode::IID)
    return static_cast<INode*>(this);
  if (Iid == IInterface::IID)
    return static_cast<IInterface*>(this);
  return nullptr;
}

TRef<IDocument> TNode::GetDocument()
{
  if (!FNode->doc)
    return nullptr;
  return MakeRef<TDocument>(FNode->doc);
}

TRef<INode> TNode::GetParent() { return WrapNode(FNode->parent); }

TRef<IFiler> TNode::GetFiler() { return MakeRef<TFiler>(GetDocument(), TRef<INode>(this)); }

TRef<INodeList> TNode::GetAttributes() { return MakeRef<TNodeList>(FNode, TNodeList::lkAttributes); }

TRef<INodeList> TNode::GetNodes() { return MakeRef<TNodeList>(FNode, TNodeList::lkElements); }

TNodeKind TNode::GetKind()
{
  switch (FNode->type) {
  case XML_DOCUMENT_NODE:
    return nkDocument;
  case XML_ELEMENT_NODE:
    return nkElement;
  case XML_ATTRIBUTE_NODE:
    return nkAttribute;
  case XML_TEXT_NODE:
    return nkText;
  default:
    return nkOther;
  }
}

std::string TNode::GetName() { return NodeName(FNode); }

std::string TNode::GetText()
{
  const TXmlString content(xmlNodeGetContent(FNode));
  return FromXml(content.get());
}

namespace {

// The length of the UTF-8 sequence at Text[At] when it encodes a character
// XML can hold (tab, line feed, carriage return, U+0020..U+D7FF,
// U+E000..U+FFFD, U+10000..U+10FFFF); 0 otherwise.
std::size_t XmlCharLength(std::string_view Text, std::size_t At)
{
  const auto byte = [&Text](std::size_t i) { return static_cast<unsigned char>(Text[i]); };
  const unsigned char lead = byte(At);
  if (lead < 0x80)
    return lead >= 0x20 || lead == '\t' || lead == '\n' || lead == '\r' ? 1 : 0;
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length == 0 || lead > 0xF4 || At + length > Text.size())
    return 0;
  char32_t code = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(At + i) & 0xC0) != 0x80)
      return 0;
    code = code << 6 | (byte(At + i) & 0x3F);
  }
  static constexpr char32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < shortest[length] || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000) || code == 0xFFFE ||
      code == 0xFFFF)
    return 0;
  return length;
}

// Value with every byte that XML cannot hold replaced by U+FFFD: one such
// byte would make the whole saved file unreadable.
std::string XmlText(const std::string& Value)
{
  std::string text;
  text.reserve(Value.size());
  for (std::size_t at = 0; at < Value.size();) {
    if (const std::size_t length = XmlCharLength(Value, at)) {
      text.append(Value, at, length);
      at += length;
    } else {
      text += "\xEF\xBF\xBD";
      ++at;
    }
  }
  return text;
}

}  // namespace

void TNode::SetText(const std::string& Value)
{
  if (FNode->type != XML_ELEMENT_NODE && FNode->type != XML_ATTRIBUTE_NODE)
    return;
  // xmlNodeSetContent reads entity references, so the value goes in escaped
  // and comes out as exactly Value (once made XML text).
  const TXmlString escaped(xmlEncodeSpecialChars(FNode->doc, ToXml(XmlText(Value))));
  if (escaped)
    xmlNodeSetContent(FNode, escaped.get());
}

std::string TNode::GetXml()
{
  const TXmlBuffer buffer(xmlBufferCreate());
  if (!buffer || xmlNodeDump(buffer.get(), FNode->doc, FNode, 0, 1) < 0)
    return {};
  return std::string(reinterpret_cast<const char*>(xmlBufferContent(buffer.get())),
                     static_cast<std::size_t>(xmlBufferLength(buffer.get())));
}

TRef<INode> TNode::GetNext()
{
  if (FNode->type == XML_DOCUMENT_NODE)
    return nullptr;
  for (xmlNodePtr sibling = FNode->next; sibling && sibling->parent == FNode->parent; sibling = sibling->next)
    if (sibling->type == FNode->type)
      return WrapNode(sibling);
  return nullptr;
}

TRef<INode> TNode::FindNode(const std::string& Path)
{
  const TXPathResult nodes = EvaluateXPath(FNode, Path);
  return nodes.empty() ? nullptr : WrapNode(nodes.front());
}

TRef<INodeList> TNode::FindNodes(const std::string& Path)
{
  TXPathResult nodes = EvaluateXPath(FNode, Path);
  if (nodes.empty())
    return nullptr;
  return MakeRef<TXPathList>(std::move(nodes));
}

namespace {

// The root named Name: the existing one, or a new one that replaces a root
// of another name. Null when Name cannot name an element.
TRef<INode> ForceRoot(const TRef<IDocument>& Document, const std::string& Name)
{
  if (TRef<INode> root = Document->GetRoot(); root && root->GetName() == Name)
    return root;
  TRef<INode> root = Document->CreateElement(Name);
  if (root)
    Document->SetRoot(root);
  return root;
}

// One step of the walk: found, made, or skipped (the current node stays).
TRef<INode> ForceStep(const TRef<INode>& Current, const std::string& Piece)
{
  if (Current->GetKind() != nkElement)
    return nullptr;
  // An empty piece finds nothing and names nothing; asking XPath would only
  // print its "invalid expression" report.
  if (Piece.empty())
    return Current;
  if (TRef<INode> found = Current->FindNode(Piece))
    return found;
  if (IsAttributeName(Piece))
    return Current->GetAttributes()->Add(Piece.substr(1));
  if (IsIdentifier(Piece))
    return Current->GetNodes()->Add(Piece);
  return Current;
}

}  // namespace

TRef<INode> TNode::ForceNode(const std::string& Path)
{
  const StringArray pieces = StrSplit(Path, "/");
  if (pieces.empty())
    return nullptr;
  const TRef<IDocument> document = GetDocument();
  if (!document)
    return nullptr;
  TRef<INode> current;
  std::size_t next = 0;
  if (FNode->type == XML_ELEMENT_NODE) {
    current = TRef<INode>(this);
  } else if (FNode->type == XML_DOCUMENT_NODE) {
    current = ForceRoot(document, pieces.front());
    next = 1;
  }
  for (; current && next < pieces.size(); ++next)
    current = ForceStep(current, pieces[next]);
  return current;
}

}  // namespace quillfen
