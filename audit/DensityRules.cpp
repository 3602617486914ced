// The density rules: a bitmap resource's copies across the plain density
// folders (missing-density, one-density, size-mismatch), and the folders a
// module with bitmaps at several densities lacks (missing-density-folder).
// A copy that a preferred folder hides on every device is never asked for:
// the table's selection says which file a device at that density gets.
#include "audit/AuditContext.h"
#include "audit/Rules.h"

#include "android/ResourceFiles.h"
#include "android/ResourceName.h"
#include "files/FileUtils.h"

#include <cstdlib>
#include <functional>
#include <map>

namespace quillfen {
namespace {

// One bitmap resource's files in the plain density folders, by density.
struct TDensityResource {
  TFolderKind Kind = fkDrawable;
  std::string Name;
  TDensityArray<std::vector<const TAuditFile*>> Copies;
  const TAuditFile* Highest = nullptr;  // the highest-density bitmap
  TDotsPerInch HighestDensity = dpiLow;
  std::vector<std::string> Present;  // the folders of its bitmaps, lowest first

  [[nodiscard]] bool Alone() const { return Present.size() == 1; }
};

// The folder of a density that the build takes as plain "<type>-<density>",
// the plain name first; empty when there is none.
TDensityArray<std::string> DensityFolders(const TAuditContext& context, std::string_view type)
{
  TDensityArray<std::string> folders;
  for (const std::string& name : context.FolderNames()) {
    const TResourceFolderName folder = ParseResourceFolderName(name);
    if (const std::optional<TDotsPerInch> density = PlainDensity(folder);
        density && folder.Type == type && (folders[*density].empty() || folder.Version == 0))
      folders[*density] = name;
  }
  return folders;
}

// Every resource of Kind with a bitmap in a plain density folder above
// ldpi (an ldpi copy alone no device needs any more), by name.
std::map<std::string, TDensityResource> DensityResources(const TAuditContext& context, TFolderKind kind)
{
  const std::string_view type = FolderKindNames[kind];
  std::map<std::string, TDensityResource> resources;
  for (const TAuditFile& file : context.Files())
    if (const std::optional<TDotsPerInch> density = PlainDensity(file.Folder()); density && file.Type() == type) {
      TDensityResource& resource = resources[file.Name()];
      resource.Kind = kind;
      resource.Name = file.Name();
      resource.Copies[*density].push_back(&file);
    }
  for (auto it = resources.begin(); it != resources.end();) {
    TDensityResource& resource = it->second;
    for (TDotsPerInch d : AllDensities)
      for (const TAuditFile* file : resource.Copies[d])
        if (file->Bitmap()) {
          resource.Highest = file;
          resource.HighestDensity = d;
          resource.Present.push_back(file->FolderName());
          break;
        }
    if (!resource.Highest || resource.HighestDensity == dpiLow)
      it = resources.erase(it);
    else
      ++it;
  }
  return resources;
}

TDensityCopy CopyOf(const TAuditFile& file, TDotsPerInch density)
{
  return {density,      file.FolderPath, file.FileName(), file.Shown, file.ReadPath, file.Header,
          IsNinePatchName(file.FileName()), file.ReadError};
}

// What missing copies are drawn from: a vector drawable of the resource in
// the folder without density, or else in the folder of a density above the
// highest bitmap's, is sharp at any size; the copies keep the sizes the
// bitmaps give. Else the highest-density bitmap.
TDensityCopy SourceCopy(TAuditContext& context, const TDensityResource& resource)
{
  const TDensityCopy bitmap = CopyOf(*resource.Highest, resource.HighestDensity);
  if (bitmap.NinePatch)
    return bitmap;
  const TAuditFile* vector = nullptr;
  for (TDotsPerInch d : AllDensities)
    for (const TAuditFile* file : resource.Copies[d])
      if (d > bitmap.Density && IsVectorDrawable(file->Head))
        vector = file;
  for (const TAuditFile* file : context.ResourceFiles(std::string(FolderKindNames[resource.Kind]), resource.Name))
    if (file->Folder().Qualifiers.empty() && IsVectorDrawable(file->Head)) {
      vector = file;
      break;
    }
  if (!vector)
    return bitmap;
  TDensityCopy source = CopyOf(*vector, bitmap.Density);
  source.Header = {TImageFormat::Xml, bitmap.Header.Width, bitmap.Header.Height};
  return source;
}

// The densities at which Resource has no copy in a density folder that
// exists, and a copy there would show on some device; with Below, only
// those below its highest copy (a copy is never larger than its source).
std::vector<TDotsPerInch> MissingDensities(TAuditContext& context, const TDensityResource& resource,
                                           const TDensityArray<std::string>& folders, bool below)
{
  std::vector<TDotsPerInch> missing;
  for (TDotsPerInch d : AllDensities)
    if (d != dpiLow && !folders[d].empty() && resource.Copies[d].empty() && (!below || d < resource.HighestDensity) &&
        !context.HiddenEverywhere(std::string(FolderKindNames[resource.Kind]), resource.Name, d))
      missing.push_back(d);
  return missing;
}

// Each resource at several densities (Alone false) or at one (true) with
// the folders of its kind.
template <typename TJudge>
void EachResource(TAuditContext& context, bool alone, const TJudge& judge)
{
  for (TFolderKind kind : {fkDrawable, fkMipmap}) {
    const std::string type(FolderKindNames[kind]);
    const auto& folders = context.Shared<TDensityArray<std::string>>(
        "density folders " + type, [&] { return DensityFolders(context, type); });
    const auto& resources = context.Shared<std::map<std::string, TDensityResource>>(
        "density resources " + type, [&] { return DensityResources(context, kind); });
    for (const auto& [name, resource] : resources)
      if (resource.Alone() == alone)
        judge(resource, folders);
  }
}

std::string SizeText(int width, int height)
{
  return std::to_string(width) + " x " + std::to_string(height);
}

}  // namespace

void AskMissingDensity(TAuditContext& Context)
{
  EachResource(Context, false, [&](const TDensityResource& resource, const TDensityArray<std::string>& folders) {
    std::string present;
    for (const std::string& folder : resource.Present)
      present += (present.empty() ? "" : ", ") + folder;
    for (TDotsPerInch d : MissingDensities(Context, resource, folders, false)) {
      const std::string shown = folders[d] + "/" + resource.Name;
      Context.Add("missing-density", shown, "no copy of \"" + resource.Name + "\" here; it has copies in " + present);
      Context.AddMissing({resource.Kind, d, PathCombine(Context.Resources, folders[d]), shown, SourceCopy(Context, resource)});
    }
  });
}

// A resource at one density alone (a designer's xxxhdpi hand-off, a TV
// banner) is scaled by devices and may be meant so: a note, and fill makes
// its lower densities.
void AskOneDensity(TAuditContext& Context)
{
  EachResource(Context, true, [&](const TDensityResource& resource, const TDensityArray<std::string>& folders) {
    std::vector<std::string> lower;
    for (TDotsPerInch d : MissingDensities(Context, resource, folders, true)) {
      lower.emplace_back(DensityFolderNames[d]);
      Context.AddMissing({resource.Kind, d, PathCombine(Context.Resources, folders[d]),
                          folders[d] + "/" + resource.Name, SourceCopy(Context, resource)});
    }
    if (!lower.empty())
      Context.Add("one-density", resource.Highest->Shown,
                  "\"" + resource.Name + "\" is only in " + resource.Present.front() + ": devices at " + JoinList(lower) +
                      " scale it down as they draw it; fill makes those copies");
  });
}

void AskSizeMismatch(TAuditContext& Context)
{
  EachResource(Context, false, [&](const TDensityResource& resource, const TDensityArray<std::string>&) {
    const TDensityCopy source = CopyOf(*resource.Highest, resource.HighestDensity);
    // A nine-patch's frame and stretchable parts do not scale with density.
    if (source.Header.Width <= 0 || source.ReadPath.empty() || source.NinePatch)
      return;
    for (TDotsPerInch d : AllDensities)
      for (const TAuditFile* file : resource.Copies[d]) {
        if (file == resource.Highest || !file->Bitmap() || file->Header.Width <= 0 || file->ReadPath.empty() ||
            IsNinePatchName(file->FileName()))
          continue;
        const TCopySize expected = ScaledCopySize(source, d);
        if (std::abs(file->Header.Width - expected.Width) > 1 || std::abs(file->Header.Height - expected.Height) > 1)
          Context.Add("size-mismatch", file->Shown,
                      SizeText(file->Header.Width, file->Header.Height) + " pixels, where " + source.Shown + " (" +
                          SizeText(source.Header.Width, source.Header.Height) + ") implies " +
                          SizeText(expected.Width, expected.Height));
      }
  });
}

// A module with bitmaps at several densities lacks a folder of one of mdpi
// to xxhdpi, as lint asks: every bitmap is scaled from another density
// there. xxxhdpi is for launcher icons, which an xxhdpi device's launcher
// shows a step larger, and is not asked for.
void AskMissingDensityFolder(TAuditContext& Context)
{
  for (std::string_view type : {"drawable", "mipmap"}) {
    const TDensityArray<std::string> folders = DensityFolders(Context, type);
    TDensityArray<bool> bitmaps{};
    for (const TAuditFile& file : Context.Files())
      if (const std::optional<TDotsPerInch> density = PlainDensity(file.Folder());
          density && file.Type() == type && file.Bitmap())
        bitmaps[*density] = true;
    std::vector<std::string> having;
    for (TDotsPerInch d : AllDensities)
      if (bitmaps[d])
        having.push_back(std::string(type) + "-" + std::string(DensityFolderNames[d]));
    if (having.size() < 2)
      continue;
    std::string list;
    for (const std::string& folder : having)
      list += (list.empty() ? "" : ", ") + folder;
    for (TDotsPerInch d : {dpiMedium, dpiHigh, dpiExtraHigh, dpiExtraExtraHigh})
      if (folders[d].empty()) {
        const std::string name = std::string(type) + "-" + std::string(DensityFolderNames[d]);
        Context.Add("missing-density-folder", name,
                    "no " + name + " folder: the bitmaps in " + list + " have no copy for " +
                        std::string(DensityFolderNames[d]) + " screens, where Android scales them from another density");
      }
  }
}

}  // namespace quillfen
