// The runs' questions answered from the command's options, and what they
// tell on the command's streams: the written paths on standard output (one a
// line, or NUL-ended with -0), removals and replaced links on standard error.
#pragma once

#include "cli/CliRun.h"
#include "cli/CommandLine.h"
#include "core/CopyRun.h"

#include <exception>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace quillfen {

// Each written path, and how it ends: NUL for xargs -0, else a line feed.
void PrintPath(std::ostream& Out, const TCliOptions& Options, const std::string& Path);

class TCliFrontEnd : public IRunFrontEnd {
public:
  // MakeFolders answers whether a fresh project's folders are made; a name
  // that breaks the rule is always refused (the suggestion is in the cause).
  TCliFrontEnd(const TCliOptions& Options, std::ostream& Out, std::ostream& Err, bool MakeFolders);

  bool MakeFolders(const TProjectFolders&, const TFolderSet&) override { return FMakeFolders; }
  bool UseSuggestedName(const std::string&, const std::string&) override { return false; }
  bool ReplaceFiles(const std::vector<TResourceFile>&) override { return FOptions.Replace; }
  void CopyWritten(const std::string& Path) override;
  void FileRemoved(const std::string& Path) override;
  void LinkReplaced(const std::string& Path, const std::string& Link) override;
  void ValuesSkipped(const std::string& Warning) override { FErr << Warning << '\n'; }

private:
  const TCliOptions& FOptions;
  std::ostream& FOut;
  std::ostream& FErr;
  bool FMakeFolders;
};

// A set's failed check as the command tells it: the message, the cause and,
// for files in the way (InTheWay), the hint that --replace removes them.
void PrintSetFailure(const TCheckFailure& Failure, bool InTheWay, std::ostream& Err);

// A set's run (icons, a splash screen) into Outcome as the command reports
// its failures: a write error (status 3) or a failed check with its cause
// (status 1; files in the way with the hint that --replace removes them).
// Nothing when the run succeeded: the caller tells the rest.
template <typename TOutcome, typename TRun>
[[nodiscard]] std::optional<int> RunSetCommand(const TRun& Run, TOutcome& Outcome, std::string_view InTheWayMessage,
                                               std::ostream& Err)
{
  try {
    Outcome = Run();
  } catch (const std::exception& error) {
    Err << error.what() << '\n';
    return ceWriteFailed;
  }
  if (!Outcome.Failure)
    return std::nullopt;
  PrintSetFailure(*Outcome.Failure, Outcome.Failure->Message == InTheWayMessage && !Outcome.Replaced.empty(), Err);
  return ceCheckFailed;
}

}  // namespace quillfen
