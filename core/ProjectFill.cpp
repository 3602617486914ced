// Missing density copies made with the run's writer.
#include "core/ProjectFill.h"
#include "android/ProjectValues.h"

#include "android/NinePatch.h"
#include "android/MinSdk.h"
#include "android/ResourceFiles.h"
#include "android/ResourceName.h"
#include "core/DensityRun.h"
#include "core/FileCommit.h"
#include "files/FileUtils.h"
#include "files/InputFile.h"
#include "vector/ImageFile.h"
#include "graphics/PngCodec.h"
#include "graphics/PngFileReader.h"
#include "strings/StringUtils.h"

#include <algorithm>
#include <cerrno>
#include <exception>
#include <map>
#include <optional>
#include <set>

namespace quillfen {
namespace {

std::string SizeText(int width, int height)
{
  return std::to_string(width) + " x " + std::to_string(height);
}

// A copy's file name: its source's, but a vector drawable's copies are PNGs.
std::string CopyFileName(const TDensityCopy& source)
{
  if (source.Header.Format == TImageFormat::Xml)
    return ResourceNameOf(source.FileName) + std::string(PngExtension);
  return source.FileName;
}

// The copies of one source, made from one reading of it.
class TSourceFill {
public:
  TSourceFill(const std::string& resources, const std::string& webpCause, const TFillOptions& options,
              const TFillReport& report, TFillOutcome& outcome)
      : Resources(resources), WebpCause(webpCause), Options(options), Report(report), Outcome(outcome)
  {
  }

  void Add(const TMissingCopy& missing)
  {
    if (const std::string reason = FillSkipReason(missing); !reason.empty())
      return Skip(missing.Shown, reason);
    if (missing.Source.Header.Format == TImageFormat::WebP && !WebpCause.empty())
      return Skip(missing.Shown, "a WebP copy would not show on every device the module supports: " + WebpCause);
    const std::string fileName = CopyFileName(missing.Source);
    const std::vector<TResourceFile> others =
        OtherFiles(PathCombine(missing.Folder, fileName), ConflictingFiles(Resources, missing.Folder, fileName));
    if (!others.empty() && !Options.Replace)
      return Skip(missing.Shown, "another file of the resource stands in its configuration: " + ShownList(others));
    if (const std::vector<TResourceFile> outside = FilesOutside(Resources, others); !outside.empty())
      return Skip(missing.Shown, OutsideFilesText(outside));
    const TCopySize size = ScaledCopySize(missing.Source, missing.Density);
    // In the source's format: WebP lossless, so that a copy loses nothing more.
    const TOutputFormat format{missing.Source.Header.Format == TImageFormat::WebP ? ifWebp : ifPng, 0};
    Planned.push_back({missing.Density, missing.Folder, fileName, {size.Width, size.Height}, others, format});
    Shown.push_back(missing.Shown);
  }

  void Write(const TDensityCopy& source)
  {
    if (Planned.empty())
      return;
    // A nine-patch is small and read whole first, so that a dry run too
    // knows whether its frame is one the build takes.
    std::optional<TAlphaBitmap> whole;
    try {
      if (source.NinePatch)
        whole = ReadNinePatch(source.ReadPath);
    } catch (const std::exception& error) {
      return Fail({}, error.what());
    }
    if (whole)
      if (const std::optional<std::string> fault = NinePatchFault(*whole))
        return SkipAll(source.Shown + " is " + *fault);
    if (Options.DryRun)
      return ListPlanned();
    Commit(source, std::move(whole));
  }

private:
  // Other people's files are read under the project's limits.
  static TAlphaBitmap ReadNinePatch(const std::string& path)
  {
    TInputFile file;
    OpenImageFile(path, file);
    return DecodePng(file, TPngDecoder::Own, ProjectLimits);
  }

  void ListPlanned()
  {
    for (const TPlannedCopy& copy : Planned) {
      Report.Written(copy.Path());
      for (const TResourceFile& other : copy.Replaces)
        Removed(PathCombine(other.Folder, other.FileName));
    }
    Outcome.Written += static_cast<int>(Planned.size());
  }

  // The copies through the commit step: a nine-patch or a WebP from the
  // whole bitmap, a PNG streamed.
  void Commit(const TDensityCopy& source, std::optional<TAlphaBitmap> whole)
  {
    std::set<std::string> written;
    TCommitReport report;
    report.Written = [&](const std::string& path) {
      written.insert(path);
      ++Outcome.Written;
      Report.Written(path);
    };
    report.Removed = [this](const std::string& path) { Removed(path); };
    report.LinkReplaced = Report.LinkReplaced;
    // The source is opened only now, as the commit step reads it: a dry
    // run never opens it.
    std::optional<TImageFile> vector;
    std::optional<TPngFileReader> reader;
    try {
      TFilePlan plan;
      plan.Resources = Resources;
      for (const TPlannedCopy& copy : Planned)
        plan.Files.push_back({copy.Path(), copy.Format, TDrawRows{copy.Size}, copy.Replaces});
      if (source.Header.Format == TImageFormat::Xml) {
        vector.emplace(source.ReadPath, TInputKinds::RegularOnly, ProjectLimits, Options.Colours);
        if (!vector->Svg())
          throw EImageError("Cannot read image \"" + source.ReadPath + "\": not a vector drawable");
        plan.Rows.Svg = vector->Svg();
      } else {
        if (!whole && source.Header.Format == TImageFormat::WebP)
          whole = TImageFile(source.ReadPath, TInputKinds::RegularOnly, ProjectLimits).ReadImage();
        if (whole) {
          plan.Rows.Pixels = &*whole;
          plan.Rows.NinePatch = source.NinePatch;
        } else {
          plan.Rows.Reader = &reader.emplace(source.ReadPath, TInputKinds::RegularOnly, ProjectLimits);
        }
      }
      CommitPlan(plan, report);
    } catch (const std::exception& error) {
      Fail(written, error.what());
    }
  }

  void Skip(const std::string& shown, const std::string& reason)
  {
    ++Outcome.Skipped;
    Report.Skipped(shown, reason);
  }

  void SkipAll(const std::string& reason)
  {
    for (const std::string& shown : Shown)
      Skip(shown, reason);
  }

  void Removed(const std::string& path)
  {
    if (Report.Removed)
      Report.Removed(path);
  }

  // The copies not written are lost to the error; when all were written, it
  // was a removal that failed, and the error names the file.
  void Fail(const std::set<std::string>& written, const std::string& error)
  {
    bool all = true;
    for (std::size_t i = 0; i < Planned.size(); ++i)
      if (written.count(Planned[i].Path()) == 0) {
        all = false;
        ++Outcome.Failed;
        Skip(Shown[i], error);
      }
    if (all) {
      ++Outcome.Failed;
      Skip(Shown.front(), error);
    }
  }

  const std::string& Resources;
  const std::string& WebpCause;  // why the module cannot take WebP copies; empty when it can
  const TFillOptions& Options;
  const TFillReport& Report;
  TFillOutcome& Outcome;
  std::vector<TPlannedCopy> Planned;
  std::vector<std::string> Shown;
};

}  // namespace

std::string FillSkipReason(const TMissingCopy& Missing)
{
  const TDensityCopy& source = Missing.Source;
  if (source.ReadPath.empty())
    return !source.ReadError.empty() ? source.ReadError
                                     : source.Shown + " was not read: a link out of the project, or not a regular file";
  if (!ResourceNameFault(ResourceNameOf(source.FileName)).empty())
    return source.Shown + " has no valid resource name: rename it first";
  const TImageFormat format = source.Header.Format;
  if (format == TImageFormat::Xml)
    return source.Header.Width > 0 && source.Header.Height > 0 ? std::string() : source.Shown + " has no size";
  if (format != TImageFormat::Png && format != TImageFormat::WebP)
    return source.Shown + " is " + std::string(ImageFormatName(format)) +
           ": copies are made from PNG and WebP sources only";
  // A copy keeps the source's name, so its content must be what that name says.
  if (!StrLowerAscii(source.FileName).ends_with(format == TImageFormat::WebP ? ".webp" : ".png"))
    return source.Shown + " is " + std::string(ImageFormatName(format)) + " under another format's extension";
  if (source.Header.Width <= 0 || source.Header.Height <= 0)
    return source.Shown + " is damaged: its header gives no pixel size";
  const TCopySize size = ScaledCopySize(source, Missing.Density);
  if (size.Width > source.Header.Width || size.Height > source.Header.Height)
    return "the copy would be " + SizeText(size.Width, size.Height) + " pixels, larger than its source " +
           source.Shown + " (" + SizeText(source.Header.Width, source.Header.Height) + ")";
  const int frame = source.NinePatch ? 2 : 0;
  if (size.Width - frame < 1 || size.Height - frame < 1)
    return "the copy would have no pixels: " + source.Shown + " is too small";
  return {};
}

TFillOutcome FillMissingCopies(const std::string& Resources, const std::vector<TMissingCopy>& Missing,
                               const TFillOptions& Options, const TFillReport& Report)
{
  TFillOutcome outcome;
  TProjectValues values;
  TFillOptions options = Options;
  if (!options.Colours)
    options.Colours = values.ColoursOf();
  std::vector<std::string> order;  // the sources in the order of their first missing copy
  std::map<std::string, std::vector<const TMissingCopy*>> bySource;
  for (const TMissingCopy& missing : Missing) {
    std::vector<const TMissingCopy*>& copies = bySource[missing.Source.Shown];
    if (copies.empty())
      order.push_back(missing.Source.Shown);
    copies.push_back(&missing);
  }
  // Copies keep their source's format: WebP ones need a module that shows them.
  const bool webp = std::any_of(Missing.begin(), Missing.end(), [](const TMissingCopy& missing) {
    return missing.Source.Header.Format == TImageFormat::WebP;
  });
  const std::string webpCause = webp ? WebpUnsupportedCause(ReadMinSdk(Resources)) : std::string();
  for (const std::string& source : order) {
    TSourceFill fill(Resources, webpCause, options, Report, outcome);
    for (const TMissingCopy* missing : bySource[source])
      fill.Add(*missing);
    fill.Write(bySource[source].front()->Source);
  }
  return outcome;
}

}  // namespace quillfen
