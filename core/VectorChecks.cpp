// A folder's density and version come from the project model's one reading
// of a folder's configuration, so these checks and check's rules agree on
// which folders a device prefers.
#include "core/VectorChecks.h"

#include "android/Densities.h"
#include "android/ResourceName.h"
#include "android/ResourceTable.h"
#include "android/VectorSupport.h"
#include "files/FileUtils.h"
#include "files/InputFile.h"
#include "vector/ImageFile.h"
#include "vector/VectorPath.h"

#include <algorithm>
#include <exception>
#include <filesystem>

namespace quillfen {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view DrawableFolder = "drawable";

// A configuration of nothing but a density (and a version).
bool DensityOnly(const TResourceConfig& config)
{
  // Dpi is 0 when the name holds no density, so plain drawable/ fails here. The version is not
  // looked at: drawable-hdpi-v4 passes, while drawable-night-hdpi does not.
  return config.Others.empty() && config.Night == TNightMode::Any && config.Dpi != 0;
}

// A drawable density folder (nodpi and tvdpi too), whose bitmaps a device
// takes before drawable/.
bool IsDensityFolder(const std::string& name)
{
  const TResourceFolderName folder = ParseResourceFolderName(name);
  const TResourceConfig config = ParseResourceConfig(folder);
  // The anydpi value is not 0, so DensityOnly lets it through and it has to be ruled out by
  // itself.
  return folder.Type == DrawableFolder && DensityOnly(config) && config.Dpi != AnyDensityDpi;
}

}  // namespace

// Bytes is overwritten on the way, so it holds SVG text only when nothing is returned; after a
// failure it may hold the raw file.
std::optional<TCheckFailure> ReadVectorSource(const std::string& Path, std::string& Bytes, const TColoursOf& Colours)
{
  try {
    TInputFile file;
    OpenImageFile(Path, file, TInputKinds::RegularOrPipe);
    Bytes = ReadImageBytes(file);
    const TImageFormat format = IdentifyImage(Bytes).Format;
    if (format == TImageFormat::Svg)
      return std::nullopt;
    // An SVG has already returned unchanged. XML gets a second test because the format alone does
    // not tell a vector drawable from other XML.
    if (format != TImageFormat::Xml || !IsVectorDrawable(Bytes)) {
      const std::string what =
          format == TImageFormat::Unknown ? "not an image" : "a " + std::string(ImageFormatName(format)) + " file";
      return TCheckFailure{TRunCheck::Source, std::string(VectorSourceMessage),
                           "\"" + Path + "\" is " + what + ": only an SVG or a vector drawable becomes one"};
    }
    try {
      // The image is built from the old Bytes before the assignment replaces them, so the caller
      // gets SVG text from either kind of source.
      Bytes = TVectorImage(Bytes, Colours(VectorResources(Path))).Svg();
    } catch (const EImageError& error) {
      // Only an EImageError gets the path put in front here; other exceptions reach the outer
      // handler, which passes on their text alone.
      return TCheckFailure{TRunCheck::Source, std::string(VectorSourceMessage),
                           "\"" + Path + "\": " + error.what()};
    }
    return std::nullopt;
  } catch (const std::exception& error) {
    return TCheckFailure{TRunCheck::Source, std::string(VectorSourceMessage), error.what()};
  }
}

std::optional<TCheckFailure> CheckVectorMinSdk(const TVectorDrawable& Vector, const std::string& Resources,
                                               const TMinSdk& MinSdk, std::vector<std::string>& Notes)
{
  const std::string where = "minSdk " + std::to_string(MinSdk.Value) + (MinSdk.Found ? " in " : ", assumed: ") +
                            MinSdk.Where;
  // The project is searched for the support library only below level 24. From 24 on this is false
  // without meaning that the library is absent, so the tests below check the level as well.
  const bool supportLibrary = MinSdk.Value < VectorGradientMinSdk && UsesVectorSupportLibrary(Resources);
  if (!Vector.Gradients.empty() && MinSdk.Value < VectorGradientMinSdk && !supportLibrary) {
    std::string cause = where + "; gradients in a vector drawable need API level " +
                        std::to_string(VectorGradientMinSdk) + " (Android " + AndroidVersionName(VectorGradientMinSdk) +
                        ") or vectorDrawables.useSupportLibrary = true:";
    for (const std::string& gradient : Vector.Gradients)
      cause += "\n" + gradient;
    return TCheckFailure{TRunCheck::Project, std::string(VectorGradientMessage), cause};
  }
  // Gradients stop the run, but an evenodd fill only loses its holes, so it gives a note. With
  // three such shapes the note names the first "and 2 more".
  if (!Vector.EvenOdd.empty() && MinSdk.Value < VectorGradientMinSdk && !supportLibrary) {
    const std::string more =
        Vector.EvenOdd.size() > 1 ? " and " + std::to_string(Vector.EvenOdd.size() - 1) + " more" : "";
    Notes.push_back(where + ": devices below API level " + std::to_string(VectorGradientMinSdk) +
                    " fill evenodd shapes as nonzero, so their holes are filled (" + Vector.EvenOdd[0] + more +
                    "); vectorDrawables.useSupportLibrary = true draws them right");
  }
  // This does not depend on what the vector holds: at minSdk 19 an evenodd shape without the
  // support library gives both notes, at 21 to 23 only the one above.
  if (MinSdk.Value < VectorMinSdk)
    Notes.push_back(where + ": below API level " + std::to_string(VectorMinSdk) +
                    " the build draws PNGs from the vector for older devices");
  return std::nullopt;
}

std::optional<TCheckFailure> VectorLikenessFailure(const TDrawingDifference& Difference)
{
  // A share exactly at the limit still passes.
  if (Difference.Share() <= VisibleDifferenceShare)
    return std::nullopt;
  return TCheckFailure{TRunCheck::Source, std::string(VectorDiffersMessage),
                       Difference.Text() + " at 4 px a dp (a pixel differs when a channel is more than " +
                           std::to_string(DifferingChannel) + " of 255 away; at most " +
                           PlainNumber(VisibleDifferenceShare * 100, 2) + " % may)"};
}

std::vector<TResourceFile> VectorConflicts(const std::string& Resources, const std::string& FileName)
{
  std::vector<TResourceFile> files =
      ConflictingFiles(Resources, PathCombine(Resources, std::string(DrawableFolder)), FileName);
  // Directory errors land here instead of being thrown: a folder that cannot be opened adds no
  // files, and the scan goes on with what it has.
  std::error_code error;
  std::vector<std::string> folders;
  for (fs::directory_iterator it(Resources, error), end; !error && it != end; it.increment(error))
    if (it->is_directory(error) && IsDensityFolder(it->path().filename().string()))
      folders.push_back(it->path().filename().string());
  // Directory iteration has no set order; sorting folders and names keeps the list the same from
  // run to run, after the files of drawable/.
  std::sort(folders.begin(), folders.end());
  const std::string resource = ResourceNameOf(FileName);
  for (const std::string& folder : folders) {
    std::vector<std::string> names;
    const std::string path = PathCombine(Resources, folder);
    // Names are compared as resources, without the extension, so for ic_star.xml the bitmap
    // drawable-hdpi/ic_star.png is found.
    for (fs::directory_iterator it(path, error), end; !error && it != end; it.increment(error))
      if (ResourceNameOf(it->path().filename().string()) == resource)
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    for (const std::string& name : names)
      files.push_back({path, name, folder + "/" + name});
  }
  return files;
}

bool VectorLayerFolder(const TResourceFolderName& Folder)
{
  const TResourceConfig config = ParseResourceConfig(Folder);
  // drawable-v24 (no density, version 24) and drawable-anydpi give true; plain drawable and
  // drawable-hdpi give false. A night folder goes on to the last test and fails there on its type.
  if (config.Others.empty() && config.Night == TNightMode::Any && Folder.Type == DrawableFolder)
    return (config.Dpi == 0 && config.Version > 0) || config.Dpi == AnyDensityDpi;
  // DensityOnly takes any density value, so the list narrows it to the densities in DensityDpi.
  return Folder.Type == "mipmap" && DensityOnly(config) &&
         std::find(DensityDpi.begin(), DensityDpi.end(), config.Dpi) != DensityDpi.end();
}

}  // namespace quillfen
