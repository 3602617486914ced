// libxml2, loaded when a run first parses XML (an SVG to convert, a vector
// drawable, a values file), as librsvg is loaded when a run first draws an
// SVG: most runs read no XML, and Debian's libxml2 brings ICU, whose loading
// would otherwise be paid by every start of the command. Its headers give
// the types and the functions' signatures; the functions come from dlsym.
#pragma once

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

namespace quillfen {

// The library's soname; QUILLFEN_LIBXML2 in the environment names another
// file (tests use it to show a run without the library).
inline constexpr const char* XmlLibraryName = "libxml2.so.2";

struct TXmlLibrary {
  decltype(&::xmlReadMemory) ReadMemory = nullptr;
  decltype(&::xmlFreeDoc) FreeDoc = nullptr;
  decltype(&::xmlDocGetRootElement) DocGetRootElement = nullptr;
  decltype(&::xmlNodeGetContent) NodeGetContent = nullptr;
  decltype(&::xmlNodeListGetString) NodeListGetString = nullptr;
  decltype(&::xmlGetLineNo) GetLineNo = nullptr;
  decltype(&::xmlGetLastError) GetLastError = nullptr;
  xmlFreeFunc Free = nullptr;  // the library's own xmlFree, for what it allocated
};

// The loaded library, once, whichever thread asks first. Throws EImageError
// "reading XML needs libxml2: <cause>" when it cannot be loaded.
[[nodiscard]] const TXmlLibrary& XmlLibrary();

// Owners of what the library allocates.
struct TXmlDocFree {
  void operator()(xmlDoc* Doc) const { XmlLibrary().FreeDoc(Doc); }
};
struct TXmlTextFree {
  void operator()(xmlChar* Text) const { XmlLibrary().Free(Text); }
};

}  // namespace quillfen
