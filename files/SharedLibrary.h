// Libraries that only some runs need, loaded by the first run that does
// (librsvg for SVG sources, libxml2 for XML), so that every other start of
// the command pays nothing for them. Never closed: their global state lives
// as long as the process.
#pragma once

#include <dlfcn.h>
#include <string>
#include <string_view>

namespace quillfen {

struct TOpenedLibrary {
  void* Handle = nullptr;  // null when it could not be opened
  std::string Name;        // the file asked for
  std::string Cause;       // why it could not be opened
};

// The library the environment variable Variable names (tests name a missing
// one), or else Name, opened with dlopen.
[[nodiscard]] TOpenedLibrary OpenSharedLibrary(const char* Variable, const char* Name);

// Function set to the library's symbol Name; when it is missing, Cause (if
// still empty) says so, with Needed after it ("librsvg 2.52 or later is
// needed").
template <typename TFunction>
void FindSymbol(void* Handle, const char* Name, TFunction& Function, std::string& Cause,
                std::string_view Needed = {})
{
  void* symbol = ::dlsym(Handle, Name);
  if (!symbol && Cause.empty())
    Cause = "no " + std::string(Name) + " in it" + (Needed.empty() ? "" : " (" + std::string(Needed) + ")");
  Function = reinterpret_cast<TFunction>(symbol);
}

}  // namespace quillfen
