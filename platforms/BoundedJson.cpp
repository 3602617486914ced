#include "platforms/BoundedJson.h"

#include <algorithm>
#include <string>

namespace quillfen {
namespace {

// The deepest nesting of arrays and objects in Text, counted outside strings.
int NestingDepth(std::string_view text)
{
  int depth = 0;
  int deepest = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

}  // namespace

nlohmann::ordered_json ParseBoundedJson(std::string_view Text)
{
  if (NestingDepth(Text) > MaxJsonDepth)
    throw EJsonError("arrays and objects nested more than " + std::to_string(MaxJsonDepth) + " levels deep");
  try {
    return nlohmann::ordered_json::parse(Text);
  } catch (const nlohmann::json::exception& error) {
    // The library's text is "[json.exception.parse_error.101] parse error at line 3, column 5: ..."
    std::string cause = error.what();
    if (const std::size_t bracket = cause.find("] "); cause.starts_with("[json.exception") && bracket != std::string::npos)
      cause.erase(0, bracket + 2);
    throw EJsonError(cause);
  }
}

}  // namespace quillfen
