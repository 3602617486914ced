// Missing density copies made with the run's writer.
#include "core/ProjectFill.h"

#include "android/ResourceFiles.h"
#include "android/ResourceName.h"
#include "core/DensityRun.h"
#include "files/FileUtils.h"
#include "files/InputFile.h"
#include "graphics/ImageFile.h"
#include "graphics/PngCodec.h"
#include "graphics/PngFileReader.h"
#include "strings/StringUtils.h"

#include <cerrno>
#include <exception>
#include <map>
#include <set>
#include <unistd.h>

namespace quillfen {
namespace {

std::string SizeText(int width, int height)
{
  return std::to_string(width) + " x " + std::to_string(height);
}

std::string JoinShown(const std::vector<TResourceFile>& files)
{
  std::string list;
  for (const TResourceFile& file : files)
    list += (list.empty() ? "" : ", ") + file.Shown;
  return list;
}

// The copies of one source, made from one reading of it.
class TSourceFill {
public:
  TSourceFill(const std::string& resources, const TFillOptions& options, const TFillReport& report,
              TFillOutcome& outcome)
      : Resources(resources), Options(options), Report(report), Outcome(outcome)
  {
  }

  void Add(const TMissingCopy& missing)
  {
    if (const std::string reason = FillSkipReason(missing); !reason.empty())
      return Skip(missing.Shown, reason);
    const std::vector<TResourceFile> others = ConflictingFiles(Resources, missing.Folder, missing.Source.FileName);
    if (!others.empty() && !Options.Replace)
      return Skip(missing.Shown, "another file of the resource stands in its configuration: " + JoinShown(others));
    const TCopySize size = ScaledCopySize(missing.Source, missing.Density);
    // In the source's format: WebP lossless, so that a copy loses nothing more.
    const TOutputFormat format{missing.Source.Header.Format == TImageFormat::WebP ? ifWebp : ifPng, 0};
    Planned.push_back(
        {missing.Density, missing.Folder, missing.Source.FileName, {size.Width, size.Height}, others, format});
    Shown.push_back(missing.Shown);
  }

  void Write(const TDensityCopy& source)
  {
    if (Planned.empty())
      return;
    if (Options.DryRun) {
      for (const TPlannedCopy& copy : Planned)
        Report.Written(copy.Path());
      Outcome.Written += static_cast<int>(Planned.size());
      return;
    }
    std::set<std::string> written;
    const TCopyWritten onWritten = [&](const std::string& path) {
      written.insert(path);
      ++Outcome.Written;
      RemoveConflicts(path);
      Report.Written(path);
    };
    try {
      // Other people's files: read under the project's limits.
      if (source.NinePatch) {
        TInputFile file;
        OpenImageFile(source.ReadPath, file);
        WriteCopies(DecodePng(file, TPngDecoder::Own, ProjectLimits), true, Planned, onWritten,
                    Report.LinkReplaced);
      } else if (source.Header.Format == TImageFormat::WebP) {
        TImageFile whole(source.ReadPath, TInputKinds::RegularOnly, ProjectLimits);
        WriteCopies(whole.ReadImage(), false, Planned, onWritten, Report.LinkReplaced);
      } else {
        TPngFileReader reader(source.ReadPath, TInputKinds::RegularOnly, ProjectLimits);
        StreamCopies(reader, Planned, onWritten, Report.LinkReplaced);
      }
    } catch (const std::exception& error) {
      for (std::size_t i = 0; i < Planned.size(); ++i)
        if (written.count(Planned[i].Path()) == 0) {
          ++Outcome.Failed;
          Skip(Shown[i], error.what());
        }
    }
  }

private:
  void Skip(const std::string& shown, const std::string& reason)
  {
    ++Outcome.Skipped;
    Report.Skipped(shown, reason);
  }

  // With Replace, the other files of a copy's resource go once it is written.
  void RemoveConflicts(const std::string& path)
  {
    for (std::size_t i = 0; i < Planned.size(); ++i)
      if (Planned[i].Path() == path)
        for (const TResourceFile& other : Planned[i].Replaces)
          if (::unlink(PathCombine(other.Folder, other.FileName).c_str()) != 0) {
            ++Outcome.Failed;
            Skip(other.Shown, FileErrorText("remove", other.Shown, errno));
          }
  }

  const std::string& Resources;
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
    return source.Shown + " was not read: a link out of the project, or not a regular file";
  if (!ResourceNameFault(ResourceNameOf(source.FileName)).empty())
    return source.Shown + " has no valid resource name: rename it first";
  const TImageFormat format = source.Header.Format;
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
  std::vector<std::string> order;  // the sources in the order of their first missing copy
  std::map<std::string, std::vector<const TMissingCopy*>> bySource;
  for (const TMissingCopy& missing : Missing) {
    std::vector<const TMissingCopy*>& copies = bySource[missing.Source.Shown];
    if (copies.empty())
      order.push_back(missing.Source.Shown);
    copies.push_back(&missing);
  }
  for (const std::string& source : order) {
    TSourceFill fill(Resources, Options, Report, outcome);
    for (const TMissingCopy* missing : bySource[source])
      fill.Add(*missing);
    fill.Write(bySource[source].front()->Source);
  }
  return outcome;
}

}  // namespace quillfen
