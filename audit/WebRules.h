// check's rules for a cross-platform app's web app: its manifest and the
// icons it names. They are rows of the one rule table (audit/ProjectAudit.h)
// whose question is put to the web folder rather than to a source set.
#pragma once

#include "audit/ProjectAudit.h"

#include <string>
#include <vector>

namespace quillfen {

// The findings of the web rules for the manifest at Manifest in the web
// folder WebFolder, their paths relative to it, sorted by path then rule.
// Only maskable icons are decoded; the others are judged by their headers,
// and links out of the folder are never followed.
[[nodiscard]] std::vector<TAuditFinding> AuditWebApp(const std::string& WebFolder, const std::string& Manifest);

}  // namespace quillfen
