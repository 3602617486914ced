#include "vector/XmlLibrary.h"

#include "files/SharedLibrary.h"
#include "graphics/AlphaBitmap.h"

#include <optional>
#include <string>

namespace quillfen {
namespace {

struct TLoaded {
  std::optional<TXmlLibrary> Library;
  std::string Cause;
};

TLoaded Load()
{
  const TOpenedLibrary opened = OpenSharedLibrary("QUILLFEN_LIBXML2", XmlLibraryName);
  if (!opened.Handle)
    return {std::nullopt, opened.Cause};
  void* handle = opened.Handle;
  TXmlLibrary library;
  std::string cause;
  FindSymbol(handle, "xmlReadMemory", library.ReadMemory, cause);
  FindSymbol(handle, "xmlFreeDoc", library.FreeDoc, cause);
  FindSymbol(handle, "xmlDocGetRootElement", library.DocGetRootElement, cause);
  FindSymbol(handle, "xmlNodeGetContent", library.NodeGetContent, cause);
  FindSymbol(handle, "xmlNodeListGetString", library.NodeListGetString, cause);
  FindSymbol(handle, "xmlGetLineNo", library.GetLineNo, cause);
  FindSymbol(handle, "xmlGetLastError", library.GetLastError, cause);
  void (*initParser)() = nullptr;
  FindSymbol(handle, "xmlInitParser", initParser, cause);
  // xmlFree is a variable holding the library's deallocator.
  xmlFreeFunc* free = nullptr;
  FindSymbol(handle, "xmlFree", free, cause);
  if (!cause.empty())
    return {std::nullopt, opened.Name + ": " + cause};
  library.Free = *free;
  // Set up here, on the one thread that loads it, before any parse.
  initParser();
  return {library, {}};
}

}  // namespace

const TXmlLibrary& XmlLibrary()
{
  static const TLoaded loaded = Load();
  if (!loaded.Library)
    throw EImageError("reading XML needs libxml2: " + loaded.Cause);
  return *loaded.Library;
}

}  // namespace quillfen
