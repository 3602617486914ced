// Registers the controls' classes for window resources.
#pragma once

namespace quillfen {

void RegisterControlClasses();

}  // namespace quillfen
