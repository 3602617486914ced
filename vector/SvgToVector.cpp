// The converter walks the SVG tree once, carrying the cascade and a frame:
// the matrix not yet expressed as <group>s (folded into coordinates from the
// first skew on), the opacity that groups cannot hold (folded into their
// shapes' alphas), and the viewport that percentages refer to. A
// translation, rotation or uniform scale becomes a <group> while nothing is
// folded yet, so that a stroke keeps exactly the width SVG gives it.
#include "vector/SvgToVector.h"

#include "graphics/AlphaBitmap.h"
#include "vector/CssColor.h"
#include "graphics/SvgImage.h"
#include "vector/SvgStyle.h"
#include "vector/SvgValues.h"
#include "vector/VectorPath.h"
#include "vector/XmlLibrary.h"


#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <numbers>
#include <optional>
#include <set>

namespace quillfen {

namespace {

using namespace svg;

// IsSvgElement compares this with the namespace an element is bound to, so an SVG drawn under a
// prefix such as svg:path is taken as well as one in the default namespace.
constexpr std::string_view SvgNamespace = "http://www.w3.org/2000/svg";
// Pixels per dp at the densest screens (xxxhdpi).
constexpr double XxxhdpiScale = 4;
// Coordinates keep digits until rounding moves an edge by at most this
// share of an xxxhdpi pixel.
constexpr double PixelTolerance = 1.0 / 32;

// An element of the drawable being written.
struct TOut {
  std::string Tag;
  // Kept as a vector, not a map, so that the attributes come out in the order they were added.
  // Write puts the values into the XML unescaped, so they must hold nothing that needs escaping:
  // numbers, hex colours, path data and fixed words.
  std::vector<std::pair<std::string, std::string>> Attrs;
  std::vector<TOut> Children;
};

// The view points into the node's own string, so it is good only while the document lives. libxml2
// keeps the prefix apart from it, so svg:rect gives "rect".
std::string_view Name(const xmlNode* node)
{
  return reinterpret_cast<const char*>(node->name);
}

// An element with no namespace counts as SVG, so that a file without an xmlns still converts. One
// bound to another namespace, such as an editor's private data, does not, and its subtree is then
// not drawn.
bool IsSvgElement(const xmlNode* node)
{
  return node->type == XML_ELEMENT_NODE &&
         (!node->ns || !node->ns->href || reinterpret_cast<const char*>(node->ns->href) == SvgNamespace);
}

long Line(const xmlNode* node)
{
  return XmlLibrary().GetLineNo(node);
}

std::string Where(const xmlNode* node)
{
  return "line " + std::to_string(Line(node)) + ": <" + std::string(Name(node)) + ">";
}

// Throws a type of its own, apart from the EImageError used for broken input and spent budgets, so
// that a caller can tell a sound picture that a vector drawable cannot express from the rest.
[[noreturn]] void Refuse(const xmlNode* node, const std::string& what)
{
  throw ENotVectorDrawable("line " + std::to_string(Line(node)) + ": " + what +
                           " cannot be part of a vector drawable");
}

// A property set to the empty string counts as absent, so callers get their fallback in both cases
// and need not test for it.
std::string Property(const TSvgProperties& props, std::string_view name, std::string_view fallback = {})
{
  const auto found = props.find(name);
  return found == props.end() || found->second.empty() ? std::string(fallback) : found->second;
}

// Where the picture's coordinates are, relative to what is being drawn.
struct TFrame {
  // A point p of the current element lands in the viewport at ToRoot * Pending * p. Coordinates
  // are written with Pending already applied, so a group opened while Pending is not the identity
  // would act on the wrong side of it; that is why Frame opens transform groups only under an
  // identity Pending.
  TVecMatrix Pending;  // not expressed as groups: folded into coordinates
  TVecMatrix ToRoot;   // from the groups' space here to the viewport
  // The product of the scales of the enclosing groups only. Pending's scale is not in it, because
  // that is already in the written coordinates and stroke widths.
  double Scale = 1;    // of the groups' space here, against the viewport
  // Node multiplies each container's opacity in and Shape multiplies the shape's own on top: two
  // nested groups at 0.5 leave 0.25 here.
  double Opacity = 1;  // of enclosing groups, folded into each shape
  double ViewportW = 0;
  double ViewportH = 0;
};

// One drawn shape's extent in the viewport, for the overlap warning.
struct TDrawn {
  TVecBounds Bounds;
};

// Picks what a percentage refers to in Length: the viewport's width, its height, or for Other
// (radii, stroke widths) its diagonal.
enum class TAxis : std::uint8_t { X, Y, Other };

// Good for one Run, which moves FResult out at its end. FIds, FActive and the callers' node
// pointers all point into the document, which must outlive the converter.
class TConverter {
public:
  TConverter(const xmlDoc* doc, const TVectorOptions& options)
      : FDoc(doc), FOptions(options), FSheet(options.Limits.SelectorSteps), FOpacityLeft(options.Limits.OpacitySteps)
  {
  }
  TVectorDrawable Run();

private:
  void Collect(const xmlNode* node);
  void Node(const xmlNode* node, const TSvgProperties& parent, const TFrame& frame, std::vector<TOut>& out);
  void Content(const xmlNode* node, const TSvgProperties& props, const TFrame& frame, std::vector<TOut>& out);
  void Children(const xmlNode* node, const TSvgProperties& props, const TFrame& frame, std::vector<TOut>& out);
  void Viewport(const xmlNode* target, const xmlNode* sizing, const TSvgProperties& props, const TFrame& frame,
                std::vector<TOut>& out);
  void Shape(const xmlNode* node, const TSvgProperties& props, const TVectorPath& geometry, const TFrame& frame,
             std::vector<TOut>& out);
  void Frame(const TVecMatrix& m, const std::optional<TVectorPath>& clip, const TFrame& frame, std::vector<TOut>& out,
             const std::function<void(const TFrame&, std::vector<TOut>&)>& content);
  bool Paint(const xmlNode* node, const TSvgProperties& props, std::string_view property, std::string_view fallback,
             double alpha, const TVecBounds& bounds, const TFrame& frame, TOut& path, const char* colorAttr,
             const char* alphaAttr);
  TOut Gradient(const xmlNode* gradient, const TVecBounds& bounds, const TFrame& frame, const char* colorAttr,
                std::optional<std::string>& solid);
  std::optional<TVectorPath> ClipPath(const xmlNode* node, const TSvgProperties& props, const TVecBounds* bounds,
                                      const TFrame& frame);
  [[nodiscard]] std::optional<TVectorPath> Geometry(const xmlNode* node, const TFrame& frame) const;
  void ContentGeometry(const xmlNode* node, const TVecMatrix& m, const TFrame& frame, int depth,
                       TVectorPath& into);
  void CountElement();
  void SpendOpacity(std::int64_t steps);
  [[nodiscard]] bool DrawnOverlap(std::size_t first);
  [[nodiscard]] double Length(std::string_view text, TAxis axis, const TFrame& frame, double fallback) const;
  [[nodiscard]] double Attr(const xmlNode* node, const char* name, TAxis axis, const TFrame& frame,
                            double fallback) const;
  [[nodiscard]] int Decimals(const TFrame& frame) const;
  [[nodiscard]] const xmlNode* Referenced(std::string_view reference) const;
  void CheckRefusals(const xmlNode* node, const TSvgProperties& props) const;
  void Warn(std::string text);

  const xmlDoc* FDoc;
  TVectorOptions FOptions;
  TSvgStyleSheet FSheet;
  // Filled by Collect before anything is drawn, so a reference may point forward in the document.
  // It holds the ids of elements of any namespace; callers check the name of what they find.
  std::map<std::string, const xmlNode*, std::less<>> FIds;
  std::set<const xmlNode*> FActive;  // <use> targets being expanded, against cycles
  // Only ever appended to, in drawing order. Node relies on this: the shapes drawn inside a group
  // are the entries from the size noted before its content up to the end.
  std::vector<TDrawn> FDrawn;
  int FElements = 0;  // elements walked, <use> expanded, bounding boxes' outlines included
  std::int64_t FOpacityLeft;
  // The last range of FDrawn judged for overlaps, and whether it had one:
  // nested translucent groups around the same shapes judge them once.
  std::size_t FJudgedFirst = 0, FJudgedEnd = 0;
  bool FJudgedOverlap = false;
  // Pixels of the densest screen per viewport unit. Run sets it once the viewport is known and
  // before the first Frame call, since Decimals derives the precision of every written coordinate
  // from it.
  double FPixelsPerUnit = 1;
  TVectorDrawable FResult;
};

// Each text is kept once. An element drawn many times through <use> has the same line and name
// each time, so it warns once.
void TConverter::Warn(std::string text)
{
  if (std::find(FResult.Warnings.begin(), FResult.Warnings.end(), text) == FResult.Warnings.end())
    FResult.Warnings.push_back(std::move(text));
}

// Counts before it compares, so exactly the limit is allowed and the next element throws. Node and
// ContentGeometry both call it, which bounds a small file whose nested <use> elements expand into
// a huge tree.
void TConverter::CountElement()
{
  if (++FElements > FOptions.Limits.VectorElements)
    throw EImageError("SVG: more than " + std::to_string(FOptions.Limits.VectorElements) +
                      " elements to convert once <use> is expanded (bounding boxes included)");
}

// One budget covers both costs of group opacity: the shapes Node charges for each translucent
// group, and the sorting and pair tests in DrawnOverlap. Spending it down to exactly 0 is still
// allowed.
void TConverter::SpendOpacity(std::int64_t steps)
{
  FOpacityLeft -= steps;
  if (FOpacityLeft < 0)
    throw EImageError("SVG: its group opacities take more than " + std::to_string(FOptions.Limits.OpacitySteps) +
                      " steps to fold into their shapes (each translucent group counts every shape inside it)");
}

// Whether any two shapes drawn since First overlap. Sorted by left edge, a
// shape is compared only with those that start before its right edge.
bool TConverter::DrawnOverlap(std::size_t first)
{
  const std::size_t end = FDrawn.size();
  // Since FDrawn only grows, equal ends mean the very same shapes, so the former answer holds and
  // nothing is charged.
  if (first == FJudgedFirst && end == FJudgedEnd)
    return FJudgedOverlap;
  // A range that contains one already known to overlap must overlap too: after an inner group
  // found an overlap among shapes 3 to 6, the group around it holding shapes 1 to 8 needs no new
  // search.
  if (FJudgedOverlap && first <= FJudgedFirst && FJudgedEnd <= end)
    return true;
  std::vector<std::size_t> order;
  for (std::size_t i = first; i < end; ++i)
    if (!FDrawn[i].Bounds.Empty)
      order.push_back(i);
  SpendOpacity(static_cast<std::int64_t>(order.size()));
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return FDrawn[a].Bounds.Left < FDrawn[b].Bounds.Left; });
  bool overlap = false;
  for (std::size_t i = 0; i < order.size() && !overlap; ++i) {
    const TVecBounds& bounds = FDrawn[order[i]].Bounds;
    // With left edges in ascending order, the first shape that starts at or past this one's right
    // edge ends the scan, as all later ones start there or further on. For a shape from 0 to 10,
    // one starting at 10 stops it.
    for (std::size_t j = i + 1; j < order.size() && FDrawn[order[j]].Bounds.Left < bounds.Right; ++j) {
      // Charged per pair, because many wide shapes stacked at different heights would otherwise
      // need a quadratic number of tests without ever finding an overlap.
      SpendOpacity(1);
      if (bounds.Overlaps(FDrawn[order[j]].Bounds)) {
        overlap = true;
        break;
      }
    }
  }
  FJudgedFirst = first;
  FJudgedEnd = end;
  FJudgedOverlap = overlap;
  return overlap;
}

// Goes along the siblings in a loop and down into children by recursion. It must finish before the
// first Compute, so that a <style> at the end of the document still applies to the elements before
// it.
void TConverter::Collect(const xmlNode* node)
{
  for (const xmlNode* child = node; child; child = child->next) {
    if (child->type != XML_ELEMENT_NODE)
      continue;
    const std::string id = SvgAttribute(child, "id");
    // emplace leaves an existing entry alone, so of several elements with the same id the first in
    // document order is the one referred to.
    if (!id.empty())
      FIds.emplace(id, child);
    if (IsSvgElement(child) && Name(child) == "style") {
      const std::string type = SvgAttribute(child, "type");
      if (type.empty() || type == "text/css") {
        // libxml2 returns a newly allocated string that joins the element's text and CDATA
        // sections; the caller owns it, hence the deleter. It can be null, which is skipped.
        const std::unique_ptr<xmlChar, TXmlTextFree> text(XmlLibrary().NodeGetContent(child));
        if (text)
          FSheet.Add(reinterpret_cast<const char*>(text.get()));
      }
    }
    Collect(child->children);
  }
}

// Serves both href attributes and url(...) property values. Null means that no element has the id,
// and each caller decides what that means: a <use> draws nothing, a clip-path is left out with a
// warning, a paint takes its fallback.
const xmlNode* TConverter::Referenced(std::string_view reference) const
{
  const std::string id = ReferencedId(reference);
  const auto found = FIds.find(id);
  return found == FIds.end() ? nullptr : found->second;
}

double TConverter::Length(std::string_view text, TAxis axis, const TFrame& frame, double fallback) const
{
  text = Trim(text);
  double value = 0;
  // ReadSvgNumber moves the view past the number it reads, so what remains is the unit. Text that
  // does not start with a number gives the fallback.
  if (!ReadSvgNumber(text, value))
    return fallback;
  const std::string unit(Trim(text));
  if (unit.empty() || unit == "px")
    return value;
  if (unit == "%") {
    // For Other the base is the diagonal divided by the square root of 2, as SVG defines it. In a
    // viewport of 300 by 400 the diagonal is 500 and the base about 353.55, so 10% is about 35.36;
    // in a square one the base is simply the side.
    const double base = axis == TAxis::X   ? frame.ViewportW
                        : axis == TAxis::Y ? frame.ViewportH
                                           : std::hypot(frame.ViewportW, frame.ViewportH) / std::numbers::sqrt2;
    return value * base / 100;
  }
  // Absolute units at 96 user units to the inch, so 72pt gives 96. em and ex are fixed at 16 and 8
  // whatever font-size says, and an unknown unit gives the fallback, not the bare number.
  static const std::map<std::string, double, std::less<>> Units = {
      {"pt", 96.0 / 72}, {"pc", 16}, {"mm", 96 / 25.4}, {"cm", 96 / 2.54}, {"in", 96}, {"em", 16}, {"ex", 8}};
  const auto found = Units.find(unit);
  return found == Units.end() ? fallback : value * found->second;
}

double TConverter::Attr(const xmlNode* node, const char* name, TAxis axis, const TFrame& frame,
                        double fallback) const
{
  return HasSvgAttribute(node, name) ? Length(SvgAttribute(node, name), axis, frame, fallback) : fallback;
}

// Rounding to d places moves a coordinate by at most half of 10^-d units. Keeping that within
// PixelTolerance needs d of at least log10(pixels * 16). A viewport of 24 units shown at 24 dp has
// 4 pixels per unit: log10(64) is 1.81, so 2 places. Inside a group that scales by 10 it is
// log10(640), 2.81, so 3.
int TConverter::Decimals(const TFrame& frame) const
{
  const double pixels = FPixelsPerUnit * frame.Scale;
  return std::clamp(static_cast<int>(std::ceil(std::log10(pixels / PixelTolerance / 2))), 0, 6);
}

// Node calls this after its display test, so an element that is not displayed cannot refuse the
// picture through its filter, mask, blend mode or markers.
void TConverter::CheckRefusals(const xmlNode* node, const TSvgProperties& props) const
{
  const auto named = [&](std::string_view property, std::string_view what) {
    const std::string value = Property(props, property, "none");
    if (value != "none")
      Refuse(node, std::string(what));
  };
  named("filter", "<filter>");
  named("mask", "<mask>");
  const std::string blend = Property(props, "mix-blend-mode", "normal");
  if (blend != "normal")
    Refuse(node, "mix-blend-mode " + blend);
  // Markers are tested only on elements that can carry them. The marker properties are inherited,
  // so a <rect> inside a group that sets them has them too, yet draws none.
  static const std::set<std::string_view, std::less<>> Markable = {"path", "line", "polyline", "polygon"};
  if (Markable.contains(Name(node))) {
    named("marker-start", "<marker>");
    named("marker-mid", "<marker>");
    named("marker-end", "<marker>");
    named("marker", "<marker>");
  }
}

// Runs content inside the transform m and the clip, either by opening a <group> or by folding m
// into Pending. content is called at most once and before Frame returns, so callers may capture
// locals by reference. The clip lies in the space after m, so a caller whose clip belongs to the
// space before m must nest two calls.
void TConverter::Frame(const TVecMatrix& m, const std::optional<TVectorPath>& clip, const TFrame& frame,
                       std::vector<TOut>& out, const std::function<void(const TFrame&, std::vector<TOut>&)>& content)
{
  TFrame inner = frame;
  TOut group{"group", {}, {}};
  bool grouped = false;
  if (!m.IsIdentity()) {
    // A group is used only where it reproduces m exactly: a uniform scale, a rotation and a move.
    // Anything uneven or skewed goes to Pending, and the elements below follow it there as long as
    // Pending is not the identity.
    if (frame.Pending.IsIdentity() && m.IsSimilarity()) {
      // The length and the angle of the transformed x axis. For matrix(0 2 -2 0 5 0) they are 2
      // and 90 degrees; the determinant is 4, so scaleY is 4 / 2 = 2.
      const double scale = std::hypot(m.A, m.B);
      const double rotation = std::atan2(m.B, m.A) * 180 / std::numbers::pi;
      // Taken from the determinant so that its sign survives: a mirroring with A = 1 and D = -1
      // gives scaleX 1 and scaleY -1, where a plain length would lose the flip.
      const double scaleY = m.Determinant() / scale;
      // The precision of the outer frame, not of inner: a group's translation is applied after its
      // own scale and so is measured in the surrounding space.
      const int decimals = Decimals(frame);
      if (std::fabs(rotation) > 1e-9)
        group.Attrs.emplace_back("android:rotation", PlainNumber(rotation, 6));
      if (std::fabs(scale - 1) > 1e-9)
        group.Attrs.emplace_back("android:scaleX", PlainNumber(scale, 6));
      if (std::fabs(scaleY - 1) > 1e-9)
        group.Attrs.emplace_back("android:scaleY", PlainNumber(scaleY, 6));
      if (PlainNumber(m.E, decimals) != "0")
        group.Attrs.emplace_back("android:translateX", PlainNumber(m.E, decimals));
      if (PlainNumber(m.F, decimals) != "0")
        group.Attrs.emplace_back("android:translateY", PlainNumber(m.F, decimals));
      inner.Scale = frame.Scale * scale;
      inner.ToRoot = frame.ToRoot * m;
      grouped = true;
    } else {
      // No group is opened here, so ToRoot and Scale stay as they are. Both describe written
      // groups only.
      inner.Pending = frame.Pending * m;
    }
  }
  if (clip) {
    // An empty path is a clip that lets nothing through, unlike an absent one. The content is not
    // even walked, so nothing inside it is counted or refused.
    if (clip->Empty())
      return;  // clipped away whole
    // The clip must come before the content, as a <clip-path> acts on what follows it in its
    // group. It is mapped by inner.Pending because the shapes it cuts have the same matrix folded
    // in.
    group.Children.push_back({"clip-path", {{"android:pathData", clip->Mapped(inner.Pending).Text(Decimals(inner))}}, {}});
    grouped = true;
  }
  if (!grouped) {
    content(inner, out);
    return;
  }
  content(inner, group.Children);
  // A group left with nothing but its clip, or with no children at all, draws nothing and is
  // dropped.
  const bool drawn = std::any_of(group.Children.begin(), group.Children.end(),
                                 [](const TOut& child) { return child.Tag != "clip-path"; });
  if (drawn)
    out.push_back(std::move(group));
}

// No value means that the element is not a shape, and Node then treats it as a container. A shape
// that has nothing to draw gives a path all the same, possibly an empty one, which Shape and Paint
// deal with.
std::optional<TVectorPath> TConverter::Geometry(const xmlNode* node, const TFrame& frame) const
{
  const std::string_view name = Name(node);
  const auto at = [&](const char* attr, TAxis axis) { return Attr(node, attr, axis, frame, 0); };
  if (name == "path")
    return TVectorPath::Parse(SvgAttribute(node, "d"));
  if (name == "rect") {
    // The fallback of -1 makes an unreadable radius count like a negative one: as not given. A
    // radius not given takes the other's value, so rx="4" alone rounds the corners by 4 both ways,
    // and with neither the corners are square.
    const bool hasRx = HasSvgAttribute(node, "rx") && Attr(node, "rx", TAxis::X, frame, -1) >= 0;
    const bool hasRy = HasSvgAttribute(node, "ry") && Attr(node, "ry", TAxis::Y, frame, -1) >= 0;
    double rx = hasRx ? at("rx", TAxis::X) : 0;
    double ry = hasRy ? at("ry", TAxis::Y) : 0;
    if (hasRx && !hasRy)
      ry = rx;
    if (hasRy && !hasRx)
      rx = ry;
    return RectPath(at("x", TAxis::X), at("y", TAxis::Y), at("width", TAxis::X), at("height", TAxis::Y), rx, ry);
  }
  if (name == "circle") {
    const double r = at("r", TAxis::Other);
    return EllipsePath(at("cx", TAxis::X), at("cy", TAxis::Y), r, r);
  }
  if (name == "ellipse") {
    const bool hasRx = HasSvgAttribute(node, "rx");
    const bool hasRy = HasSvgAttribute(node, "ry");
    // A missing radius takes the other one's value, so an ellipse with only rx is a circle. With
    // neither, both are 0.
    const double rx = hasRx ? at("rx", TAxis::X) : at("ry", TAxis::Y);
    const double ry = hasRy ? at("ry", TAxis::Y) : rx;
    return EllipsePath(at("cx", TAxis::X), at("cy", TAxis::Y), rx, ry);
  }
  if (name == "line") {
    TVectorPath path;
    path.MoveTo({at("x1", TAxis::X), at("y1", TAxis::Y)});
    path.LineTo({at("x2", TAxis::X), at("y2", TAxis::Y)});
    return path;
  }
  if (name == "polyline" || name == "polygon")
    return PolyPath(SvgAttribute(node, "points"), name == "polygon");
  return std::nullopt;
}

// An element's outlines in its own user space (its transform not applied),
// as its bounding box is made of them: a shape's, a group's shapes', a
// <use>'s referenced element's. Hidden ones count; nested viewports do not.
void TConverter::ContentGeometry(const xmlNode* node, const TVecMatrix& m, const TFrame& frame, int depth,
                                 TVectorPath& into)
{
  // FActive is not consulted on this path, so the depth is what ends a <use> that leads back to
  // itself. CountElement bounds the breadth.
  constexpr int MaxDepth = 16;
  if (depth > MaxDepth)
    return;
  CountElement();
  if (const std::optional<TVectorPath> geometry = Geometry(node, frame)) {
    into.Append(geometry->Mapped(m));
    return;
  }
  if (Name(node) == "use") {
    const xmlNode* target = Referenced(SvgAttribute(node, "href"));
    // The target's own transform has to be added by the caller, since this method leaves out the
    // transform of the element it is given. The <use>'s x and y come outside it, the same order in
    // which Content and Node draw it.
    if (target && Name(target) != "symbol" && Name(target) != "svg")
      ContentGeometry(target,
                      m * TVecMatrix::Translate(Attr(node, "x", TAxis::X, frame, 0), Attr(node, "y", TAxis::Y, frame, 0)) *
                          ParseTransform(SvgAttribute(target, "transform")),
                      frame, depth + 1, into);
    return;
  }
  if (Name(node) != "g" && Name(node) != "a" && Name(node) != "switch")
    return;
  for (const xmlNode* child = node->children; child; child = child->next)
    if (IsSvgElement(child) && SvgAttribute(child, "display") != "none")
      ContentGeometry(child, m * ParseTransform(SvgAttribute(child, "transform")), frame, depth + 1, into);
}

// There are three results: no value for no clip, an empty path for a clip that hides everything,
// and otherwise the clip's outline in the element's user space. bounds is null for containers,
// whose box has to be worked out first.
std::optional<TVectorPath> TConverter::ClipPath(const xmlNode* node, const TSvgProperties& props,
                                                const TVecBounds* bounds, const TFrame& frame)
{
  const std::string value = Property(props, "clip-path", "none");
  if (value == "none")
    return std::nullopt;
  const xmlNode* clip = Referenced(value);
  if (!clip || Name(clip) != "clipPath") {
    Warn(Where(node) + ": its clip-path is not a <clipPath> of this document and is left out");
    return std::nullopt;
  }
  TVecMatrix m = ParseTransform(SvgAttribute(clip, "transform"));
  if (SvgAttribute(clip, "clipPathUnits") == "objectBoundingBox") {
    // Declared outside the inner block because bounds may be pointed at it and is read further
    // down.
    TVecBounds content;
    if (!bounds) {
      TVectorPath outlines;
      ContentGeometry(node, TVecMatrix(), frame, 0, outlines);
      content = outlines.Bounds();
      bounds = &content;
    }
    // A bounding box that does not exist cannot carry the clip, so the element is hidden whole.
    if (bounds->Empty)
      return TVectorPath();
    // Maps the unit square onto the box. With a box from (10, 20) to (30, 60), the clip point
    // (0.5, 0.5) lands at (20, 40).
    m = m * TVecMatrix::Translate(bounds->Left, bounds->Top) *
        TVecMatrix::Scale(bounds->Right - bounds->Left, bounds->Bottom - bounds->Top);
  }
  const TSvgProperties clipProps = FSheet.Compute(clip, props);
  // All children's outlines are joined into one path, since Frame writes a single <clip-path> for
  // an element.
  TVectorPath path;
  for (const xmlNode* child = clip->children; child; child = child->next) {
    if (!IsSvgElement(child))
      continue;
    const xmlNode* shape = child;
    TVecMatrix childMatrix = ParseTransform(SvgAttribute(child, "transform"));
    if (Name(child) == "use") {
      shape = Referenced(SvgAttribute(child, "href"));
      if (!shape)
        continue;
      // From the right: the target's transform first, then the <use>'s x and y, then the <use>'s
      // own transform. A <use> without a target adds nothing to the clip.
      childMatrix = childMatrix * TVecMatrix::Translate(Attr(child, "x", TAxis::X, frame, 0), Attr(child, "y", TAxis::Y, frame, 0)) *
                    ParseTransform(SvgAttribute(shape, "transform"));
    }
    // Node never walks into a <clipPath>, so its refusal of <text> does not reach here. Passing
    // over the text would silently change what the clip lets through.
    if (Name(shape) == "text")
      Refuse(shape, "<text>");
    const TSvgProperties childProps = FSheet.Compute(shape, clipProps);
    if (Property(childProps, "display") == "none" || Property(childProps, "visibility", "visible") != "visible")
      continue;
    if (Property(childProps, "clip-rule") == "evenodd")
      Warn(Where(shape) + ": clip-rule evenodd is drawn as nonzero");
    if (const std::optional<TVectorPath> geometry = Geometry(shape, frame))
      path.Append(geometry->Mapped(m * childMatrix));
  }
  return path;
}

void TConverter::Node(const xmlNode* node, const TSvgProperties& parent, const TFrame& frame, std::vector<TOut>& out)
{
  if (!IsSvgElement(node))
    return;
  const std::string_view name = Name(node);
  // These would show something that a vector drawable cannot hold, so they stop the conversion.
  // Names in neither this set nor Drawn are passed over silently, and a gradient, <clipPath> or
  // <symbol> has its effect only where it is referenced.
  static const std::set<std::string_view, std::less<>> Refused = {
      "text", "image", "foreignObject", "video", "audio", "iframe", "canvas", "textPath", "tspan"};
  if (Refused.contains(name))
    Refuse(node, "<" + std::string(name) + ">");
  static const std::set<std::string_view, std::less<>> Drawn = {
      "g", "a", "switch", "svg", "use", "path", "rect", "circle", "ellipse", "line", "polyline", "polygon"};
  if (!Drawn.contains(name))
    return;  // definitions, metadata, animation
  CountElement();
  const TSvgProperties props = FSheet.Compute(node, parent);
  if (Property(props, "display") == "none")
    return;
  CheckRefusals(node, props);

  const double opacity = std::clamp(Number(Property(props, "opacity", "1"), 1), 0.0, 1.0);
  // Nothing inside can show, so the whole subtree is skipped, including anything in it that would
  // have been refused.
  if (opacity <= 0)
    return;
  const TVecMatrix m = ParseTransform(SvgAttribute(node, "transform"));
  const std::optional<TVectorPath> geometry = Geometry(node, frame);
  const TVecBounds bounds = geometry ? geometry->Bounds() : TVecBounds{};
  const std::optional<TVectorPath> clip = ClipPath(node, props, geometry ? &bounds : nullptr, frame);
  // A shape's own opacity is not multiplied into the frame, because Shape reads it from props
  // again and it would count twice. For a container it goes into the frame, as a <group> has no
  // alpha.
  Frame(m, clip, frame, out, [&](const TFrame& inner, std::vector<TOut>& target) {
    if (geometry) {
      Shape(node, props, *geometry, inner, target);
      return;
    }
    TFrame content = inner;
    content.Opacity *= opacity;
    const std::size_t first = FDrawn.size();
    Content(node, props, content, target);
    if (opacity < 1) {
      // Each translucent group pays for all the shapes within it, so 10 such groups nested around
      // 1000 shapes cost 10000 steps.
      SpendOpacity(static_cast<std::int64_t>(FDrawn.size() - first));
      if (DrawnOverlap(first))
        Warn(Where(node) + ": its opacity is given to each of its shapes, which overlap, so the overlap "
                           "shows through");
    }
  });
}

void TConverter::Children(const xmlNode* node, const TSvgProperties& props, const TFrame& frame,
                          std::vector<TOut>& out)
{
  for (const xmlNode* child = node->children; child; child = child->next)
    Node(child, props, frame, out);
}

void TConverter::Content(const xmlNode* node, const TSvgProperties& props, const TFrame& frame,
                         std::vector<TOut>& out)
{
  const std::string_view name = Name(node);
  if (name == "switch") {
    // Only the first SVG element is drawn, and its attributes are not looked at to choose it. Text
    // nodes and elements of other namespaces before it are passed over.
    for (const xmlNode* child = node->children; child; child = child->next)
      if (IsSvgElement(child)) {
        Node(child, props, frame, out);
        return;
      }
    return;
  }
  if (name == "svg") {
    Viewport(node, node, props, frame, out);
    return;
  }
  if (name != "use") {
    Children(node, props, frame, out);
    return;
  }
  const xmlNode* target = Referenced(SvgAttribute(node, "href"));
  // A target already being expanded is a cycle and draws nothing more. The erase below takes it
  // out again, so that two separate <use> elements can both draw the same target.
  if (!target || FActive.contains(target))
    return;
  FActive.insert(target);
  const TVecMatrix at = TVecMatrix::Translate(Attr(node, "x", TAxis::X, frame, 0), Attr(node, "y", TAxis::Y, frame, 0));
  // The target takes the <use>'s computed properties as its parent's, so a fill set on the <use>
  // reaches it. A <symbol> must go through Viewport, since Node passes over that name, and an
  // <svg> so that the <use>'s width and height can size it.
  Frame(at, std::nullopt, frame, out, [&](const TFrame& inner, std::vector<TOut>& inside) {
    if (Name(target) == "symbol" || Name(target) == "svg")
      Viewport(target, node, FSheet.Compute(target, props), inner, inside);
    else
      Node(target, props, inner, inside);
  });
  FActive.erase(target);
}

// A nested <svg> or a <symbol> drawn through <use>: its viewBox fitted into
// the viewport that Sizing (the <use>, or the <svg> itself) gives, clipped
// to it unless overflow is visible.
void TConverter::Viewport(const xmlNode* target, const xmlNode* sizing, const TSvgProperties& props,
                          const TFrame& frame, std::vector<TOut>& out)
{
  // The sizing element's width or height wins, then the target's own, then the whole of the
  // viewport around it. For a nested <svg> the two elements are the same.
  const auto size = [&](const char* name, TAxis axis) {
    if (HasSvgAttribute(sizing, name))
      return Attr(sizing, name, axis, frame, 0);
    return Attr(target, name, axis, frame, axis == TAxis::X ? frame.ViewportW : frame.ViewportH);
  };
  const double x = Name(target) == "svg" ? Attr(target, "x", TAxis::X, frame, 0) : 0;
  const double y = Name(target) == "svg" ? Attr(target, "y", TAxis::Y, frame, 0) : 0;
  const double w = size("width", TAxis::X);
  const double h = size("height", TAxis::Y);
  // Negated so that a size that is not a number is turned away along with zero and negative ones.
  if (!(w > 0 && h > 0))
    return;
  const std::optional<TViewBox> vb = ParseViewBox(SvgAttribute(target, "viewBox"));
  const std::string overflow = Property(props, "overflow", "hidden");
  std::optional<TVectorPath> clip;
  if (overflow != "visible" && overflow != "auto")
    clip = RectPath(x, y, w, h, 0, 0);
  const TVecMatrix m = vb ? ViewBoxMatrix(*vb, x, y, w, h, SvgAttribute(target, "preserveAspectRatio"))
                          : TVecMatrix::Translate(x, y);
  // Two nested frames, as the clip rectangle is in the coordinates outside the viewBox. In a
  // single frame it would be taken as lying in the space after m and be scaled along with the
  // content.
  Frame(TVecMatrix(), clip, frame, out, [&](const TFrame& clipped, std::vector<TOut>& inside) {
    Frame(m, std::nullopt, clipped, inside, [&](const TFrame& inner, std::vector<TOut>& content) {
      TFrame viewport = inner;
      // Percentages inside refer to the viewBox's size, in its units, or to the viewport itself
      // when there is no viewBox.
      viewport.ViewportW = vb ? vb->W : w;
      viewport.ViewportH = vb ? vb->H : h;
      Children(target, props, viewport, content);
    });
  });
}

TOut TConverter::Gradient(const xmlNode* gradient, const TVecBounds& bounds, const TFrame& frame,
                          const char* colorAttr, std::optional<std::string>& solid)
{
  // The chain of gradients that href points through, for inherited attributes and stops.
  std::vector<const xmlNode*> chain = {gradient};
  // Both the length limit and the search through the chain end a loop of gradients that point at
  // each other.
  while (chain.size() < 16) {
    const xmlNode* next = Referenced(SvgAttribute(chain.back(), "href"));
    if (!next || std::find(chain.begin(), chain.end(), next) != chain.end() ||
        (Name(next) != "linearGradient" && Name(next) != "radialGradient"))
      break;
    chain.push_back(next);
  }
  const auto attribute = [&](const char* name) -> std::optional<std::string> {
    for (const xmlNode* g : chain)
      if (HasSvgAttribute(g, name))
        return SvgAttribute(g, name);
    return std::nullopt;
  };
  // In bounding box units, the default, coordinates are fractions of the shape's box; otherwise
  // they are lengths in its user space.
  const bool boxUnits = attribute("gradientUnits").value_or("objectBoundingBox") != "userSpaceOnUse";
  const auto coordinate = [&](const char* name, TAxis axis, double fallback) {
    const std::optional<std::string> text = attribute(name);
    if (!text)
      return fallback;
    return boxUnits ? Number(*text, fallback) : Length(*text, axis, frame, fallback);
  };
  // Carries gradient coordinates to the space the path data is written in: gradientTransform
  // first, then the box if it is the unit, then Pending. Without Pending the colours would slide
  // off a shape whose coordinates have it folded in.
  TVecMatrix m = frame.Pending;
  if (boxUnits)
    m = m * TVecMatrix::Translate(bounds.Left, bounds.Top) *
        TVecMatrix::Scale(bounds.Right - bounds.Left, bounds.Bottom - bounds.Top);
  m = m * ParseTransform(attribute("gradientTransform").value_or(""));

  // The stops come whole from the nearest gradient in the chain that has any; those of several
  // gradients are never mixed.
  const xmlNode* stopsOwner = gradient;
  for (const xmlNode* g : chain) {
    bool hasStops = false;
    for (const xmlNode* c = g->children; c && !hasStops; c = c->next)
      hasStops = IsSvgElement(c) && Name(c) == "stop";
    if (hasStops) {
      stopsOwner = g;
      break;
    }
  }
  TOut shader{"gradient", {}, {}};
  std::vector<std::pair<double, std::string>> items;
  const TSvgProperties ownerProps = FSheet.Compute(stopsOwner, {});
  double offset = 0;
  for (const xmlNode* stop = stopsOwner->children; stop; stop = stop->next) {
    if (!IsSvgElement(stop) || Name(stop) != "stop")
      continue;
    const TSvgProperties props = FSheet.Compute(stop, ownerProps);
    // Offsets may not go backwards: one smaller than its forerunner is raised to it, so 0.5, 0.3,
    // 1 becomes 0.5, 0.5, 1.
    offset = std::max(offset, std::clamp(Number(SvgAttribute(stop, "offset"), 0), 0.0, 1.0));
    TCssColor color = ParseCssColor(Property(props, "stop-color", "black")).value_or(TCssColor{});
    if (color.Current)
      color = ParseCssColor(Property(props, "color", "black")).value_or(TCssColor{});
    const double alpha = color.Alpha * std::clamp(Number(Property(props, "stop-opacity", "1"), 1), 0.0, 1.0);
    if (FOptions.White)
      color.R = color.G = color.B = 255;
    items.emplace_back(offset, HexColor(color.R, color.G, color.B, alpha));
  }
  if (items.empty()) {
    // An empty string tells Paint that nothing is painted. Any other value in solid is a colour to
    // use in place of the gradient. In both cases the returned element is to be ignored.
    solid = "";
    return shader;
  }
  const int decimals = Decimals(frame);
  const bool linear = Name(gradient) == "linearGradient";
  if (linear) {
    const TVecPoint s{coordinate("x1", TAxis::X, 0), coordinate("y1", TAxis::Y, 0)};
    const TVecPoint e{coordinate("x2", TAxis::X, boxUnits ? 1 : frame.ViewportW), coordinate("y2", TAxis::Y, 0)};
    const double dx = e.X - s.X;
    const double dy = e.Y - s.Y;
    const double det = m.Determinant();
    // A vector of no length, or a matrix that flattens the plane, has no direction to run along;
    // the last stop's colour fills the shape. This also keeps the divisions below from dividing by
    // zero.
    if ((dx == 0 && dy == 0) || det == 0) {
      solid = items.back().second;
      return shader;
    }
    // The gradient's direction after the matrix: the normal of its isolines.
    const double len2 = dx * dx + dy * dy;
    // Mapping the end point alone would be wrong under an uneven scale, as the lines of equal
    // colour would no longer be at right angles to the vector. (gx, gy) is how fast the offset
    // grows in mapped space. For a box of 100 by 50 at the origin and a vector from (0, 0) to (1,
    // 1) it is (0.005, 0.01) and g2 is 0.000125, so the end is (40, 80), whose line of equal
    // colour passes through the box's corner (100, 50).
    const double gx = (m.D * dx - m.B * dy) / det / len2;
    const double gy = (-m.C * dx + m.A * dy) / det / len2;
    const double g2 = gx * gx + gy * gy;
    const TVecPoint start = m.Map(s);
    shader.Attrs = {{"android:type", "linear"},
                    {"android:startX", PlainNumber(start.X, decimals)},
                    {"android:startY", PlainNumber(start.Y, decimals)},
                    {"android:endX", PlainNumber(start.X + gx / g2, decimals)},
                    {"android:endY", PlainNumber(start.Y + gy / g2, decimals)}};
  } else {
    const double cx = coordinate("cx", TAxis::X, boxUnits ? 0.5 : frame.ViewportW / 2);
    const double cy = coordinate("cy", TAxis::Y, boxUnits ? 0.5 : frame.ViewportH / 2);
    const double r = coordinate("r", TAxis::Other, boxUnits ? 0.5 : Length("50%", TAxis::Other, frame, 0));
    // The radius grows by the square root of the area's growth, the mean for an ellipse. A box of
    // 100 by 50 with r = 0.5 has half axes 50 and 25 and gets a radius of about 35.36.
    const double radius = r * std::sqrt(std::fabs(m.Determinant()));
    if (!(radius > 0)) {
      solid = items.back().second;
      return shader;
    }
    if (!m.IsSimilarity())
      Warn(Where(gradient) + ": an elliptical radial gradient is drawn circular");
    if (coordinate("fx", TAxis::X, cx) != cx || coordinate("fy", TAxis::Y, cy) != cy)
      Warn(Where(gradient) + ": its focal point is drawn at the centre");
    const TVecPoint c = m.Map({cx, cy});
    shader.Attrs = {{"android:type", "radial"},
                    {"android:centerX", PlainNumber(c.X, decimals)},
                    {"android:centerY", PlainNumber(c.Y, decimals)},
                    {"android:gradientRadius", PlainNumber(radius, decimals)}};
  }
  // "pad" writes nothing, since clamping to the end colours is what a gradient does without a
  // tileMode.
  const std::string spread = attribute("spreadMethod").value_or("pad");
  if (spread == "reflect")
    shader.Attrs.emplace_back("android:tileMode", "mirror");
  else if (spread == "repeat")
    shader.Attrs.emplace_back("android:tileMode", "repeat");
  for (const auto& [at, color] : items)
    shader.Children.push_back({"item", {{"android:offset", PlainNumber(at, 4)}, {"android:color", color}}, {}});
  const std::string line = Where(gradient);
  if (std::find(FResult.Gradients.begin(), FResult.Gradients.end(), line) == FResult.Gradients.end())
    FResult.Gradients.push_back(line);
  // aapt:attr lets a gradient stand inline where the attribute named here would otherwise refer to
  // a separate resource.
  return TOut{"aapt:attr", {{"name", colorAttr}}, {std::move(shader)}};
}

// Sets the path's colour (or gradient) and alpha from a fill or stroke
// property; false when it paints nothing.
bool TConverter::Paint(const xmlNode* node, const TSvgProperties& props, std::string_view property,
                       std::string_view fallback, double alpha, const TVecBounds& bounds, const TFrame& frame,
                       TOut& path, const char* colorAttr, const char* alphaAttr)
{
  std::string value(Trim(Property(props, property, fallback)));
  std::optional<std::string> solid;
  std::optional<TOut> gradient;
  if (value.starts_with("url(")) {
    const xmlNode* target = Referenced(value);
    // What follows the url is SVG's fallback paint: "url(#a) red" leaves "red". It is used only
    // when the reference finds no gradient.
    const std::string after(Trim(std::string_view(value).substr(std::min(value.size(), value.find(')') + 1))));
    if (target && Name(target) == "pattern")
      Refuse(node, "<pattern>");
    if (target && (Name(target) == "linearGradient" || Name(target) == "radialGradient")) {
      // Box units need a box with both width and height, so a horizontal line paints nothing here,
      // while a gradient in user space can still colour it.
      if (bounds.Empty || ((bounds.Right == bounds.Left || bounds.Bottom == bounds.Top) &&
                           SvgAttribute(target, "gradientUnits") != "userSpaceOnUse"))
        return false;
      gradient = Gradient(target, bounds, frame, colorAttr, solid);
      if (solid && solid->empty())
        return false;
    } else {
      value = after.empty() ? "none" : after;
    }
  }
  // The plain colour branch also takes a gradient that collapsed into one colour. solid is then
  // already set, with the stop's own alpha in it, so no colour is parsed.
  if (!gradient || solid) {
    if (!solid) {
      if (value == "none" || value == "context-fill" || value == "context-stroke")
        return false;
      std::optional<TCssColor> color = ParseCssColor(value);
      if (!color)
        color = ParseCssColor(fallback);
      if (!color)
        return false;
      if (color->Current)
        color = ParseCssColor(Property(props, "color", "black")).value_or(TCssColor{});
      // The color property can itself say currentColor. There is nothing further to look up, so
      // the default colour is taken.
      if (color->Current)
        color = TCssColor{};
      // The colour's own alpha moves into the path's alpha attribute, so the hex written below is
      // opaque. A gradient's alphas stay in its stops, and alpha then scales them all.
      alpha *= color->Alpha;
      if (FOptions.White)
        color->R = color->G = color->B = 255;
      solid = HexColor(color->R, color->G, color->B);
    }
    path.Attrs.emplace_back(colorAttr, *solid);
  } else {
    path.Children.push_back(std::move(*gradient));
  }
  // Takes back what was just added, as the caller may still write this element for its other
  // paint. Clearing all children is right only because fill and stroke are painted into separate
  // elements.
  if (alpha <= 0) {
    path.Attrs.erase(std::remove_if(path.Attrs.begin(), path.Attrs.end(),
                                    [&](const auto& attr) { return attr.first == colorAttr; }),
                     path.Attrs.end());
    path.Children.clear();
    return false;
  }
  if (PlainNumber(alpha, 3) != "1")
    path.Attrs.emplace_back(alphaAttr, PlainNumber(alpha, 3));
  return true;
}

void TConverter::Shape(const xmlNode* node, const TSvgProperties& props, const TVectorPath& geometry,
                       const TFrame& frame, std::vector<TOut>& out)
{
  // visibility is tested here and not in Node because a hidden group may hold a child that sets
  // itself visible again.
  if (Property(props, "visibility", "visible") != "visible" || geometry.Empty())
    return;
  const double opacity = std::clamp(Number(Property(props, "opacity", "1"), 1), 0.0, 1.0) * frame.Opacity;
  const TVecBounds bounds = geometry.Bounds();
  TOut path{"path", {}, {}};
  // The stroke is painted into an element of its own, so that a failed paint can clear it without
  // touching the fill, and is merged into path afterwards.
  TOut strokePart{"path", {}, {}};
  const double fillAlpha = opacity * std::clamp(Number(Property(props, "fill-opacity", "1"), 1), 0.0, 1.0);
  const bool filled = Paint(node, props, "fill", "black", fillAlpha, bounds, frame, path, "android:fillColor",
                            "android:fillAlpha");
  if (filled && Property(props, "fill-rule") == "evenodd") {
    path.Attrs.emplace_back("android:fillType", "evenOdd");
    FResult.EvenOdd.push_back(Where(node));
  }

  double width = Length(Property(props, "stroke-width", "1"), TAxis::Other, frame, 1);
  bool stroked = false;
  if (width > 0) {
    const double strokeAlpha = opacity * std::clamp(Number(Property(props, "stroke-opacity", "1"), 1), 0.0, 1.0);
    stroked = Paint(node, props, "stroke", "none", strokeAlpha, bounds, frame, strokePart, "android:strokeColor",
                    "android:strokeAlpha");
  }
  if (stroked) {
    const std::string dashes = Property(props, "stroke-dasharray", "none");
    if (dashes != "none") {
      std::string_view text = dashes;
      double dash = 0;
      bool any = false;
      while (true) {
        while (!text.empty() && std::string_view(" ,\t\n").find(text.front()) != std::string_view::npos)
          text.remove_prefix(1);
        if (!ReadSvgNumber(text, dash))
          break;
        // Steps over a unit, so that in "2px 3px" the next number is found.
        while (!text.empty() && ((text.front() >= 'a' && text.front() <= 'z') || text.front() == '%'))
          text.remove_prefix(1);
        any = any || dash > 0;
      }
      // Only a positive length makes a visible dash pattern; "0" or "0 0" means a solid line. As
      // this lies within the stroked case, a dash array on a shape without a stroke refuses
      // nothing.
      if (any)
        Refuse(node, "a dashed stroke (stroke-dasharray)");
    }
    if (!frame.Pending.IsSimilarity())
      Warn(Where(node) + ": a stroke under an uneven scale or skew keeps one width in every direction");
    // Only Pending's scale goes into the width, since the enclosing groups scale the stroke
    // themselves when it is drawn.
    width *= frame.Pending.StrokeScale();
    path.Attrs.insert(path.Attrs.end(), strokePart.Attrs.begin(), strokePart.Attrs.end());
    path.Children.insert(path.Children.end(), strokePart.Children.begin(), strokePart.Children.end());
    path.Attrs.emplace_back("android:strokeWidth", PlainNumber(width, Decimals(frame) + 1));
    const std::string cap = Property(props, "stroke-linecap", "butt");
    if (cap == "round" || cap == "square")
      path.Attrs.emplace_back("android:strokeLineCap", cap);
    const std::string join = Property(props, "stroke-linejoin", "miter");
    if (join == "round" || join == "bevel")
      path.Attrs.emplace_back("android:strokeLineJoin", join);
    // A limit below 1 is raised to 1. The value 4 is the default of both SVG and vector drawables,
    // so it is not written, nor is any limit where the join is not mitred.
    const double miter = std::max(1.0, Number(Property(props, "stroke-miterlimit", "4"), 4));
    if (join != "round" && join != "bevel" && miter != 4)
      path.Attrs.emplace_back("android:strokeMiterLimit", PlainNumber(miter, 3));
  }
  if (!filled && !stroked)
    return;
  if (filled && stroked && opacity < 1)
    Warn(Where(node) + ": its opacity is given to its fill and its stroke apart, so the fill shows under the stroke");
  path.Attrs.emplace_back("android:pathData", geometry.Mapped(frame.Pending).Text(Decimals(frame)));
  // The written data stops at the groups' space, but overlaps can only be judged in a space common
  // to all shapes, so the bounds go on through ToRoot to the viewport.
  TVecBounds drawn = geometry.Mapped(frame.ToRoot * frame.Pending).Bounds();
  if (stroked) {
    // width already has Pending's scale, so only the groups' is missing. A width of 2 under a
    // folded scale of 1.5 and a group scale of 2 covers 6 viewport units, 3 on each side. The
    // spikes of mitred joins are not counted.
    const double half = width * frame.Scale / 2;
    drawn.Left -= half, drawn.Top -= half, drawn.Right += half, drawn.Bottom += half;
  }
  FDrawn.push_back({drawn});
  out.push_back(std::move(path));
}

// A lone attribute stays on the tag's line, several go one to a line. Text content is not
// supported, as TOut has no place for it.
void Write(std::string& xml, const TOut& node, int depth)
{
  const std::string indent(static_cast<std::size_t>(depth) * 4, ' ');
  xml += indent + "<" + node.Tag;
  for (std::size_t i = 0; i < node.Attrs.size(); ++i) {
    const auto& [name, value] = node.Attrs[i];
    xml += (node.Attrs.size() == 1 ? std::string(" ") : "\n" + indent + "    ") + name + "=\"" + value + "\"";
  }
  if (node.Children.empty()) {
    xml += "/>\n";
    return;
  }
  xml += ">\n";
  for (const TOut& child : node.Children)
    Write(xml, child, depth + 1);
  xml += indent + "</" + node.Tag + ">\n";
}

bool UsesGradients(const TOut& node)
{
  return node.Tag == "aapt:attr" ||
         std::any_of(node.Children.begin(), node.Children.end(), [](const TOut& c) { return UsesGradients(c); });
}

TVectorDrawable TConverter::Run()
{
  const xmlNode* root = XmlLibrary().DocGetRootElement(FDoc);
  if (!root || !IsSvgElement(root) || Name(root) != "svg")
    throw EImageError("SVG: the document's root is not <svg>");
  // Has to come first: Compute needs the sheets and Referenced needs the ids.
  Collect(root);
  const TSvgProperties props = FSheet.Compute(root, {});

  TFrame frame;
  const std::optional<TViewBox> vb = ParseViewBox(SvgAttribute(root, "viewBox"));
  const auto absolute = [&](const char* name) -> std::optional<double> {
    const std::string text(Trim(SvgAttribute(root, name)));
    // The root has no viewport around it that a percentage could refer to, so "100%" counts as no
    // size, as does a length that is zero, negative or unreadable.
    if (text.empty() || text.back() == '%')
      return std::nullopt;
    const double value = Length(text, TAxis::Other, frame, 0);
    return value > 0 ? std::optional<double>(value) : std::nullopt;
  };
  const std::optional<double> width = absolute("width");
  const std::optional<double> height = absolute("height");
  TVecMatrix m;
  if (vb) {
    FResult.ViewportWidth = vb->W;
    FResult.ViewportHeight = vb->H;
    m = TVecMatrix::Translate(-vb->X, -vb->Y);
    // A viewBox of another shape than the document: the viewport takes the
    // document's shape, as a drawing of the SVG does.
    if (width && height && std::fabs(*width / *height - vb->W / vb->H) > 1e-6 * (vb->W / vb->H)) {
      // The largest viewport of the document's shape that fits into the viewBox's size. A viewBox
      // of 24 by 24 in a document of 48 by 24 gives a scale of 0.5 and a viewport of 24 by 12.
      const double scale = std::min(vb->W / *width, vb->H / *height);
      FResult.ViewportWidth = *width * scale;
      FResult.ViewportHeight = *height * scale;
      m = ViewBoxMatrix(*vb, 0, 0, FResult.ViewportWidth, FResult.ViewportHeight,
                        SvgAttribute(root, "preserveAspectRatio"));
    }
    frame.ViewportW = vb->W;
    frame.ViewportH = vb->H;
  } else if (width && height) {
    FResult.ViewportWidth = frame.ViewportW = *width;
    FResult.ViewportHeight = frame.ViewportH = *height;
  } else {
    throw EImageError("SVG: " + std::string(SvgNoSizeText));
  }
  std::optional<TVectorPath> clip;
  if (FOptions.LayerDp > 0) {
    // The viewport grows around the picture to the canvas, in the picture's
    // own units, so that its numbers stay those of the source.
    const double pictureW = FResult.ViewportWidth;
    const double pictureH = FResult.ViewportHeight;
    const double heightDp = FOptions.LayerHeightDp > 0 ? FOptions.LayerHeightDp : FOptions.LayerDp;
    // With a layer, WidthDp is the length of the picture's longer side. For a picture of 24 by 12
    // units at 48 dp it is 0.5 units per dp; a layer of 108 dp is then 54 by 54 units, with the
    // picture at left 15 and top 21.
    const double unitsPerDp = std::max(pictureW, pictureH) / FOptions.WidthDp;
    const double canvasW = FOptions.LayerDp * unitsPerDp;
    const double canvasH = heightDp * unitsPerDp;
    const double left = (canvasW - pictureW) / 2;
    const double top = (canvasH - pictureH) / 2;
    // Keeps what lies outside the picture's own bounds from showing in the margin that the layer
    // adds.
    clip = RectPath(left, top, pictureW, pictureH, 0, 0);
    // The shift is multiplied on from the left, so it acts last, after the viewBox has been
    // fitted.
    m = TVecMatrix::Translate(left, top) * m;
    FResult.ViewportWidth = canvasW;
    FResult.ViewportHeight = canvasH;
    FResult.WidthDp = FOptions.LayerDp;
    FResult.HeightDp = heightDp;
  } else {
    FResult.WidthDp = FOptions.WidthDp;
    FResult.HeightDp = FOptions.WidthDp * FResult.ViewportHeight / FResult.ViewportWidth;
  }
  // The sizes are written as plain decimals (four places for the viewport,
  // two for dp): ones that would read as 0, or run to dozens of digits, make
  // a vector drawable that no device can draw.
  const auto writable = [](double value, double least) { return std::isfinite(value) && value >= least && value < 1e12; };
  if (!writable(FResult.ViewportWidth, 0.0001) || !writable(FResult.ViewportHeight, 0.0001) ||
      !writable(FResult.HeightDp, 0.01))
  {
    char size[64];
    // Names the viewBox's size where there is one, as the author of the picture will find those
    // numbers in the source, unlike the viewport worked out from them.
    std::snprintf(size, sizeof size, "%g x %g", vb ? vb->W : FResult.ViewportWidth, vb ? vb->H : FResult.ViewportHeight);
    throw EImageError("SVG: a picture of " + std::string(size) +
                      " units cannot be held in a vector drawable (its shape or size is too extreme)");
  }
  FPixelsPerUnit = FResult.WidthDp * XxxhdpiScale / FResult.ViewportWidth;

  std::vector<TOut> body;
  // The root does not pass through Node, so its refusals and its opacity are dealt with here.
  CheckRefusals(root, props);
  const double opacity = std::clamp(Number(Property(props, "opacity", "1"), 1), 0.0, 1.0);
  // The layer's clip is in viewport units and so belongs outside m; hence two frames, as in
  // Viewport.
  Frame(TVecMatrix(), clip, frame, body, [&](const TFrame& clipped, std::vector<TOut>& inside) {
    Frame(m, std::nullopt, clipped, inside, [&](const TFrame& inner, std::vector<TOut>& out) {
      TFrame content = inner;
      content.Opacity = opacity;
      Children(root, props, content, out);
    });
  });

  TOut vector{"vector", {{"xmlns:android", "http://schemas.android.com/apk/res/android"}}, std::move(body)};
  // The aapt namespace is declared only when an aapt:attr element uses it.
  if (UsesGradients(vector))
    vector.Attrs.emplace_back("xmlns:aapt", "http://schemas.android.com/aapt");
  vector.Attrs.emplace_back("android:width", PlainNumber(FResult.WidthDp, 2) + "dp");
  vector.Attrs.emplace_back("android:height", PlainNumber(FResult.HeightDp, 2) + "dp");
  vector.Attrs.emplace_back("android:viewportWidth", PlainNumber(FResult.ViewportWidth, 4));
  vector.Attrs.emplace_back("android:viewportHeight", PlainNumber(FResult.ViewportHeight, 4));
  FResult.Xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
  Write(FResult.Xml, vector, 0);
  return std::move(FResult);
}

}  // namespace

TVectorDrawable ConvertSvgToVector(std::string_view Svg, const TVectorOptions& Options)
{
  // Written as a negation so that a width that is not a number is turned away too.
  if (!(Options.WidthDp > 0))
    throw EImageError("SVG: the vector's width must be above 0 dp");
  // The converter keeps bare pointers into this document, so it must live until Run has returned.
  // libxml2 is told to fetch nothing from the network and to print no messages, since the error is
  // read below, and to keep line numbers beyond 65535, which the warnings and errors quote.
  const std::unique_ptr<xmlDoc, TXmlDocFree> doc(
      XmlLibrary().ReadMemory(Svg.data(), static_cast<int>(std::min<std::size_t>(Svg.size(), INT32_MAX)), nullptr, nullptr,
                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_BIG_LINES));
  if (!doc) {
    const xmlError* error = XmlLibrary().GetLastError();
    std::string cause = error && error->message ? error->message : "not well-formed XML";
    // libxml2 ends its messages with a newline, which would split the text before the line number
    // added to it.
    while (!cause.empty() && cause.back() == '\n')
      cause.pop_back();
    throw EImageError("SVG: " + cause + (error ? " (line " + std::to_string(error->line) + ")" : ""));
  }
  return TConverter(doc.get(), Options).Run();
}

}  // namespace quillfen
