// JSON from other people's files (an icon set's Contents.json, a web
// manifest), parsed with its nesting bounded: the library's writer, and the
// tool's own, go down one call a level, so a file of a million "[" would
// overflow the stack when it is written back.
#pragma once

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string_view>

namespace quillfen {

// Deeper than any file of these formats needs (Contents.json and manifests
// go four levels down).
inline constexpr int MaxJsonDepth = 64;

// Text that is not JSON, or nests deeper than MaxJsonDepth; the message is
// the cause alone ("parse error at line 3, column 5: ..."), for the caller to
// put after the file's name.
class EJsonError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Parses Text with every object's keys kept in their order. Throws EJsonError.
[[nodiscard]] nlohmann::ordered_json ParseBoundedJson(std::string_view Text);

}  // namespace quillfen
