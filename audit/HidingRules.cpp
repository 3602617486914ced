// The rules of files of one resource that stand in each other's way: two
// values of one configuration (conflict), copies no device gets (unused),
// XML or -nodpi files beside density bitmaps, and one image under two
// configurations.
#include "audit/AuditContext.h"
#include "audit/Rules.h"

#include "android/ResourceFiles.h"
#include "files/SmallFile.h"

#include <algorithm>
#include <map>
#include <set>

namespace quillfen {
namespace {

// "<type>/<resource name>" of a file.
std::string KeyOf(const TAuditFile& file) { return file.Type() + '/' + file.Name(); }

bool IsNoDpi(const TResourceFolderName& folder) { return folder.Qualifiers == std::vector<std::string>{"nodpi"}; }

// The plain density folders' bitmaps of the resources that also have a file
// in a folder without density or in -nodpi, shown: what vector-and-bitmap
// and nodpi-and-density compare.
std::map<std::string, std::string> DensityBitmaps(const TAuditContext& context)
{
  std::set<std::string> wanted;
  for (const TAuditFile& file : context.Files())
    if (!HasDensityQualifier(file.Folder()) || IsNoDpi(file.Folder()))
      wanted.insert(KeyOf(file));
  std::map<std::string, std::string> bitmaps;
  for (const TAuditFile& file : context.Files())
    if (PlainDensity(file.Folder()) && file.Bitmap())
      if (const std::string key = KeyOf(file); wanted.count(key) != 0) {
        std::string& shown = bitmaps[key];
        shown += (shown.empty() ? "" : ", ") + file.Shown;
      }
  return bitmaps;
}

// The density qualifier of a folder, or "".
std::string DensityQualifier(const TResourceFolderName& folder)
{
  for (const std::string& qualifier : folder.Qualifiers)
    if (qualifier.size() > 3 && qualifier.ends_with("dpi"))
      return qualifier;
  return {};
}

bool SameContent(const TAuditFile& a, const TAuditFile& b)
{
  if (a.Size != b.Size || a.HeadHash != b.HeadHash)
    return false;
  if (!a.MoreThanHead)
    return true;  // the whole file was hashed
  constexpr std::size_t MaxCompared = std::size_t{64} << 20;
  const TSmallFile first = ReadSmallFile(a.ReadPath, MaxCompared);
  const TSmallFile second = ReadSmallFile(b.ReadPath, MaxCompared);
  return first.Read() && second.Read() && first.Text == second.Text;
}

}  // namespace

// Files of one resource name in folders of one configuration.
void AskConflict(TAuditContext& Context)
{
  std::map<std::string, std::vector<const TAuditFile*>> groups;
  for (const TAuditFile& file : Context.Files()) {
    std::string key = file.Type() + '\0' + std::to_string(EffectiveVersion(file.Folder()));
    for (const std::string& qualifier : file.Folder().Qualifiers)
      key += '\0' + qualifier;
    groups[key + '\1' + file.Name()].push_back(&file);
  }
  for (auto& [key, group] : groups) {
    if (group.size() < 2)
      continue;
    std::sort(group.begin(), group.end(), [](const TAuditFile* a, const TAuditFile* b) { return a->Shown < b->Shown; });
    std::vector<std::string> others;
    for (std::size_t i = 1; i < group.size(); ++i)
      others.push_back(group[i]->Shown);
    Context.Add("conflict", group.front()->Shown,
                "\"" + group.front()->Name() + "\" is also defined by " + JoinList(others) +
                    ": the build refuses a second value of one resource");
  }
}

// Copies in density folders that no device the module supports gets: a
// file in a folder it prefers (-anydpi, the density with a higher -vNN)
// wins on every one. Hidden only on newer devices, a copy is the older
// ones' fallback, and meant so. Legacy launcher bitmaps under an adaptive
// icon are left alone: Android Studio's template writes them at every
// minimum SDK, the build drops them, and they are what a lower minimum SDK
// would need.
void AskUnused(TAuditContext& Context)
{
  for (const TAuditFile& copy : Context.Files())
    if (const std::optional<TDotsPerInch> density = PlainDensity(copy.Folder()))
      if (const TAuditFile* preferred = Context.HiddenEverywhere(copy.Type(), copy.Name(), *density);
          preferred && !IsAdaptiveIcon(preferred->Head))
        Context.Add("unused", copy.Shown,
                    "no device uses it at minimum SDK " + std::to_string(Context.MinSdk().Value) + ": " +
                        preferred->Shown + " hides it on every device");
}

// drawable/x.xml beside drawable-hdpi/x.png: a device takes the density's
// bitmap, and the XML is never shown at that density.
void AskVectorAndBitmap(TAuditContext& Context)
{
  const std::map<std::string, std::string> bitmaps = DensityBitmaps(Context);
  for (const TAuditFile& file : Context.Files()) {
    if (file.Named != TImageFormat::Xml || HasDensityQualifier(file.Folder()))
      continue;
    if (const auto found = bitmaps.find(KeyOf(file)); found != bitmaps.end())
      Context.Add("vector-and-bitmap", file.Shown,
                  "bitmaps of this name win at their densities: " + found->second + "; this XML is never shown there");
  }
}

// drawable-nodpi/x.png beside drawable-hdpi/x.png: which one a device
// shows depends on its density, rarely what was meant.
void AskNodpiAndDensity(TAuditContext& Context)
{
  const std::map<std::string, std::string> bitmaps = DensityBitmaps(Context);
  for (const TAuditFile& file : Context.Files()) {
    if (!IsNoDpi(file.Folder()) || !file.Bitmap())
      continue;
    if (const auto found = bitmaps.find(KeyOf(file)); found != bitmaps.end())
      Context.Add("nodpi-and-density", file.Shown,
                  "also in density folders: " + found->second + "; devices of those densities show those, others this one");
  }
}

// The same bitmap under two configurations of one density (drawable-hdpi
// and drawable-night-hdpi): one of them is likely a slip. Across densities
// the same file is a size-mismatch.
void AskDuplicateConfig(TAuditContext& Context)
{
  // Most projects have one configuration per density: nothing to compare.
  std::map<std::string, std::vector<TResourceFolderName>> configurations;  // by density qualifier
  for (const std::string& name : Context.FolderNames()) {
    const TResourceFolderName folder = ParseResourceFolderName(name);
    std::vector<TResourceFolderName>& known = configurations[folder.Type + '-' + DensityQualifier(folder)];
    if (std::none_of(known.begin(), known.end(), [&](const auto& other) { return SameConfiguration(other, folder); }))
      known.push_back(folder);
  }
  std::map<std::string, std::vector<const TAuditFile*>> groups;
  for (const TAuditFile& file : Context.Files()) {
    if (!file.Bitmap() || file.ReadPath.empty() || file.Size <= 0)
      continue;
    const std::string density = DensityQualifier(file.Folder());
    if (configurations[file.Type() + '-' + density].size() > 1)
      groups[KeyOf(file) + '\0' + density].push_back(&file);
  }
  // The file with fewer qualifiers is the original (drawable-xhdpi before
  // drawable-night-xhdpi, whatever their names' order): the qualified one is named as its duplicate.
  for (auto& [key, group] : groups)
    std::stable_sort(group.begin(), group.end(), [](const TAuditFile* a, const TAuditFile* b) {
      return a->Folder().Qualifiers.size() < b->Folder().Qualifiers.size();
    });
  for (const auto& [key, group] : groups)
    for (std::size_t i = 1; i < group.size(); ++i)
      for (std::size_t j = 0; j < i; ++j)
        if (!SameConfiguration(group[j]->Folder(), group[i]->Folder()) && SameContent(*group[j], *group[i])) {
          Context.Add("duplicate-config", group[i]->Shown,
                      "the same image as " + group[j]->Shown + ": each configuration usually has its own");
          break;
        }
}

}  // namespace quillfen
