// The command's vector drawables: --format vector.
#pragma once

#include "cli/CommandLine.h"

#include <iosfwd>

namespace quillfen {

// Writes each SVG source as drawable/NAME.xml; returns the exit status (the
// first failure's, the other sources going on).
[[nodiscard]] int RunVectorCli(const TCliOptions& Options, std::ostream& Out, std::ostream& Err);

}  // namespace quillfen
