// check and fill over a whole table: every source set of every module
// audited, with its resources folder as the folder given shows it. The
// command and the window's project view read a project through this one
// assembly, so both see the same findings and fill the same copies.
#pragma once

#include "android/ResourceTable.h"
#include "audit/ProjectAudit.h"

#include <cstddef>
#include <string>
#include <vector>

namespace quillfen {

// The Module of a set that is another platform's (the iOS app icon set).
inline constexpr std::size_t PlatformModule = std::size_t(-1);

// One source set's audit.
struct TCheckedSet {
  std::size_t Module = 0;
  std::size_t Set = 0;
  std::string Resources;  // its resources folder
  std::string Shown;      // it from the folder given, "" or ending in "/": "app/src/main/res/"
  TProjectAudit Audit;
};

// Resources as a path relative to Project, "" or ending in "/"; "" when it
// is not inside it.
[[nodiscard]] std::string ResourcesFromProject(const std::string& Project, const std::string& Resources);

// Each module's source sets of Table, main first, audited; their paths from Project.
[[nodiscard]] std::vector<TCheckedSet> CheckProjectSets(const TResourceTable& Table, const std::string& Project);

// The iOS app icon set of a cross-platform root Project audited, as a set
// of PlatformModule; none when Project has no iOS app.
[[nodiscard]] std::vector<TCheckedSet> CheckAppPlatforms(const std::string& Project);

}  // namespace quillfen
