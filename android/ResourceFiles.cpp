// Resources by name across formats and folders: what the build calls one
// resource, and which folder a device takes it from.
#include "android/ResourceFiles.h"

#include "android/ResourceName.h"
#include "files/FileUtils.h"
#include "files/FolderList.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace quillfen {
namespace {

// A density qualifier, and anydpi, imply the API level from which such a
// folder is read: the build adds it to the folder's configuration.
constexpr int DensityVersion = 4;
constexpr int AnyDensityVersion = 21;
constexpr std::string_view AnyDensity = "anydpi";

// "v11" gives 11; anything else 0.
int VersionQualifier(std::string_view qualifier)
{
  if (qualifier.size() < 2 || qualifier[0] != 'v')
    return 0;
  int version = 0;
  const auto [end, error] = std::from_chars(qualifier.data() + 1, qualifier.data() + qualifier.size(), version);
  return error == std::errc() && end == qualifier.data() + qualifier.size() ? version : 0;
}

bool IsDensityQualifier(std::string_view qualifier)
{
  return std::find(DensityFolderNames.begin(), DensityFolderNames.end(), qualifier) != DensityFolderNames.end();
}

// The names of Folder's entries that are not folders. A link out of the
// project is listed as the entry it is, never followed.
std::vector<std::string> FileNames(const std::string& folder, const std::string& root)
{
  std::vector<std::string> names;
  for (const TFolderEntry& entry : ListFolder(folder, root))
    if (entry.Kind != TEntryKind::Folder)
      names.push_back(entry.Name);
  return names;
}

// The folders directly in Resources that the build reads: links to folders
// out of the project are not followed, unless WithOutside asks for them too
// (the build reads them, so their files still conflict with a copy; naming
// them is how a run refuses to go on without touching them).
std::vector<std::string> FolderNames(const std::string& resources, const std::string& root, bool withOutside = false)
{
  std::vector<std::string> names;
  for (const TFolderEntry& entry : ListFolder(resources, root))
    if (entry.Kind == TEntryKind::Folder || (withOutside && entry.Kind == TEntryKind::Outside))
      names.push_back(entry.Name);
  return names;
}

// Files of Folder (a folder in Resources named FolderName) whose resource
// name is Name, except the one named Except.
void AddFilesNamed(const std::string& resources, const std::string& root, const std::string& folderName,
                   const std::string& name, std::string_view except, std::vector<TResourceFile>& files)
{
  const std::string folder = PathCombine(resources, folderName);
  for (const std::string& file : FileNames(folder, root))
    if (file != except && ResourceNameOf(file) == name)
      files.push_back({folder, file, folderName + "/" + file});
}

void SortByShown(std::vector<TResourceFile>& files)
{
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.Shown < b.Shown; });
}

}  // namespace

std::string ResourceNameOf(std::string_view FileName)
{
  if (IsNinePatchName(FileName) && FileName.size() > NinePatchExtension.size())
    return std::string(FileName.substr(0, FileName.size() - NinePatchExtension.size()));
  return std::string(FileName.substr(0, FileName.find('.')));
}

TResourceFolderName ParseResourceFolderName(std::string_view FolderName)
{
  TResourceFolderName folder;
  std::size_t start = 0;
  for (bool first = true; start <= FolderName.size(); first = false) {
    const std::size_t end = std::min(FolderName.find('-', start), FolderName.size());
    const std::string_view part = FolderName.substr(start, end - start);
    if (first)
      folder.Type = part;
    else
      folder.Qualifiers.emplace_back(part);
    start = end + 1;
  }
  if (!folder.Qualifiers.empty() && (folder.Version = VersionQualifier(folder.Qualifiers.back())) != 0)
    folder.Qualifiers.pop_back();
  return folder;
}

int EffectiveVersion(const TResourceFolderName& Folder)
{
  int implied = 0;
  for (const std::string& qualifier : Folder.Qualifiers)
    implied = std::max(implied, qualifier == AnyDensity          ? AnyDensityVersion
                                : IsDensityQualifier(qualifier) ? DensityVersion
                                                                : QualifierVersion(qualifier));
  return std::max(implied, Folder.Version);
}

bool SameConfiguration(const TResourceFolderName& A, const TResourceFolderName& B)
{
  return A.Type == B.Type && A.Qualifiers == B.Qualifiers && EffectiveVersion(A) == EffectiveVersion(B);
}

std::vector<TResourceFile> ConflictingFiles(const std::string& Resources, const std::string& Folder,
                                            std::string_view FileName)
{
  const std::string name = ResourceNameOf(FileName);
  const std::string folderName = ExtractFileName(Folder);
  const TResourceFolderName own = ParseResourceFolderName(folderName);
  const std::string root = RealPath(Resources);
  std::vector<TResourceFile> files;
  AddFilesNamed(Resources, root, folderName, name, FileName, files);
  for (const std::string& other : FolderNames(Resources, root, true))
    if (other != folderName && SameConfiguration(ParseResourceFolderName(other), own))
      AddFilesNamed(Resources, root, other, name, {}, files);
  SortByShown(files);
  return files;
}

std::optional<THidingFolder> HidingFolder(const TResourceFolderName& Folder)
{
  const auto density = std::find_if(Folder.Qualifiers.begin(), Folder.Qualifiers.end(), [](const std::string& q) {
    return q == AnyDensity || IsDensityQualifier(q);
  });
  if (density == Folder.Qualifiers.end())
    return std::nullopt;
  THidingFolder hiding;
  hiding.FromVersion = EffectiveVersion(Folder);
  hiding.AllDensities = *density == AnyDensity;
  hiding.Others = Folder.Qualifiers;
  hiding.Others.erase(hiding.Others.begin() + (density - Folder.Qualifiers.begin()));
  if (hiding.AllDensities)
    return hiding;
  // The copy's own folder, without the version: a version it implies anyway hides nothing.
  if (Folder.Version <= EffectiveVersion({Folder.Type, Folder.Qualifiers, 0}))
    return std::nullopt;
  hiding.Density = static_cast<TDotsPerInch>(std::find(DensityFolderNames.begin(), DensityFolderNames.end(), *density) -
                                             DensityFolderNames.begin());
  return hiding;
}

std::vector<THidingFile> HidingFiles(const std::string& Resources, const TFolderSet& Kind, const TDpiFolders& Folders,
                                     std::string_view FileName)
{
  const std::string name = ResourceNameOf(FileName);
  const std::string root = RealPath(Resources);
  // A folder's parsed qualifiers leave its version out: so must the set's.
  std::vector<std::string> others;
  int version = 0;
  for (const auto* part : {&Kind.Qualifiers.Before, &Kind.Qualifiers.After})
    for (const std::string& qualifier : *part)
      if (const int level = VersionQualifier(qualifier); level > 0)
        version = std::max(version, level);
      else
        others.push_back(qualifier);
  std::vector<THidingFile> hiding;
  for (const std::string& folderName : FolderNames(Resources, root)) {
    const TResourceFolderName folder = ParseResourceFolderName(folderName);
    const std::optional<THidingFolder> hides = HidingFolder(folder);
    if (folder.Type != FolderKindNames[Kind.Kind] || !hides || hides->Others != others ||
        (!hides->AllDensities && (Folders[hides->Density].empty() || folder.Version <= version)))
      continue;
    std::vector<TResourceFile> files;
    AddFilesNamed(Resources, root, folderName, name, {}, files);
    for (TResourceFile& file : files) {
      THidingFile found{*hides, std::move(file)};
      hiding.push_back(std::move(found));
    }
  }
  std::sort(hiding.begin(), hiding.end(), [](const auto& a, const auto& b) { return a.File.Shown < b.File.Shown; });
  return hiding;
}

std::string HidingWarning(const THidingFile& Hiding, int MinSdk)
{
  const std::string what = Hiding.AllDensities
                               ? "these copies"
                               : "the " + std::string(DensityFolderNames[Hiding.Density]) + " copy";
  return Hiding.File.Shown + " hides " + what + " " + HidingDevices(Hiding.FromVersion, MinSdk);
}

std::string HidingDevices(int FromVersion, int MinSdk)
{
  return FromVersion <= MinSdk ? "on every device" : "on Android " + AndroidVersionName(FromVersion) + " and later";
}

std::string AndroidVersionName(int Api)
{
  static constexpr std::pair<int, std::string_view> Releases[] = {
      {1, "1.0"},  {2, "1.1"},  {3, "1.5"},  {4, "1.6"},  {5, "2.0"},  {6, "2.0.1"}, {7, "2.1"},
      {8, "2.2"},  {9, "2.3"},  {10, "2.3.3"}, {11, "3.0"}, {12, "3.1"}, {13, "3.2"}, {14, "4.0"},
      {15, "4.0.3"}, {16, "4.1"}, {17, "4.2"}, {18, "4.3"}, {19, "4.4"}, {20, "4.4W"}, {21, "5.0"},
      {22, "5.1"}, {23, "6.0"}, {24, "7.0"}, {25, "7.1"}, {26, "8.0"}, {27, "8.1"}, {28, "9"},
      {29, "10"},  {30, "11"},  {31, "12"},  {32, "12L"}, {33, "13"},  {34, "14"},  {35, "15"},
      {36, "16"}};
  for (const auto& [api, name] : Releases)
    if (api == Api)
      return std::string(name);
  return "API level " + std::to_string(Api);
}

}  // namespace quillfen
