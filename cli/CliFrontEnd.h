// The runs' questions answered from the command's options, and what they
// tell on the command's streams: the written paths on standard output (one a
// line, or NUL-ended with -0), removals and replaced links on standard error.
#pragma once

#include "cli/CommandLine.h"
#include "core/CopyRun.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace quillfen {

// Each written path, and how it ends: NUL for xargs -0, else a line feed.
void PrintPath(std::ostream& Out, const TCliOptions& Options, const std::string& Path);

class TCliFrontEnd : public IRunFrontEnd {
public:
  // MakeFolders answers whether a fresh project's folders are made; a name
  // that breaks the rule is always refused (the suggestion is in the cause).
  TCliFrontEnd(const TCliOptions& Options, std::ostream& Out, std::ostream& Err, bool MakeFolders);

  bool MakeFolders(const TProjectFolders&, TFolderKind) override { return FMakeFolders; }
  bool UseSuggestedName(const std::string&, const std::string&) override { return false; }
  bool ReplaceFiles(const std::vector<TResourceFile>&) override { return FOptions.Replace; }
  void CopyWritten(const std::string& Path) override;
  void FileRemoved(const std::string& Path) override;
  void LinkReplaced(const std::string& Path, const std::string& Link) override;

private:
  const TCliOptions& FOptions;
  std::ostream& FOut;
  std::ostream& FErr;
  bool FMakeFolders;
};

}  // namespace quillfen
