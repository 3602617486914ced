// Whether a module draws its vector drawables through the support library
// (AndroidX's VectorDrawableCompat): "vectorDrawables.useSupportLibrary =
// true" or "vectorDrawables { useSupportLibrary = true }" in its build file.
// Then gradients in vectors work below API level 24.
#pragma once

#include <string>

namespace quillfen {

// The module whose resources folder is Resources ("<module>/src/main/res");
// false when no build file says so or none can be read.
[[nodiscard]] bool UsesVectorSupportLibrary(const std::string& Resources);

}  // namespace quillfen
