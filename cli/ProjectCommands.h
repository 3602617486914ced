// The commands over a whole project: check reports the audit's findings as
// text, JSON or SARIF; fill makes the missing density copies.
#pragma once

#include "cli/CommandLine.h"

#include <iosfwd>

namespace quillfen {

[[nodiscard]] int RunCheck(const TCliOptions& Options, std::ostream& Out, std::ostream& Err);
[[nodiscard]] int RunFill(const TCliOptions& Options, std::ostream& Out, std::ostream& Err);

}  // namespace quillfen
