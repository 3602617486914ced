// TFiler: typed values kept as the text of nodes found by short keys below
// one node. It holds the document, so the tree lives as long as the filer.
#pragma once

#include "xml/XmlInterfaces.h"

// In a namespace of its own: toolkit/Persistent.h has the streaming TFiler,
// and two classes of one name in one namespace break the one-definition
// rule (their vtables clashed at link time in the sanitizer build).
namespace quillfen::xml {

class TFiler : public TInterfacedObject, public virtual IFiler {
public:
  TFiler(TRef<IDocument> Document, TRef<INode> Node) : FDocument(std::move(Document)), FNode(std::move(Node)) {}

  void* QueryInterface(const TGuid& Iid) override;
  TRef<IDocument> GetDocument() override { return FDocument; }
  std::string ReadStr(const std::string& Key, const std::string& Default, bool Stored) override;
  void WriteStr(const std::string& Key, const std::string& Value) override;
  bool ReadBool(const std::string& Key, bool Default, bool Stored) override;
  void WriteBool(const std::string& Key, bool Value) override;
  std::int32_t ReadInt(const std::string& Key, std::int32_t Default, bool Stored) override;
  void WriteInt(const std::string& Key, std::int32_t Value) override;
  float ReadFloat(const std::string& Key, float Default, bool Stored) override;
  void WriteFloat(const std::string& Key, float Value) override;
  TDateTime ReadDate(const std::string& Key, TDateTime Default, bool Stored) override;
  void WriteDate(const std::string& Key, TDateTime Value) override;

private:
  const TRef<IDocument> FDocument;
  const TRef<INode> FNode;
};

}  // namespace quillfen::xml
