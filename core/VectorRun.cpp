// The vector run's sequence. Converting comes first, as reading a source
// does in the copies' run: a refusal names what the SVG holds that a vector
// drawable cannot. Drawing both pictures for the comparison is the costly
// step, so it comes last, once everything else would let the file be written.
#include "core/VectorRun.h"
#include "android/ProjectValues.h"

#include "android/ResourceName.h"
#include "core/FileCommit.h"
#include "files/FileUtils.h"

namespace quillfen {
namespace {

constexpr std::string_view DrawableFolder = "drawable";
constexpr std::string_view VectorExtension = ".xml";

// The source's name, or the one given, with ".xml" for its extension.
std::string VectorFileName(const std::string& source, const std::optional<std::string>& name)
{
  std::string base = name ? *name : OutputFileName(source);
  const std::size_t dot = base.rfind('.');
  if (dot != std::string::npos && dot > 0)
    base.erase(dot);
  return base + std::string(VectorExtension);
}

std::optional<TCheckFailure> Convert(const std::string& path, const std::string& bytes, double widthDp, bool white,
                                     TVectorPlan& plan)
{
  try {
    plan.Vector = ConvertSvgToVector(bytes, {widthDp, white});
  } catch (const std::exception& error) {
    return TCheckFailure{TRunCheck::Source, std::string(VectorSourceMessage), "\"" + path + "\": " + error.what()};
  }
  plan.Notes = plan.Vector.Warnings;
  return std::nullopt;
}

std::optional<TCheckFailure> CheckProject(const TVectorRequest& request, TVectorPlan& plan)
{
  plan.Project = FindProjectFolders(request.Project, fkDrawable, request.Module);
  if (plan.Project.Resources.empty())
    return TCheckFailure{TRunCheck::Project, std::string(ProjectInvalidMessage),
                         ProjectFailureCause(request.Project, request.Module, plan.Project, fkDrawable)};
  plan.Folder = PathCombine(plan.Project.Resources, std::string(DrawableFolder));
  plan.MakeFolder = !DirExists(plan.Folder);
  return std::nullopt;
}

std::optional<TCheckFailure> CheckMinSdk(TVectorPlan& plan)
{
  plan.MinSdk = ReadMinSdk(plan.Project.Resources);
  return CheckVectorMinSdk(plan.Vector, plan.Project.Resources, *plan.MinSdk, plan.Notes);
}

// A file outside the project (through a linked folder) is never removed, so
// it stops the run whatever the front end says.
std::optional<TCheckFailure> CheckConflicts(IRunFrontEnd& frontEnd, TVectorPlan& plan)
{
  plan.Replaces = OtherFiles(plan.Path(), VectorConflicts(plan.Project.Resources, plan.FileName));
  std::optional<TCheckFailure> failure = ConfirmConflicts(plan.Project.Resources, plan.Replaces, frontEnd);
  if (failure)
    plan.Replaces.clear();
  return failure;
}

std::optional<TCheckFailure> CheckLikeness(const std::string& source, bool white, TVectorPlan& plan)
{
  try {
    plan.Difference = CompareConversion(source, plan.Vector, white);
  } catch (const std::exception& error) {
    return TCheckFailure{TRunCheck::Source, std::string(VectorSourceMessage), error.what()};
  }
  return VectorLikenessFailure(*plan.Difference);
}

// The vector as a plan for the commit step: drawable/ made when missing,
// the file, then the bitmaps it replaces removed.
void WriteVector(const TVectorPlan& plan, IRunFrontEnd& frontEnd)
{
  TFilePlan files;
  files.Resources = plan.Project.Resources;
  if (plan.MakeFolder)
    files.Folders.push_back(plan.Folder);
  files.Files.push_back({plan.Path(), {}, plan.Vector.Xml, plan.Replaces});
  CommitPlan(files, frontEnd);
}

}  // namespace

std::string TVectorPlan::Path() const
{
  return PathCombine(Folder, FileName);
}

double VectorWidthDp(float Size, TUnitKind Units)
{
  switch (Units) {
  case ukInch: return static_cast<double>(Size) * 160;
  case ukCentimeter: return static_cast<double>(Size) * 160 / 2.54;
  case ukDp: break;
  }
  return Size;
}

TVectorOutcome RunSvgToVector(const TVectorRequest& Request, IRunFrontEnd& FrontEnd)
{
  TVectorOutcome outcome;
  TVectorPlan& plan = outcome.Plan;
  const std::string source = TrimSourceName(Request.Source);
  plan.FileName = VectorFileName(source, Request.Name);
  const double widthDp = VectorWidthDp(Request.Size, Request.Units);
  std::string bytes;
  TProjectValues values(nullptr, [&FrontEnd](const std::string& warning) { FrontEnd.ValuesSkipped(warning); });
  outcome.Failure = ReadVectorSource(source, bytes, values.ColoursOf());
  if (!outcome.Failure && !(widthDp > 0))
    outcome.Failure = TCheckFailure{TRunCheck::Size, std::string(SizeTooSmallMessage), "The vector's width is 0 dp"};
  if (!outcome.Failure)
    outcome.Failure = Convert(source, bytes, widthDp, Request.White, plan);
  if (!outcome.Failure)
    outcome.Failure = CheckProject(Request, plan);
  if (!outcome.Failure)
    outcome.Failure = CheckMinSdk(plan);
  if (!outcome.Failure) {
    // The name checks by its part before ".xml", which the rule's extensions leave out.
    const std::string base = plan.FileName.substr(0, plan.FileName.size() - VectorExtension.size());
    const std::string fault = ResourceNameFault(base);
    if (!fault.empty())
      outcome.Failure = TCheckFailure{
          TRunCheck::Name, std::string(Request.Name ? NameGivenInvalidMessage : NameInvalidMessage),
          "\"" + plan.FileName + "\": " + fault + "; suggested name \"" + SuggestResourceFileName(base) + ".xml\""};
  }
  if (!outcome.Failure)
    outcome.Failure = CheckConflicts(FrontEnd, plan);
  if (!outcome.Failure)
    outcome.Failure = CheckLikeness(bytes, Request.White, plan);
  if (outcome.Failure || Request.DryRun)
    return outcome;
  WriteVector(plan, FrontEnd);
  return outcome;
}

}  // namespace quillfen
