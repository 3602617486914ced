// The classes that a window resource may name, each with the function that
// creates one. Modules register theirs at start (RegisterControlClasses, ...).
#pragma once

#include <QObject>
#include <functional>
#include <string>

class QWidget;

namespace quillfen {

// Creates a component whose visual parent (and Qt owner) is Parent.
using TComponentFactory = std::function<QObject*(QWidget* Parent)>;

void RegisterComponentClass(const std::string& ClassName, TComponentFactory Factory);
// The factory for ClassName, or null when the class is not registered.
[[nodiscard]] const TComponentFactory* FindComponentClass(const std::string& ClassName);

// A component's class name as a resource writes it: "TAlphaImage".
[[nodiscard]] std::string ComponentClassName(const QObject& Component);

}  // namespace quillfen
