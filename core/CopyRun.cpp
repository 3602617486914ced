// The run's sequence. The source check reads only the PNG's header when the
// run opens the source itself; its pixels are decoded while the copies are
// made, so an image that turns out damaged past its header fails the source
// check only then, after the project and size checks, and before any copy
// is named. A nine-patch is read whole before the checks, so that its frame
// is checked with the source, and it is small.
#include "core/CopyRun.h"
#include "android/ProjectValues.h"

#include "android/MinSdk.h"
#include "android/NinePatch.h"
#include "android/ResourceFiles.h"
#include "android/ResourceName.h"
#include "core/FileCommit.h"
#include "files/FileUtils.h"
#include "strings/ShellQuote.h"
#include "strings/StringUtils.h"

#include <exception>
#include <utility>

namespace quillfen {

TRunSource::TRunSource(std::string Path, TInputKinds Kinds) : FPath(std::move(Path)), FKinds(Kinds) {}

TRunSource::TRunSource(std::string Path, const TAlphaBitmap* Pixels, std::string Failure)
    : FPath(std::move(Path)), FBorrowed(Pixels), FFailure(std::move(Failure)), FRead(true)
{
  if (!FBorrowed && FFailure.empty())
    FFailure = "Cannot read image " + QuotedName(FPath);
}

void TRunSource::Open(bool Whole, const TColoursOf& Colours)
{
  if (FRead)
    return;
  FRead = true;
  try {
    FImage.emplace(FPath, FKinds, SourceLimits, Colours);
    if (Whole || FImage->Pixels())
      FOwned = FImage->ReadImage();
  } catch (const EInOutError& error) {
    FFailure = error.what();
    FOpenFailed = true;
  } catch (const std::exception& error) {
    FFailure = error.what();
  }
}

int TRunSource::Width() const
{
  if (const TAlphaBitmap* pixels = Pixels())
    return pixels->Width();
  return FImage ? FImage->Width() : 0;
}

int TRunSource::Height() const
{
  if (const TAlphaBitmap* pixels = Pixels())
    return pixels->Height();
  return FImage ? FImage->Height() : 0;
}

namespace {

// The source's file name as its copies' name.
std::string SourceCopyName(const std::string& sourceName, TCopyFormat format)
{
  if (IsNinePatchName(sourceName))
    return SplitResourceFileName(sourceName).Name + std::string(NinePatchExtension);
  const std::size_t dot = sourceName.rfind('.');
  if (dot == std::string::npos)
    return format == ifPng ? sourceName : sourceName + std::string(CopyFormatExtensions[format]);
  return sourceName.substr(0, dot) + std::string(CopyFormatExtensions[format]);
}

}  // namespace

std::string RequestedFileName(const std::string& Source, const std::optional<std::string>& Name,
                              TCopyFormat Format)
{
  const std::string sourceName = OutputFileName(Source);
  if (!Name)
    return SourceCopyName(sourceName, Format);
  const TResourceFileName name = SplitResourceFileName(*Name);
  if (name.Extension.empty())
    return *Name + std::string(IsNinePatchName(sourceName) ? NinePatchExtension : CopyFormatExtensions[Format]);
  if (IsNinePatchName(*Name) || IsNinePatchName(sourceName))
    return name.Name + StrLowerAscii(name.Extension);
  return name.Name + std::string(CopyFormatExtensions[Format]);
}

std::string FormatOutputDetails(const TOutputFormat& Format, const TImageDetails& Details,
                                const std::optional<TMinSdk>& MinSdk)
{
  if (Format.Format == ifPng)
    return {};
  if (Details.NinePatch)
    return "Format\n  png: a nine-patch stays .9.png\n";
  std::string text = "Format\n  " + OutputFormatText(Format) + "\n";
  if (MinSdk && !MinSdk->Known())
    text += "Minimum SDK\n  unknown: " + MinSdk->Error + "\n";
  else if (MinSdk)
    text += "Minimum SDK\n  " + std::to_string(MinSdk->Value) + (MinSdk->Found ? ", from " : ", assumed: ") +
            MinSdk->Where + "\n";
  return text;
}

std::vector<TResourceFile> RequestConflicts(const TRunRequest& Request, const std::string& FileName)
{
  const TProjectFolders project = FindProjectFolders(Request.Project, Request.Folders, Request.Module, Request.SourceSet);
  TDpiFolders folders = project.Folders;
  if (project.CanCreate())
    folders = CreatedDpiFolders(project.Resources, Request.Folders);
  std::vector<TResourceFile> files;
  for (const std::string& folder : folders)
    if (!folder.empty())
      for (TResourceFile& file :
           OtherFiles(PathCombine(folder, FileName), ConflictingFiles(project.Resources, folder, FileName)))
        files.push_back(std::move(file));
  return files;
}

std::vector<TResourceFile> PlannedConflicts(const std::vector<TPlannedCopy>& Copies)
{
  std::vector<TResourceFile> files;
  for (const TPlannedCopy& copy : Copies)
    files.insert(files.end(), copy.Replaces.begin(), copy.Replaces.end());
  return files;
}

std::string SizeFailure(const TImageDetails& Details)
{
  const int frame = FramePixels(Details);
  for (TDotsPerInch d : AllDensities) {
    const TImageSize size = {Details.Sizes[d].Width - frame, Details.Sizes[d].Height - frame};
    if (size.Width < 1 || size.Height < 1)
      return "At " + FormatSize(Details.Size) + " " + std::string(UnitAbbreviations[Details.Units]) + ", " +
             std::string(DensityFolderNames[d]) + " would get " + std::to_string(size.Width) + " x " +
             std::to_string(size.Height) + " pixels" + (frame ? " inside the nine-patch frame" : "");
  }
  return {};
}

namespace {

// The source's sizes, and whether it is read well enough to go on.
std::optional<TCheckFailure> CheckSource(TRunSource& source, const TRunRequest& request,
                                         const std::string& fileName, TImageDetails& details,
                                         IRunFrontEnd& frontEnd)
{
  details.FileName = source.Path();
  details.Units = request.Units;
  details.Size = request.Size;
  details.NinePatch = IsNinePatchName(fileName);
  // A vector drawable's colours come from the resources it is in.
  TProjectValues values(nullptr, [&frontEnd](const std::string& warning) { frontEnd.ValuesSkipped(warning); });
  source.Open(details.NinePatch, values.ColoursOf());
  std::string failure = source.Failure();
  details.Valid = failure.empty();
  if (details.Valid) {
    details.Width = source.Width();
    details.Height = source.Height();
  }
  ComputeSizes(details);
  if (details.Valid)
    if (const TAlphaBitmap* pixels = source.Pixels())
      failure = SourceFault(*pixels, details);
  if (failure.empty())
    return std::nullopt;
  details.Valid = false;
  return TCheckFailure{TRunCheck::Source, std::string(SourceInvalidMessage), failure};
}

// A copy that no bitmap or its format could hold (a very tall source at a
// large size) fails the size check before anything is written, naming the
// source: with several sources the message alone would not say which.
std::optional<TCheckFailure> CheckCopiesFit(const std::string& source, const TCopyPlan& plan)
{
  for (const TPlannedCopy& copy : plan.Copies) {
    const TImageSize size = copy.Size;
    std::string fault = FormatSizeFault(copy.Format.Format, size.Width, size.Height);
    if (std::int64_t{size.Width} * size.Height > MaxBitmapPixels)
      fault = "more than " + std::to_string(MaxBitmapPixels) + " pixels";
    if (!fault.empty())
      return TCheckFailure{TRunCheck::Size, std::string(SizeTooLargeMessage),
                           QuotedName(source) + ": the " + std::string(DensityFolderNames[copy.Density]) + " copy would be " +
                               std::to_string(size.Width) + " x " + std::to_string(size.Height) + " pixels, " + fault};
  }
  return std::nullopt;
}

std::optional<TCheckFailure> CheckProject(const TRunRequest& request, IRunFrontEnd& frontEnd, TCopyPlan& plan)
{
  plan.Project = FindProjectFolders(request.Project, request.Folders, request.Module, request.SourceSet);
  plan.MakeFolders = plan.Project.CanCreate() && frontEnd.MakeFolders(plan.Project, request.Folders);
  if (plan.Project.Found || plan.MakeFolders)
    return std::nullopt;
  return TCheckFailure{TRunCheck::Project, std::string(ProjectInvalidMessage),
                       ProjectFailureCause(request.Project, request.Module, plan.Project, request.Folders)};
}

// The module's minimum SDK, read once per run.
const TMinSdk& ModuleMinSdk(TCopyPlan& plan)
{
  if (!plan.MinSdk)
    plan.MinSdk = ReadMinSdk(plan.Project.Resources);
  return *plan.MinSdk;
}

// WebP copies need a module that can show them. A nine-patch's copies stay
// PNG, so they need nothing.
std::optional<TCheckFailure> CheckFormat(const TRunRequest& request, TCopyPlan& plan)
{
  if (request.Format.Format != ifWebp || plan.Details.NinePatch)
    return std::nullopt;
  return WebpFailure(ModuleMinSdk(plan));
}

// A name that Android's build would reject: the front end may take the
// nearest valid one instead.
std::optional<TCheckFailure> CheckName(const TRunRequest& request, IRunFrontEnd& frontEnd, TCopyPlan& plan)
{
  const std::string fault = NameFault(plan.FileName);
  if (fault.empty())
    return std::nullopt;
  const std::string suggested = SuggestResourceFileName(plan.FileName);
  if (frontEnd.UseSuggestedName(fault, suggested)) {
    plan.FileName = suggested;
    return std::nullopt;
  }
  return TCheckFailure{TRunCheck::Name,
                       std::string(request.Name ? NameGivenInvalidMessage : NameInvalidMessage),
                       fault + "; suggested name \"" + suggested + "\""};
}

// Another file of a copy's resource makes the build refuse the project: the
// front end may have it removed once the copy is in place.
std::optional<TCheckFailure> CheckConflicts(IRunFrontEnd& frontEnd, TCopyPlan& plan)
{
  for (TPlannedCopy& copy : plan.Copies)
    copy.Replaces = OtherFiles(copy.Path(), ConflictingFiles(plan.Project.Resources, copy.Folder, copy.FileName));
  std::optional<TCheckFailure> failure = ConfirmConflicts(plan.Project.Resources, PlannedConflicts(plan.Copies), frontEnd);
  if (failure)
    for (TPlannedCopy& copy : plan.Copies)
      copy.Replaces.clear();
  return failure;
}

// Files of a device's preferred folders that the copies cannot show past.
std::vector<std::string> HiddenWarnings(TCopyPlan& plan, const TFolderSet& kind, const TDpiFolders& folders)
{
  const std::vector<THidingFile> hiding = HidingFiles(plan.Project.Resources, kind, folders, plan.FileName);
  if (hiding.empty())
    return {};
  const int minSdk = ModuleMinSdk(plan).Value;
  std::vector<std::string> warnings;
  for (const THidingFile& file : hiding)
    warnings.push_back(HidingWarning(file, minSdk));
  return warnings;
}

// The copies as a plan for the commit step: the folders the run makes, and
// each copy resampled, drawn or streamed from the source in its format. The source's own
// fault found while streaming it is the source check's; any other error
// passes on.
std::optional<TCheckFailure> Write(TRunSource& source, TCopyPlan& plan, const TFolderSet& kind, IRunFrontEnd& frontEnd)
{
  TFilePlan files;
  files.Resources = plan.Project.Resources;
  if (plan.MakeFolders)
    for (const std::string& folder : CreatedDpiFolders(plan.Project.Resources, kind))
      if (!folder.empty())
        files.Folders.push_back(folder);
  for (const TPlannedCopy& copy : plan.Copies)
    files.Files.push_back({copy.Path(), copy.Format, TDrawRows{copy.Size}, copy.Replaces});
  files.Rows.Pixels = source.Pixels();
  files.Rows.NinePatch = plan.Details.NinePatch;
  files.Rows.Svg = source.Svg();
  if (!files.Rows.Pixels && !files.Rows.Svg)
    files.Rows.Reader = &source.Reader();
  try {
    CommitPlan(files, frontEnd);
  } catch (const ECopyTooLarge&) {
    throw;
  } catch (const EImageError& error) {
    if (source.Pixels())
      throw;
    // The PNG reader's errors name the file; librsvg's do not.
    const std::string cause = source.Svg() ? "Cannot read image " + QuotedName(source.Path()) + ": " + error.what()
                                           : std::string(error.what());
    return TCheckFailure{TRunCheck::Source, std::string(SourceInvalidMessage), cause};
  }
  if (plan.MakeFolders)
    plan.Project.Found = FindDpiFolders(plan.Project.Resources, kind, plan.Project.Folders);
  return std::nullopt;
}

}  // namespace

TRunOutcome RunResizeAndCopy(const TRunRequest& Request, TRunSource& Source, IRunFrontEnd& FrontEnd)
{
  TRunOutcome outcome;
  TCopyPlan& plan = outcome.Plan;
  plan.FileName = RequestedFileName(Source.Path(), Request.Name, Request.Format.Format);
  plan.Format = Request.Format;
  outcome.Failure = CheckSource(Source, Request, plan.FileName, plan.Details, FrontEnd);
  if (!outcome.Failure)
    outcome.Failure = CheckProject(Request, FrontEnd, plan);
  if (!outcome.Failure)
    outcome.Failure = CheckFormat(Request, plan);
  if (!outcome.Failure && !SizesValid(plan.Details))
    outcome.Failure = TCheckFailure{TRunCheck::Size, std::string(SizeTooSmallMessage), SizeFailure(plan.Details)};
  if (!outcome.Failure)
    outcome.Failure = CheckName(Request, FrontEnd, plan);
  if (outcome.Failure)
    return outcome;

  const TDpiFolders folders =
      plan.MakeFolders ? CreatedDpiFolders(plan.Project.Resources, Request.Folders) : plan.Project.Folders;
  plan.Copies = PlanDensityCopies(plan.Details, folders, plan.FileName, plan.Format);
  outcome.Failure = CheckCopiesFit(Source.Path(), plan);
  if (!outcome.Failure)
    outcome.Failure = CheckConflicts(FrontEnd, plan);
  if (outcome.Failure)
    return outcome;
  plan.HiddenWarnings = HiddenWarnings(plan, Request.Folders, folders);
  if (!Request.DryRun)
    outcome.Failure = Write(Source, plan, Request.Folders, FrontEnd);
  return outcome;
}

}  // namespace quillfen
