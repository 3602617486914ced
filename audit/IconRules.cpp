// The rules that look at icons' pixels: a notification icon's colours and
// margin, and the art of an adaptive icon's foreground that launchers'
// masks may cut. Only these files are decoded or drawn, once each, through
// the context.
#include "audit/AuditContext.h"
#include "audit/Rules.h"

#include "android/IconSet.h"
#include "android/XmlScan.h"
#include "graphics/IconImage.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

namespace quillfen {
namespace {

// A notification icon's pixels: a bitmap read whole, or a vector drawn at
// 4 px a dp, as the densest screens show it. Null for other files.
const TAlphaBitmap* NotificationPixels(TAuditContext& context, const TAuditFile& file, bool& vector)
{
  if (file.Type() != "drawable" || !file.FileName().starts_with("ic_stat_") || !context.Sound(file))
    return nullptr;
  vector = file.Named == TImageFormat::Xml;
  if (file.Bitmap())
    return context.Pixels(file);
  if (vector && IsVectorDrawable(file.Head))
    return context.Drawn(file, 0, 0);
  return nullptr;
}

// The box of an image's visible pixels; empty when it has none.
struct TVisibleBox {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;  // Right and Bottom one past
  [[nodiscard]] bool Empty() const { return Right <= Left; }
};

TVisibleBox VisibleBox(const TAlphaBitmap& image)
{
  constexpr int Visible = 16;  // fainter than this is no content, only anti-aliasing
  TVisibleBox box{image.Width(), image.Height(), 0, 0};
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x)
      if (image.ScanLine(y)[x].alpha >= Visible) {
        box.Left = std::min(box.Left, x);
        box.Top = std::min(box.Top, y);
        box.Right = std::max(box.Right, x + 1);
        box.Bottom = std::max(box.Bottom, y + 1);
      }
  return box;
}

std::string DpText(double dp)
{
  const double tenths = std::nearbyint(dp * 10);
  const long whole = static_cast<long>(tenths) / 10;
  const long tenth = static_cast<long>(tenths) % 10;
  return std::to_string(whole) + (tenth != 0 ? "." + std::to_string(tenth) : "");
}

// A notification icon's content that touches its edge shows cut off.
void JudgeEdges(TAuditContext& context, const TAuditFile& file, const TAlphaBitmap& image)
{
  const TVisibleBox box = VisibleBox(image);
  if (box.Empty())
    return;
  std::vector<std::string> sides;
  if (box.Left == 0)
    sides.push_back("left");
  if (box.Top == 0)
    sides.push_back("top");
  if (box.Right == image.Width())
    sides.push_back("right");
  if (box.Bottom == image.Height())
    sides.push_back("bottom");
  if (!sides.empty())
    context.Add("clipped-by-mask", file.Shown,
                "its content touches the " + JoinList(sides) + " edge" + (sides.size() > 1 ? "s" : "") +
                    ": the status bar shows it cut off; keep a margin of 1 dp or more");
}

// Solid art past the 66 dp safe zone of the 108 dp layer, as
// ClippedContent measures it: faint shadows and full-bleed art are left alone.
void MeasureForeground(TAuditContext& context, const TAuditFile& file, const TAuditFile& icon, const TAlphaBitmap& image)
{
  constexpr double ToleranceDp = 0.5;
  const TZoneOvershoot overshoot = ClippedContent(image, IconLayerDp, IconSafeZoneDp);
  std::vector<std::string> sides;
  for (std::size_t side = 0; side < overshoot.Sides.size(); ++side)
    if (overshoot.Sides[side] > ToleranceDp)
      sides.push_back(ZoneSideNames[side]);
  if (!sides.empty())
    context.Add("clipped-by-mask", file.Shown,
                "the foreground of " + icon.Shown + " shows " + DpText(overshoot.Most()) +
                    " dp of solid art past the 66 dp safe zone at the " + JoinList(sides) + ": launcher masks may cut it");
}

// The foreground of an adaptive icon: its highest-density bitmap, or else
// its vector drawable in the folder that devices with adaptive icons take
// (of those without other qualifiers than a version or anydpi, the highest
// version). Null when it has neither.
const TAuditFile* Foreground(TAuditContext& context, const std::string& type, const std::string& name, bool& vector)
{
  const TAuditFile* found = nullptr;
  TDotsPerInch highest = dpiLow;
  for (const TAuditFile* file : context.ResourceFiles(type, name))
    if (const std::optional<TDotsPerInch> density = PlainDensity(file->Folder());
        density && file->Bitmap() && !file->ReadPath.empty() && (!found || *density > highest)) {
      found = file;
      highest = *density;
    }
  vector = !found;
  if (found)
    return found;
  for (const TAuditFile* file : context.ResourceFiles(type, name))
    if (file->Named == TImageFormat::Xml && !file->ReadPath.empty() &&
        (file->Folder().Qualifiers.empty() || file->Folder().Qualifiers == std::vector<std::string>{"anydpi"}) &&
        IsVectorDrawable(file->Head) && (!found || file->Folder().Version > found->Folder().Version))
      found = file;
  return found;
}

}  // namespace

// Android draws a notification icon from its alpha alone, white: a
// bitmap's colours are lost, and an icon without transparency is a white
// square. A vector's colours are not judged: it is tinted, and drawn with
// any colour it shows the same shape.
void AskNotificationColours(TAuditContext& Context)
{
  constexpr int Tolerance = 16;
  for (const TAuditFile& file : Context.Files()) {
    bool vector = false;
    const TAlphaBitmap* image = NotificationPixels(Context, file, vector);
    if (!image)
      continue;
    bool coloured = false;
    bool transparent = false;
    for (int y = 0; y < image->Height(); ++y)
      for (int x = 0; x < image->Width(); ++x) {
        const auto& pixel = image->ScanLine(y)[x];
        transparent = transparent || pixel.alpha < 255;
        if (pixel.alpha >= Tolerance &&
            (std::abs(pixel.red - pixel.green) > Tolerance || std::abs(pixel.green - pixel.blue) > Tolerance ||
             pixel.red < 255 - Tolerance))
          coloured = true;
      }
    if (!transparent)
      Context.Add("notification-colours", file.Shown,
                  vector ? "a notification icon without transparency: Android shows it as a white square; draw its "
                           "shape on a clear background"
                         : "a notification icon without transparency: Android shows it as a white square; draw it "
                           "white on transparent");
    else if (coloured && !vector)
      Context.Add("notification-colours", file.Shown,
                  "a notification icon that is not white: Android keeps only its shape, so its colours are lost; draw "
                  "it white on transparent");
  }
}

void AskClippedByMask(TAuditContext& Context)
{
  for (const TAuditFile& file : Context.Files()) {
    bool vector = false;
    if (const TAlphaBitmap* image = NotificationPixels(Context, file, vector))
      JudgeEdges(Context, file, *image);
  }
  // A layer is drawn to the 108 dp bounds whatever the vector's own size:
  // at 4 px a dp, as the densest screens show it.
  constexpr int Side = 432;
  std::set<const TAuditFile*> judged;
  for (const TAuditFile& icon : Context.Files()) {
    if (icon.Head.empty() || !IsAdaptiveIcon(icon.Head))
      continue;
    std::string reference;
    ScanStartTags(icon.Head, [&](std::string_view tag, const TXmlAttributes& attributes) {
      if (const std::string* drawable = FindAttribute(attributes, "android:drawable"); tag == "foreground" && drawable)
        reference = *drawable;
    });
    const std::size_t slash = reference.find('/');
    if (reference.size() < 2 || reference[0] != '@' || slash == std::string::npos)
      continue;
    bool vector = false;
    const TAuditFile* foreground = Foreground(Context, reference.substr(1, slash - 1), reference.substr(slash + 1), vector);
    if (!foreground || !judged.insert(foreground).second)
      continue;
    if (const TAlphaBitmap* image = vector ? Context.Drawn(*foreground, Side, Side) : Context.Pixels(*foreground))
      MeasureForeground(Context, *foreground, icon, *image);
  }
}

}  // namespace quillfen
