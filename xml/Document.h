// TDocument: a counted reference to one libxml2 document. Every TDocument over
// the same document shares a count kept in the document's _private field; the
// last one to go frees the tree.
#pragma once

#include "xml/LibXml.h"
#include "xml/Node.h"

namespace quillfen {

class TDocument : public TNode, public virtual IDocument {
public:
  // Counts one more reference to Document; a null Document gives a new
  // empty one.
  explicit TDocument(xmlDocPtr Document);
  ~TDocument() override;

  void* QueryInterface(const TGuid& Iid) override;
  TRef<IDocument> GetDocument() override { return TRef<IDocument>(this); }
  void SetXml(const std::string& Value) override;

  void SetRoot(const TRef<INode>& Node) override;
  TRef<INode> GetRoot() override;
  void Indent() override;
  TRef<INode> CreateAttribute(const std::string& Name) override;
  TRef<INode> CreateElement(const std::string& Name) override;
  void LoadFromFile(const std::string& FileName) override;
  void SaveToFile(const std::string& FileName) override;

  [[nodiscard]] xmlDocPtr Document() const { return reinterpret_cast<xmlDocPtr>(FNode); }

private:
  // Fresh (count 0, or null for a failed parse) takes the place of the held
  // document, whose reference is dropped.
  void TakeDocument(TXmlDoc Fresh);
};

// A new document object over a new empty document.
[[nodiscard]] TRef<IDocument> NewDocument();

// How many TDocument objects refer to Document.
[[nodiscard]] std::int32_t DocumentCount(xmlDocPtr Document);

// The bytes that xmlSaveFile writes for Document: the declaration, the tree
// unformatted, a final line break. Empty when libxml2 cannot serialise it.
[[nodiscard]] std::string DocumentFileText(const TRef<IDocument>& Document);

}  // namespace quillfen
