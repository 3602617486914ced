// Node lists over libxml2 children and attribute lists. Only element nodes
// have a properties field, and only elements, documents and attributes own
// their children, so every operation checks the parent's type first.
#include "xml/NodeList.h"

#include "xml/LibXml.h"

namespace quillfen {

namespace {

bool HasAttributes(xmlNodePtr Node) { return Node->type == XML_ELEMENT_NODE; }

// An entity reference's children belong to the entity, not to it.
bool OwnsChildren(xmlNodePtr Node)
{
  return Node->type == XML_ELEMENT_NODE || Node->type == XML_DOCUMENT_NODE || Node->type == XML_ATTRIBUTE_NODE;
}

bool IsAncestorOrSelf(xmlNodePtr Candidate, xmlNodePtr Node)
{
  // Parent links lead from Node up to the top of its tree, where a null parent ends the loop. For
  // /a/b/c, both a and b are found above c, and c matches itself on the first pass.
  for (; Node; Node = Node->parent)
    if (Node == Candidate)
      return true;
  return false;
}

void UnlinkAndFree(xmlNodePtr Node)
{
  // xmlFreeNode releases the node with its subtree but leaves the neighbours' links alone, so
  // unlinking comes first; otherwise the parent and siblings would point at freed memory.
  xmlUnlinkNode(Node);
  xmlFreeNode(Node);
}

bool HasName(xmlNodePtr Node, const std::string& Name) { return Node->name && FromXml(Node->name) == Name; }

}  // namespace

void* TNodeList::QueryInterface(const TGuid& Iid)
{
  // The cast selects the INodeList subobject. With virtual bases its address can differ from this,
  // so a bare this must not be returned as void*.
  if (Iid == INodeList::IID)
    return static_cast<INodeList*>(this);
  if (Iid == IInterface::IID)
    return static_cast<IInterface*>(this);
  return nullptr;
}

xmlNodePtr TNodeList::First() const
{
  // libxml2 gives xmlAttr and xmlNode the same leading fields, among them type, name, parent and
  // next, so an attribute can be walked as a node while only those are read.
  if (FKind == lkAttributes)
    return HasAttributes(FParent) ? reinterpret_cast<xmlNodePtr>(FParent->properties) : nullptr;
  xmlNodePtr child = OwnsChildren(FParent) ? FParent->children : nullptr;
  // Text and comments between elements are stepped over. For <a>x<b/>y<c/></a>, First gives b,
  // Next gives c and then null, so GetCount returns 2.
  while (child && child->type != XML_ELEMENT_NODE)
    child = child->next;
  return child;
}

xmlNodePtr TNodeList::Next(xmlNodePtr Item) const
{
  xmlNodePtr next = Item->next;
  if (FKind == lkElements)
    while (next && next->type != XML_ELEMENT_NODE)
      next = next->next;
  return next;
}

xmlNodePtr TNodeList::Named(const std::string& Name) const
{
  for (xmlNodePtr item = First(); item; item = Next(item))
    if (HasName(item, Name))
      return item;
  return nullptr;
}

std::int32_t TNodeList::GetCount()
{
  std::int32_t count = 0;
  for (xmlNodePtr item = First(); item; item = Next(item))
    ++count;
  return count;
}

TRef<INode> TNodeList::GetByName(const std::string& Name) { return WrapNode(Named(Name)); }

TRef<INode> TNodeList::GetByIndex(std::int32_t Index)
{
  xmlNodePtr item = First();
  for (std::int32_t i = 0; item && i < Index; ++i)
    item = Next(item);
  return WrapNode(item);
}

void TNodeList::Clear()
{
  if (FKind == lkAttributes) {
    // xmlRemoveProp unlinks and frees the head, so properties moves on to the next attribute until
    // it is null.
    if (HasAttributes(FParent))
      while (FParent->properties)
        xmlRemoveProp(FParent->properties);
    return;
  }
  // Text, comments and other children go too, not only the elements that GetCount sees.
  if (OwnsChildren(FParent))
    while (FParent->children)
      UnlinkAndFree(FParent->children);
}

// A document never moves, a node never goes inside itself, and attributes
// only join elements: libxml2 checks none of these.
bool TNodeList::CanTake(xmlNodePtr Node) const
{
  if (Node->type == XML_DOCUMENT_NODE || IsAncestorOrSelf(Node, FParent))
    return false;
  return Node->type != XML_ATTRIBUTE_NODE || HasAttributes(FParent);
}

void TNodeList::Add(const TRef<INode>& Node)
{
  if (!Node)
    return;
  TNode* wrapper = Node->GetInstance();
  const xmlNodePtr node = wrapper->Pointer();
  if (!CanTake(node))
    return;
  // CanTake has to run before this, so that a refused node keeps its old place.
  xmlUnlinkNode(node);
  // xmlAddChild can merge a text node into the text already there and free the one passed in, so
  // the wrapper follows the returned pointer, not node.
  if (xmlNodePtr added = xmlAddChild(FParent, node))
    wrapper->Repoint(added);
}

TRef<INode> TNodeList::Add(const std::string& Name)
{
  if (FKind == lkAttributes) {
    if (xmlNodePtr existing = Named(Name))
      return WrapNode(existing);
    return WrapNode(reinterpret_cast<xmlNodePtr>(xmlNewProp(FParent, ToXml(Name), ToXml(" "))));
  }
  // Narrower than OwnsChildren: an attribute's children are its value text, so no element is
  // created under one.
  if (FParent->type != XML_ELEMENT_NODE && FParent->type != XML_DOCUMENT_NODE)
    return nullptr;
  // The smart pointer frees the element if adding fails. It is released only once the tree owns
  // the node, or the node would have two owners.
  TXmlNode element(xmlNewNode(nullptr, ToXml(Name)));
  if (!element || !xmlAddChild(FParent, element.get()))
    return nullptr;
  return WrapNode(element.release());
}

void TNodeList::Remove(const TRef<INode>& Node)
{
  if (Node && Node->GetInstance()->Pointer()->type != XML_DOCUMENT_NODE)
    UnlinkAndFree(Node->GetInstance()->Pointer());
}

void TNodeList::Remove(const std::string& Name)
{
  xmlNodePtr item = Named(Name);
  if (!item)
    return;
  if (FKind == lkAttributes)
    xmlRemoveProp(reinterpret_cast<xmlAttrPtr>(item));
  else
    UnlinkAndFree(item);
}

void* TXPathList::QueryInterface(const TGuid& Iid)
{
  if (Iid == INodeList::IID)
    return static_cast<INodeList*>(this);
  if (Iid == IInterface::IID)
    return static_cast<IInterface*>(this);
  return nullptr;
}

TRef<INode> TXPathList::GetByName(const std::string& Name)
{
  for (xmlNodePtr node : FNodes)
    if (NodeName(node) == Name)
      return WrapNode(node);
  return nullptr;
}

TRef<INode> TXPathList::GetByIndex(std::int32_t Index)
{
  // Checked before the cast to std::size_t, which would turn -1 into a huge index.
  if (Index < 0 || Index >= GetCount())
    return nullptr;
  return WrapNode(FNodes[static_cast<std::size_t>(Index)]);
}

}  // namespace quillfen
