// The run, step by step as the window's "Resize and Copy" makes it: check
// source, project and size in this order, then write. The source check reads
// only the PNG's header; its pixels are decoded while the copies are made, so
// an image that turns out damaged past its header fails the source check only
// then, after the project and size checks, and before any copy is written.
// A nine-patch is the exception: it is read whole before the checks, so that
// its frame is checked with the source, and it is small.
#include "cli/CliRun.h"

#include "android/ResourceName.h"
#include "core/DensityRun.h"
#include "cli/CommandLine.h"
#include "cli/SourceBatch.h"
#include "files/FileUtils.h"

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

// The source's header only: enough for the first check and the sizes. Its
// pixels are decoded while the copies are made.
struct TOpenedSource {
  std::optional<TPngFileReader> Reader;
  std::optional<TAlphaBitmap> Whole;  // a nine-patch's pixels, read before the checks
  TImageDetails Details;
  std::string Failure;  // why the source did not open
};

// A pipe or a device has no file name to give the copies (a shell's
// "<(...)" is "/dev/fd/63"). A missing source or a folder fails the source
// check instead.
bool HasFileName(const std::string& source)
{
  struct stat info {};
  return ::stat(source.c_str(), &info) != 0 || S_ISREG(info.st_mode) || S_ISDIR(info.st_mode);
}

// --name, with ".png" added when it has no such extension (".9.png" for a
// nine-patch source, which stays one), or else the source's file name.
std::string CopyFileName(const TCliOptions& options)
{
  const std::string sourceName = OutputFileName(TrimSourceName(options.Source));
  if (!options.Name)
    return sourceName;
  std::string name = *options.Name;
  if (SplitResourceFileName(name).Extension.empty())
    name += IsNinePatchName(sourceName) ? NinePatchExtension : PngExtension;
  return name;
}

// Fills Source in place: the reader refers to its own file stream, so it never moves.
void OpenSource(const TCliOptions& options, TOpenedSource& source)
{
  TImageDetails& details = source.Details;
  details.FileName = TrimSourceName(options.Source);
  details.Units = options.Units;
  details.Size = options.Size;
  details.NinePatch = IsNinePatchName(CopyFileName(options));
  try {
    // A pipe serves as well as a file: the source is read once, front to back.
    source.Reader.emplace(details.FileName, TInputKinds::RegularOrPipe);
    details.Valid = true;
    details.Width = source.Reader->Width();
    details.Height = source.Reader->Height();
  } catch (const std::exception& error) {
    source.Failure = error.what();
  }
  ComputeSizes(details);
}

// A nine-patch's frame runs down both sides of the image, so it is known only
// once every row is read: the whole image is read before the checks.
void ReadWhole(TOpenedSource& source)
{
  try {
    source.Whole = source.Reader->ReadImage();
    source.Failure = SourceFault(*source.Whole, source.Details);
  } catch (const EImageError& error) {
    source.Failure = error.what();
  }
  source.Details.Valid = source.Failure.empty();
}

std::string SizeFailure(const TImageDetails& details)
{
  const int frame = FramePixels(details);
  for (TDotsPerInch d : AllDensities) {
    const TImageSize size = {details.Sizes[d].Width - frame, details.Sizes[d].Height - frame};
    if (size.Width < 1 || size.Height < 1)
      return "At " + FormatSize(details.Size) + " " + std::string(UnitAbbreviations[details.Units]) +
             ", " + std::string(DensityFolderNames[d]) + " would get " + std::to_string(size.Width) +
             " x " + std::to_string(size.Height) + " pixels" + (frame ? " inside the nine-patch frame" : "");
  }
  return {};
}

// Where the project check looked, and what would get past it.
std::string ProjectCause(const TCliOptions& options, const TProjectFolders& project)
{
  std::string cause = ProjectFailureCause(options.Project, options.Module, project, options.Folders);
  if (project.CanCreate())
    cause += " (--create makes " +
             DensityFolderList(options.Folders, {CreatedDensities.begin(), CreatedDensities.end()}, "and") + ")";
  else if (!project.Modules.empty())
    cause += "; choose one with --module NAME";
  return cause;
}

constexpr std::string_view NameGivenInvalidMessage = "The name given is not a valid Android resource name";

// Standard output keeps to one path a line; the note goes beside it.
std::string LinkReplacedText(const std::string& path, const std::string& link)
{
  return "\"" + path + "\" was a symbolic link to \"" + link +
         "\": the link is replaced by the copy, and the file it pointed to is left as it was";
}

int CheckFailed(std::ostream& err, std::string_view message, const std::string& cause)
{
  err << message << '\n' << cause << '\n';
  return ceCheckFailed;
}

// Each written path, and how it ends: NUL for xargs -0, else a line feed.
void PrintPath(std::ostream& out, const TCliOptions& options, const std::string& path)
{
  out << path << (options.Null ? '\0' : '\n') << std::flush;
}

// The copies, and the exit status that their errors give.
int WriteCopies(const TCliOptions& options, TOpenedSource& source, const TDpiFolders& folders,
                const std::string& fileName, std::ostream& out, std::ostream& err)
{
  const auto written = [&](const std::string& path) { PrintPath(out, options, path); };
  try {
    const auto replaced = [&err](const std::string& path, const std::string& link) {
      err << LinkReplacedText(path, link) << '\n';
    };
    if (source.Whole)
      WriteDensityCopies(*source.Whole, source.Details, folders, fileName, written, replaced);
    else
      StreamDensityCopies(*source.Reader, source.Details, folders, fileName, written, replaced);
  } catch (const ECopyTooLarge& error) {
    err << error.what() << '\n';
    return ceWriteFailed;
  } catch (const EImageError& error) {
    return CheckFailed(err, SourceInvalidMessage, error.what());
  } catch (const std::exception& error) {
    err << error.what() << '\n';
    return ceWriteFailed;
  }
  return ceDone;
}

// --create: the density folders of a fresh project; false when one could
// not be made, which Err is told.
bool MakeFolders(TProjectFolders& project, TFolderKind kind, std::ostream& err)
{
  try {
    MakeDpiFolders(project, kind);
    return true;
  } catch (const std::exception& error) {
    err << error.what() << '\n';
    return false;
  }
}

// One source's run: options.Source into options.Project.
int Run(const TCliOptions& options, std::ostream& out, std::ostream& err)
{
  TOpenedSource source;
  OpenSource(options, source);
  if (source.Details.Valid && source.Details.NinePatch)
    ReadWhole(source);
  const TImageDetails& details = source.Details;
  if (!details.Valid)
    return CheckFailed(err, SourceInvalidMessage, source.Failure);
  TProjectFolders project = FindProjectFolders(options.Project, options.Folders, options.Module);
  const bool create = options.Create && project.CanCreate();
  if (!project.Found && !create)
    return CheckFailed(err, ProjectInvalidMessage, ProjectCause(options, project));
  if (!SizesValid(details))
    return CheckFailed(err, SizeTooSmallMessage, SizeFailure(details));
  const std::string fileName = CopyFileName(options);
  if (const std::string fault = NameFault(fileName); !fault.empty())
    return CheckFailed(err, options.Name ? NameGivenInvalidMessage : NameInvalidMessage,
                       fault + "; suggested name \"" + SuggestResourceFileName(fileName) + "\"" +
                           (options.Name ? "" : " (give it with --name)"));

  const TDpiFolders folders = create ? CreatedDpiFolders(project.Resources, options.Folders) : project.Folders;
  if (options.DryRun) {
    out << FormatDetails(details) << '\n';
    for (TDotsPerInch d : AllDensities)
      if (!folders[d].empty())
        PrintPath(out, options, PathCombine(folders[d], fileName));
    return ceDone;
  }
  if (create && !MakeFolders(project, options.Folders, err))
    return ceWriteFailed;
  const int status = WriteCopies(options, source, folders, fileName, out, err);
  if (create && status != ceDone)
    RemoveEmptyDpiFolders(project.Resources, options.Folders);
  return status;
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

// Two sources whose copies would carry the same name would overwrite each
// other's copies: refused before anything is written.
void CheckDistinctCopyNames(const TCliOptions& options)
{
  std::unordered_map<std::string, const std::string*> owners;
  TCliOptions one;
  one.Name = options.Name;
  for (const std::string& source : options.Sources) {
    one.Source = source;
    const auto [owner, added] = owners.emplace(CopyFileName(one), &source);
    if (!added)
      throw EUsageError("\"" + *owner->second + "\" and \"" + source + "\" would both write " + owner->first);
  }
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
    project = FindProjectFolders(options.Project, options.Folders, options.Module);
  const bool create = project.CanCreate();
  if (create && !MakeFolders(project, options.Folders, err))
    return ceWriteFailed;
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

int RunCli(const std::vector<std::string>& Arguments, std::ostream& Out, std::ostream& Err, bool ErrIsTerminal)
{
  TCliOptions options;
  try {
    options = ParseCommandLine(Arguments);
    if (options.Action == TCliAction::Run) {
      CheckNamedSources(options);
      CheckDistinctCopyNames(options);
    }
  } catch (const EUsageError& error) {
    Err << "quillfen-cli: " << error.what() << "\n\n" << UsageText();
    return ceUsage;
  }
  switch (options.Action) {
  case TCliAction::Help:
    Out << UsageText();
    return ceDone;
  case TCliAction::Version:
    Out << "quillfen-cli " << QUILLFEN_VERSION << '\n';
    return ceDone;
  case TCliAction::Run:
    break;
  }
  // One source is made as it always was: on this thread, straight to Out.
  if (options.Sources.size() == 1)
    return Run(options, Out, Err);
  return RunSources(options, Out, Err, ErrIsTerminal);
}

}  // namespace quillfen
