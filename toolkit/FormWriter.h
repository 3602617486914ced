// Writes a live component as a window resource: its geometry, the properties
// its own classes publish, the byte blocks of its persistent objects (only
// those that have data) and its registered child components.
#pragma once

#include "toolkit/ComponentStream.h"

class QObject;

namespace quillfen {

[[nodiscard]] TComponentNode WriteComponentNode(const QObject& Component);
[[nodiscard]] std::string WriteComponentResource(const QObject& Component);

}  // namespace quillfen
