/*
 * Finds the values files of one resources folder and turns the plain ones into a colour lookup.
 * Colours runs Files with the plain folder filter and hands the result to ValuesFileColours. Files
 * asks the table it was given first, and otherwise reads the folder into FTables, where later
 * calls find it again. FLock covers the lookups in Files and the gathering in Warnings, while
 * ValuesFileColours works after it is released.
 */
#include "android/ProjectValues.h"

#include <algorithm>

namespace quillfen {

bool PlainValuesFolder(const TResourceFolderName& Folder)
{
  return Folder.Type == "values" && Folder.Qualifiers.empty() && Folder.Version == 0;
}

TColorResolver ValuesFileColours(const std::vector<const TValuesFile*>& Files)
{
  std::vector<std::string_view> texts;
  for (const TValuesFile* file : Files)
    if (file->Read() && PlainValuesFolder(file->Entry->Folder))
      texts.push_back(file->Text);
  return ValuesColors(texts);
}

std::vector<const TValuesFile*> TProjectValues::Files(const std::string& Resources, const TValuesFolders& Folders)
{
  if (Resources.empty())
    return {};
  const std::scoped_lock lock(FLock);
  const TResourceTable* table = FTable;
  std::pair<std::size_t, std::size_t> set{};
  if (table) {
    set = table->FindSet(Resources);
    const auto& modules = table->Modules();
    // The set found counts only when its path equals Resources exactly; otherwise the folder gets
    // a table of its own below.
    if (modules.empty() || modules[set.first].Sets.empty() || modules[set.first].Sets[set.second].Resources != Resources)
      table = nullptr;
  }
  if (!table) {
    // A std::map leaves its elements in place as others are added, so a table's address holds when
    // later calls read more folders.
    auto found = FTables.find(Resources);
    if (found == FTables.end())
      found = FTables.emplace(Resources, TResourceTable::ReadResources(Resources)).first;
    table = &found->second;
    set = table->FindSet(Resources);
    if (table->Modules().empty() || table->Modules()[set.first].Sets.empty())
      return {};
  }
  return table->ValuesFiles(set.first, set.second, Folders, FSkipped);
}

TColorResolver TProjectValues::Colours(const std::string& Resources)
{
  return ValuesFileColours(Files(Resources, PlainValuesFolder));
}

std::vector<std::string> TProjectValues::Warnings() const
{
  const std::scoped_lock lock(FLock);
  std::vector<std::string> warnings = FTable ? FTable->ValuesWarnings() : std::vector<std::string>{};
  for (const auto& [resources, table] : FTables)
    for (std::string& warning : table.ValuesWarnings())
      if (std::find(warnings.begin(), warnings.end(), warning) == warnings.end())
        warnings.push_back(std::move(warning));
  return warnings;
}

}  // namespace quillfen
