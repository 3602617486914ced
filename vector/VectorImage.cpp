// Android draws a group's children through the group's matrix but strokes
// them in the viewport with one width, scaled by the matrix's area over its
// longer axis; SVG would stretch the stroke with the matrix. So every
// coordinate is mapped here and the SVG's groups carry no transform.
#include "vector/VectorImage.h"

#include "files/FileUtils.h"
#include "vector/VectorPath.h"
#include "vector/XmlLibrary.h"


#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

namespace quillfen {

namespace {

namespace fs = std::filesystem;

// Draws Android vector drawables by rewriting them as SVG, and measures how far a converted
// drawing is from its source. The TVectorImage constructor bounds and parses the XML, TTranslator
// turns the tree into SVG text, and FImage is built from that text. Children walks the tree and
// carries the product of the group matrices down to Path, Gradient and the clip paths, which write
// coordinates already mapped to the viewport. Definitions gather in FDefs during the walk, so
// Translate joins the document only after it. ValuesColors makes the lookup behind @color
// references, and CompareConversion renders source and result at one size and counts the pixels
// that differ.
std::string_view Name(const xmlNode* node)
{
  return reinterpret_cast<const char*>(node->name);
}

// An android: attribute (or one without a namespace) by local name; empty when absent.
std::string Android(const xmlNode* node, const char* name)
{
  // Only the local name is compared, so the namespace prefix plays no part and the first match in
  // document order wins.
  for (const xmlAttr* a = node->properties; a; a = a->next)
    if (std::string_view(reinterpret_cast<const char*>(a->name)) == name) {
      // libxml2 hands over an allocated string, which the unique_ptr frees after the return value
      // has been copied from it. It may be null for an attribute with an empty value, hence the
      // fallback to "".
      const std::unique_ptr<xmlChar, TXmlTextFree> value(XmlLibrary().NodeListGetString(node->doc, a->children, 1));
      return value ? reinterpret_cast<const char*>(value.get()) : "";
    }
  return {};
}

// The path data of a <path> or <clip-path>, refused where Android's parser
// would refuse it (when the app inflates the drawable), with its line and
// the offset of the fault.
TVectorPath PathData(const xmlNode* node)
{
  const std::string data = Android(node, "pathData");
  // Android returns "" both for a missing attribute and for an empty one. Here they differ:
  // without pathData the element has an empty path, while an attribute that is present must pass
  // PathDataFault.
  bool given = false;
  for (const xmlAttr* a = node->properties; a && !given; a = a->next)
    given = std::string_view(reinterpret_cast<const char*>(a->name)) == "pathData";
  if (!given)
    return {};
  if (const std::optional<std::size_t> fault = PathDataFault(data)) {
    constexpr std::size_t Shown = 24;
    // The message quotes at most 24 characters from the fault on: with the fault at offset 10 of
    // 40 characters, 30 remain, so 24 are shown and "..." follows.
    const std::string rest = data.substr(*fault, Shown) + (data.size() - *fault > Shown ? "..." : "");
    throw EImageError("line " + std::to_string(XmlLibrary().GetLineNo(node)) + ": <" +
                      reinterpret_cast<const char*>(node->name) + ">'s pathData is not path data " +
                      (data.find_first_not_of(" \t\r\n,") == std::string::npos
                           ? std::string("(it is empty)")
                           : "at offset " + std::to_string(*fault) + " (\"" + rest + "\")"));
  }
  return TVectorPath::Parse(data);
}

// Text behind the number is not looked at, which is how "24dp" gives 24. A missing attribute and
// one that does not start with a number both give the fallback.
double Number(const xmlNode* node, const char* name, double fallback)
{
  const std::string attribute = Android(node, name);
  std::string_view text = attribute;
  while (!text.empty() && text.front() == ' ')
    text.remove_prefix(1);
  double value = 0;
  return ReadSvgNumber(text, value) ? value : fallback;
}

// Uses the same precision argument, 6, as the path text, so that gradients, dashes and widths are
// written as finely as the outlines they belong to.
std::string Num(double value)
{
  return PlainNumber(value, 6);
}

// Colour and alpha stay apart because the SVG written here has separate opacity attributes, into
// which a path's own fillAlpha or strokeAlpha is multiplied.
struct TColor {
  std::string Rgb;  // "#RRGGBB"
  double Alpha = 1;
};

// Meant for one drawable: FDefs and FIds grow through the whole walk and are not reset, so a
// second Translate would repeat the first one's definitions.
class TTranslator {
public:
  explicit TTranslator(const TColorResolver& colors) : FColors(colors) {}
  std::string Translate(const xmlNode* root, double widthDp, double heightDp);

private:
  void Children(const xmlNode* node, const TVecMatrix& m, std::string& out);
  void Path(const xmlNode* node, const TVecMatrix& m, std::string& out);
  std::optional<TColor> Color(std::string text, int depth = 0) const;
  std::string Paint(const xmlNode* node, const char* attribute, const TVecMatrix& m, double& alpha);
  std::string Gradient(const xmlNode* gradient, const TVecMatrix& m);

  // Held by reference, so the resolver must outlive the translator. It may be an empty function;
  // Color tests it before calling.
  const TColorResolver& FColors;
  std::string FDefs;
  // One counter serves gradients ("g1") and clip paths ("c2"), so each definition in the document
  // has its own id.
  int FIds = 0;
};

// Returns nothing for empty text, which callers treat as no paint, and throws for text it cannot
// resolve. References are followed by recursion, with depth counting the steps.
std::optional<TColor> TTranslator::Color(std::string text, int depth) const
{
  while (!text.empty() && (text.back() == ' ' || text.back() == '\n'))
    text.pop_back();
  if (text.empty())
    return std::nullopt;
  if (text.front() == '?')
    throw EImageError("the colour \"" + text + "\" is a theme attribute, which only the app's theme resolves");
  if (text.starts_with("@android:color/")) {
    const std::string name = text.substr(15);
    if (name == "white")
      return TColor{"#FFFFFF", 1};
    if (name == "black")
      return TColor{"#000000", 1};
    if (name == "transparent")
      return TColor{"#000000", 0};
    throw EImageError("the colour \"" + text + "\" is not one this tool knows");
  }
  if (text.starts_with("@color/")) {
    std::optional<std::string> value;
    // Values may refer to each other in a circle. The depth limit ends that after 8 lookups with
    // the same error as an undefined name.
    if (FColors && depth < 8)
      value = FColors(std::string_view(text).substr(7));
    if (!value)
      throw EImageError("the colour \"" + text + "\" is not defined in the module's values");
    return Color(*value, depth + 1);
  }
  if (text.front() != '#')
    throw EImageError("\"" + text + "\" is not a colour");
  std::string hex = text.substr(1);
  // In ASCII a lower-case letter lies 32 above its capital, so the digit check below needs only
  // one case.
  for (char& c : hex)
    if (c >= 'a' && c <= 'f')
      c = static_cast<char>(c - 32);
  if (hex.find_first_not_of("0123456789ABCDEF") != std::string::npos)
    throw EImageError("\"" + text + "\" is not a colour");
  // Short forms double each digit: "#F80" becomes FF8800, and "#8F80" becomes 88FF8800 with alpha
  // 88.
  if (hex.size() == 3 || hex.size() == 4) {
    std::string wide;
    for (const char c : hex)
      wide += std::string(2, c);
    hex = wide;
  }
  if (hex.size() == 6)
    return TColor{"#" + hex, 1};
  // Android writes alpha first: "#80FF0000" gives the colour #FF0000 and alpha 128 / 255, about
  // 0.502.
  if (hex.size() == 8)
    return TColor{"#" + hex.substr(2), std::stoi(hex.substr(0, 2), nullptr, 16) / 255.0};
  throw EImageError("\"" + text + "\" is not a colour");
}

// Writes one definition for each use, because the matrix belongs to the path that uses it, and
// returns the reference to put in fill or stroke.
std::string TTranslator::Gradient(const xmlNode* gradient, const TVecMatrix& m)
{
  const std::string type = Android(gradient, "type").empty() ? "linear" : Android(gradient, "type");
  const std::string id = "g" + std::to_string(++FIds);
  std::string stops;
  // A stop without a colour is left out. The alpha of each colour goes into its stop, which is why
  // Paint leaves the path's alpha alone for gradients.
  const auto stop = [&](double offset, const std::string& color) {
    const std::optional<TColor> c = Color(color);
    if (c)
      stops += "<stop offset=\"" + Num(offset) + "\" stop-color=\"" + c->Rgb + "\" stop-opacity=\"" +
               Num(c->Alpha) + "\"/>";
  };
  for (const xmlNode* item = gradient->children; item; item = item->next)
    if (item->type == XML_ELEMENT_NODE && Name(item) == "item")
      stop(Number(item, "offset", 0), Android(item, "color"));
  // The start, centre and end colours count only when no <item> gave a stop. The centre one sits
  // at 0.5 and is optional.
  if (stops.empty()) {
    stop(0, Android(gradient, "startColor"));
    if (!Android(gradient, "centerColor").empty())
      stop(0.5, Android(gradient, "centerColor"));
    stop(1, Android(gradient, "endColor"));
  }
  const std::string tile = Android(gradient, "tileMode");
  // An unset tileMode, or one other than mirror and repeat, extends the end colours, which SVG
  // calls pad.
  const std::string spread = tile == "mirror" ? "reflect" : tile == "repeat" ? "repeat" : "pad";
  std::string head;
  if (type == "linear")
    head = "<linearGradient id=\"" + id + "\" x1=\"" + Num(Number(gradient, "startX", 0)) + "\" y1=\"" +
           Num(Number(gradient, "startY", 0)) + "\" x2=\"" + Num(Number(gradient, "endX", 0)) + "\" y2=\"" +
           Num(Number(gradient, "endY", 0)) + "\"";
  else if (type == "radial")
    head = "<radialGradient id=\"" + id + "\" cx=\"" + Num(Number(gradient, "centerX", 0)) + "\" cy=\"" +
           Num(Number(gradient, "centerY", 0)) + "\" r=\"" + Num(Number(gradient, "gradientRadius", 0)) + "\"";
  else
    throw EImageError("a " + type + " gradient cannot be drawn by this tool");
  // The coordinates above are still the drawable's own, while the path has already been mapped
  // through its groups. Giving m as gradientTransform brings both into the same space; without it
  // the gradient would stay behind when a group moves or scales the shape.
  FDefs += head + " gradientUnits=\"userSpaceOnUse\" spreadMethod=\"" + spread + "\" gradientTransform=\"matrix(" +
           Num(m.A) + " " + Num(m.B) + " " + Num(m.C) + " " + Num(m.D) + " " + Num(m.E) + " " + Num(m.F) + ")\">" +
           stops + (type == "linear" ? "</linearGradient>" : "</radialGradient>");
  return "url(#" + id + ")";
}

// The SVG paint for a path's fillColor or strokeColor, its own alpha
// multiplied into Alpha; "none" when it paints nothing.
std::string TTranslator::Paint(const xmlNode* node, const char* attribute, const TVecMatrix& m, double& alpha)
{
  // A gradient can stand inline as a child <aapt:attr name="android:fillColor">, so the name is
  // compared with its prefix. It is looked for first and wins over a plain attribute.
  const std::string qualified = std::string("android:") + attribute;
  for (const xmlNode* child = node->children; child; child = child->next)
    if (child->type == XML_ELEMENT_NODE && Name(child) == "attr" && Android(child, "name") == qualified)
      for (const xmlNode* g = child->children; g; g = g->next)
        if (g->type == XML_ELEMENT_NODE && Name(g) == "gradient")
          return Gradient(g, m);
  const std::optional<TColor> color = Color(Android(node, attribute));
  if (!color)
    return "none";
  // Both alphas apply: fillAlpha 0.5 with a colour alpha of 0.5 leaves 0.25. The caller must
  // therefore write its opacity after calling Paint.
  alpha *= color->Alpha;
  return color->Rgb;
}

// The outline's length, its curves measured as fine polylines.
double PathLength(const TVectorPath& path)
{
  double length = 0;
  TVecPoint current;
  TVecPoint start;
  for (const TVecSegment& s : path.Segments()) {
    if (s.Op == 'M') {
      current = start = s.P[0];
      continue;
    }
    // Closing draws a straight line back to the start of the subpath, which counts towards the
    // length, and a segment after it begins there.
    if (s.Op == 'Z') {
      length += std::hypot(start.X - current.X, start.Y - current.Y);
      current = start;
      continue;
    }
    const int degree = s.Op == 'L' ? 1 : s.Op == 'Q' ? 2 : 3;
    // The current point goes in front, so p[0] to p[degree] are the segment's control points and
    // p[degree] is its end. Entries beyond the degree are not used.
    const TVecPoint p[4] = {current, s.P[0], s.P[1], s.P[2]};
    // A curve is measured as 64 chords, so its length comes out slightly short at most; a straight
    // line needs a single step.
    constexpr int Steps = 64;
    TVecPoint last = current;
    for (int i = 1; i <= (degree == 1 ? 1 : Steps); ++i) {
      const double t = degree == 1 ? 1 : static_cast<double>(i) / Steps;
      const double u = 1 - t;
      TVecPoint q;
      if (degree == 1)
        q = p[1];
      else if (degree == 2)
        q = {u * u * p[0].X + 2 * u * t * p[1].X + t * t * p[2].X, u * u * p[0].Y + 2 * u * t * p[1].Y + t * t * p[2].Y};
      else
        q = {u * u * u * p[0].X + 3 * u * u * t * p[1].X + 3 * u * t * t * p[2].X + t * t * t * p[3].X,
             u * u * u * p[0].Y + 3 * u * u * t * p[1].Y + 3 * u * t * t * p[2].Y + t * t * t * p[3].Y};
      length += std::hypot(q.X - last.X, q.Y - last.Y);
      last = q;
    }
    current = p[degree];
  }
  return length;
}

void TTranslator::Path(const xmlNode* node, const TVecMatrix& m, std::string& out)
{
  // Mapping comes first, so stroke width and dash lengths below are measured in the viewport's
  // units and not the group's.
  const TVectorPath path = PathData(node).Mapped(m);
  if (path.Empty())
    return;
  // Clamped before Paint multiplies in the colour's alpha, so the product also stays within 0 to
  // 1.
  double fillAlpha = std::clamp(Number(node, "fillAlpha", 1), 0.0, 1.0);
  double strokeAlpha = std::clamp(Number(node, "strokeAlpha", 1), 0.0, 1.0);
  const std::string fill = Paint(node, "fillColor", m, fillAlpha);
  std::string stroke = Paint(node, "strokeColor", m, strokeAlpha);
  const double width = Number(node, "strokeWidth", 0) * m.StrokeScale();
  // The negated test also catches NaN. With "none" the stroke attributes below are left out.
  if (!(width > 0))
    stroke = "none";
  out += "<path d=\"" + path.Text(6) + "\" fill=\"" + fill + "\" fill-opacity=\"" + Num(fillAlpha) + "\"";
  if (Android(node, "fillType") == "evenOdd")
    out += " fill-rule=\"evenodd\"";
  out += " stroke=\"" + stroke + "\"";
  if (stroke != "none") {
    out += " stroke-opacity=\"" + Num(strokeAlpha) + "\" stroke-width=\"" + Num(width) + "\"";
    const std::string cap = Android(node, "strokeLineCap");
    if (cap == "round" || cap == "square")
      out += " stroke-linecap=\"" + cap + "\"";
    const std::string join = Android(node, "strokeLineJoin");
    if (join == "round" || join == "bevel")
      out += " stroke-linejoin=\"" + join + "\"";
    // SVG does not accept a miter limit below 1, so smaller values are raised to it.
    out += " stroke-miterlimit=\"" + Num(std::max(1.0, Number(node, "strokeMiterLimit", 4))) + "\"";
  }
  // A trimmed path: the visible share of its length, as a dash.
  const double trimStart = Number(node, "trimPathStart", 0);
  const double trimEnd = Number(node, "trimPathEnd", 1);
  const double trimOffset = Number(node, "trimPathOffset", 0);
  if (trimStart != 0 || trimEnd != 1 || trimOffset != 0) {
    if (trimStart == trimEnd)
      return;
    // Taken from the mapped path, since SVG measures dashes along the outline as written, in the
    // same units.
    const double length = PathLength(path);
    // Brings a position into 0 up to but not including 1, also for negative values: 1.25 becomes
    // 0.25 and -0.25 becomes 0.75.
    const auto wrap = [](double v) { return v - std::floor(v); };
    const double start = wrap(trimStart + trimOffset);
    double end = wrap(trimEnd + trimOffset);
    // A trim that ends exactly at 1 wraps to 0 and would seem to end before it starts, so it is
    // put back to 1.
    if (end == 0 && trimEnd + trimOffset > trimStart + trimOffset)
      end = 1;
    // For a length of 100, a trim from 0.25 to 0.75 gives "0 25 50 200": skip 25, draw 50. One
    // running from 0.75 over the end to 0.25 gives "25 50 25 200": draw 25, skip 50, draw 25. The
    // last gap is twice the length, so the pattern does not start again on the outline.
    if (start <= end)
      out += " stroke-dasharray=\"0 " + Num(start * length) + " " + Num((end - start) * length) + " " +
             Num(2 * length) + "\"";
    else
      out += " stroke-dasharray=\"" + Num(end * length) + " " + Num((start - end) * length) + " " +
             Num((1 - start) * length) + " " + Num(2 * length) + "\"";
  }
  out += "/>";
}

// Writes the children in document order, which is also their drawing order, and calls itself for
// groups. Elements other than group, path and clip-path are passed over here; Paint reads a path's
// own children.
void TTranslator::Children(const xmlNode* node, const TVecMatrix& m, std::string& out)
{
  int clips = 0;
  for (const xmlNode* child = node->children; child; child = child->next) {
    if (child->type != XML_ELEMENT_NODE)
      continue;
    const std::string_view name = Name(child);
    if (name == "group") {
      const double px = Number(child, "pivotX", 0);
      const double py = Number(child, "pivotY", 0);
      // Read from the right: the pivot goes to the origin, then scale, rotation, and the move back
      // with the translation added. With pivot (12, 12), scale 2 and translateX 3, the point (13,
      // 12) becomes (1, 0), then (2, 0), then (17, 12).
      const TVecMatrix local = TVecMatrix::Translate(Number(child, "translateX", 0) + px,
                                                     Number(child, "translateY", 0) + py) *
                               TVecMatrix::Rotate(Number(child, "rotation", 0)) *
                               TVecMatrix::Scale(Number(child, "scaleX", 1), Number(child, "scaleY", 1)) *
                               TVecMatrix::Translate(-px, -py);
      out += "<g>";
      // The parent's matrix stands on the left, so a point passes through the inner group first
      // and the outer ones after it.
      Children(child, m * local, out);
      out += "</g>";
    } else if (name == "path") {
      Path(child, m, out);
    } else if (name == "clip-path") {
      // Clips the rest of the group, as Android's canvas clip does.
      const std::string id = "c" + std::to_string(++FIds);
      FDefs += "<clipPath id=\"" + id + "\"><path d=\"" +
               PathData(child).Mapped(m).Text(6) + "\"/></clipPath>";
      // This <g> stays open, so the siblings that follow are written inside it. A second clip path
      // opens another one within, and only the area common to both remains visible.
      out += "<g clip-path=\"url(#" + id + ")\">";
      ++clips;
    }
  }
  // Closes the groups the clip paths opened. As this happens before the call returns, a clip ends
  // with its own group and does not reach the parent's later children.
  for (int i = 0; i < clips; ++i)
    out += "</g>";
}

std::string TTranslator::Translate(const xmlNode* root, double widthDp, double heightDp)
{
  const double vw = Number(root, "viewportWidth", 0);
  const double vh = Number(root, "viewportHeight", 0);
  // The sizes become the SVG's viewBox, which needs both above 0. A missing attribute reads as 0
  // and ends here too.
  if (!(vw > 0 && vh > 0))
    throw EImageError("the vector has no viewportWidth and viewportHeight above 0");
  std::string body;
  // Must run before the document is put together below, since it fills FDefs as well as body.
  Children(root, TVecMatrix(), body);
  // The root's alpha is applied to the picture as a whole, so overlapping shapes fade together and
  // do not show through one another.
  std::string open = "<g opacity=\"" + Num(std::clamp(Number(root, "alpha", 1), 0.0, 1.0)) + "\"";
  const std::string tint = Android(root, "tint");
  if (!tint.empty()) {
    // The default tint mode, src_in: every drawn pixel takes the tint, keeping its alpha.
    if (const std::optional<TColor> color = Color(tint)) {
      // The flood fills the viewport with the tint, and the "in" composite keeps it only where the
      // picture has alpha, multiplying the two: a tint alpha of 0.5 on a pixel of 0.5 leaves 0.25.
      FDefs += "<filter id=\"tint\" x=\"0\" y=\"0\" width=\"" + Num(vw) + "\" height=\"" + Num(vh) +
               "\" filterUnits=\"userSpaceOnUse\">"
               "<feFlood flood-color=\"" + color->Rgb + "\" flood-opacity=\"" + Num(color->Alpha) +
               "\"/><feComposite in2=\"SourceGraphic\" operator=\"in\"/></filter>";
      open += " filter=\"url(#tint)\"";
    }
  }
  // With preserveAspectRatio "none" each axis scales on its own, so a 24 by 24 viewport shown at
  // 48 by 24 dp is stretched to double width.
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(widthDp) + "\" height=\"" + Num(heightDp) +
         "\" viewBox=\"0 0 " + Num(vw) + " " + Num(vh) + "\" preserveAspectRatio=\"none\"><defs>" + FDefs +
         "</defs>" + open + ">" + body + "</g></svg>";
}

// "24dp" (also dip, px, or a bare number) as a number of dp.
double Dimension(const xmlNode* root, const char* name)
{
  const double value = Number(root, name, 0);
  if (!(value > 0))
    throw EImageError("the vector has no android:" + std::string(name) + " above 0");
  return value;
}

}  // namespace

// Gathers the colours of all texts into one map and returns a function that owns it, so the texts
// need not live on. A text that does not parse adds nothing.
TColorResolver ValuesColors(const std::vector<std::string_view>& Texts)
{
  // The comparator std::less<> lets the lookup take a string_view without building a string.
  std::map<std::string, std::string, std::less<>> colors;
  for (std::string_view values : Texts) {
    const std::unique_ptr<xmlDoc, TXmlDocFree> doc(
        XmlLibrary().ReadMemory(values.data(), static_cast<int>(values.size()), nullptr, nullptr,
                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    const xmlNode* root = doc ? XmlLibrary().DocGetRootElement(doc.get()) : nullptr;
    for (const xmlNode* item = root ? root->children : nullptr; item; item = item->next) {
      if (item->type != XML_ELEMENT_NODE ||
          !(Name(item) == "color" || (Name(item) == "item" && Android(item, "type") == "color")))
        continue;
      const std::unique_ptr<xmlChar, TXmlTextFree> text(XmlLibrary().NodeGetContent(item));
      std::string value = text ? reinterpret_cast<const char*>(text.get()) : "";
      // For blank text the first search gives npos, which erases everything; the second then gives
      // npos + 1 = 0, which is harmless on the empty string.
      value.erase(0, value.find_first_not_of(" \t\r\n"));
      value.erase(value.find_last_not_of(" \t\r\n") + 1);
      // emplace keeps an entry that is already there, so the first definition of a name wins and
      // the order of Texts matters.
      colors.emplace(Android(item, "name"), value);
    }
  }
  return [colors = std::move(colors)](std::string_view name) -> std::optional<std::string> {
    const auto found = colors.find(name);
    // The value is returned as written. It may be another @color reference, which
    // TTranslator::Color follows.
    return found == colors.end() ? std::nullopt : std::optional<std::string>(found->second);
  };
}

std::string VectorResources(const std::string& Path)
{
  const fs::path folder = fs::path(Path).parent_path();
  const std::string name = folder.filename().string();
  // "app/res/drawable-night/icon.xml" gives "app/res". The hyphen is part of the test, so a folder
  // named "drawables" does not count.
  if (name != "drawable" && !name.starts_with("drawable-"))
    return {};
  return folder.parent_path().string();
}

bool IsVectorDrawable(std::string_view Head)
{
  if (Head.starts_with("\xEF\xBB\xBF"))
    Head.remove_prefix(3);
  for (std::size_t at = Head.find('<'); at != std::string_view::npos; at = Head.find('<', at + 1)) {
    const std::string_view tag = Head.substr(at + 1);
    // Declarations and the openings of comments come before the root element and are skipped; the
    // first other tag decides.
    if (tag.starts_with("?") || tag.starts_with("!"))
      continue;
    // The character after the name must end it, so <vectors> is not taken for <vector>. A head cut
    // off right behind "<vector" gives false.
    return tag.starts_with("vector") && tag.size() > 6 &&
           std::string_view(" \t\r\n>/").find(tag[6]) != std::string_view::npos;
  }
  return false;
}

TVectorImage::TVectorImage(std::string_view Xml, const TColorResolver& Colors, const TImageLimits& Limits)
{
  // A project's file is bounded before its tree is built, not after.
  if (StartTagCount(Xml) > Limits.SvgElements)
    throw EImageError("vector drawable: more than " + std::to_string(Limits.SvgElements) + " elements");
  // libxml2 takes the size as an int, so a larger one is capped and cannot turn negative.
  // XML_PARSE_NONET keeps the parser off the network.
  const std::unique_ptr<xmlDoc, TXmlDocFree> doc(
      XmlLibrary().ReadMemory(Xml.data(), static_cast<int>(std::min<std::size_t>(Xml.size(), INT32_MAX)), nullptr, nullptr,
                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
  if (!doc)
    throw EImageError("vector drawable: not well-formed XML");
  // The node belongs to doc, which has to stay alive until the translation below is done.
  const xmlNode* root = XmlLibrary().DocGetRootElement(doc.get());
  if (!root || Name(root) != "vector")
    throw EImageError("vector drawable: the root element is not <vector>");
  // Adds the prefix to errors from the size attributes and the translation. FImage is built
  // outside this block, so its errors pass unchanged.
  try {
    FWidthDp = Dimension(root, "width");
    FHeightDp = Dimension(root, "height");
    TTranslator translator(Colors);
    FSvg = translator.Translate(root, FWidthDp, FHeightDp);
  } catch (const EImageError& error) {
    throw EImageError(std::string("vector drawable: ") + error.what());
  }
  FImage.emplace(FSvg, Limits);
}

double TDrawingDifference::Share() const
{
  // Multiplied as double, so large sizes cannot overflow an int. A drawing without pixels gives 0
  // and avoids the division.
  const double pixels = static_cast<double>(Width) * Height;
  return pixels > 0 ? static_cast<double>(Differing) / pixels : 0;
}

std::string TDrawingDifference::Text() const
{
  // Share is a fraction, so 24 differing pixels of 9600 are 0.0025 and are reported as 0.25 %.
  return PlainNumber(Share() * 100, 2) + " % of " + std::to_string(static_cast<std::int64_t>(Width) * Height) +
         " pixels differ";
}

TDrawingDifference CompareDrawings(const TAlphaBitmap& A, const TAlphaBitmap& B, bool AlphaOnly)
{
  TDrawingDifference difference{A.Width(), A.Height(), 0};
  // Drawings of different sizes have no matching pixels, so every pixel of A counts as differing.
  if (A.Width() != B.Width() || A.Height() != B.Height()) {
    difference.Differing = static_cast<std::int64_t>(A.Width()) * A.Height();
    return difference;
  }
  // Colours are weighted by alpha, rounded to the nearest step, so the hidden colour of a
  // transparent pixel does not count: 255 at alpha 0 gives 127 / 255 = 0.
  const auto premultiplied = [](std::uint8_t c, std::uint8_t a) { return (c * a + 127) / 255; };
  for (int y = 0; y < A.Height(); ++y) {
    const TBGRAPixel* a = A.ScanLine(y);
    const TBGRAPixel* b = B.ScanLine(y);
    for (int x = 0; x < A.Width(); ++x) {
      if (AlphaOnly) {
        difference.Differing += std::abs(a[x].alpha - b[x].alpha) > DifferingChannel ? 1 : 0;
        continue;
      }
      const int channels[4] = {
          premultiplied(a[x].blue, a[x].alpha) - premultiplied(b[x].blue, b[x].alpha),
          premultiplied(a[x].green, a[x].alpha) - premultiplied(b[x].green, b[x].alpha),
          premultiplied(a[x].red, a[x].alpha) - premultiplied(b[x].red, b[x].alpha),
          a[x].alpha - b[x].alpha};
      // A pixel counts once however many channels are off, and a channel must differ by more than
      // DifferingChannel; a difference of exactly that much is accepted.
      if (std::any_of(std::begin(channels), std::end(channels), [](int d) { return std::abs(d) > DifferingChannel; }))
        ++difference.Differing;
    }
  }
  return difference;
}

TDrawingDifference CompareConversion(std::string_view Svg, const TVectorDrawable& Vector, bool AlphaOnly)
{
  // Four pixels are drawn for each dp, so a 24 dp icon is compared at 96 pixels. The lower bound
  // of 1 keeps a tiny size from rounding to an empty bitmap.
  const int width = std::max(1, static_cast<int>(std::nearbyint(Vector.WidthDp * 4)));
  const int height = std::max(1, static_cast<int>(std::nearbyint(Vector.HeightDp * 4)));
  const TSvgImage source(Svg);
  // The result is read back from its XML through the translation above, so both drawings are
  // rendered from SVG. A file that cannot be read ends in an exception and not in a difference.
  const TVectorImage result(Vector.Xml);
  return CompareDrawings(source.Render(width, height), result.Image().Render(width, height), AlphaOnly);
}

}  // namespace quillfen
