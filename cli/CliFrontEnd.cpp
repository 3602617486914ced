/*
 * Turns a run's events into stream output: written paths go out bare for scripts to read, while
 * removals, replaced links and failed checks go to the error stream as messages.
 */
#include "cli/CliFrontEnd.h"

#include "cli/CliRun.h"
#include "strings/ShellQuote.h"

#include <ostream>

namespace quillfen {

void PrintPath(std::ostream& Out, const TCliOptions& Options, const std::string& Path)
{
  // Flushed per path, so a reader on a pipe gets each one without waiting for the run to end.
  Out << Path << (Options.Null ? '\0' : '\n') << std::flush;
}

TCliFrontEnd::TCliFrontEnd(const TCliOptions& Options, std::ostream& Out, std::ostream& Err, bool MakeFolders)
    : FOptions(Options), FOut(Out), FErr(Err), FMakeFolders(MakeFolders)
{
}

void TCliFrontEnd::CopyWritten(const std::string& Path)
{
  PrintPath(FOut, FOptions, Path);
}

void TCliFrontEnd::FileRemoved(const std::string& Path)
{
  FErr << "removed " << ShellQuoted(Path) << '\n';
}

void TCliFrontEnd::LinkReplaced(const std::string& Path, const std::string& Link)
{
  FErr << LinkReplacedText(Path, Link) << '\n';
}

void PrintSetFailure(const TCheckFailure& Failure, bool InTheWay, std::ostream& Err)
{
  Err << Failure.Message << '\n' << Failure.Cause;
  // Continues the cause's last line, which is why the line feed comes after it.
  if (InTheWay)
    Err << " (--replace removes them)";
  Err << '\n';
}

}  // namespace quillfen
