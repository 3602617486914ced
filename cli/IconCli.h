// The command's icon sets: --launcher and --notification.
#pragma once

#include "cli/CommandLine.h"

#include <iosfwd>

namespace quillfen {

// Makes the icon set the options ask for; returns the exit status.
[[nodiscard]] int RunIconCli(const TCliOptions& Options, std::ostream& Out, std::ostream& Err);

}  // namespace quillfen
