// A project shaped like the one Android Studio's template makes today: WebP
// legacy launcher icons in mipmap-mdpi .. mipmap-xxxhdpi, adaptive icons in
// mipmap-anydpi-v26 over vector layers in drawable/, values with colours,
// strings, a theme and the launcher's background colour, a night theme, a
// manifest and a Gradle file. It links as it stands.
#pragma once

#include <string>

namespace quillfen::test {

// Makes the project in Folder ("<Folder>/app/src/main/res", with
// "<Folder>/app/build.gradle.kts" saying MinSdk); returns its resources
// folder.
std::string MakeTemplateProject(const std::string& Folder, int MinSdk = 24);

}  // namespace quillfen::test
