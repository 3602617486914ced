// Builds components from a window resource: each component is created by its
// registered class, named, its properties set by name, and kept in the
// loading state until the whole stream is read; then every component's
// Loaded runs once, in creation order.
#pragma once

#include "toolkit/ComponentStream.h"

#include <string_view>

class QObject;
class QWidget;

namespace quillfen {

// Reads the stream's root component into Root (its properties and children).
// When Root is a TForm, it owns every component created, in order.
// Throws EResourceError for an unknown class or property.
void ReadComponentResource(QWidget& Root, std::string_view Stream);

// Creates one component from Node under Parent, reading it completely
// (its Loaded included). The caller owns the result through Parent, if any.
QObject* CreateComponent(const TComponentNode& Node, QWidget* Parent);

// Sets one property by name on a component, as the reader does.
void SetStreamedProperty(QObject& Component, const TStreamProperty& Property);

}  // namespace quillfen
