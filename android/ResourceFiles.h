// A resource is its folder and its name before the extension, whatever the
// format: the Android build refuses two files of one resource name in one
// folder ("conflicting value"), and on a device picks among the folders of a
// resource by their qualifiers, so a file in a preferred folder hides copies
// in the density folders.
#pragma once

#include "android/Densities.h"
#include "android/Qualifiers.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillfen {

// The resource name of a file as the build takes it: the part before
// ".9.png", or else before the first ".". "ic_star.9.png" and "ic_star.webp"
// are both "ic_star".
[[nodiscard]] std::string ResourceNameOf(std::string_view FileName);

// A resources folder's name taken apart: "drawable-hdpi-v11" is type
// "drawable", qualifiers "hdpi" and version 11. Version is 0 when the name
// has no "-vNN" at its end.
struct TResourceFolderName {
  std::string Type;
  std::vector<std::string> Qualifiers;
  int Version = 0;
};
[[nodiscard]] TResourceFolderName ParseResourceFolderName(std::string_view FolderName);

// True when the build takes both folders for one configuration, as
// drawable-hdpi and drawable-hdpi-v4: their files are values of one resource.
[[nodiscard]] bool SameConfiguration(const TResourceFolderName& A, const TResourceFolderName& B);

// The API level from which a folder's resources are used: its "-vNN", or
// the level its qualifiers imply (anydpi needs 21, a density 4, night 8),
// whichever is higher.
[[nodiscard]] int EffectiveVersion(const TResourceFolderName& Folder);

// A file in a resources folder, as "<folder>/<file name>" relative to that
// resources folder: how the user sees it in a message.
struct TResourceFile {
  std::string Folder;    // the folder's path
  std::string FileName;  // the file's name in it
  std::string Shown;     // "drawable-hdpi/ic_star.webp"
};

// The files that would be a second value of the resource that a copy named
// FileName in Folder defines: in Folder, every file of the same resource name
// but another file name; in a folder the build takes for the same
// configuration (drawable-hdpi-v4 beside drawable-hdpi), every file of the
// same resource name. Sorted by their shown path. Folders that cannot be
// read have none.
[[nodiscard]] std::vector<TResourceFile> ConflictingFiles(const std::string& Resources, const std::string& Folder,
                                                          std::string_view FileName);

// What the files of a folder hide: a device prefers them to the copies of
// their resource in the plain density folders of their type.
struct THidingFolder {
  bool AllDensities = false;        // an -anydpi folder: it hides every copy
  TDotsPerInch Density = dpiMedium;  // otherwise the density whose copy it hides
  int FromVersion = 0;               // the API level from which it hides them
  // Its other qualifiers, in order ("night"): it hides only the copies in
  // density folders with just these besides the density.
  std::vector<std::string> Others;
};

// The one rule of hiding, for the runs' warnings and the audit alike: a
// "<type>-anydpi" folder (with or without "-vNN") hides every density's copy,
// a "<type>-<density>-vNN" folder with a version above the one the density
// implies ("drawable-hdpi-v11") hides that density's copy; with further
// qualifiers (night, locale), only the copies in folders of those same
// qualifiers. Nothing for any other folder.
[[nodiscard]] std::optional<THidingFolder> HidingFolder(const TResourceFolderName& Folder);

// A file that a device prefers to copies of its resource in density folders.
struct THidingFile : THidingFolder {
  TResourceFile File;
};

// The files in Resources that hide copies named FileName written into the
// density folders of Kind that Folders names: files of the same resource
// name in a folder that HidingFolder says hides one of those densities.
// Sorted by their shown path.
[[nodiscard]] std::vector<THidingFile> HidingFiles(const std::string& Resources, const TFolderSet& Kind,
                                                   const TDpiFolders& Folders, std::string_view FileName);

// "drawable-anydpi/ic_badge.xml hides these copies on every device",
// "drawable-hdpi-v11/stat_notify.png hides the hdpi copy on Android 3.0 and
// later": every device that MinSdk admits, or the version from which it hides.
[[nodiscard]] std::string HidingWarning(const THidingFile& Hiding, int MinSdk);

// The devices on which a folder read from API level FromVersion hides
// copies: "on every device" when MinSdk admits no older one, else
// "on Android 8.0 and later".
[[nodiscard]] std::string HidingDevices(int FromVersion, int MinSdk);

// The Android release that introduced API level Api: "3.0" for 11, "8.0" for
// 26, "13" for 33; "API level N" for a level it does not know.
[[nodiscard]] std::string AndroidVersionName(int Api);

// The minimum SDK assumed for a module whose build files do not say it.
inline constexpr int AssumedMinSdk = 21;

}  // namespace quillfen
