#include "core/PlatformIconRun.h"

namespace quillfen {

std::optional<TCheckFailure> WrittenOutsideFailure(const TFilePlan& Plan)
{
  const std::vector<TResourceFile> outside = WrittenOutside(Plan);
  if (outside.empty())
    return std::nullopt;
  return TCheckFailure{TRunCheck::Project, "A folder of the icon's files leads out of the project",
                       OutsideFilesText(outside, "write")};
}

}  // namespace quillfen
