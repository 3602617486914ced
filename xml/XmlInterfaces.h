// The interfaces of the XML object model: nodes, documents, node lists and
// the typed value filer. Virtual operations stand in their fixed slot order;
// a null TRef means "no such node or list". Nothing here throws of its own.
#pragma once

#include "strings/ValueText.h"
#include "xml/Interface.h"

#include <libxml/tree.h>

#include <cstdint>
#include <string>
#include <vector>

namespace quillfen {

enum class TNodeKind { nkDocument, nkElement, nkAttribute, nkText, nkOther };
using enum TNodeKind;

// Node pointers of one XPath node set, in node-set order.
using TXPathResult = std::vector<xmlNodePtr>;


class TNode;
class IDocument;
class INodeList;
class IFiler;

// A wrapper over one libxml2 node. It does not keep the document alive: hold
// an IDocument (or IFiler) of the same tree while using it.
class INode : public virtual IInterface {
public:
  static constexpr TGuid IID{0xBC90FD97, 0xE83D, 0x41BB, {0xB4, 0xD8, 0x3E, 0x25, 0xAA, 0x5E, 0xB2, 0xC6}};
  // A new document object over this node's tree; null for a node in none.
  virtual TRef<IDocument> GetDocument() = 0;
  // Null at the top; a root element's parent is the document node.
  virtual TRef<INode> GetParent() = 0;
  virtual TRef<IFiler> GetFiler() = 0;
  // Live views of the attributes and the element children (empty for nodes
  // that have none).
  virtual TRef<INodeList> GetAttributes() = 0;
  virtual TRef<INodeList> GetNodes() = 0;
  virtual TNodeKind GetKind() = 0;
  // "DOCUMENT" for a document node; "" for a node without a name.
  virtual std::string GetName() = 0;
  // All descendant text for an element, the value for an attribute.
  virtual std::string GetText() = 0;
  // Elements and attributes only: the text becomes exactly Value, except that
  // bytes XML cannot hold (broken UTF-8, control characters other than tab,
  // line feed and carriage return) become U+FFFD, so the tree always saves
  // as a file that reads back.
  virtual void SetText(const std::string& Value) = 0;
  virtual std::string GetXml() = 0;
  // Documents only: Value parsed replaces the tree (empty when it does not parse).
  virtual void SetXml(const std::string& Value) = 0;
  virtual TNode* GetInstance() = 0;
  // The next sibling of the same node type; null at the end and for documents.
  virtual TRef<INode> GetNext() = 0;
  // First node of the XPath Path evaluated here; null when none or malformed.
  virtual TRef<INode> FindNode(const std::string& Path) = 0;
  // All nodes of that evaluation as a snapshot; null (not empty) when none.
  virtual TRef<INodeList> FindNodes(const std::string& Path) = 0;
  // Finds or creates the node at a "/"-separated path; null when it cannot.
  virtual TRef<INode> ForceNode(const std::string& Path) = 0;

protected:
  ~INode() = default;
};

class IDocument : public virtual INode {
public:
  static constexpr TGuid IID{0xB713CB91, 0xC809, 0x440A, {0x83, 0xD1, 0xC4, 0x2B, 0xDF, 0x80, 0x6C, 0x4A}};
  // An element becomes the root (the former root is freed); null gives a new
  // empty document.
  virtual void SetRoot(const TRef<INode>& Node) = 0;
  // Null when the document has no root element.
  virtual TRef<INode> GetRoot() = 0;
  // Line breaks and one tab per level before every element below the root.
  virtual void Indent() = 0;
  // Null unless Name is an identifier; the node belongs to no tree until added.
  virtual TRef<INode> CreateAttribute(const std::string& Name) = 0;
  virtual TRef<INode> CreateElement(const std::string& Name) = 0;
  // A missing or unparsable file leaves an empty document.
  virtual void LoadFromFile(const std::string& FileName) = 0;
  // A failed write is not reported.
  virtual void SaveToFile(const std::string& FileName) = 0;

protected:
  ~IDocument() = default;
};

class INodeList : public virtual IInterface {
public:
  static constexpr TGuid IID{0xD36A2B84, 0xD31D, 0x4134, {0xB8, 0x78, 0x35, 0xE8, 0xD3, 0x3F, 0xD0, 0x67}};
  virtual std::int32_t GetCount() = 0;
  // Null when no item has that name (compared byte for byte).
  virtual TRef<INode> GetByName(const std::string& Name) = 0;
  // Null at or past the end.
  virtual TRef<INode> GetByIndex(std::int32_t Index) = 0;
  virtual void Clear() = 0;
  // Moves Node here as the last item; the node's wrapper follows it.
  virtual void Add(const TRef<INode>& Node) = 0;
  // A new item, or the existing attribute of that name; null when impossible.
  virtual TRef<INode> Add(const std::string& Name) = 0;
  // Frees the node wherever it stands.
  virtual void Remove(const TRef<INode>& Node) = 0;
  // Frees the first item of that name; nothing when there is none.
  virtual void Remove(const std::string& Name) = 0;

protected:
  ~INodeList() = default;
};

// Typed values kept as node text under short keys below one node. Reads fall
// back to the caller's default (and store it when Stored is true); writes of
// keys that cannot be found or made change nothing.
class IFiler : public virtual IInterface {
public:
  static constexpr TGuid IID{0x3DC4CC5C, 0xAFFC, 0x449F, {0x99, 0x83, 0x11, 0xFE, 0x39, 0x19, 0x4C, 0xF5}};
  virtual TRef<IDocument> GetDocument() = 0;
  virtual std::string ReadStr(const std::string& Key, const std::string& Default, bool Stored) = 0;
  virtual void WriteStr(const std::string& Key, const std::string& Value) = 0;
  virtual bool ReadBool(const std::string& Key, bool Default, bool Stored) = 0;
  virtual void WriteBool(const std::string& Key, bool Value) = 0;
  virtual std::int32_t ReadInt(const std::string& Key, std::int32_t Default, bool Stored) = 0;
  virtual void WriteInt(const std::string& Key, std::int32_t Value) = 0;
  virtual float ReadFloat(const std::string& Key, float Default, bool Stored) = 0;
  virtual void WriteFloat(const std::string& Key, float Value) = 0;
  virtual TDateTime ReadDate(const std::string& Key, TDateTime Default, bool Stored) = 0;
  virtual void WriteDate(const std::string& Key, TDateTime Value) = 0;

protected:
  ~IFiler() = default;
};

}  // namespace quillfen
