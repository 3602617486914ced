// Finding an Android project's resources and density folders, and making
// the density folders of a fresh project.
#include "android/ProjectFolders.h"

#include "files/FileUtils.h"
#include "files/FolderList.h"

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <unistd.h>

namespace quillfen {
namespace {

// ProjectFailureCause puts this path into its message, while the longer texts there and the
// androidMain path are spelled out as literals, so a change here must be repeated in them.
constexpr const char* ModuleResources = "src/main/res";
// A Kotlin Multiplatform module keeps its Android resources here.
constexpr const char* AndroidMainResources = "src/androidMain/res";

// A module's resources folder, or empty: src/main/res, else src/androidMain/res.
std::string ResourcesOfModule(const std::string& module)
{
  for (const char* resources : {ModuleResources, AndroidMainResources})
    if (std::string folder = PathCombine(module, resources); DirExists(folder))
      return folder;
  return {};
}

// The names in Folder that are folders holding a module's resources, sorted.
std::vector<std::string> ModulesWithResources(const std::string& folder)
{
  // Only the direct children of the folder are looked at; a module nested deeper is reached only
  // when the caller names it by its path.
  std::vector<std::string> modules;
  for (const TFolderEntry& entry : ListFolder(folder, RealPath(folder)))
    if (entry.Kind == TEntryKind::Folder && !ResourcesOfModule(entry.Path).empty())
      modules.push_back(entry.Name);
  return modules;
}

// Where the Gradle build of a project lives: the project itself, or the
// "android" folder of a Flutter, React Native or Capacitor project, or
// Cordova's "platforms/android"; the first that exists.
constexpr std::array<const char*, 3> GradleRootPlaces{"", "android", "platforms/android"};

// Modules taken before the others when a Gradle build has several: the
// application module of Android Studio's and Kotlin Multiplatform's templates.
constexpr std::array<const char*, 3> AppModules{"app", "composeApp", "androidApp"};

// FindDpiFolders has to be given somewhere to write its paths, but only its answer matters here.
// The mipmap folders are looked for only if no drawable one exists.
bool HoldsDensityFolders(const std::string& folder)
{
  TDpiFolders unused;
  return FindDpiFolders(folder, fkDrawable, unused) || FindDpiFolders(folder, fkMipmap, unused);
}

std::string Quoted(const std::string& text)
{
  return "\"" + text + "\"";
}

}  // namespace

std::string JoinNames(const std::vector<std::string>& Names)
{
  std::string list;
  for (const std::string& name : Names)
    list += (list.empty() ? "" : ", ") + name;
  return list;
}

// A place counts only if a folder directly inside it holds a module's resources, so an "android"
// folder without such a module is passed over. With no match the project itself is returned, which
// lets callers combine paths and word messages without checking for an empty result.
std::string GradleRoot(const std::string& Project)
{
  for (const char* place : GradleRootPlaces) {
    const std::string root = *place ? PathCombine(Project, place) : Project;
    if (!ModulesWithResources(root).empty())
      return root;
  }
  return Project;
}

// The places are tried from the most explicit to the least, and the first hit wins. An empty
// result with names in Modules means the choice is ambiguous; an empty result with no names means
// nothing was found. ProjectFailureCause relies on that difference.
std::string FindResourceFolder(const std::string& Project, const std::string& Module,
                               std::vector<std::string>& Modules)
{
  Modules.clear();
  // A named module is final: if it has no resources the result is empty, and no other place is
  // tried in its stead.
  if (!Module.empty())
    return ResourcesOfModule(PathCombine(GradleRoot(Project), Module));
  if (const std::string res = PathCombine(Project, "res"); DirExists(res))
    return res;
  if (HoldsDensityFolders(Project) || IsComposeResources(Project))
    return Project.empty() ? "/" : Project;  // an empty folder is the root, as PathCombine takes it
  if (std::string module = ResourcesOfModule(Project); !module.empty())
    return module;
  const std::string root = GradleRoot(Project);
  // This runs before the modules are counted, so a build with "app" and "wear" resolves to "app"
  // and is not reported as ambiguous.
  for (const char* app : AppModules)
    if (std::string resources = ResourcesOfModule(PathCombine(root, app)); !resources.empty())
      return resources;
  std::vector<std::string> modules = ModulesWithResources(root);
  if (modules.size() == 1)
    return ResourcesOfModule(PathCombine(root, modules.front()));
  // With modules "demo" and "mobile" there is no ground to pick one, so both names go to the
  // caller and the result stays empty.
  if (modules.size() > 1)
    Modules = std::move(modules);
  return {};
}

bool IsComposeResources(const std::string& Folder)
{
  std::string name = Folder;
  while (name.size() > 1 && name.back() == '/')
    name.pop_back();
  // The slash in the suffix makes it match a whole path component, so "mycomposeResources" is
  // refused; the bare name covers a relative path.
  return (name == "composeResources" || name.ends_with("/composeResources")) && DirExists(Folder);
}

std::vector<std::string> ModuleResourceFolders(const std::string& Project)
{
  std::vector<std::string> folders;
  const std::string root = GradleRoot(Project);
  for (const std::string& module : ModulesWithResources(root))
    folders.push_back(ResourcesOfModule(PathCombine(root, module)));
  return folders;
}

// Every density in AllDensities is written, a missing one as an empty string, so a reused Folders
// keeps no stale path. That is also why the loop doesn't stop at the first hit.
bool FindDpiFolders(const std::string& Resources, const TFolderSet& Kind, TDpiFolders& Folders)
{
  bool found = false;
  for (TDotsPerInch d : AllDensities) {
    const std::string candidate = PathCombine(Resources, DensityFolderName(Kind, d));
    const bool exists = DirExists(candidate);
    Folders[d] = exists ? candidate : std::string();
    found = found || exists;
  }
  return found;
}

std::string SourceSetResources(const std::string& Resources, const std::string& Set)
{
  std::string res = Resources;
  while (res.size() > 1 && res.back() == '/')
    res.pop_back();
  // The search starts just before "/res" to find the slash ahead of the set's name. In
  // "app/src/main/res" it is at 7, the five characters from 3 are "/src/", and the result is
  // "app/src/" + Set + "/res". The check for setStart < 4 keeps the subtraction from wrapping.
  const std::size_t setStart = res.rfind('/', res.size() - std::string_view("/res").size() - 1);
  if (!res.ends_with("/res") || setStart == std::string::npos || setStart < 4 ||
      res.compare(setStart - 4, 5, "/src/") != 0)
    return {};
  return res.substr(0, setStart + 1) + Set + "/res";
}

std::vector<std::string> SourceSetFolders(const std::string& Resources)
{
  // The given folder comes first and stands alone when its path isn't of the src/<set>/res form.
  std::vector<std::string> folders{Resources};
  // "x" is a placeholder set: "app/src/x/res" less "/x/res" leaves "app/src", the parent of all
  // the sets.
  const std::string anySet = SourceSetResources(Resources, "x");
  if (anySet.empty())
    return folders;
  const std::string src = anySet.substr(0, anySet.size() - std::string_view("/x/res").size());
  // Trailing slashes and the four characters of "/res" are cut, so "app/src/main/res/" gives
  // "main".
  const std::string own = ExtractFileName(Resources.substr(0, Resources.find_last_not_of('/') + 1 - 4));
  for (const TFolderEntry& entry : ListFolder(src, RealPath(src)))
    if (entry.Kind == TEntryKind::Folder && entry.Name != own && DirExists(PathCombine(entry.Path, "res")))
      folders.push_back(PathCombine(PathCombine(src, entry.Name), "res"));
  return folders;
}

std::vector<std::string> SourceSetNames(const std::string& Resources)
{
  const std::string anySet = SourceSetResources(Resources, "x");
  if (anySet.empty())
    return {};
  const std::string src = anySet.substr(0, anySet.size() - std::string_view("/x/res").size());
  const std::string own = ExtractFileName(Resources.substr(0, Resources.find_last_not_of('/') + 1 - 4));
  // Unlike SourceSetFolders, a set needs no res folder to be named here. The own set goes in after
  // the sort, so it stays first whatever its name.
  std::vector<std::string> names;
  for (const TFolderEntry& entry : ListFolder(src, RealPath(src)))
    if (entry.Kind == TEntryKind::Folder && entry.Name != own && !entry.Name.starts_with("test"))
      names.push_back(entry.Name);
  std::sort(names.begin(), names.end());
  names.insert(names.begin(), own);
  return names;
}

TProjectFolders FindProjectFolders(const std::string& Project, const TFolderSet& Kind, const std::string& Module,
                                   const std::string& SourceSet)
{
  TProjectFolders result;
  result.Resources = FindResourceFolder(Project, Module, result.Modules);
  // A resources folder outside the src/<set>/res form turns empty here, and then no density
  // folders are looked for.
  if (!SourceSet.empty() && !result.Resources.empty())
    result.Resources = SourceSetResources(result.Resources, SourceSet);
  if (!result.Resources.empty())
    result.Found = FindDpiFolders(result.Resources, Kind, result.Folders);
  return result;
}

TDpiFolders CreatedDpiFolders(const std::string& Resources, const TFolderSet& Kind)
{
  TDpiFolders folders;
  for (TDotsPerInch d : CreatedDensities)
    folders[d] = PathCombine(Resources, DensityFolderName(Kind, d));
  return folders;
}

void MakeDpiFolders(TProjectFolders& Project, const TFolderSet& Kind)
{
  if (!Project.CanCreate())
    return;  // never beside existing density folders, never without a resources folder
  std::vector<std::string> folders;
  // Missing parents are collected by walking up to the first folder that exists, each put in
  // front, so that they are created from the outside in.
  for (std::string folder = Project.Resources; !folder.empty() && !DirExists(folder);
       folder = folder.substr(0, folder.find_last_of('/') == std::string::npos ? 0 : folder.find_last_of('/')))
    folders.insert(folders.begin(), folder);  // a new source set's src/<set>/res
  for (const std::string& folder : CreatedDpiFolders(Project.Resources, Kind))
    folders.push_back(folder);
  std::vector<std::string> made;
  for (const std::string& folder : folders) {
    if (folder.empty())
      continue;
    if (!DirCreate(folder)) {
      // errno is saved first because the rmdir calls below may overwrite it. Removal runs in
      // reverse since rmdir takes only empty folders, so children must go before their parents;
      // only folders made by this call are undone.
      const int error = errno;
      for (auto at = made.rbegin(); at != made.rend(); ++at)
        ::rmdir(at->c_str());
      throw EInOutError("Cannot create folder " + Quoted(folder) + ": " + std::generic_category().message(error));
    }
    made.push_back(folder);
  }
  // The folders are looked up again, so that Project describes what is now on disk.
  Project.Found = FindDpiFolders(Project.Resources, Kind, Project.Folders);
}

void RemoveEmptyDpiFolders(const std::string& Resources, const TFolderSet& Kind)
{
  // Only the density folders are tried; the resources folder stays even if this empties it.
  for (const std::string& folder : CreatedDpiFolders(Resources, Kind))
    if (!folder.empty())
      ::rmdir(folder.c_str());  // fails, as it should, on a folder that holds a copy
}

std::string DensityFolderList(const TFolderSet& Kind, const std::vector<TDotsPerInch>& Densities, const std::string& Last)
{
  std::string list;
  // With Last as "or", three densities read "a, b or c"; a single one gets no separator, as the
  // test for the first comes before the test for the last.
  for (std::size_t i = 0; i < Densities.size(); ++i)
    list += (i == 0 ? "" : i + 1 == Densities.size() ? " " + Last + " " : ", ") + DensityFolderName(Kind, Densities[i]);
  return list;
}

std::string ProjectFailureCause(const std::string& Project, const std::string& Module,
                                const TProjectFolders& Folders, const TFolderSet& Kind)
{
  // The causes follow how far the search got: a resources folder was found but no density folder
  // in it, then a named module without resources, then several modules, then a project folder that
  // doesn't exist. The order matters, as each later text assumes the earlier cases are ruled out.
  if (!Folders.Resources.empty())
    return "No folder " + DensityFolderList(Kind, {AllDensities.begin(), AllDensities.end()}, "or") + " in " +
           Quoted(Folders.Resources);
  if (!Module.empty())
    return "No folder " + Quoted(PathCombine(PathCombine(GradleRoot(Project), Module), ModuleResources)) +
           " or src/androidMain/res for the module " + Module;
  if (!Folders.Modules.empty())
    return Quoted(GradleRoot(Project)) + " has several modules with src/main/res: " + JoinNames(Folders.Modules);
  if (!Project.empty() && !DirExists(Project))
    return "No folder " + Quoted(Project);
  return "No resources in " + Quoted(Project) +
         ": no res folder, no drawable- or mipmap- density folders, no src/main/res, no app/src/main/res, "
         "no module with src/main/res or src/androidMain/res, and no android/ or platforms/android/ "
         "with such a module";
}

}  // namespace quillfen
