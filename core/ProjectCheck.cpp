/*
 * Gathers audits into one record shape, whether the set is a resource table's or a root's iOS or
 * web app, each with its folder's path from the project, worked out by comparing text alone.
 */
#include "core/ProjectCheck.h"

#include "audit/IosRules.h"
#include "audit/WebRules.h"
#include "platforms/AppPlatforms.h"

namespace quillfen {

std::string ResourcesFromProject(const std::string& Project, const std::string& Resources)
{
  std::string prefix = Project;
  // The closing slash keeps siblings out: for Project "/w/app", "/w/app/res" gives "res/" but
  // "/w/apple/res" gives "".
  if (!prefix.empty() && prefix.back() != '/')
    prefix += '/';
  if (Resources.size() > prefix.size() && Resources.compare(0, prefix.size(), prefix) == 0)
    return Resources.substr(prefix.size()) + "/";
  return {};
}

std::vector<TCheckedSet> CheckProjectSets(const TResourceTable& Table, const std::string& Project)
{
  std::vector<TCheckedSet> sets;
  for (std::size_t module = 0; module < Table.Modules().size(); ++module)
    for (std::size_t set = 0; set < Table.Modules()[module].Sets.size(); ++set) {
      const std::string& resources = Table.Modules()[module].Sets[set].Resources;
      // Module and set are positions in this Table, so they mean nothing beside another one.
      sets.push_back({module, set, resources, ResourcesFromProject(Project, resources), AuditProject(Table, module, set)});
    }
  return sets;
}

std::optional<TCheckedSet> CheckIosApp(const std::string& Project)
{
  const TAppPlatforms found = FindAppPlatforms(Project);
  if (!found.Has(apIos))
    return std::nullopt;
  // IosAppSet is a marker, not a position: never index a table with it.
  return TCheckedSet{IosAppSet, IosAppSet, found.IosIconSet, ResourcesFromProject(Project, found.IosIconSet),
                     AuditIosIconSet(found.IosIconSet)};
}

std::optional<TCheckedSet> CheckWebApp(const std::string& Project)
{
  const TAppPlatforms found = FindAppPlatforms(Project);
  if (!found.Has(apWeb))
    return std::nullopt;
  // Audit starts empty because the web rules fill in its Findings alone.
  TCheckedSet web{WebAppSet, WebAppSet, found.WebFolder, ResourcesFromProject(Project, found.WebFolder), {}};
  web.Audit.Findings = AuditWebApp(found.WebFolder, found.WebManifest);
  return web;
}

}  // namespace quillfen
