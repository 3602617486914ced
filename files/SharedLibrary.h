// Libraries that only some runs need, loaded by the first run that does
// (librsvg for SVG sources, libxml2 for XML), so that every other start of
// the command pays nothing for them. Never closed: their global state lives
// as long as the process.
#pragma once

#include <dlfcn.h>
#include <optional>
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

// A library's table of functions as loaded, or the reason it could not be.
template <typename TLibrary>
struct TLoadedLibrary {
  std::optional<TLibrary> Library;
  std::string Cause;
};

// Opens the library as OpenSharedLibrary does and has Find fill its table
// of functions (Find(Handle, Library, Cause), through FindSymbol): the table,
// or why the library or one of its symbols could not be had.
template <typename TLibrary, typename TFind>
[[nodiscard]] TLoadedLibrary<TLibrary> LoadSharedLibrary(const char* Variable, const char* Name, TFind Find)
{
  const TOpenedLibrary opened = OpenSharedLibrary(Variable, Name);
  if (!opened.Handle)
    return {std::nullopt, opened.Cause};
  TLibrary library{};
  std::string cause;
  Find(opened.Handle, library, cause);
  if (!cause.empty())
    return {std::nullopt, opened.Name + ": " + cause};
  return {library, {}};
}

}  // namespace quillfen
