// The splash run. Its checks come in the icon run's order and with its
// messages; the colours go into a values file that only the tool writes,
// since the user's own values files hold their other values too.
#include "core/SplashRun.h"

#include "android/IconSet.h"
#include "android/ProjectFolders.h"
#include "android/ResourceName.h"
#include "core/FileCommit.h"
#include "files/FileUtils.h"
#include "graphics/IconImage.h"
#include "graphics/SvgImage.h"
#include "vector/SvgToVector.h"
#include "vector/VectorImage.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>

namespace quillfen {
namespace {

// Measuring and trimming need pixels: an SVG is drawn this large first.
constexpr int SampleBox = 1024;
// Less than this past the circle is the edge's anti-aliasing, not content.
constexpr double ToleranceDp = 0.5;
// xxxhdpi's pixels per dp: the logo is judged at the finest density.
constexpr int JudgedScale = 4;

// Pixels fainter than 16 of 255, about 6 per cent, do not count when FittedLogoDp looks for the
// logo's outermost point, so a faint haze does not shrink the logo.
constexpr std::uint8_t VisibleAlpha = 16;

int Pixels(int Dp, TDotsPerInch Density)
{
  // The multiplication comes first because the division drops the fraction: 133 dp at 240 dpi
  // gives 31920 / 160 = 199, while 240 / 160 taken first would be 1 and leave 133.
  return Dp * DensityDpi[Density] / DensityDpi[dpiMedium];
}

TIconImage SvgPixels(const std::string& svg)
{
  const TSvgImage image(svg);
  // The longer side becomes SampleBox and the other keeps its proportion: a 200 x 50 drawing gets
  // the scale 5.12 and is drawn at 1024 x 256. The lower bound of 1 below keeps a very thin
  // drawing from losing a side altogether.
  const float scale = float(SampleBox) / float(std::max(image.Width(), image.Height()));
  return TIconImage(image.Render(std::max(1, int(std::nearbyint(float(image.Width()) * scale))),
                                 std::max(1, int(std::nearbyint(float(image.Height()) * scale)))));
}

// The image fitted inside Width x Height, keeping its proportions, centred.
TAlphaBitmap Contained(const TIconImage& image, int width, int height)
{
  // A set without a branding image has nothing loaded here, and the scale below would divide by
  // its zero size.
  if (image.Empty())
    return TAlphaBitmap(width, height);
  const float scale = std::min(float(width) / float(image.Width()), float(height) / float(image.Height()));
  // Centered takes the longer side of the picture and draws on a square, so the fit is worked out
  // for that side and the square is then cropped. A 400 x 100 image for 200 x 80 has the scale 0.5
  // and the box 200: it is drawn 200 x 50 on a 200 x 200 square, then cut to 200 x 80.
  const int box = std::max(1, int(std::nearbyint(float(std::max(image.Width(), image.Height())) * scale)));
  const int side = std::max(width, height);
  return CropCentre(image.Centered(side, std::min(box, side)), width, height);
}

std::string DpText(double dp)
{
  // Rounding to whole tenths first lets a zero decimal be left out: 2.34 becomes 23 and "2.3",
  // while 1.98 becomes 20 and "2".
  const long tenths = std::lround(dp * 10);
  return std::to_string(tenths / 10) + (tenths % 10 != 0 ? "." + std::to_string(tenths % 10) : "");
}

// The SVG as a vector drawable fitted inside BoxWidth x BoxHeight dp, in
// the middle of a canvas of CanvasWidth x CanvasHeight dp.
std::string VectorXml(const std::string& svg, double boxWidth, double boxHeight, int canvasWidth, int canvasHeight)
{
  const TSvgImage image(svg);
  const double scale = std::min(boxWidth / image.Width(), boxHeight / image.Height());
  TVectorOptions options;
  // The longer side is passed, whichever it is: a 100 x 400 drawing in a 200 x 80 box has the
  // scale 0.2 and gets 80 here. This matches how the bitmaps are sized through Centered.
  options.WidthDp = scale * std::max(image.Width(), image.Height());
  options.LayerDp = canvasWidth;
  options.LayerHeightDp = canvasHeight;
  return ConvertSvgToVector(svg, options).Xml;
}

// How far the logo drawn LogoDp large shows past the circle, judged at xxxhdpi.
TZoneOvershoot LogoOvershoot(const TIconImage& logo, const TSplashSetting& setting, int logoDp)
{
  // The canvas and the logo are scaled by the same factor, so the drawing keeps its true
  // proportions while the result is still measured in dp. The logo is capped at the canvas, as it
  // is in RenderSplashFile.
  const int canvas = SplashCanvasDp(setting) * JudgedScale;
  return ZoneOvershoot(logo.Centered(canvas, std::min(canvas, logoDp * JudgedScale)), SplashCanvasDp(setting),
                       SplashZoneDp(setting), imCircle);
}

std::optional<TCheckFailure> SourceFailure(const std::string& cause)
{
  return TCheckFailure{TRunCheck::Source, std::string(SourceInvalidMessage), cause};
}

std::optional<TCheckFailure> CheckProject(const TSplashRequest& request, TSplashOutcome& outcome)
{
  // Besides its verdict this fills outcome.Resources, which the minimum SDK, the file plan and the
  // conflict check all read. It has to run before them.
  return FindSetResources(request.Project, TFolderSet(fkDrawable, request.Setting.Qualifiers), request.Module,
                          request.SourceSet, outcome.Resources);
}

std::optional<TCheckFailure> CheckName(const TSplashSetting& setting)
{
  // "_branding.png" is a longer ending than "_window.xml", so a name that passes with it passes
  // for the others. It is tested even when the set has no branding image.
  return SetNameFailure(setting.Name, setting.Name + "_branding.png");
}

// Settles the colours first, then the drawables. A clash over colours fails without a question,
// because the tool does not edit the user's values files; rival drawables are gathered over the
// whole set and put to the user in one question at the end.
std::optional<TCheckFailure> CheckConflicts(const TSplashSetting& setting, IRunFrontEnd& frontEnd, TProjectValues& values,
                                            TSplashOutcome& outcome)
{
  const std::vector<std::string> colours = SplashColourNames(setting);
  for (const TSplashFile& file : outcome.Files) {
    if (file.Role != srColours)
      continue;
    if (const std::string fault = OwnValuesFileFault(file.Path, file.Folder + "/" + file.FileName, colours);
        !fault.empty())
      return TCheckFailure{TRunCheck::Project, std::string(SplashConflictMessage), fault};
    // Only a values folder can be searched for other definitions of the colours. A colours file
    // placed elsewhere has had its own content checked above and is done.
    if (file.Folder != "values" && !file.Folder.starts_with("values-"))
      continue;
    for (const std::string& colour : colours)
      if (const auto definitions = ColourDefinitions(values, outcome.Resources, colour, file.FileName, file.Folder);
          !definitions.empty())
        return TCheckFailure{TRunCheck::Project, std::string(SplashConflictMessage),
                             ShownList(definitions) + " already defines the colour " + colour +
                                 ": remove it there (the tool does not edit that file)"};
  }
  std::vector<TResourceFile> replaced;
  for (const TSplashFile& file : outcome.Files) {
    if (file.Role == srColours)
      continue;
    // Bitmaps of a vector's name in density folders would win over it.
    const bool vector = !file.Bitmap() && file.Role != srWindow && file.Folder == "drawable";
    // The two searches differ in reach: for a vector in the plain drawable folder, bitmaps in
    // density folders are rivals too, while any other file competes only within its own
    // configuration.
    for (TResourceFile& other :
         vector ? VectorConflicts(outcome.Resources, file.FileName)
                : ConflictingFiles(outcome.Resources, PathCombine(outcome.Resources, file.Folder), file.FileName))
      replaced.push_back(std::move(other));
  }
  // Several files of the set can turn up the same rival, and without this the user would see it
  // more than once.
  SortUniqueFiles(replaced);
  outcome.Replaced = std::move(replaced);
  std::vector<std::string> paths;
  // The paths cover the whole set, colours included, so that ConfirmReplaced can take out of the
  // list whatever the run itself will write.
  for (const TSplashFile& file : outcome.Files)
    paths.push_back(file.Path);
  return ConfirmReplaced(outcome.Resources, paths, outcome.Replaced, frontEnd, SplashConflictMessage,
                         "the splash screen");
}

// Files a device prefers to the density copies (drawable-anydpi/NAME.xml),
// and a night set without the day set it falls back on.
std::vector<std::string> Warnings(const TSplashSetting& setting, const TSplashOutcome& outcome)
{
  std::vector<std::string> warnings;
  const TFolderSet set(fkDrawable, setting.Qualifiers);
  // The empty suffix stands for the logo. The logo and the branding are separate resources, so
  // each gets its own map of density folders.
  for (const std::string suffix : {"", "_branding"}) {
    TDpiFolders folders;
    std::string fileName;
    for (const TSplashFile& file : outcome.Files)
      if (file.Bitmap() && file.FileName == setting.Name + suffix + setting.Extension) {
        folders[file.Density] = PathCombine(outcome.Resources, file.Folder);
        fileName = file.FileName;
      }
    // The name stays empty when the set writes no bitmaps of this kind, as in a vector run or
    // after DropPlainCopies removed them, and then there is nothing that could be hidden.
    if (!fileName.empty())
      for (const THidingFile& hiding : HidingFiles(outcome.Resources, set, folders, fileName))
        warnings.push_back(HidingWarning(hiding, setting.MinSdk));
  }
  const std::string window = PathCombine(PathCombine(outcome.Resources, "drawable"), setting.Name + "_window.xml");
  // This looks at the disk before the commit, so it finds the plain set only if an earlier run has
  // already written it.
  if (!setting.Qualifiers.Empty() && !std::filesystem::exists(window))
    warnings.push_back("drawable/" + setting.Name + "_window.xml is missing: make the splash screen without --night "
                       "or --qualifier too, which the " + QualifiedFolderName("values", setting.Qualifiers) +
                       " set falls back on");
  return warnings;
}

// The ready bytes of a file that is not a bitmap.
std::string SplashXmlBytes(const TSplashFile& file, const TSplashSources& sources, const TSplashSetting& setting)
{
  // The tests run by role and the last return takes whatever is left, which is the branding
  // vector. Callers must sort out bitmaps first, since nothing here checks for them.
  if (file.Role == srColours)
    return SplashColoursXml(setting);
  if (file.Role == srWindow)
    return SplashWindowXml(setting, file.Folder);
  if (file.Role == srLogo)
    return VectorXml(sources.LogoSvg, setting.LogoDp, setting.LogoDp, SplashCanvasDp(setting),
                     SplashCanvasDp(setting));
  return VectorXml(sources.BrandingSvg, SplashBrandingWidthDp, SplashBrandingHeightDp, SplashBrandingWidthDp,
                   SplashBrandingHeightDp);
}

// A qualified set writes no resource whose every file would be the plain
// set's byte for byte (a night splash with the day's logo writes only its
// colours): devices of its qualifiers take the plain files.
void DropPlainCopies(const TSplashRequest& request, const TSplashSources& sources, TSplashOutcome& outcome)
{
  const TSplashSetting& setting = outcome.Setting;
  const TOutputFormat format = SetFileFormat(setting.Extension, request.Quality);
  // places, the index given to the callback and the returned flags all follow the order of
  // outcome.Files, so the list must not change until the flags are applied.
  std::vector<TSetFilePlace> places;
  for (const TSplashFile& file : outcome.Files)
    places.push_back({file.Folder, file.FileName});
  // The bytes are made with the same drawing, format and XML functions that the commit plan uses.
  // A comparison byte by byte means something only while the two stay the same, and only once
  // LogoDp has its final value.
  const std::vector<bool> write = FilesOtherThanPlain(outcome.Resources, setting.Qualifiers, places, [&](std::size_t i) {
    const TSplashFile& file = outcome.Files[i];
    return file.Bitmap() ? EncodeBitmap(RenderSplashFile(file, sources, setting), format)
                         : SplashXmlBytes(file, sources, setting);
  });
  // The list is trimmed in the outcome itself, so the conflict check, the warnings and the plan
  // that follow see only the files that will be written.
  KeepMarked(outcome.Files, write);
}

// Turns the outcome into work for the commit step. Each file to be removed is tied to a planned
// file of the same resource, so the commit step knows which copy takes its place.
TFilePlan SplashFilePlan(const TSplashRequest& request, const TSplashSources& sources, const TSplashOutcome& outcome)
{
  const TSplashSetting& setting = outcome.Setting;
  TFilePlan plan;
  plan.Resources = outcome.Resources;
  for (const TSplashFile& file : outcome.Files) {
    const std::string folder = PathCombine(outcome.Resources, file.Folder);
    // Several files share a folder, and it is listed once, in the order of first use.
    if (std::find(plan.Folders.begin(), plan.Folders.end(), folder) == plan.Folders.end())
      plan.Folders.push_back(folder);
    // One planned file is added for each outcome file, in the same order. The last loop depends on
    // this when it uses an index of outcome.Files in plan.Files.
    TPlannedFile& planned = plan.Files.emplace_back();
    planned.Path = file.Path;
    planned.Format = SetFileFormat(setting.Extension, request.Quality);
    for (const TResourceFile& replaced : outcome.Replaced)
      if (replaced.Folder == folder && ResourceNameOf(replaced.FileName) == ResourceNameOf(file.FileName))
        planned.Replaces.push_back(replaced);
    // A bitmap is handed over as a function and drawn only when that is called, so the plan does
    // not hold every density's pixels at once. The function keeps references to the file, the
    // sources and the setting, so outcome and sources must outlive the plan. XML is small and is
    // made at once.
    if (file.Bitmap())
      planned.Content = TDrawBitmap([&file, &sources, &setting] { return RenderSplashFile(file, sources, setting); });
    else
      planned.Content = SplashXmlBytes(file, sources, setting);
  }
  // Files in the way that live in a folder of the same configuration
  // (drawable-hdpi-v4) go with the first file of their resource.
  for (const TResourceFile& replaced : outcome.Replaced) {
    // Shown serves as the file's identity: a file that the exact folder match above has already
    // attached must not be listed for removal twice.
    const bool attached = std::any_of(plan.Files.begin(), plan.Files.end(), [&](const TPlannedFile& planned) {
      return std::any_of(planned.Replaces.begin(), planned.Replaces.end(),
                         [&](const TResourceFile& file) { return file.Shown == replaced.Shown; });
    });
    if (attached)
      continue;
    for (std::size_t i = 0; i < outcome.Files.size(); ++i)
      if (ResourceNameOf(outcome.Files[i].FileName) == ResourceNameOf(replaced.FileName)) {
        // The first file of the resource takes it and the search stops, so the removal is planned
        // once even when the resource has a file for every density.
        plan.Files[i].Replaces.push_back(replaced);
        break;
      }
  }
  return plan;
}

}  // namespace

// Finds the largest logo size whose visible pixels stay inside the circle. It measures the
// farthest visible corner in a sample and computes a size from it, then draws the logo at that
// size and shrinks it while too much still shows past.
int FittedLogoDp(const TIconImage& Logo, const TSplashSetting& Setting)
{
  const int zone = SplashZoneDp(Setting);
  const int canvas = SplashCanvasDp(Setting);
  const TAlphaBitmap sample = Logo.Sample(SampleBox);
  // The farthest corner of a visible pixel from the middle, in the image's pixels.
  const double cx = sample.Width() / 2.0, cy = sample.Height() / 2.0;
  // Zero also means that no visible pixel has been found: any pixel that counts gives a distance
  // above it.
  double farthest = 0;
  for (int y = 0; y < sample.Height(); ++y)
    for (int x = 0; x < sample.Width(); ++x)
      if (sample.ScanLine(y)[x].alpha >= VisibleAlpha) {
        // A pixel covers the span from x to x + 1, so the edge farther from the middle counts.
        // Measuring from x alone would come out one pixel short on the right and lower sides.
        const double dx = std::max(std::fabs(x - cx), std::fabs(x + 1 - cx));
        const double dy = std::max(std::fabs(y - cy), std::fabs(y + 1 - cy));
        farthest = std::max(farthest, std::sqrt(dx * dx + dy * dy));
      }
  // An image without visible pixels has no extent to fit and would divide by zero below; it gets
  // the circle's own size.
  if (farthest <= 0)
    return zone;
  const double larger = std::max(sample.Width(), sample.Height());
  // The farthest corner is put on the circle's edge. An opaque 1024 x 1024 square has its corner
  // about 724.1 pixels out, so a 192 dp circle gives 96 * 1024 / 724.1 = 135.8, rounded down to
  // 135 dp. The upper limit holds for small content in a wide empty margin, which could otherwise
  // outgrow the canvas.
  int dp = std::clamp(int(std::floor(zone / 2.0 * larger / farthest)), 1, canvas);
  // Resampling softens the edge outward a little: shrink by what shows past.
  for (int pass = 0; pass < 4; ++pass) {
    const double most = LogoOvershoot(Logo, Setting, dp).Most();
    if (most <= ToleranceDp || dp <= 1)
      break;
    // The size shrinks in the ratio of the radius to the radius plus the overshoot: 135 dp with 2
    // dp showing past a 192 dp circle becomes 135 * 96 / 98, so 132 dp. Rounding down makes each
    // pass lower the size by at least 1 dp.
    dp = std::max(1, int(std::floor(dp * (zone / 2.0) / (zone / 2.0 + most))));
  }
  return dp;
}

// Both DropPlainCopies and the commit plan draw through here, so the bytes compared and the bytes
// written come from the same pixels.
TAlphaBitmap RenderSplashFile(const TSplashFile& File, const TSplashSources& Sources, const TSplashSetting& Setting)
{
  if (File.Role == srBranding)
    return Contained(Sources.Branding, File.Width, File.Height);
  // Every role but branding is drawn as the logo, on a square as wide as the file. The size in
  // pixels is capped at that width, so the logo cannot be larger than its canvas.
  return Sources.Logo.Centered(File.Width, std::min(File.Width, Pixels(Setting.LogoDp, File.Density)));
}

std::string LogoOutsideWarning(const TIconImage& Logo, const TSplashSetting& Setting)
{
  const int zone = SplashZoneDp(Setting);
  // This uses the setting's LogoDp as it stands, so RunSplash must have replaced a size of 0 with
  // the fitted one before asking for the warning.
  const TZoneOvershoot overshoot = LogoOvershoot(Logo, Setting, Setting.LogoDp);
  std::string sides;
  std::size_t count = 0;
  for (std::size_t side = 0; side < overshoot.Sides.size(); ++side)
    if (overshoot.Sides[side] > ToleranceDp)
      sides += std::string(count++ == 0 ? "" : ", ") + ZoneSideNames[side];
  if (count == 0)
    return {};
  // Only the last separator changes, so "a, b, c" reads "a, b and c". A single side has no
  // separator and stays as it is.
  if (const std::size_t comma = sides.rfind(", "); comma != std::string::npos)
    sides.replace(comma, 2, " and ");
  // The fitting size is worked out only once a warning is certain, because FittedLogoDp samples
  // the image and may draw the logo several times.
  return "The logo shows " + DpText(overshoot.Most()) + " dp past the " + std::to_string(zone) +
         " dp circle at the " + sides + ": the splash screen cuts it off (a --size of " +
         std::to_string(FittedLogoDp(Logo, Setting)) + " dp fits it)";
}

// Builds the screen in layers: the icon's background and the logo are drawn together and cut to
// the circle, and the result is laid over the window colour. LogoDp must already be settled here,
// since a value of 0 would draw the logo one pixel large.
TAlphaBitmap RenderSplashPreview(const TSplashSources& Sources, const TSplashSetting& Setting, int Side)
{
  TAlphaBitmap shown = FilledBitmap(Side, Side, IconColour(Setting.Background));
  const int canvasDp = SplashCanvasDp(Setting);
  // Multiplying before dividing keeps the precision: with Side 432, a 288 dp canvas and a 192 dp
  // circle this is 82944 / 288 = 288 pixels.
  const int zone = std::max(1, Side * SplashZoneDp(Setting) / canvasDp);
  const int box = std::max(1, std::min(Side, int(std::lround(double(Setting.LogoDp) * Side / canvasDp))));
  // The icon has a layer of its own because the mask must cut its background and the logo but
  // leave the window colour around the circle whole.
  TAlphaBitmap icon = Setting.IconBackground ? FilledBitmap(Side, Side, IconColour(*Setting.IconBackground))
                                             : TAlphaBitmap(Side, Side);
  DrawOver(icon, Sources.Logo.Centered(Side, box));
  TAlphaBitmap circle = CropCentre(icon, zone, zone);
  ApplyMask(circle, imCircle);
  TAlphaBitmap placed(Side, Side);
  // The circle is copied to the middle row by row: 432 and 288 pixels give an offset of 72. An odd
  // difference leaves the spare pixel on the right and at the bottom.
  const int offset = (Side - zone) / 2;
  for (int y = 0; y < zone; ++y)
    std::copy(circle.ScanLine(y), circle.ScanLine(y) + zone, placed.ScanLine(y + offset) + offset);
  DrawOver(shown, placed);
  return shown;
}

namespace {

// The likeness check of a converted SVG, its cause naming the file.
std::optional<TCheckFailure> UnlikeFailure(const std::string& path, const std::string& svg,
                                           const TVectorDrawable& vector)
{
  // The failure is returned and not thrown, so loading can finish; the file's path is put in front
  // because a run may convert both a logo and a branding image.
  std::optional<TCheckFailure> failure = VectorLikenessFailure(CompareConversion(svg, vector, false));
  if (failure)
    failure->Cause = "\"" + path + "\": " + failure->Cause;
  return failure;
}

}  // namespace

// Reads and converts the images before the project is looked at. A source that cannot be used
// throws, while a conversion that does not look like its SVG is stored in Unlike for RunSplash to
// refuse.
TSplashSources LoadSplashSources(const TSplashRequest& Request, const TValuesWarning& Skipped)
{
  TSplashSources sources;
  // A vector drawable's colours come from the resources it is in.
  TProjectValues values(nullptr, Skipped);
  // One reader serves the logo and the branding image, so both resolve their colours through the
  // same values.
  const TColoursOf colours = values.ColoursOf();
  const bool vector = Request.Setting.Vector;
  if (vector) {
    // The failure is thrown so that both ways of loading report a bad image alike; RunSplash turns
    // the exception into a failed source check.
    if (const std::optional<TCheckFailure> failure = ReadVectorSource(Request.Logo, sources.LogoSvg, colours))
      throw EImageError(failure->Cause);
    // Converting is where a vector run is refused: what the SVG holds that a vector cannot.
    TVectorDrawable logo = ConvertSvgToVector(sources.LogoSvg);
    // The comparison needs the whole conversion, so it comes before the next two lines move the
    // gradients and warnings out of it.
    sources.Unlike = UnlikeFailure(Request.Logo, sources.LogoSvg, logo);
    sources.Gradients = std::move(logo.Gradients);
    sources.Notes = std::move(logo.Warnings);
    // A vector run needs pixels as well: fitting the logo and judging how far it passes the circle
    // both work on the drawn image.
    sources.Logo = SvgPixels(sources.LogoSvg);
  } else {
    sources.Logo = TIconImage::Load(Request.Logo, colours);
    // Trimming works on a sample of at most SampleBox, and the trimmed sample then replaces the
    // loaded logo for all later drawing. Trim is read only in bitmap runs.
    if (Request.Trim)
      sources.Logo = TIconImage(TrimTransparent(sources.Logo.Sample(SampleBox)));
  }
  if (!Request.Setting.Branding)
    return sources;
  if (vector) {
    if (const std::optional<TCheckFailure> failure = ReadVectorSource(Request.BrandingImage, sources.BrandingSvg, colours))
      throw EImageError(failure->Cause);
    TVectorDrawable branding = ConvertSvgToVector(sources.BrandingSvg);
    // One failure is enough to refuse the run, so the logo's is kept when both images come out
    // unlike.
    if (!sources.Unlike)
      sources.Unlike = UnlikeFailure(Request.BrandingImage, sources.BrandingSvg, branding);
    sources.Gradients.insert(sources.Gradients.end(), branding.Gradients.begin(), branding.Gradients.end());
    // The branding's notes carry its file name, so in the joint list they can be told from the
    // logo's, which have none.
    for (const std::string& note : branding.Warnings)
      sources.Notes.push_back(Request.BrandingImage + ": " + note);
    sources.Branding = SvgPixels(sources.BrandingSvg);
  } else {
    sources.Branding = TIconImage::Load(Request.BrandingImage, colours);
  }
  return sources;
}

TSplashOutcome RunSplash(const TSplashRequest& Request, IRunFrontEnd& FrontEnd)
{
  TSplashSources sources;
  try {
    // ValuesSkipped is passed on as a callback, so warnings about values files reach the user even
    // when loading fails afterwards.
    sources = LoadSplashSources(Request, [&FrontEnd](const std::string& warning) { FrontEnd.ValuesSkipped(warning); });
  } catch (const std::exception& error) {
    TSplashOutcome outcome;
    // The setting is copied on failure too, so that the caller finds the requested one in the
    // outcome whichever way the run ends.
    outcome.Setting = Request.Setting;
    outcome.Failure = SourceFailure(error.what());
    return outcome;
  }
  return RunSplash(Request, sources, FrontEnd);
}

// Runs the checks in a fixed order, and the first failure returns the outcome as filled so far,
// with nothing written. The steps between the checks settle the minimum SDK, the logo's size and
// the file list, each of which later steps need.
TSplashOutcome RunSplash(const TSplashRequest& Request, const TSplashSources& Sources, IRunFrontEnd& FrontEnd)
{
  TSplashOutcome outcome;
  // The run changes its own copy: the minimum SDK and the final logo size go into outcome.Setting,
  // and the request stays as the caller gave it.
  outcome.Setting = Request.Setting;
  TSplashSetting& setting = outcome.Setting;
  const TSplashSources& sources = Sources;
  // The values its colours may clash with, read once.
  TProjectValues values(nullptr, [&FrontEnd](const std::string& warning) { FrontEnd.ValuesSkipped(warning); });
  // Each assignment is also the test, and || stops at the first failure, so a later check can
  // neither overwrite an earlier cause nor run without the resources folder.
  if ((outcome.Failure = Sources.Unlike) || (outcome.Failure = CheckProject(Request, outcome)) ||
      (outcome.Failure = CheckName(setting)))
    return outcome;
  outcome.MinSdk = ReadMinSdk(outcome.Resources);
  setting.MinSdk = outcome.MinSdk.Value;
  // Only the format is wanted here, so the quality of 0 has no effect. Vector sets skip the check
  // because they write no bitmaps.
  if (!setting.Vector && SetFileFormat(setting.Extension, 0).Format == ifWebp &&
      (outcome.Failure = WebpFailure(outcome.MinSdk)))
    return outcome;
  // The window background is drawn by the system, never by the support
  // library: devices before gradients in vectors could not draw it.
  if (setting.Vector && !sources.Gradients.empty() && setting.MinSdk < VectorGradientMinSdk) {
    outcome.Failure = TCheckFailure{TRunCheck::Project, std::string(VectorGradientMessage),
                                    "minSdk " + std::to_string(setting.MinSdk) + "; the window background draws the "
                                    "vector itself, and gradients in a vector drawable need API level " +
                                    std::to_string(VectorGradientMinSdk) + " (" + sources.Gradients.front() +
                                    "): make the splash screen as bitmaps"};
    return outcome;
  }
  // A size above 0 is the user's and is only capped at the canvas; 0 or less asks for the fitted
  // size. This must come before the plan and DropPlainCopies, which draw the logo at this size.
  setting.LogoDp =
      setting.LogoDp > 0 ? std::min(setting.LogoDp, SplashCanvasDp(setting)) : FittedLogoDp(sources.Logo, setting);
  outcome.Files = PlanSplashFiles(outcome.Resources, setting);
  // Dropping comes before the conflict check, so the user is not asked to remove files in favour
  // of copies that would not be written.
  DropPlainCopies(Request, sources, outcome);
  if ((outcome.Failure = CheckConflicts(setting, FrontEnd, values, outcome)))
    return outcome;
  // The check on the logo's size comes after the conflicts, since a warning is of use only for a
  // run that goes ahead.
  if (std::string outside = LogoOutsideWarning(sources.Logo, setting); !outside.empty())
    outcome.Warnings.push_back(std::move(outside));
  for (std::string& warning : Warnings(setting, outcome))
    outcome.Warnings.push_back(std::move(warning));
  outcome.Warnings.insert(outcome.Warnings.end(), sources.Notes.begin(), sources.Notes.end());
  if (setting.Vector && setting.MinSdk < VectorMinSdk)
    outcome.Warnings.push_back("minSdk " + std::to_string(setting.MinSdk) + ": below API level " +
                               std::to_string(VectorMinSdk) + " the build draws PNGs from the vectors");
  outcome.ThemeAdvice = SplashThemeAdvice(setting);
  // A dry run has made every check by now, the question about replacing files included, so it
  // reports the same failures as a real run and leaves out only the commit.
  if (Request.DryRun)
    return outcome;
  // The plan refers to sources and outcome without copying them. Both live until this function
  // returns, so the bitmaps can still be drawn while the commit runs.
  CommitPlan(SplashFilePlan(Request, sources, outcome), FrontEnd);
  return outcome;
}

}  // namespace quillfen
