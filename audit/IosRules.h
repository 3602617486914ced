// check's rules for a cross-platform root's iOS app icon set, which has no
// Android source set to ask: the rows stand in AuditRules (ids "ios-..."),
// and AuditIosIconSet asks them of the set's Contents.json and files.
#pragma once

#include "audit/ProjectAudit.h"

#include <string>

namespace quillfen {

// The findings in the icon set folder IconSet, their paths relative to it
// ("Contents.json", "AppIcon-1024.png"), sorted by path, then rule. Reads
// only PNG headers, and no file outside the set.
[[nodiscard]] TProjectAudit AuditIosIconSet(const std::string& IconSet);

}  // namespace quillfen
