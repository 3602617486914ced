/*
 * Turns the colour definitions in one source set's values files into TSetFile records, appended to
 * whatever Files already holds.
 */
#include "audit/ValuesColours.h"

#include "android/XmlScan.h"

#include <algorithm>
#include <map>

namespace quillfen {

void AddValuesColours(const TResourceTable& Table, std::size_t Module, std::size_t Set, std::vector<TSetFile>& Files)
{
  // One name per folder: two files of one colour are the build's error.
  std::map<std::string, std::vector<std::string>> names;
  for (const TValuesFile* file : Table.ValuesFiles(Module, Set)) {
    if (!file->Read())
      continue;
    const TResourceEntry& entry = *file->Entry;
    TResourceFolderName parsed = entry.Folder;
    // Only the type changes on this copy; the folder's qualifiers stay for the rules to compare.
    parsed.Type = "color";
    // Keyed by folder, so a name in values and values-night gives two records, but twice within
    // values-night only the first.
    std::vector<std::string>& seen = names[entry.FolderName];
    ScanStartTags(file->Text, [&](std::string_view tag, const TXmlAttributes& attributes) {
      const std::string* name = DefinedColour(tag, attributes);
      if (!name || std::find(seen.begin(), seen.end(), *name) != seen.end())
        return;
      seen.push_back(*name);
      Files.push_back({parsed, *name, entry.FolderName + "/" + entry.FileName, false, 0, 0});
    });
  }
}

}  // namespace quillfen
