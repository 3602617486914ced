// The values that a run reads, through the resource table's one reader: the
// colours of the resources folders its vector drawables are in, and the
// values files its own colours must not clash with. Each folder's files are
// read once for the run, and each file skipped (a link out of the project, a
// pipe or device, one over the limit) is named once in Warnings.
#pragma once

#include "android/ResourceTable.h"
#include "vector/VectorImage.h"

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace quillfen {

// Whether Folder is the plain "values" folder, whose colours a drawable
// draws with.
[[nodiscard]] bool PlainValuesFolder(const TResourceFolderName& Folder);

// The colours that the plain values files among Files define.
[[nodiscard]] TColorResolver ValuesFileColours(const std::vector<const TValuesFile*>& Files);

// Told a warning naming a values file that was skipped.
using TValuesWarning = std::function<void(const std::string& Warning)>;

class TProjectValues {
public:
  // Table, when given, is asked first for a resources folder that it holds;
  // it must outlive this. Skipped, when given, is told each file's warning
  // as the file is first skipped.
  explicit TProjectValues(const TResourceTable* Table = nullptr, TValuesWarning Skipped = {})
      : FTable(Table), FSkipped(std::move(Skipped))
  {
  }
  TProjectValues(const TProjectValues&) = delete;
  TProjectValues& operator=(const TProjectValues&) = delete;

  // The values files of the resources folder Resources in the folders
  // Folders picks (every one when empty); none when Resources is empty.
  [[nodiscard]] std::vector<const TValuesFile*> Files(const std::string& Resources, const TValuesFolders& Folders = {});

  // The colours of Resources' plain values folder. Safe from several threads.
  [[nodiscard]] TColorResolver Colours(const std::string& Resources);

  // Colours as a callback, for readers below the project model; it refers
  // to this object.
  [[nodiscard]] TColoursOf ColoursOf()
  {
    return [this](const std::string& Resources) { return Colours(Resources); };
  }

  // A warning for each values file skipped so far, once each.
  [[nodiscard]] std::vector<std::string> Warnings() const;

private:
  const TResourceTable* FTable;
  TValuesWarning FSkipped;
  mutable std::mutex FLock;
  std::map<std::string, TResourceTable> FTables;  // read for folders that FTable does not hold
};

}  // namespace quillfen
