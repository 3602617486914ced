// The headless command: the window's resize-and-copy run, with its checks
// reported on standard error and the files written on standard output.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace quillfen {

enum TCliExit : int { ceDone = 0, ceCheckFailed = 1, ceUsage = 2, ceWriteFailed = 3 };

// The note on standard error when a copy replaced a symbolic link at Path
// (standard output keeps to one path a line).
[[nodiscard]] std::string LinkReplacedText(const std::string& Path, const std::string& Link);

// Runs the command for Arguments (without the program name). Progress is
// shown on Err only when it is a terminal.
[[nodiscard]] int RunCli(const std::vector<std::string>& Arguments, std::ostream& Out, std::ostream& Err,
                         bool ErrIsTerminal = false);

}  // namespace quillfen
