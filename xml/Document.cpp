// The document count, taking a new tree in place of the old, the root, the
// factories, loading and saving, and Indent's two passes.
#include "xml/Document.h"

#include "strings/StringUtils.h"

#include <atomic>
#include <new>

namespace quillfen {

namespace {

// The count is an integer stored in the pointer-sized _private field, changed
// atomically although the model is used from one thread.
std::int32_t AddToCount(xmlDocPtr Document, std::intptr_t Delta)
{
  std::atomic_ref<void*> field(Document->_private);
  void* before = field.load();
  void* after = nullptr;
  do
    after = reinterpret_cast<void*>(reinterpret_cast<std::intptr_t>(before) + Delta);
  while (!field.compare_exchange_weak(before, after));
  return static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(after));
}

void SetCount(xmlDocPtr Document, std::intptr_t Count)
{
  std::atomic_ref<void*>(Document->_private).store(reinterpret_cast<void*>(Count));
}

xmlDocPtr NewEmptyDocument()
{
  xmlDocPtr document = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
  if (!document)
    throw std::bad_alloc();
  SetCount(document, 1);
  return document;
}

xmlDocPtr Hold(xmlDocPtr Document)
{
  if (!Document)
    return NewEmptyDocument();
  AddToCount(Document, 1);
  return Document;
}

void Drop(xmlDocPtr Document)
{
  if (AddToCount(Document, -1) == 0)
    xmlFreeDoc(Document);
}

void UnlinkAndFree(xmlNodePtr Node)
{
  xmlUnlinkNode(Node);
  xmlFreeNode(Node);
}

// Text children made only of bytes at or below the blank go, at every level.
void DropBlankText(xmlNodePtr Parent)
{
  for (xmlNodePtr child = Parent->children, next = nullptr; child; child = next) {
    next = child->next;
    if (child->type == XML_TEXT_NODE && StrTrim(FromXml(child->content)).empty())
      UnlinkAndFree(child);
  }
  for (xmlNodePtr child = Parent->children; child; child = child->next)
    if (child->type == XML_ELEMENT_NODE)
      DropBlankText(child);
}

// A new text node handed to Link, which links it (or merges it into a
// neighbour and frees it); freed here when Link refuses it.
template <class TLink>
void AddText(const std::string& Text, TLink Link)
{
  TXmlNode text(xmlNewText(ToXml(Text)));
  if (text && Link(text.get()))
    text.release();
}

// Before each element child: Prefix and one tab; after the last: Prefix.
void IndentElement(xmlNodePtr Element, const std::string& Prefix)
{
  const std::string inner = Prefix + '\t';
  bool hasElements = false;
  for (xmlNodePtr child = Element->children; child; child = child->next) {
    if (child->type != XML_ELEMENT_NODE)
      continue;
    AddText(inner, [child](xmlNodePtr text) { return xmlAddPrevSibling(child, text); });
    IndentElement(child, inner);
    hasElements = true;
  }
  if (hasElements)
    AddText(Prefix, [Element](xmlNodePtr text) { return xmlAddChild(Element, text); });
}

}  // namespace

TDocument::TDocument(xmlDocPtr Document) : TNode(reinterpret_cast<xmlNodePtr>(Hold(Document))) {}

TDocument::~TDocument() { Drop(Document()); }

void* TDocument::QueryInterface(const TGuid& Iid)
{
  if (Iid == IDocument::IID)
    return static_cast<IDocument*>(this);
  return TNode::QueryInterface(Iid);
}

void TDocument::TakeDocument(TXmlDoc Fresh)
{
  if (Fresh.get() == Document())
    return;
  xmlDocPtr next = Fresh ? Fresh.release() : NewEmptyDocument();
  SetCount(next, 1);
  xmlDocPtr previous = Document();
  FNode = reinterpret_cast<xmlNodePtr>(next);
  Drop(previous);
}

void TDocument::SetXml(const std::string& Value) { TakeDocument(TXmlDoc(xmlParseDoc(ToXml(Value)))); }

void TDocument::SetRoot(const TRef<INode>& Node)
{
  if (!Node) {
    TakeDocument(nullptr);
    return;
  }
  const xmlNodePtr root = Node->GetInstance()->Pointer();
  if (root->type != XML_ELEMENT_NODE || root == xmlDocGetRootElement(Document()))
    return;
  // Nothing else owns the detached former root, so it is freed here; any
  // wrapper of it is as dead as one of a removed node.
  if (xmlNodePtr former = xmlDocSetRootElement(Document(), root))
    xmlFreeNode(former);
}

TRef<INode> TDocument::GetRoot() { return WrapNode(xmlDocGetRootElement(Document())); }

void TDocument::Indent()
{
  DropBlankText(FNode);
  if (xmlNodePtr root = xmlDocGetRootElement(Document()))
    IndentElement(root, "\r\n");
}

TRef<INode> TDocument::CreateAttribute(const std::string& Name)
{
  if (!IsIdentifier(Name))
    return nullptr;
  return WrapNode(reinterpret_cast<xmlNodePtr>(xmlNewDocProp(Document(), ToXml(Name), ToXml(" "))));
}

TRef<INode> TDocument::CreateElement(const std::string& Name)
{
  if (!IsIdentifier(Name))
    return nullptr;
  return WrapNode(xmlNewNode(nullptr, ToXml(Name)));
}

void TDocument::LoadFromFile(const std::string& FileName) { TakeDocument(TXmlDoc(xmlParseFile(FileName.c_str()))); }

void TDocument::SaveToFile(const std::string& FileName) { xmlSaveFile(FileName.c_str(), Document()); }

TRef<IDocument> NewDocument() { return MakeRef<TDocument>(nullptr); }

std::int32_t DocumentCount(xmlDocPtr Document) { return AddToCount(Document, 0); }

std::string DocumentFileText(const TRef<IDocument>& Document)
{
  xmlChar* bytes = nullptr;
  int size = 0;
  // A document node's doc field points to the document itself.
  xmlDocDumpFormatMemoryEnc(Document->GetInstance()->Pointer()->doc, &bytes, &size, nullptr, 0);
  const TXmlString owner(bytes);
  if (!owner || size <= 0)
    return {};
  return std::string(reinterpret_cast<const char*>(owner.get()), static_cast<std::size_t>(size));
}

}  // namespace quillfen
