// A project shaped like the one Android Studio's template makes today: WebP
// legacy launcher icons in mipmap-mdpi .. mipmap-xxxhdpi, adaptive icons in
// mipmap-anydpi-v26 over vector layers in drawable/, values with the
// launcher's background colour, a night theme, a manifest and a Gradle file.
#pragma once

#include <string>

namespace quillfen::test {

// Makes the project "MyApp" in Folder with the given minimum SDK; returns
// the module's resources folder (Folder/MyApp/app/src/main/res).
std::string MakeTemplateProject(const std::string& Folder, int MinSdk);

}  // namespace quillfen::test
