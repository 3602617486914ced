/*
 * Resolves the libxml2 entry points into one table on first use, with a single cause string
 * gathering trouble from the lookups until the accessor turns it into an exception.
 */
#include "vector/XmlLibrary.h"

#include "files/SharedLibrary.h"
#include "graphics/AlphaBitmap.h"

#include <string>

namespace quillfen {
namespace {

TLoadedLibrary<TXmlLibrary> Load()
{
  const auto find = [](void* handle, TXmlLibrary& library, std::string& cause) {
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
    // Both local pointers start null, so a recorded cause must end the setup before either is
    // used.
    if (!cause.empty())
      return;
    // Copies the deallocator's value at load time; a later change to xmlFree does not reach the
    // table.
    library.Free = *free;
    // Set up here, on the one thread that loads it, before any parse.
    initParser();
  };
  return LoadSharedLibrary<TXmlLibrary>("QUILLFEN_LIBXML2", XmlLibraryName, find);
}

}  // namespace

const TXmlLibrary& XmlLibrary()
{
  // A failed load is kept too, so later calls throw the same cause without trying again.
  static const TLoadedLibrary<TXmlLibrary> loaded = Load();
  if (!loaded.Library)
    throw EImageError("reading XML needs libxml2: " + loaded.Cause);
  return *loaded.Library;
}

}  // namespace quillfen
