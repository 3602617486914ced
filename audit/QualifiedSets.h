// A resource's qualified sets (drawable-night-hdpi, drawable-ldrtl-xhdpi)
// against its plain one (drawable-hdpi): a device whose configuration matches
// the qualifiers takes only their folders, so the set must stand on its own
// at every density the plain set serves; and a device that does not match
// them must find the resource without them, or the app fails to load it.
#pragma once

#include "audit/ProjectAudit.h"
#include "android/ResourceFiles.h"

#include <functional>
#include <string>
#include <vector>

namespace quillfen {

// A file of a drawable or mipmap folder, as these rules read it.
struct TSetFile {
  TResourceFolderName Folder;
  std::string Name;   // the resource name
  std::string Shown;  // "drawable-night-hdpi/ic_star.png"
  bool Bitmap = false;
  int Width = 0;      // pixels, from its header; 0 when unknown
  int Height = 0;
};

// Whether Folder has a qualifier besides its density and version ("night").
[[nodiscard]] bool IsQualifiedFolder(const TResourceFolderName& Folder);

// The findings of missing-default, qualified-densities and qualified-size
// in Files, one resources folder's. Base, called only when a resource has
// no plain file in Files, gives the files of the source set that the build
// merges beneath them (main's, for a flavour's), or none.
[[nodiscard]] std::vector<TAuditFinding> JudgeQualifiedSets(
    const std::vector<TSetFile>& Files, const std::function<const std::vector<TSetFile>&()>& Base);

}  // namespace quillfen
