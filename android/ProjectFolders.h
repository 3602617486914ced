// The project model: where an Android project keeps its resources, which
// density folders of a kind it has, and making them on request. The window
// and the command both find their folders here.
//
// The resources folder of a chosen folder is the first of these that applies:
//   1. its "res" folder;
//   2. the folder itself, when it directly holds density folders (drawable-
//      or mipmap-<density>) or is Compose Multiplatform's "composeResources";
//   3. its "src/main/res", or "src/androidMain/res" (a Gradle module, or a
//      Kotlin Multiplatform one);
//   4. in the Gradle build, which is the folder itself, else its "android"
//      (Flutter, React Native, Capacitor), else "platforms/android" (Cordova):
//      the resources of its "app", "composeApp" or "androidApp" module, or
//      else of the one module that has resources; several find none.
// A module named by the user replaces all four with that module of the
// Gradle build.
#pragma once

#include "android/Densities.h"
#include "android/Qualifiers.h"

#include <string>
#include <vector>

namespace quillfen {

struct TProjectFolders {
  std::string Resources;             // the resources folder; empty when none was found
  std::vector<std::string> Modules;  // a Gradle project's modules with resources, when several and no "app"
  TDpiFolders Folders;               // per density, its folder of the kind, or empty
  bool Found = false;                // some density folder of the kind exists

  // A resources folder without any density folder of the kind: a fresh
  // project, whose folders may be made on request.
  [[nodiscard]] bool CanCreate() const { return !Found && !Resources.empty(); }
};

// The resources folder of Project (used as typed), or empty. Module, when not
// empty, names the Gradle module to use. Modules receives the candidates
// when several modules have resources and none is "app".
[[nodiscard]] std::string FindResourceFolder(const std::string& Project, const std::string& Module,
                                             std::vector<std::string>& Modules);

// The folder that holds Project's Gradle modules: Project, or its "android"
// or "platforms/android" when only that has modules with resources.
[[nodiscard]] std::string GradleRoot(const std::string& Project);

// Whether Folder is Compose Multiplatform's resources folder, whose
// drawable-<density> folders follow Android's names.
[[nodiscard]] bool IsComposeResources(const std::string& Folder);

// The resources folders ("<module>/src/main/res", or src/androidMain/res) of
// every module of Project's Gradle build, sorted by module name.
[[nodiscard]] std::vector<std::string> ModuleResourceFolders(const std::string& Project);

// Fills Folders with the density folders of Kind that exist in Resources;
// true when there is at least one. Names compare as the file system does.
[[nodiscard]] bool FindDpiFolders(const std::string& Resources, const TFolderSet& Kind, TDpiFolders& Folders);

// Both of the above: everything the run's project check needs.
// SourceSet, when not empty, names the module's source set (a product
// flavour or build type) whose resources ("src/<SourceSet>/res", which may
// not exist yet) take the place of the ones found.
[[nodiscard]] TProjectFolders FindProjectFolders(const std::string& Project, const TFolderSet& Kind,
                                                 const std::string& Module = {}, const std::string& SourceSet = {});

// Resources, a module's main resources (".../src/main/res"), then those of
// the module's other source sets (".../src/free/res"), sorted by name; just
// Resources when it is not a source set's.
[[nodiscard]] std::vector<std::string> SourceSetFolders(const std::string& Resources);

// The names of the module's source sets beside Resources (a source set's
// ".../src/main/res"): its own first ("main"), then every other folder of
// its "src" by name, with or without resources yet, but unit tests' ("test",
// "testDebug"), which take no Android resources. Empty when Resources is
// not a source set's.
[[nodiscard]] std::vector<std::string> SourceSetNames(const std::string& Resources);

// The resources of the source set Set beside Resources (".../src/main/res"
// gives ".../src/Set/res"); empty when Resources is not a source set's.
[[nodiscard]] std::string SourceSetResources(const std::string& Resources, const std::string& Set);

// The densities whose folders are made on request: ldpi is obsolete.
inline constexpr std::array<TDotsPerInch, 5> CreatedDensities{dpiMedium, dpiHigh, dpiExtraHigh, dpiExtraExtraHigh,
                                                              dpiExtraExtraExtraHigh};

// The folders of Kind for CreatedDensities in Resources, as MakeDpiFolders
// makes them (the others empty).
[[nodiscard]] TDpiFolders CreatedDpiFolders(const std::string& Resources, const TFolderSet& Kind);

// Makes the density folders of Kind for CreatedDensities in Project's
// resources folder (made first when missing: a new source set's), with the
// folder helpers' mode, and records them in its Folders. Only for a project that CanCreate(). Throws EInOutError naming the
// folder that could not be made; the folders made before it are removed.
void MakeDpiFolders(TProjectFolders& Project, const TFolderSet& Kind);

// Undoes MakeDpiFolders for a run that ended without writing into them:
// removes those of its folders that are empty. Folders with files stay.
void RemoveEmptyDpiFolders(const std::string& Resources, const TFolderSet& Kind);

// "drawable-ldpi, drawable-mdpi, ... or drawable-xxxhdpi" (Densities in order,
// the last joined with Last).
[[nodiscard]] std::string DensityFolderList(const TFolderSet& Kind, const std::vector<TDotsPerInch>& Densities,
                                            const std::string& Last);

// "a, b, c": names such as a project's modules, for a message.
[[nodiscard]] std::string JoinNames(const std::vector<std::string>& Names);

// Why Project has no density folder of Kind, saying where it looked.
[[nodiscard]] std::string ProjectFailureCause(const std::string& Project, const std::string& Module,
                                              const TProjectFolders& Folders, const TFolderSet& Kind);

}  // namespace quillfen
