#include "core/ProjectCheck.h"

#include "audit/IosRules.h"
#include "platforms/AppPlatforms.h"

namespace quillfen {

std::string ResourcesFromProject(const std::string& Project, const std::string& Resources)
{
  std::string prefix = Project;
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
      sets.push_back({module, set, resources, ResourcesFromProject(Project, resources), AuditProject(Table, module, set)});
    }
  return sets;
}

std::vector<TCheckedSet> CheckAppPlatforms(const std::string& Project)
{
  std::vector<TCheckedSet> sets;
  const TAppPlatforms found = FindAppPlatforms(Project);
  if (found.Has(apIos))
    sets.push_back({PlatformModule, 0, found.IosIconSet, ResourcesFromProject(Project, found.IosIconSet),
                    AuditIosIconSet(found.IosIconSet)});
  return sets;
}

}  // namespace quillfen
