// The two INodeList implementations: TNodeList, a live view of one node's
// element children or attributes, and TXPathList, a fixed snapshot of an
// XPath node set whose changing operations do nothing.
#pragma once

#include "xml/Node.h"

namespace quillfen {

// Keeps no items of its own: First and Next walk the libxml2 links afresh on each call, so changes
// made elsewhere in the tree show at once and lookups cost time in proportion to the list.
class TNodeList : public TInterfacedObject, public virtual INodeList {
public:
  enum TListKind { lkElements, lkAttributes };

  TNodeList(xmlNodePtr Parent, TListKind Kind) : FParent(Parent), FKind(Kind) {}

  void* QueryInterface(const TGuid& Iid) override;
  std::int32_t GetCount() override;
  TRef<INode> GetByName(const std::string& Name) override;
  TRef<INode> GetByIndex(std::int32_t Index) override;
  void Clear() override;
  void Add(const TRef<INode>& Node) override;
  TRef<INode> Add(const std::string& Name) override;
  void Remove(const TRef<INode>& Node) override;
  void Remove(const std::string& Name) override;

private:
  [[nodiscard]] xmlNodePtr First() const;
  [[nodiscard]] xmlNodePtr Next(xmlNodePtr Item) const;
  [[nodiscard]] xmlNodePtr Named(const std::string& Name) const;
  // Asked by Add before the tree is touched; false means the call changes nothing.
  [[nodiscard]] bool CanTake(xmlNodePtr Node) const;

  // Not owned: the parent node has to outlive this list.
  xmlNodePtr FParent;
  TListKind FKind;
};

// Lookups run over the stored vector, so order and count stay as the XPath evaluation left them,
// whatever happens to the tree.
class TXPathList : public TInterfacedObject, public virtual INodeList {
public:
  explicit TXPathList(TXPathResult Nodes) : FNodes(std::move(Nodes)) {}

  void* QueryInterface(const TGuid& Iid) override;
  std::int32_t GetCount() override { return static_cast<std::int32_t>(FNodes.size()); }
  TRef<INode> GetByName(const std::string& Name) override;
  TRef<INode> GetByIndex(std::int32_t Index) override;
  void Clear() override {}
  void Add(const TRef<INode>&) override {}
  TRef<INode> Add(const std::string&) override { return nullptr; }
  void Remove(const TRef<INode>&) override {}
  void Remove(const std::string&) override {}

private:
  // The vector is owned, the nodes are not: they must still exist when an item is fetched.
  TXPathResult FNodes;
};

}  // namespace quillfen
