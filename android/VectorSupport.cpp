// The setting is found by a scan of the build file's code, comments and
// strings left out by the project model's own reading of the build file.
#include "android/VectorSupport.h"

#include "android/MinSdk.h"

#include <string_view>

namespace quillfen {
namespace {

bool IsNameChar(char c)
{
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

std::size_t SkipSpaces(std::string_view code, std::size_t at)
{
  while (at < code.size() && (code[at] == ' ' || code[at] == '\t' || code[at] == '\n' || code[at] == '\r'))
    ++at;
  return at;
}

// Whether Word stands at At as a whole name; At moves past it.
bool TakeWord(std::string_view code, std::size_t& at, std::string_view word)
{
  if (code.substr(at, word.size()) != word || (at + word.size() < code.size() && IsNameChar(code[at + word.size()])))
    return false;
  at += word.size();
  return true;
}

// "useSupportLibrary = true" (Kotlin) or "useSupportLibrary true" (Groovy) at At.
bool TrueSettingAt(std::string_view code, std::size_t at)
{
  if (!TakeWord(code, at, "useSupportLibrary"))
    return false;
  at = SkipSpaces(code, at);
  if (at < code.size() && code[at] == '=')
    at = SkipSpaces(code, at + 1);
  return TakeWord(code, at, "true");
}

// After "vectorDrawables" at At: ".useSupportLibrary ..." or a block
// "{ ... useSupportLibrary ... }".
bool SetsSupportLibrary(std::string_view code, std::size_t at)
{
  at = SkipSpaces(code, at);
  if (at < code.size() && code[at] == '.')
    return TrueSettingAt(code, SkipSpaces(code, at + 1));
  if (at >= code.size() || code[at] != '{')
    return false;
  const std::string_view block = code.substr(at + 1, code.find('}', at) - at - 1);
  for (std::size_t found = block.find("useSupportLibrary"); found != std::string_view::npos;
       found = block.find("useSupportLibrary", found + 1))
    if ((found == 0 || !IsNameChar(block[found - 1])) && TrueSettingAt(block, found))
      return true;
  return false;
}

}  // namespace

bool UsesVectorSupportLibrary(const std::string& Resources)
{
  const std::string code = ModuleBuildCode(Resources);
  constexpr std::string_view name = "vectorDrawables";
  for (std::size_t found = code.find(name); found != std::string::npos; found = code.find(name, found + 1))
    if ((found == 0 || !IsNameChar(code[found - 1])) && SetsSupportLibrary(code, found + name.size()))
      return true;
  return false;
}

}  // namespace quillfen
