// The vector run's sequence. Converting comes first, as reading a source
// does in the copies' run: a refusal names what the SVG holds that a vector
// drawable cannot. Drawing both pictures for the comparison is the costly
// step, so it comes last, once everything else would let the file be written.
#include "core/VectorRun.h"

#include "android/ResourceName.h"
#include "android/VectorSupport.h"
#include "core/FileCommit.h"
#include "files/FileUtils.h"
#include "files/InputFile.h"
#include "vector/ImageFile.h"
#include "graphics/PngFileReader.h"
#include "vector/VectorPath.h"

#include <algorithm>
#include <array>
#include <filesystem>

namespace quillfen {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view DrawableFolder = "drawable";
constexpr std::string_view VectorExtension = ".xml";

// Densities whose folders hold bitmaps that a device takes before drawable/.
constexpr std::array<std::string_view, 8> DensityQualifiers = {"ldpi",  "mdpi",   "tvdpi",   "hdpi",
                                                               "xhdpi", "xxhdpi", "xxxhdpi", "nodpi"};

bool IsDensityFolder(const std::string& name)
{
  const TResourceFolderName folder = ParseResourceFolderName(name);
  return folder.Type == DrawableFolder && folder.Qualifiers.size() == 1 &&
         std::find(DensityQualifiers.begin(), DensityQualifiers.end(), folder.Qualifiers[0]) !=
             DensityQualifiers.end();
}

// The source's name, or the one given, with ".xml" for its extension.
std::string VectorFileName(const std::string& source, const std::optional<std::string>& name)
{
  std::string base = name ? *name : OutputFileName(source);
  const std::size_t dot = base.rfind('.');
  if (dot != std::string::npos && dot > 0)
    base.erase(dot);
  return base + std::string(VectorExtension);
}

}  // namespace

std::optional<TCheckFailure> ReadVectorSource(const std::string& path, std::string& bytes)
{
  try {
    TInputFile file;
    OpenImageFile(path, file, TInputKinds::RegularOrPipe);
    bytes = ReadImageBytes(file);
    const TImageFormat format = IdentifyImage(bytes).Format;
    if (format == TImageFormat::Svg)
      return std::nullopt;
    if (format != TImageFormat::Xml || !IsVectorDrawable(bytes)) {
      const std::string what =
          format == TImageFormat::Unknown ? "not an image" : "a " + std::string(ImageFormatName(format)) + " file";
      return TCheckFailure{TRunCheck::Source, std::string(VectorSourceMessage),
                           "\"" + path + "\" is " + what + ": only an SVG or a vector drawable becomes one"};
    }
    try {
      bytes = TVectorImage(bytes, ValuesColors(VectorResources(path))).Svg();
    } catch (const EImageError& error) {
      return TCheckFailure{TRunCheck::Source, std::string(VectorSourceMessage),
                           "\"" + path + "\": " + error.what()};
    }
    return std::nullopt;
  } catch (const std::exception& error) {
    return TCheckFailure{TRunCheck::Source, std::string(VectorSourceMessage), error.what()};
  }
}

namespace {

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
  if (plan.Replaces.empty())
    return std::nullopt;
  const std::vector<TResourceFile> outside = FilesOutside(plan.Project.Resources, plan.Replaces);
  if (outside.empty() && frontEnd.ReplaceFiles(plan.Replaces))
    return std::nullopt;
  const std::vector<TResourceFile> files = std::move(plan.Replaces);
  plan.Replaces.clear();
  if (!outside.empty())
    return TCheckFailure{TRunCheck::Conflict, std::string(OutsideConflictMessage), OutsideFilesText(outside)};
  return TCheckFailure{TRunCheck::Conflict, std::string(ConflictMessage), ConflictList(files)};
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

std::optional<TCheckFailure> CheckVectorMinSdk(const TVectorDrawable& Vector, const std::string& Resources,
                                               const TMinSdk& MinSdk, std::vector<std::string>& Notes)
{
  const std::string where = "minSdk " + std::to_string(MinSdk.Value) + (MinSdk.Found ? " in " : ", assumed: ") +
                            MinSdk.Where;
  const bool supportLibrary = MinSdk.Value < VectorGradientMinSdk && UsesVectorSupportLibrary(Resources);
  if (!Vector.Gradients.empty() && MinSdk.Value < VectorGradientMinSdk && !supportLibrary) {
    std::string cause = where + "; gradients in a vector drawable need API level " +
                        std::to_string(VectorGradientMinSdk) + " (Android " + AndroidVersionName(VectorGradientMinSdk) +
                        ") or vectorDrawables.useSupportLibrary = true:";
    for (const std::string& gradient : Vector.Gradients)
      cause += "\n" + gradient;
    return TCheckFailure{TRunCheck::Project, std::string(VectorGradientMessage), cause};
  }
  if (!Vector.EvenOdd.empty() && MinSdk.Value < VectorGradientMinSdk && !supportLibrary) {
    const std::string more =
        Vector.EvenOdd.size() > 1 ? " and " + std::to_string(Vector.EvenOdd.size() - 1) + " more" : "";
    Notes.push_back(where + ": devices below API level " + std::to_string(VectorGradientMinSdk) +
                    " fill evenodd shapes as nonzero, so their holes are filled (" + Vector.EvenOdd[0] + more +
                    "); vectorDrawables.useSupportLibrary = true draws them right");
  }
  if (MinSdk.Value < VectorMinSdk)
    Notes.push_back(where + ": below API level " + std::to_string(VectorMinSdk) +
                    " the build draws PNGs from the vector for older devices");
  return std::nullopt;
}

std::optional<TCheckFailure> VectorLikenessFailure(const TDrawingDifference& Difference)
{
  if (Difference.Share() <= VisibleDifferenceShare)
    return std::nullopt;
  return TCheckFailure{TRunCheck::Source, std::string(VectorDiffersMessage),
                       Difference.Text() + " at 4 px a dp (a pixel differs when a channel is more than " +
                           std::to_string(DifferingChannel) + " of 255 away; at most " +
                           PlainNumber(VisibleDifferenceShare * 100, 2) + " % may)"};
}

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

std::vector<TResourceFile> VectorConflicts(const std::string& Resources, const std::string& FileName)
{
  std::vector<TResourceFile> files =
      ConflictingFiles(Resources, PathCombine(Resources, std::string(DrawableFolder)), FileName);
  std::error_code error;
  std::vector<std::string> folders;
  for (fs::directory_iterator it(Resources, error), end; !error && it != end; it.increment(error))
    if (it->is_directory(error) && IsDensityFolder(it->path().filename().string()))
      folders.push_back(it->path().filename().string());
  std::sort(folders.begin(), folders.end());
  const std::string resource = ResourceNameOf(FileName);
  for (const std::string& folder : folders) {
    std::vector<std::string> names;
    const std::string path = PathCombine(Resources, folder);
    for (fs::directory_iterator it(path, error), end; !error && it != end; it.increment(error))
      if (ResourceNameOf(it->path().filename().string()) == resource)
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    for (const std::string& name : names)
      files.push_back({path, name, folder + "/" + name});
  }
  return files;
}

TVectorOutcome RunSvgToVector(const TVectorRequest& Request, IRunFrontEnd& FrontEnd)
{
  TVectorOutcome outcome;
  TVectorPlan& plan = outcome.Plan;
  const std::string source = TrimSourceName(Request.Source);
  plan.FileName = VectorFileName(source, Request.Name);
  const double widthDp = VectorWidthDp(Request.Size, Request.Units);
  std::string bytes;
  outcome.Failure = ReadVectorSource(source, bytes);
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
