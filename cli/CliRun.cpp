// The command's side of the run: its options as the run's request and
// answers, its checks' failures on standard error with the exit status that
// scripts see, and the files written on standard output.
#include "cli/CliRun.h"

#include "android/ResourceFiles.h"
#include "android/ResourceName.h"
#include "cli/CliFrontEnd.h"
#include "cli/CommandLine.h"
#include "cli/IconCli.h"
#include "cli/SplashCli.h"
#include "cli/ProjectCommands.h"
#include "cli/SourceBatch.h"
#include "cli/VectorCli.h"
#include "core/CopyRun.h"
#include "android/ProjectFolders.h"
#include "files/FileUtils.h"
#include "files/FolderLock.h"
#include "strings/ShellQuote.h"

#include <chrono>
#include <exception>
#include <optional>
#include <ostream>
#include <sys/stat.h>
#include <unordered_map>

#ifndef QUILLFEN_VERSION
#define QUILLFEN_VERSION "unknown"
#endif

namespace quillfen {
namespace {

// A pipe or a device has no file name to give the copies (a shell's
// "<(...)" is "/dev/fd/63"). A missing source or a folder fails the source
// check instead.
bool HasFileName(const std::string& source)
{
  struct stat info {};
  return ::stat(source.c_str(), &info) != 0 || S_ISREG(info.st_mode) || S_ISDIR(info.st_mode);
}

// The conflicting files, one a line, and the way past them.
std::string ConflictCause(const std::string& list)
{
  return list + "\nAndroid's build refuses two files of one resource in a folder: --replace writes the copies "
                "and removes these files";
}

// The cause, and what in the command's options would get past the check.
std::string FailureCause(const TCliOptions& options, const TRunOutcome& outcome)
{
  const TCheckFailure& failure = *outcome.Failure;
  const TProjectFolders& project = outcome.Plan.Project;
  if (failure.Message == WebpMinSdkMessage)
    return failure.Cause + ": write PNG copies (--format png) or raise minSdk";
  if (failure.Message == WebpMinSdkUnknownMessage)
    return failure.Cause + ": write PNG copies (--format png)";
  if (failure.Check == TRunCheck::Project && project.CanCreate())
    return failure.Cause + " (--create makes " +
           DensityFolderList(options.Folders, {CreatedDensities.begin(), CreatedDensities.end()}, "and") + ")";
  if (failure.Check == TRunCheck::Project && !project.Modules.empty())
    return failure.Cause + "; choose one with --module NAME";
  if (failure.Check == TRunCheck::Name && !options.Name)
    return failure.Cause + " (give it with --name)";
  if (failure.Message == ConflictMessage)
    return ConflictCause(failure.Cause);
  return failure.Cause;
}

// What the run said on standard error besides its files: the copies that
// another folder hides, and, unless quiet, the densities without a folder
// and the copies larger than the source.
void PrintNotes(const TCliOptions& options, const TCopyPlan& plan, std::ostream& err)
{
  for (const std::string& warning : plan.HiddenWarnings)
    err << ShellQuoted(warning) << '\n';  // it names a file of the project
  if (options.Quiet)
    return;
  TDensityArray<bool> planned{};
  for (const TPlannedCopy& copy : plan.Copies)
    planned[copy.Density] = true;
  for (TDotsPerInch d : AllDensities)
    if (!planned[d])
      err << "no " << DensityFolderName(options.Folders, d) << ": not written\n";
  for (const TPlannedCopy& copy : plan.Copies)
    if (copy.Size.Width > plan.Details.Width || copy.Size.Height > plan.Details.Height)
      err << ShellQuoted(copy.Path()) << ": grown from " << plan.Details.Width << " x " << plan.Details.Height << " to "
          << copy.Size.Width << " x " << copy.Size.Height << " pixels (a larger source would be sharper)\n";
}

// One source's run: options.Source into options.Project.
int Run(const TCliOptions& options, std::ostream& out, std::ostream& err)
{
  TRunRequest request;
  request.Size = options.Size;
  request.Units = options.Units;
  request.Project = options.Project;
  request.Module = options.Module;
  request.SourceSet = options.SourceSet;
  request.Folders = options.Folders;
  request.Name = options.Name;
  request.Format = options.Format;
  request.DryRun = options.DryRun;
  // A pipe serves as well as a file: the source is read once, front to back.
  TRunSource source(TrimSourceName(options.Source), TInputKinds::RegularOrPipe);
  TCliFrontEnd frontEnd(options, out, err, options.Create);
  TRunOutcome outcome;
  try {
    outcome = RunResizeAndCopy(request, source, frontEnd);
  } catch (const std::exception& error) {
    err << error.what() << '\n';
    return ceWriteFailed;
  }
  if (outcome.Failure) {
    // A source that cannot be opened is not a bad image: the error says it all.
    if (outcome.Failure->Check == TRunCheck::Source && source.OpenFailed())
      err << source.Failure() << '\n';
    else
      err << outcome.Failure->Message << '\n' << FailureCause(options, outcome) << '\n';
    return ceCheckFailed;
  }
  if (options.DryRun) {
    const TCopyPlan& plan = outcome.Plan;
    out << FormatDetails(plan.Details) << FormatOutputDetails(plan.Format, plan.Details, plan.MinSdk) << '\n';
    for (const TPlannedCopy& copy : outcome.Plan.Copies)
      PrintPath(out, options, copy.Path());
    for (const TResourceFile& file : PlannedConflicts(outcome.Plan.Copies))
      err << "would remove " << ShellQuoted(PathCombine(file.Folder, file.FileName)) << '\n';
  }
  PrintNotes(options, outcome.Plan, err);
  return ceDone;
}

// A source without a file name (a pipe) needs --name for its copies.
void CheckNamedSources(const TCliOptions& options)
{
  if (options.Name)
    return;
  for (const std::string& source : options.Sources)
    if (!HasFileName(TrimSourceName(source)))
      throw EUsageError("SOURCE \"" + TrimSourceName(source) +
                        "\" is not a regular file and has no name to give the copies: name them with --name");
}

// Two sources whose copies would be one resource ("a.png" and "a.9.png", or
// the same name) would overwrite each other's copies or give the resource
// two values: refused before anything is written.
void CheckDistinctCopyNames(const TCliOptions& options)
{
  std::unordered_map<std::string, std::pair<const std::string*, std::string>> owners;
  for (const std::string& source : options.Sources) {
    const std::string name = RequestedFileName(TrimSourceName(source), options.Name, options.Format.Format);
    const auto [owner, added] = owners.try_emplace(ResourceNameOf(name), &source, name);
    if (added)
      continue;
    const auto& [otherSource, otherName] = owner->second;
    throw EUsageError("\"" + *otherSource + "\" and \"" + source + "\" would both write " +
                      (otherName == name ? name : "the resource \"" + owner->first + "\""));
  }
}

// Several sources: every source's conflicts are found before any source is
// written, so that a refusal leaves the project as it was.
int CheckBatchConflicts(const TCliOptions& options, std::ostream& err)
{
  if (options.Replace)
    return ceDone;
  TRunRequest request;
  request.Project = options.Project;
  request.Module = options.Module;
  request.SourceSet = options.SourceSet;
  request.Folders = options.Folders;
  std::vector<TResourceFile> files;
  for (const std::string& source : options.Sources) {
    std::vector<TResourceFile> more = RequestConflicts(
        request, RequestedFileName(TrimSourceName(source), options.Name, options.Format.Format));
    files.insert(files.end(), more.begin(), more.end());
  }
  if (files.empty())
    return ceDone;
  err << ConflictMessage << '\n' << ConflictCause(ConflictList(files)) << '\n';
  return ceCheckFailed;
}

// Several sources: each run as a single one would be, on the batch's threads.
// --create makes the folders here, once, before the runs, so that no run sees
// them half made; as for one source, those still empty at the end go again.
int RunSources(const TCliOptions& options, std::ostream& out, std::ostream& err, bool errIsTerminal)
{
  TCliOptions shared = options;
  shared.Sources.clear();  // each run copies the options: not the whole list
  TProjectFolders project;
  if (options.Create && !options.DryRun)
    project = FindProjectFolders(options.Project, options.Folders, options.Module, options.SourceSet);
  const bool create = project.CanCreate();
  if (create) {
    try {
      MakeDpiFolders(project, options.Folders);
    } catch (const std::exception& error) {
      err << error.what() << '\n';
      return ceWriteFailed;
    }
  }
  shared.Create = shared.Create && !create;
  const TSourceRun run = [&shared](const std::string& source, std::ostream& sourceOut, std::ostream& sourceErr) {
    TCliOptions one = shared;
    one.Source = source;
    return Run(one, sourceOut, sourceErr);
  };
  const TBatchOptions batch{options.Jobs != 0 ? options.Jobs : ProcessorCount(), errIsTerminal && !options.Quiet};
  const int status = RunSourceBatch(options.Sources, run, batch, out, err);
  if (create && status != ceDone)
    RemoveEmptyDpiFolders(project.Resources, options.Folders);
  return status;
}

}  // namespace

std::string LinkReplacedText(const std::string& Path, const std::string& Link)
{
  return QuotedName(Path) + " was a symbolic link to " + QuotedName(Link) +
         ": the link is replaced by the copy, and the file it pointed to is left as it was";
}

namespace {

// Two runs that write into one module take turns: the second waits for the
// first, then plans against what the first wrote. A run that cannot find
// its resources folder takes no lock; it fails on its own.
std::optional<TFolderLock> LockProject(const TCliOptions& options, std::ostream& err)
{
  if (options.DryRun)
    return std::nullopt;
  std::vector<std::string> modules;
  const std::string resources = FindResourceFolder(options.Project, options.Module, modules);
  if (resources.empty())
    return std::nullopt;
  return TFolderLock(resources, std::chrono::minutes(2), [&] {
    err << "Waiting for another run of the tool that writes to " << QuotedName(resources) << "...\n" << std::flush;
  });
}

int RunWriting(const TCliOptions& options, std::ostream& out, std::ostream& err, bool errIsTerminal);

}  // namespace

int RunCli(const std::vector<std::string>& Arguments, std::ostream& Out, std::ostream& Err, bool ErrIsTerminal)
{
  TCliOptions options;
  try {
    options = ParseCommandLine(Arguments);
    if (options.Action == TCliAction::Run && !options.Icon && !options.Splash) {
      CheckNamedSources(options);
      CheckDistinctCopyNames(options);
    }
  } catch (const EUsageError& error) {
    Err << "quillfen-cli: " << error.what() << "\nTry 'quillfen-cli --help'\n";
    return ceUsage;
  }
  switch (options.Action) {
  case TCliAction::Help:
    Out << UsageText();
    return ceDone;
  case TCliAction::Version:
    Out << "quillfen-cli " << QUILLFEN_VERSION << '\n';
    return ceDone;
  case TCliAction::Check:
    return RunCheck(options, Out, Err);
  case TCliAction::Fill:
  case TCliAction::Run:
    break;
  }
  std::optional<TFolderLock> lock;
  try {
    lock = LockProject(options, Err);
  } catch (const EInOutError& error) {
    Err << error.what() << '\n';
    return ceWriteFailed;
  }
  if (options.Action == TCliAction::Fill)
    return RunFill(options, Out, Err);
  return RunWriting(options, Out, Err, ErrIsTerminal);
}

namespace {

int RunWriting(const TCliOptions& options, std::ostream& Out, std::ostream& Err, bool ErrIsTerminal)
{
  if (options.Splash)
    return RunSplashCli(options, Out, Err);
  if (options.Icon && (!options.Vector || *options.Icon == ikLauncher))
    return RunIconCli(options, Out, Err);
  if (options.Vector)
    return RunVectorCli(options, Out, Err);
  // One source is made as it always was: on this thread, straight to Out.
  if (options.Sources.size() == 1)
    return Run(options, Out, Err);
  if (const int status = CheckBatchConflicts(options, Err); status != ceDone)
    return status;
  return RunSources(options, Out, Err, ErrIsTerminal);
}

}  // namespace
}  // namespace quillfen
