// TNode: the INode implementation, one pointer into a libxml2 tree. It never
// frees its node and does not keep the node's document alive.
#pragma once

#include "xml/XmlInterfaces.h"

namespace quillfen {

class TNode : public TInterfacedObject, public virtual INode {
public:
  explicit TNode(xmlNodePtr Node) : FNode(Node) {}

  void* QueryInterface(const TGuid& Iid) override;

  TRef<IDocument> GetDocument() override;
  TRef<INode> GetParent() override;
  TRef<IFiler> GetFiler() override;
  TRef<INodeList> GetAttributes() override;
  TRef<INodeList> GetNodes() override;
  TNodeKind GetKind() override;
  std::string GetName() override;
  std::string GetText() override;
  void SetText(const std::string& Value) override;
  std::string GetXml() override;
  // A plain node wrapper holds no document, so it has none to replace.
  void SetXml(const std::string&) override {}
  TNode* GetInstance() override { return this; }
  TRef<INode> GetNext() override;
  TRef<INode> FindNode(const std::string& Path) override;
  TRef<INodeList> FindNodes(const std::string& Path) override;
  TRef<INode> ForceNode(const std::string& Path) override;

  [[nodiscard]] xmlNodePtr Pointer() const { return FNode; }
  // Moving a node may hand back another one (merged text); the wrapper follows.
  void Repoint(xmlNodePtr Node) { FNode = Node; }

protected:
  xmlNodePtr FNode;
};

// A new wrapper over Node, or null for a null pointer.
[[nodiscard]] TRef<INode> WrapNode(xmlNodePtr Node);

// libxml2's name of Node, "DOCUMENT" for a document node.
[[nodiscard]] std::string NodeName(xmlNodePtr Node);

// The nodes that XPath Path selects with Node as the context; empty for any
// other result and for an expression libxml2 rejects.
[[nodiscard]] TXPathResult EvaluateXPath(xmlNodePtr Node, const std::string& Path);

}  // namespace quillfen
