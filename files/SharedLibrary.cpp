/*
 * Chooses a library's file name and tries to load it, handing a failure back as text rather than
 * throwing.
 */
#include "files/SharedLibrary.h"

#include <cstdlib>

namespace quillfen {

TOpenedLibrary OpenSharedLibrary(const char* Variable, const char* Name)
{
  const char* overridden = std::getenv(Variable);
  TOpenedLibrary library;
  // A variable that is set but empty counts as unset.
  library.Name = overridden && *overridden ? overridden : Name;
  library.Handle = ::dlopen(library.Name.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library.Handle) {
    // dlerror may return null, which a std::string must not be given.
    const char* error = ::dlerror();
    library.Cause = error ? error : library.Name + ": cannot be loaded";
  }
  return library;
}

}  // namespace quillfen
