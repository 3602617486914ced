// The command's splash screen: --splash LOGO.
#pragma once

#include "cli/CommandLine.h"

#include <iosfwd>

namespace quillfen {

// Makes the splash screen the options ask for; returns the exit status.
[[nodiscard]] int RunSplashCli(const TCliOptions& Options, std::ostream& Out, std::ostream& Err);

}  // namespace quillfen
