// check and fill over a whole table: every source set of every module
// audited, with its resources folder as the folder given shows it. The
// command and the window's project view read a project through this one
// assembly, so both see the same findings and fill the same copies.
#pragma once

#include "android/ResourceTable.h"
#include "audit/ProjectAudit.h"

#include <cstddef>
#include <optional>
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

// The iOS app icon set of a cross-platform root at Project, audited by the
// iOS rules as one more set: Module and Set IosAppSet, Resources the icon
// set folder; nothing when the root has no iOS app.
inline constexpr std::size_t IosAppSet = std::size_t(-2);
[[nodiscard]] std::optional<TCheckedSet> CheckIosApp(const std::string& Project);

// The web app of a cross-platform root at Project, audited by the web rules
// as one more set: Module and Set past every table's, Resources the web
// folder; nothing when the root has no web app.
inline constexpr std::size_t WebAppSet = std::size_t(-1);
[[nodiscard]] std::optional<TCheckedSet> CheckWebApp(const std::string& Project);

}  // namespace quillfen
