// Documents made from literal XML text for the model's tests.
#pragma once

#include "xml/Document.h"

#include <string>

namespace quillfen::test {

inline TRef<IDocument> Parse(const std::string& Xml)
{
  TRef<IDocument> document = NewDocument();
  document->SetXml(Xml);
  return document;
}

// The libxml2 document behind a document object.
inline xmlDocPtr Held(const TRef<IDocument>& Document) { return Document->GetInstance()->Pointer()->doc; }

// The document's root element serialised without the declaration.
inline std::string RootXml(const TRef<IDocument>& Document)
{
  const TRef<INode> root = Document->GetRoot();
  return root ? root->GetXml() : std::string();
}

}  // namespace quillfen::test
