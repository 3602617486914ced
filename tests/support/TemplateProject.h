// A project shaped as Android Studio's template makes it today: legacy
// launcher icons as WebP in mipmap-mdpi to mipmap-xxxhdpi, adaptive icons in
// mipmap-anydpi-v26 with vector layers in drawable/, colours, strings and a
// theme, and a night theme. It links as it stands.
#pragma once

#include <string>

namespace quillfen::test {

// Makes the project in Folder ("<Folder>/app/src/main/res", with
// "<Folder>/app/build.gradle.kts" saying minSdk 24); returns its resources
// folder.
std::string MakeTemplateProject(const std::string& Folder);

}  // namespace quillfen::test
