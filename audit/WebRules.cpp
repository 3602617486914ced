// The web rules: a manifest that browsers cannot read, an icon it names that
// is not there or not of the size it states, and a maskable icon whose
// picture leaves the circle that every mask keeps.
#include "audit/WebRules.h"

#include "files/FolderList.h"
#include "files/InputFile.h"
#include "graphics/ImageHeader.h"
#include "graphics/Limits.h"
#include "graphics/PngCodec.h"
#include "graphics/PngFileReader.h"
#include "platforms/WebManifest.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sys/stat.h>

namespace quillfen {
namespace {

std::string Relative(const std::string& Folder, const std::string& Path)
{
  return Path.starts_with(Folder + "/") ? Path.substr(Folder.size() + 1) : Path;
}

// Whether the sizes an icon states ("192x192", "16x16 32x32", "any") allow Width x Height.
bool SizeStated(const std::string& Sizes, int Width, int Height)
{
  const std::string size = std::to_string(Width) + "x" + std::to_string(Height);
  std::size_t at = 0;
  while (at < Sizes.size()) {
    const std::size_t end = std::min(Sizes.find(' ', at), Sizes.size());
    std::string word = Sizes.substr(at, end - at);
    std::replace(word.begin(), word.end(), 'X', 'x');
    if (word == size || word == "any")
      return true;
    at = end + 1;
  }
  return false;
}

constexpr int PictureDifference = 48;  // per channel: fainter is anti-aliasing or a soft shade

int Difference(TBGRAPixel a, TBGRAPixel b)
{
  if (a.alpha == 0 && b.alpha == 0)
    return 0;
  return std::max({std::abs(a.blue - b.blue), std::abs(a.green - b.green), std::abs(a.red - b.red),
                   std::abs(a.alpha - b.alpha)});
}

// The colour of most of Icon's outermost pixels, when one colour holds nine
// in ten of them: a full-bleed background there is one to tell the picture
// from. An image behind the picture gives none, and the rule stays silent.
std::optional<TBGRAPixel> BorderColour(const TAlphaBitmap& Icon)
{
  std::vector<TBGRAPixel> border;
  for (int x = 0; x < Icon.Width(); ++x) {
    border.push_back(Icon.ScanLine(0)[x]);
    border.push_back(Icon.ScanLine(Icon.Height() - 1)[x]);
  }
  for (int y = 1; y + 1 < Icon.Height(); ++y) {
    border.push_back(Icon.ScanLine(y)[0]);
    border.push_back(Icon.ScanLine(y)[Icon.Width() - 1]);
  }
  std::map<std::uint32_t, std::size_t> counts;
  const auto key = [](TBGRAPixel p) {
    return p.alpha == 0 ? 0u
                        : std::uint32_t(p.blue >> 3) | std::uint32_t(p.green >> 3) << 5 |
                              std::uint32_t(p.red >> 3) << 10 | std::uint32_t(p.alpha >> 3) << 15 | 1u << 20;
  };
  for (const TBGRAPixel pixel : border)
    ++counts[key(pixel)];
  const auto most = std::max_element(counts.begin(), counts.end(),
                                     [](const auto& a, const auto& b) { return a.second < b.second; });
  if (most == counts.end() || most->second * 10 < border.size() * 9)
    return std::nullopt;
  const auto found = std::find_if(border.begin(), border.end(), [&](TBGRAPixel p) { return key(p) == most->first; });
  return *found;
}

// How many pixels past the safe circle the picture (pixels unlike the
// background) reaches; 0 when it stays inside or the background cannot be told.
double PicturePastCircle(const TAlphaBitmap& Icon)
{
  const std::optional<TBGRAPixel> background = BorderColour(Icon);
  if (!background)
    return 0;
  const double cx = Icon.Width() / 2.0;
  const double cy = Icon.Height() / 2.0;
  const double radius = MaskableSafeFraction * std::min(Icon.Width(), Icon.Height()) / 2;
  double past = 0;
  for (int y = 0; y < Icon.Height(); ++y)
    for (int x = 0; x < Icon.Width(); ++x)
      if (Difference(Icon.ScanLine(y)[x], *background) > PictureDifference)
        past = std::max(past, std::hypot(x + 0.5 - cx, y + 0.5 - cy) - radius);
  return past;
}

void AskIcon(const std::string& Web, const std::string& RealWeb, const std::string& ManifestName,
             const TManifestIcon& Icon, std::vector<TAuditFinding>& Findings)
{
  const std::string path = ManifestIconFile(Web, Icon.Src);
  if (path.empty())
    return;  // a URL elsewhere: not the project's to judge
  const std::string shown = Relative(Web, path);
  struct stat status{};
  if (stat(path.c_str(), &status) != 0) {
    Findings.push_back({"web-icon-missing", shown,
                        ManifestName + " names \"" + Icon.Src + "\" (" + Icon.Sizes + "), and there is no such file"});
    return;
  }
  const std::string real = RealPath(path);
  if (real.empty() || !PathInside(real, RealWeb))
    return;
  const TImageHeader header = IdentifyImageFile(real);
  if (header.Width <= 0)
    return;  // an SVG, an ICO or damage: no size from the header
  if (!SizeStated(Icon.Sizes, header.Width, header.Height))
    Findings.push_back({"web-icon-size", shown,
                        ManifestName + " states " + (Icon.Sizes.empty() ? "no size" : Icon.Sizes) + ", the image is " +
                            std::to_string(header.Width) + "x" + std::to_string(header.Height)});
  if (Icon.Kind() != ipMaskable || header.Format != TImageFormat::Png ||
      std::int64_t{header.Width} * header.Height > ProjectLimits.Pixels)
    return;
  TAlphaBitmap pixels;
  try {
    TInputFile file;
    OpenImageFile(real, file);
    pixels = DecodePng(file, TPngDecoder::Own, ProjectLimits);
  } catch (const std::exception&) {
    return;  // a PNG that does not decode is the browser's to refuse; its header passed
  }
  const double past = PicturePastCircle(pixels);
  // A pixel of slack: the resampler's kernel spreads a picture's edge.
  if (past > std::max(1.5, pixels.Width() / 100.0)) {
    const double percent = std::nearbyint(past * 1000 / pixels.Width()) / 10;
    std::string number = std::to_string(percent);
    number.erase(number.find('.') + 2);
    Findings.push_back({"web-maskable-clipped", shown,
                        "the picture reaches " + number +
                            " % of the side past the safe circle (80 % of the side) that every mask keeps"});
  }
}

}  // namespace

std::vector<TAuditFinding> AuditWebApp(const std::string& WebFolder, const std::string& Manifest)
{
  std::vector<TAuditFinding> findings;
  const std::string manifestName = Relative(WebFolder, Manifest);
  std::optional<TWebManifest> manifest;
  try {
    manifest = TWebManifest::Load(Manifest);
  } catch (const EManifestError& error) {
    findings.push_back({"web-manifest-invalid", manifestName, error.what()});
    return findings;
  }
  const std::string realWeb = RealPath(WebFolder);
  for (const TManifestIcon& icon : manifest->Icons())
    AskIcon(WebFolder, realWeb, manifestName, icon, findings);
  std::sort(findings.begin(), findings.end(), [](const auto& a, const auto& b) {
    return a.Path != b.Path ? a.Path < b.Path : a.Rule < b.Rule;
  });
  findings.erase(std::unique(findings.begin(), findings.end()), findings.end());
  return findings;
}

}  // namespace quillfen
