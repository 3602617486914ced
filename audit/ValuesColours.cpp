#include "audit/ValuesColours.h"

#include "android/XmlScan.h"
#include "files/FileUtils.h"
#include "files/FolderList.h"
#include "files/SmallFile.h"

#include <algorithm>

namespace quillfen {

void AddValuesColours(const std::string& Resources, std::vector<TSetFile>& Files)
{
  const std::string root = RealPath(Resources);
  for (const TFolderEntry& folder : ListFolder(Resources, root)) {
    TResourceFolderName parsed = ParseResourceFolderName(folder.Name);
    if (folder.Kind != TEntryKind::Folder || parsed.Type != "values")
      continue;
    parsed.Type = "color";
    std::vector<std::string> names;  // one per folder: two files of one colour are the build's error
    for (const TFolderEntry& file : ListFolder(folder.Path, root)) {
      if (file.Kind != TEntryKind::File || !file.Name.ends_with(".xml"))
        continue;
      const TSmallFile values = ReadSmallFile(file.Path);
      if (!values.Read())
        continue;
      ScanStartTags(values.Text, [&](std::string_view tag, const TXmlAttributes& attributes) {
        const std::string* name = DefinedColour(tag, attributes);
        if (!name || std::find(names.begin(), names.end(), *name) != names.end())
          return;
        names.push_back(*name);
        Files.push_back({parsed, *name, folder.Name + "/" + file.Name, false, 0, 0});
      });
    }
  }
}

}  // namespace quillfen
