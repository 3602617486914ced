// A small reader of start tags for the few things the project model looks up
// in a module's XML files (the manifest's icon attributes, a values file's
// colours). It keeps the command free of an XML library: no entities beyond
// the five predefined ones and character references, no DTD, no network;
// comments, CDATA, processing instructions and DOCTYPE are skipped.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillfen {

using TXmlAttributes = std::vector<std::pair<std::string, std::string>>;

// Calls Visit for each start tag of Text in document order, with its name
// and its attributes (values with references resolved). Stops at the first
// construct that does not end; what came before it has been visited.
void ScanStartTags(std::string_view Text,
                   const std::function<void(std::string_view Name, const TXmlAttributes& Attributes)>& Visit);

// The value of attribute Name, or null.
[[nodiscard]] const std::string* FindAttribute(const TXmlAttributes& Attributes, std::string_view Name);

// The name of the colour that a values file's start tag defines (<color
// name="x"> or <item type="color" name="x">), or null.
[[nodiscard]] const std::string* DefinedColour(std::string_view Tag, const TXmlAttributes& Attributes);

}  // namespace quillfen
