#include "vector/XmlLibrary.h"

#include "graphics/AlphaBitmap.h"

#include <cstdlib>
#include <dlfcn.h>
#include <optional>
#include <string>

namespace quillfen {
namespace {

struct TLoaded {
  std::optional<TXmlLibrary> Library;
  std::string Cause;
};

template <typename TFunction>
void Find(void* handle, const char* name, TFunction& function, std::string& cause)
{
  void* symbol = ::dlsym(handle, name);
  if (!symbol && cause.empty())
    cause = "no " + std::string(name) + " in it";
  function = reinterpret_cast<TFunction>(symbol);
}

TLoaded Load()
{
  const char* overridden = std::getenv("QUILLFEN_LIBXML2");
  const char* name = overridden && *overridden ? overridden : XmlLibraryName;
  // Never closed: its global state lives as long as the process.
  void* handle = ::dlopen(name, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* error = ::dlerror();
    return {std::nullopt, error ? error : std::string(name) + ": cannot be loaded"};
  }
  TXmlLibrary library;
  std::string cause;
  Find(handle, "xmlReadMemory", library.ReadMemory, cause);
  Find(handle, "xmlFreeDoc", library.FreeDoc, cause);
  Find(handle, "xmlDocGetRootElement", library.DocGetRootElement, cause);
  Find(handle, "xmlNodeGetContent", library.NodeGetContent, cause);
  Find(handle, "xmlNodeListGetString", library.NodeListGetString, cause);
  Find(handle, "xmlGetLineNo", library.GetLineNo, cause);
  Find(handle, "xmlGetLastError", library.GetLastError, cause);
  void (*initParser)() = nullptr;
  Find(handle, "xmlInitParser", initParser, cause);
  // xmlFree is a variable holding the library's deallocator.
  xmlFreeFunc* free = nullptr;
  Find(handle, "xmlFree", free, cause);
  if (!cause.empty())
    return {std::nullopt, std::string(name) + ": " + cause};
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
