// A device takes a resource from the folders whose qualifiers match it
// first, and only then picks among their densities: a night device at xxhdpi
// scales drawable-night-xhdpi up rather than take drawable-xxhdpi. So a
// qualified set must have the plain set's densities, and the same sizes,
// to look the same. A device that matches no folder of a resource gets no
// value: the build accepts that, the app fails where it loads it.
#include "audit/QualifiedSets.h"

#include "audit/AuditContext.h"
#include "audit/Rules.h"
#include "audit/ValuesColours.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace quillfen {
namespace {

using TCopies = TDensityArray<const TSetFile*>;

// Densities by name (hdpi, 280dpi), and anydpi and nodpi, which also make a
// folder a plain one.
bool IsDensityLike(const std::string& qualifier)
{
  return qualifier.size() > 3 && qualifier.ends_with("dpi");
}

// Folder's qualifiers besides its density and version, joined: "night",
// "ldrtl-night"; empty for a plain folder.
std::string VariantOf(const TResourceFolderName& folder)
{
  std::string variant;
  for (const std::string& qualifier : folder.Qualifiers)
    if (!IsDensityLike(qualifier))
      variant += (variant.empty() ? "" : "-") + qualifier;
  return variant;
}

// The density of a folder that holds one copy of a set: a single density
// from ldpi to xxxhdpi, and no version past the one its qualifiers imply.
std::optional<TDotsPerInch> CopyDensity(const TResourceFolderName& folder)
{
  if (EffectiveVersion(folder) != EffectiveVersion({folder.Type, folder.Qualifiers, 0}))
    return std::nullopt;
  std::optional<TDotsPerInch> density;
  for (const std::string& qualifier : folder.Qualifiers) {
    if (!IsDensityLike(qualifier))
      continue;
    const auto at = std::find(DensityFolderNames.begin(), DensityFolderNames.end(), qualifier);
    if (density || at == DensityFolderNames.end())
      return std::nullopt;
    density = static_cast<TDotsPerInch>(at - DensityFolderNames.begin());
  }
  return density;
}

std::string KeyOf(const TSetFile& file) { return file.Folder.Type + '/' + file.Name; }

std::vector<TSetFile> SetFiles(const std::vector<TAuditFile>& files)
{
  std::vector<TSetFile> sets;
  sets.reserve(files.size());
  for (const TAuditFile& file : files) {
    const bool read = !file.ReadPath.empty();
    sets.push_back({file.Folder(), file.Name(), file.Shown, file.Bitmap(), read ? file.Header.Width : 0,
                    read ? file.Header.Height : 0});
  }
  return sets;
}

// The findings of the qualified sets of Context's set, a flavour's judged
// over main's beneath it as the build merges them.
std::vector<TAuditFinding> QualifiedFindings(TAuditContext& context)
{
  std::vector<TSetFile> files = SetFiles(context.Files());
  AddValuesColours(context.Table, context.Module, context.Set, files);
  if (std::none_of(files.begin(), files.end(), [](const TSetFile& file) { return IsQualifiedFolder(file.Folder); }))
    return {};
  std::optional<std::vector<TSetFile>> base;
  const auto baseFiles = [&]() -> const std::vector<TSetFile>& {
    if (!base) {
      const std::optional<std::size_t> main = context.Table.MainSet(context.Module);
      base.emplace();
      if (main && *main != context.Set) {
        base = SetFiles(ReadAuditFiles(context.Table, context.Module, *main));
        AddValuesColours(context.Table, context.Module, *main, *base);
      }
    }
    return *base;
  };
  return JudgeQualifiedSets(files, baseFiles);
}

// Rule's findings among those of the qualified sets, judged once for the three rules.
void AskQualified(TAuditContext& context, std::string_view rule)
{
  const auto& findings =
      context.Shared<std::vector<TAuditFinding>>("qualified sets", [&] { return QualifiedFindings(context); });
  for (const TAuditFinding& finding : findings)
    if (finding.Rule == rule)
      context.Add(finding.Rule, finding.Path, finding.Message);
}

// One resource's files, by set.
struct TResourceSets {
  bool Plain = false;                       // some file has no qualifier but its density
  TCopies PlainCopies{};                    // the plain set's bitmaps, by density
  std::map<std::string, TCopies> Variants;  // each qualified set's bitmaps, by qualifiers
  std::vector<const TSetFile*> Qualified;   // every file with qualifiers

  void Add(const TSetFile& file)
  {
    const std::string variant = VariantOf(file.Folder);
    if (!variant.empty())
      Qualified.push_back(&file);
    else
      Plain = true;
    const std::optional<TDotsPerInch> density = CopyDensity(file.Folder);
    if (!file.Bitmap || !density)
      return;
    const TSetFile*& copy = variant.empty() ? PlainCopies[*density] : Variants[variant][*density];
    if (!copy || file.Shown < copy->Shown)
      copy = &file;
  }
};

bool AnyCopy(const TCopies& copies)
{
  return std::any_of(copies.begin(), copies.end(), [](const TSetFile* copy) { return copy != nullptr; });
}

std::string List(const std::vector<std::string>& items)
{
  std::string list;
  for (std::size_t i = 0; i < items.size(); ++i)
    list += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
  return list;
}

std::string DensityList(const TCopies& copies)
{
  std::vector<std::string> names;
  for (TDotsPerInch d : AllDensities)
    if (copies[d])
      names.emplace_back(DensityFolderNames[d]);
  return List(names);
}

std::string SizeText(const TSetFile& file)
{
  return std::to_string(file.Width) + " x " + std::to_string(file.Height);
}

TAuditFinding MissingDefault(const TSetFile& file, const TResourceSets& sets)
{
  std::set<std::string> folders;
  std::set<std::string> variants;
  for (const TSetFile* qualified : sets.Qualified) {
    folders.insert(qualified->Shown.substr(0, qualified->Shown.find('/')));
    variants.insert(VariantOf(qualified->Folder));
  }
  const std::string& type = file.Folder.Type;
  return {"missing-default", file.Shown,
          "\"" + file.Name + "\" is only in " + List({folders.begin(), folders.end()}) + ": a device that does not match " +
              List({variants.begin(), variants.end()}) + " finds no " + type + "/" + file.Name +
              ", and the app fails where it loads it; add it to " +
              (type == "color" ? std::string("values/") : type + "-<density> or " + type + "/")};
}

// The qualified set Variant against the plain set: the same densities (ldpi
// aside, which no device needs any more) and, at each, the same pixels.
void CompareSets(const std::string& variant, const TCopies& copies, const TCopies& plain,
                 std::vector<TAuditFinding>& findings)
{
  if (!AnyCopy(copies) || !AnyCopy(plain))
    return;  // a vector on one side: nothing to scale
  std::vector<std::string> lacking;
  std::vector<std::string> extra;
  const TSetFile* shown = nullptr;
  for (TDotsPerInch d : AllDensities) {
    if (copies[d])
      shown = copies[d];
    if (d == dpiLow || !copies[d] == !plain[d])
      continue;
    (copies[d] ? extra : lacking).emplace_back(DensityFolderNames[d]);
  }
  if (!lacking.empty() || !extra.empty()) {
    std::string message = variant + " copies at " + DensityList(copies) + ", plain ones at " + DensityList(plain);
    if (!lacking.empty())
      message += ": " + variant + " devices at " + List(lacking) + " scale a " + variant +
                 " copy from another density";
    if (!extra.empty())
      message += std::string(lacking.empty() ? ": " : "; ") + "other devices at " + List(extra) +
                 " scale a plain copy";
    findings.push_back({"qualified-densities", shown->Shown, std::move(message)});
  }
  for (TDotsPerInch d : AllDensities) {
    const TSetFile* copy = copies[d];
    const TSetFile* base = plain[d];
    if (!copy || !base || copy->Width <= 0 || base->Width <= 0 ||
        (copy->Width == base->Width && copy->Height == base->Height))
      continue;
    findings.push_back({"qualified-size", copy->Shown,
                        SizeText(*copy) + " pixels, where " + base->Shown + " is " + SizeText(*base) +
                            ": the image moves and resizes when the device turns " + variant});
  }
}

}  // namespace

bool IsQualifiedFolder(const TResourceFolderName& Folder)
{
  return !std::all_of(Folder.Qualifiers.begin(), Folder.Qualifiers.end(), IsDensityLike);
}

std::vector<TAuditFinding> JudgeQualifiedSets(const std::vector<TSetFile>& Files,
                                              const std::function<const std::vector<TSetFile>&()>& Base)
{
  // Most projects have no qualified set: one pass finds that out.
  std::unordered_set<std::string> qualified;
  for (const TSetFile& file : Files)
    if (IsQualifiedFolder(file.Folder))
      qualified.insert(KeyOf(file));
  if (qualified.empty())
    return {};
  std::map<std::string, TResourceSets> resources;
  for (const TSetFile& file : Files)
    if (std::string key = KeyOf(file); qualified.count(key) != 0)
      resources[std::move(key)].Add(file);

  std::optional<std::unordered_map<std::string, TResourceSets>> base;  // the plain sets beneath, when needed
  std::vector<TAuditFinding> findings;
  for (auto& [key, sets] : resources) {
    if (!sets.Plain || !AnyCopy(sets.PlainCopies)) {
      if (!base) {
        base.emplace();
        for (const TSetFile& file : Base())
          if (VariantOf(file.Folder).empty() && qualified.count(KeyOf(file)) != 0)
            (*base)[KeyOf(file)].Add(file);
      }
      if (const auto beneath = base->find(key); beneath != base->end()) {
        sets.Plain = true;
        if (!AnyCopy(sets.PlainCopies))
          sets.PlainCopies = beneath->second.PlainCopies;
      }
    }
    if (!sets.Plain) {
      const auto first = std::min_element(sets.Qualified.begin(), sets.Qualified.end(),
                                          [](const TSetFile* a, const TSetFile* b) { return a->Shown < b->Shown; });
      findings.push_back(MissingDefault(**first, sets));
      continue;
    }
    for (const auto& [variant, copies] : sets.Variants)
      CompareSets(variant, copies, sets.PlainCopies, findings);
  }
  return findings;
}

void AskMissingDefault(TAuditContext& Context) { AskQualified(Context, "missing-default"); }
void AskQualifiedDensities(TAuditContext& Context) { AskQualified(Context, "qualified-densities"); }
void AskQualifiedSize(TAuditContext& Context) { AskQualified(Context, "qualified-size"); }

}  // namespace quillfen
