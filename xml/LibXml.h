// Owners for libxml2 objects, so each is freed on every path out, and the
// casts between our UTF-8 std::string and libxml2's xmlChar strings.
#pragma once

#include <libxml/tree.h>
#include <libxml/xmlmemory.h>
#include <libxml/xpath.h>

#include <memory>
#include <string>

namespace quillfen {

template <auto Free>
struct TXmlDeleter {
  template <class P>
  void operator()(P* Object) const { Free(Object); }
};

// xmlFree is a function pointer variable, so it cannot be a template argument.
struct TXmlStringDeleter {
  void operator()(xmlChar* Text) const { xmlFree(Text); }
};

using TXmlString = std::unique_ptr<xmlChar, TXmlStringDeleter>;
using TXmlBuffer = std::unique_ptr<xmlBuffer, TXmlDeleter<xmlBufferFree>>;
using TXmlDoc = std::unique_ptr<xmlDoc, TXmlDeleter<xmlFreeDoc>>;
using TXmlNode = std::unique_ptr<xmlNode, TXmlDeleter<xmlFreeNode>>;
using TXPathContext = std::unique_ptr<xmlXPathContext, TXmlDeleter<xmlXPathFreeContext>>;
using TXPathObject = std::unique_ptr<xmlXPathObject, TXmlDeleter<xmlXPathFreeObject>>;

// An empty string is handed over as "", never as a null pointer.
inline const xmlChar* ToXml(const std::string& Text) { return reinterpret_cast<const xmlChar*>(Text.c_str()); }

// A null libxml2 string reads as "".
inline std::string FromXml(const xmlChar* Text)
{
  return Text ? std::string(reinterpret_cast<const char*>(Text)) : std::string();
}

}  // namespace quillfen
