// Arcs become cubics of at most a quarter turn each, whose error is below
// three parts in a hundred thousand of the radius: far below a pixel at any
// size a drawable is shown.
#include "vector/VectorPath.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

namespace quillfen {

// Fills the columns (c, s) and (-s, c), so 90 degrees sends (1, 0) to (0, 1): clockwise where y
// points down.
TVecMatrix TVecMatrix::Rotate(double Degrees)
{
  const double r = Degrees * std::numbers::pi / 180;
  const double c = std::cos(r);
  const double s = std::sin(r);
  return {c, s, -s, c, 0, 0};
}

// The area factor |det| divided by the length of the longer mapped unit vector. For a scale of 2
// by 3 this gives 6 / 3 = 2, for a uniform scale the scale itself, and for a matrix that flattens
// everything to a line or a point 0.
double TVecMatrix::StrokeScale() const
{
  const double longer = std::max(std::hypot(A, B), std::hypot(C, D));
  return longer > 0 ? std::fabs(Determinant()) / longer : 0;
}

// Tests whether the mapped axes are still perpendicular, by their dot product. That product grows
// with the square of the entries, so the tolerance is multiplied by scale twice to mean the same
// for tiny and huge matrices.
bool TVecMatrix::IsOrthogonal() const
{
  const double scale = std::max({std::fabs(A), std::fabs(B), std::fabs(C), std::fabs(D), 1e-12});
  return std::fabs(A * C + B * D) <= 1e-9 * scale * scale;
}

// Perpendicular axes of equal length: circles stay circles. The sign of the determinant plays no
// part, so a mirroring such as a scale of 2 by -2 passes too.
bool TVecMatrix::IsSimilarity() const
{
  const double x = std::hypot(A, B);
  const double y = std::hypot(C, D);
  return IsOrthogonal() && std::fabs(x - y) <= 1e-9 * std::max(x, y);
}

// A matrix with a zero or non-finite determinant has no usable inverse and yields a default-built
// one. A caller that must tell the cases apart has to look at Determinant itself.
TVecMatrix TVecMatrix::Inverted() const
{
  const double det = Determinant();
  if (det == 0 || !std::isfinite(det))
    return {};
  return {D / det, -B / det, -C / det, A / det, (C * F - D * E) / det, (B * E - A * F) / det};
}

// The product applies Inner first, then Outer, so the order matters: a scale of 2 as Outer with a
// shift of 5 as Inner shifts by 10, the other way round by 5.
TVecMatrix operator*(const TVecMatrix& Outer, const TVecMatrix& Inner)
{
  const TVecMatrix& o = Outer;
  const TVecMatrix& i = Inner;
  return {o.A * i.A + o.C * i.B,       o.B * i.A + o.D * i.B,       o.A * i.C + o.C * i.D,
          o.B * i.C + o.D * i.D,       o.A * i.E + o.C * i.F + o.E, o.B * i.E + o.D * i.F + o.F};
}

void TVecBounds::Add(TVecPoint P)
{
  // The first point sets all four sides; otherwise the box would also stretch to whatever the
  // sides held before.
  if (Empty) {
    Left = Right = P.X;
    Top = Bottom = P.Y;
    Empty = false;
    return;
  }
  Left = std::min(Left, P.X);
  Right = std::max(Right, P.X);
  Top = std::min(Top, P.Y);
  Bottom = std::max(Bottom, P.Y);
}

// The comparisons are strict, so boxes that only share an edge or a corner do not overlap, and an
// empty box overlaps nothing.
bool TVecBounds::Overlaps(const TVecBounds& Other) const
{
  return !Empty && !Other.Empty && Left < Other.Right && Other.Left < Right && Top < Other.Bottom &&
         Other.Top < Bottom;
}

void TVectorPath::MoveTo(TVecPoint P)
{
  FSegments.push_back({'M', {P}});
  // FStart is kept apart from FCurrent because Close has to return to it after further segments
  // have moved the current point.
  FStart = FCurrent = P;
}

void TVectorPath::LineTo(TVecPoint P)
{
  FSegments.push_back({'L', {P}});
  FCurrent = P;
}

void TVectorPath::QuadTo(TVecPoint C, TVecPoint P)
{
  FSegments.push_back({'Q', {C, P}});
  FCurrent = P;
}

void TVectorPath::CubicTo(TVecPoint C1, TVecPoint C2, TVecPoint P)
{
  FSegments.push_back({'C', {C1, C2, P}});
  FCurrent = P;
}

void TVectorPath::Close()
{
  FSegments.push_back({'Z', {}});
  // A segment added after a close without a new MoveTo continues from the start of the closed
  // subpath.
  FCurrent = FStart;
}

// Takes over Other's start and current point as well, so a later Close or ArcTo continues Other's
// last subpath. Other must be a different path, as a vector cannot insert a range of its own
// elements.
void TVectorPath::Append(const TVectorPath& Other)
{
  FSegments.insert(FSegments.end(), Other.FSegments.begin(), Other.FSegments.end());
  FStart = Other.FStart;
  FCurrent = Other.FCurrent;
}

// Draws from FCurrent to P by finding the ellipse's centre, then the start angle and the signed
// turn, then emitting cubics. False means the arc was left out and FCurrent has not moved; an arc
// that ends where it starts adds nothing but still returns true.
bool TVectorPath::ArcTo(double Rx, double Ry, double Rotation, bool Large, bool Sweep, TVecPoint P)
{
  const TVecPoint p0 = FCurrent;
  if (p0.X == P.X && p0.Y == P.Y)
    return true;
  Rx = std::fabs(Rx);
  Ry = std::fabs(Ry);
  // The endpoint form to the centre form (SVG's implementation notes, F.6.5).
  // A rotation too large to turn into radians has no direction: librsvg
  // leaves such an arc out, its current point where it was, and so does this.
  const double phi = Rotation * std::numbers::pi / 180;
  if (!std::isfinite(phi))
    return false;
  // An ellipse without width or height is a straight line; this also keeps the divisions by the
  // radii below from dividing by zero.
  if (Rx == 0 || Ry == 0) {
    LineTo(P);
    return true;
  }
  const double cs = std::cos(phi);
  const double sn = std::sin(phi);
  const double dx = (p0.X - P.X) / 2;
  const double dy = (p0.Y - P.Y) / 2;
  // Half the chord, turned into the ellipse's own axes, where the centre can be solved without the
  // rotation.
  const double x1 = cs * dx + sn * dy;
  const double y1 = -sn * dx + cs * dy;
  const double lambda = (x1 * x1) / (Rx * Rx) + (y1 * y1) / (Ry * Ry);
  // Radii too short to reach both ends grow by the same factor until they just do. From (0, 0) to
  // (4, 0) with radii of 1, lambda is 4, so both become 2 and the centre lies at (2, 0).
  if (lambda > 1) {
    Rx *= std::sqrt(lambda);
    Ry *= std::sqrt(lambda);
  }
  const double num = Rx * Rx * Ry * Ry - Rx * Rx * y1 * y1 - Ry * Ry * x1 * x1;
  const double den = Rx * Rx * y1 * y1 + Ry * Ry * x1 * x1;
  // After the radii have been enlarged the numerator is zero in theory and may round to just below
  // it; the max keeps the square root from giving NaN.
  double k = den > 0 ? std::sqrt(std::max(0.0, num / den)) : 0;
  // Two ellipses pass through both ends, and the sign picks the centre. From (1, 0) to (0, 1) with
  // radii of 1, small and sweeping, k stays 1 and the centre is (0, 0); with equal flags it would
  // be (1, 1).
  if (Large == Sweep)
    k = -k;
  const double cx1 = k * Rx * y1 / Ry;
  const double cy1 = -k * Ry * x1 / Rx;
  const double cx = cs * cx1 - sn * cy1 + (p0.X + P.X) / 2;
  const double cy = sn * cx1 + cs * cy1 + (p0.Y + P.Y) / 2;
  const auto angle = [](double ux, double uy, double vx, double vy) {
    return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
  };
  const double theta = angle(1, 0, (x1 - cx1) / Rx, (y1 - cy1) / Ry);
  // atan2 gives the shorter turn, between minus and plus half a turn. The adjustment below makes
  // its sign follow Sweep, so a quarter turn of +90 degrees without Sweep becomes -270.
  double delta = angle((x1 - cx1) / Rx, (y1 - cy1) / Ry, (-x1 - cx1) / Rx, (-y1 - cy1) / Ry);
  if (!Sweep && delta > 0)
    delta -= 2 * std::numbers::pi;
  else if (Sweep && delta < 0)
    delta += 2 * std::numbers::pi;
  // Radii so far apart or so small that their squares leave the doubles
  // give no centre: the arc is drawn as the line it degenerates to.
  if (!std::isfinite(delta) || !std::isfinite(theta) || !std::isfinite(cx) || !std::isfinite(cy) ||
      !std::isfinite(Rx) || !std::isfinite(Ry)) {
    LineTo(P);
    return true;
  }

  // One cubic per started quarter turn. The small subtraction keeps a quarter that rounding has
  // made slightly too long from being split in two.
  const int pieces = std::max(1, static_cast<int>(std::ceil(std::fabs(delta) / (std::numbers::pi / 2) - 1e-9)));
  const double step = delta / pieces;
  // The length of the control arms relative to the radius, about 0.5523 for a quarter turn. It
  // takes the sign of step, so the same formulas serve both directions.
  const double t = 4.0 / 3.0 * std::tan(step / 4);
  const auto point = [&](double ex, double ey) { return TVecPoint{cx + cs * ex - sn * ey, cy + sn * ex + cs * ey}; };
  double a = theta;
  for (int i = 0; i < pieces; ++i) {
    const double b = a + step;
    const double ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
    const TVecPoint c1 = point(Rx * (ca - t * sa), Ry * (sa + t * ca));
    const TVecPoint c2 = point(Rx * (cb + t * sb), Ry * (sb - t * cb));
    // The last piece ends on P itself, not on a computed point, so rounding leaves no gap before
    // the next segment.
    const TVecPoint end = i + 1 == pieces ? P : point(Rx * cb, Ry * sb);
    CubicTo(c1, c2, end);
    a = b;
  }
  return true;
}

namespace {

bool IsSpace(char c)
{
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// Takes any run of blanks and commas, so separators are optional and repeated commas count as one.
void SkipSeparators(std::string_view& text)
{
  while (!text.empty() && (IsSpace(text.front()) || text.front() == ','))
    text.remove_prefix(1);
}

bool IsDigit(char c)
{
  return c >= '0' && c <= '9';
}

}  // namespace

// Reads the longest number at the front of Text and moves Text past it, without skipping
// separators first. Packed data splits by itself: "1.5.5" gives 1.5 and leaves ".5", "1-2" gives 1
// and leaves "-2". Without digits it returns false and changes neither argument.
bool ReadSvgNumber(std::string_view& Text, double& Value)
{
  std::size_t i = 0;
  const std::size_t n = Text.size();
  bool negative = false;
  if (i < n && (Text[i] == '+' || Text[i] == '-'))
    negative = Text[i++] == '-';
  const std::size_t body = i;
  std::size_t digits = 0;
  while (i < n && IsDigit(Text[i]))
    ++i, ++digits;
  if (i < n && Text[i] == '.') {
    ++i;
    while (i < n && IsDigit(Text[i]))
      ++i, ++digits;
  }
  if (digits == 0)
    return false;
  // The exponent is taken only when digits follow it, so "2em" reads as 2 and leaves "em" for the
  // caller.
  if (i < n && (Text[i] == 'e' || Text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < n && (Text[j] == '+' || Text[j] == '-'))
      ++j;
    if (j < n && IsDigit(Text[j])) {
      while (j < n && IsDigit(Text[j]))
        ++j;
      i = j;
    }
  }
  // from_chars takes neither a leading "+" nor a bare leading "."; give it "0.5".
  std::string number = Text[body] == '.' ? "0" : "";
  number.append(Text.substr(body, i - body));
  double value = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  // from_chars stores no value when the number is out of range, so the exponent decides: "1e999"
  // becomes infinity, which the final check refuses, and "1e-999" becomes 0, which is accepted.
  if (error == std::errc::result_out_of_range)
    value = number.find_first_of("eE") != std::string::npos && number.find("e-") == std::string::npos &&
                    number.find("E-") == std::string::npos
                ? HUGE_VAL
                : 0;
  else if (error != std::errc())
    return false;
  (void)end;
  Value = negative ? -value : value;
  Text.remove_prefix(i);
  return std::isfinite(Value);
}

namespace {

// Takes exactly one character, because arc flags may be packed against what follows: "01.5.5" is
// the flags 0 and 1, then .5 and .5, where a number reader would take 01.5.
bool ReadFlag(std::string_view& text, bool& flag)
{
  SkipSeparators(text);
  if (text.empty() || (text.front() != '0' && text.front() != '1'))
    return false;
  flag = text.front() == '1';
  text.remove_prefix(1);
  return true;
}

// On false the text has already moved past the numbers that were read and values is partly filled,
// so the caller must drop the whole group.
bool ReadNumbers(std::string_view& text, double* values, int count)
{
  for (int i = 0; i < count; ++i) {
    SkipSeparators(text);
    if (!ReadSvgNumber(text, values[i]))
      return false;
  }
  return true;
}

}  // namespace

// Gives the byte offset of the first token that is neither a command letter nor a number, or of a
// number before any command: 5 for "M1 2 x". It checks tokens only, not how many numbers each
// command takes.
std::optional<std::size_t> PathDataFault(std::string_view Data)
{
  constexpr std::string_view Commands = "MmLlHhVvCcSsQqTtAaZz";
  std::string_view text = Data;
  bool command = false;
  while (true) {
    SkipSeparators(text);
    if (text.empty())
      break;
    // text is always a tail of Data, so the difference in length is the position.
    const std::size_t at = Data.size() - text.size();
    const char c = text.front();
    if (Commands.find(c) != std::string_view::npos) {
      command = true;
      text.remove_prefix(1);
      continue;
    }
    double value = 0;
    if (!command || !ReadSvgNumber(text, value))
      return at;
  }
  // Reached only when Data is empty or holds nothing but separators.
  if (!command)
    return std::size_t{0};
  return std::nullopt;
}

// Keeps what was read before the first error and drops the rest, including the group of numbers in
// which the error lies. A command letter stays in op, so further groups of numbers repeat it.
TVectorPath TVectorPath::Parse(std::string_view Data)
{
  TVectorPath path;
  std::string_view text = Data;
  char op = 0;
  TVecPoint current;
  TVecPoint lastControl;  // the previous curve's second control point
  char lastOp = 0;
  bool started = false;
  while (true) {
    SkipSeparators(text);
    if (text.empty())
      break;
    const char c = text.front();
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
      op = c;
      text.remove_prefix(1);
      if (op == 'Z' || op == 'z') {
        // A close before the first move is ignored. After a real one, relative commands count from
        // the start of the closed subpath.
        if (started) {
          path.Close();
          current = path.FStart;
        }
        lastOp = 'Z';
        continue;
      }
    } else if (op == 0 || op == 'Z' || op == 'z') {
      break;
    }
    const bool relative = op >= 'a';
    const char upper = static_cast<char>(relative ? op - 32 : op);
    // Nothing can be drawn before the first move, so data that starts with another drawing command
    // gives an empty path.
    if (!started && upper != 'M')
      break;
    const auto abs = [&](double x, double y) {
      return relative ? TVecPoint{current.X + x, current.Y + y} : TVecPoint{x, y};
    };
    double v[7];
    bool ok = true;
    switch (upper) {
    case 'M':
      if (!(ok = ReadNumbers(text, v, 2)))
        break;
      current = abs(v[0], v[1]);
      path.MoveTo(current);
      started = true;
      op = relative ? 'l' : 'L';  // further pairs are lines
      break;
    case 'L':
      if ((ok = ReadNumbers(text, v, 2)))
        path.LineTo(current = abs(v[0], v[1]));
      break;
    case 'H':
      if ((ok = ReadNumbers(text, v, 1)))
        path.LineTo(current = {relative ? current.X + v[0] : v[0], current.Y});
      break;
    case 'V':
      if ((ok = ReadNumbers(text, v, 1)))
        path.LineTo(current = {current.X, relative ? current.Y + v[0] : v[0]});
      break;
    case 'C':
      if ((ok = ReadNumbers(text, v, 6))) {
        const TVecPoint c1 = abs(v[0], v[1]);
        lastControl = abs(v[2], v[3]);
        path.CubicTo(c1, lastControl, current = abs(v[4], v[5]));
      }
      break;
    case 'S':
      if ((ok = ReadNumbers(text, v, 4))) {
        // A smooth curve mirrors the previous second control point about the current point: with
        // (8, 3) before (10, 0) the new one is (12, -3). After anything but a cubic it is the
        // current point itself.
        const TVecPoint c1 = lastOp == 'C' ? TVecPoint{2 * current.X - lastControl.X, 2 * current.Y - lastControl.Y}
                                           : current;
        lastControl = abs(v[0], v[1]);
        path.CubicTo(c1, lastControl, current = abs(v[2], v[3]));
      }
      break;
    case 'Q':
      if ((ok = ReadNumbers(text, v, 4))) {
        lastControl = abs(v[0], v[1]);
        path.QuadTo(lastControl, current = abs(v[2], v[3]));
      }
      break;
    case 'T':
      if ((ok = ReadNumbers(text, v, 2))) {
        // The mirrored point is stored even though the data never spells it out, since a following
        // T mirrors it in turn.
        lastControl = lastOp == 'Q' ? TVecPoint{2 * current.X - lastControl.X, 2 * current.Y - lastControl.Y}
                                    : current;
        path.QuadTo(lastControl, current = abs(v[0], v[1]));
      }
      break;
    case 'A': {
      bool large = false;
      bool sweep = false;
      // The flags must be read one by one between the numbers, hence the split into three values,
      // two flags and the end point in v[3] and v[4].
      ok = ReadNumbers(text, v, 3) && ReadFlag(text, large) && ReadFlag(text, sweep) && ReadNumbers(text, v + 3, 2);
      if (ok) {
        path.FCurrent = current;
        const TVecPoint end = abs(v[3], v[4]);
        // When ArcTo leaves the arc out, current must stay too, or later relative commands would
        // start from a point the path never reached.
        if (path.ArcTo(v[0], v[1], v[2], large, sweep, end))
          current = end;
      }
      break;
    }
    default:
      ok = false;
    }
    if (!ok)
      break;
    // S counts as C and T as Q, so that chains of smooth curves keep mirroring the control point
    // of the one before.
    lastOp = upper == 'S' ? 'C' : upper == 'T' ? 'Q' : upper;
  }
  return path;
}

// Mapping the control points maps the curves exactly, since the matrix is affine and arcs are
// already cubics. The start and current points are mapped as well so that the result can be
// extended.
TVectorPath TVectorPath::Mapped(const TVecMatrix& Matrix) const
{
  TVectorPath path = *this;
  for (TVecSegment& segment : path.FSegments)
    for (TVecPoint& p : segment.P)
      p = Matrix.Map(p);
  path.FStart = Matrix.Map(FStart);
  path.FCurrent = Matrix.Map(FCurrent);
  return path;
}

namespace {

// Adds the extremes of one coordinate of a Bezier curve (Degree 2 or 3)
// with the given control values, as parameters in (0, 1).
void CurveExtremes(const double* v, int degree, std::vector<double>& ts)
{
  // For the values 0, 10, 0 the denominator is -20 and t is 0.5, the peak. A zero denominator
  // means evenly spaced values, which have no turning point inside the curve.
  if (degree == 2) {
    const double den = v[0] - 2 * v[1] + v[2];
    if (den != 0) {
      const double t = (v[0] - v[1]) / den;
      if (t > 0 && t < 1)
        ts.push_back(t);
    }
    return;
  }
  // The derivative's roots: a t^2 + b t + c.
  const double a = -v[0] + 3 * v[1] - 3 * v[2] + v[3];
  // All three coefficients leave out the derivative's common factor 3, which does not move the
  // roots.
  const double b = 2 * (v[0] - 2 * v[1] + v[2]);
  const double c = v[1] - v[0];
  // With almost no square term the quadratic formula would divide by nearly zero, so the linear
  // equation is solved instead.
  if (std::fabs(a) < 1e-12) {
    if (b != 0 && -c / b > 0 && -c / b < 1)
      ts.push_back(-c / b);
    return;
  }
  const double disc = b * b - 4 * a * c;
  if (disc < 0)
    return;
  for (const double sign : {-1.0, 1.0}) {
    const double t = (-b + sign * std::sqrt(disc)) / (2 * a);
    if (t > 0 && t < 1)
      ts.push_back(t);
  }
}

TVecPoint CurveAt(const TVecPoint* p, int degree, double t)
{
  const double u = 1 - t;
  if (degree == 2)
    return {u * u * p[0].X + 2 * u * t * p[1].X + t * t * p[2].X, u * u * p[0].Y + 2 * u * t * p[1].Y + t * t * p[2].Y};
  return {u * u * u * p[0].X + 3 * u * u * t * p[1].X + 3 * u * t * t * p[2].X + t * t * t * p[3].X,
          u * u * u * p[0].Y + 3 * u * u * t * p[1].Y + 3 * u * t * t * p[2].Y + t * t * t * p[3].Y};
}

}  // namespace

// Gives the tight box of the curve, not of its control points: each curve adds its end point and
// the points where x or y turns. Its start was added by the segment before it.
TVecBounds TVectorPath::Bounds() const
{
  TVecBounds bounds;
  TVecPoint current;
  TVecPoint start;
  for (const TVecSegment& s : FSegments) {
    if (s.Op == 'Z') {
      current = start;
      continue;
    }
    if (s.Op == 'M') {
      start = current = s.P[0];
      bounds.Add(current);
      continue;
    }
    const int degree = s.Op == 'L' ? 1 : s.Op == 'Q' ? 2 : 3;
    // p[degree] is the segment's end point for lines and curves alike; the entries beyond it are
    // not used.
    TVecPoint p[4] = {current, s.P[0], s.P[1], s.P[2]};
    bounds.Add(p[degree]);
    if (degree > 1) {
      std::vector<double> ts;
      double xs[4] = {p[0].X, p[1].X, p[2].X, p[3].X};
      double ys[4] = {p[0].Y, p[1].Y, p[2].Y, p[3].Y};
      CurveExtremes(xs, degree, ts);
      CurveExtremes(ys, degree, ts);
      // Turning points of x and of y share one list. Adding both coordinates at each is harmless,
      // since every such point lies on the curve.
      for (const double t : ts)
        bounds.Add(CurveAt(p, degree, t));
    }
    current = p[degree];
  }
  return bounds;
}

std::string PlainNumber(double Value, int Decimals)
{
  char buffer[64];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, Value, std::chars_format::fixed, Decimals);
  if (error != std::errc())
    return "0";
  std::string text(buffer, end);
  // Zeros are cut only after a decimal point, so "100" keeps its own, while "1.500" becomes "1.5"
  // and "2.000" becomes "2".
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0')
      text.pop_back();
    if (text.back() == '.')
      text.pop_back();
  }
  // A tiny negative value rounds to "-0.000" and is cut to "-0"; it must read the same as zero.
  if (text == "-0")
    text = "0";
  return text;
}

// Writes absolute commands with the letter repeated for each segment, so a letter always separates
// one segment from the next, as in "M0,0L10,0Z".
std::string TVectorPath::Text(int Decimals) const
{
  std::string text;
  const auto point = [&](TVecPoint p) {
    text += PlainNumber(p.X, Decimals);
    text += ',';
    text += PlainNumber(p.Y, Decimals);
  };
  for (const TVecSegment& s : FSegments) {
    text += s.Op;
    const int count = s.Op == 'Z' ? 0 : s.Op == 'Q' ? 2 : s.Op == 'C' ? 3 : 1;
    for (int i = 0; i < count; ++i) {
      if (i > 0)
        text += ' ';
      point(s.P[i]);
    }
  }
  return text;
}

// Runs clockwise where y points down, from the top edge. A rectangle without a positive width and
// height, NaN included, gives an empty path.
TVectorPath RectPath(double X, double Y, double W, double H, double Rx, double Ry)
{
  TVectorPath path;
  if (!(W > 0 && H > 0))
    return path;
  // Each radius is limited to half its side, so opposite corners cannot overlap: 8 by 8 on a 10 by
  // 4 rectangle becomes 5 by 2. If either is zero or less, the corners are square.
  Rx = std::min(Rx, W / 2);
  Ry = std::min(Ry, H / 2);
  if (Rx <= 0 || Ry <= 0) {
    path.MoveTo({X, Y});
    path.LineTo({X + W, Y});
    path.LineTo({X + W, Y + H});
    path.LineTo({X, Y + H});
    path.Close();
    return path;
  }
  path.MoveTo({X + Rx, Y});
  path.LineTo({X + W - Rx, Y});
  path.ArcTo(Rx, Ry, 0, false, true, {X + W, Y + Ry});
  path.LineTo({X + W, Y + H - Ry});
  path.ArcTo(Rx, Ry, 0, false, true, {X + W - Rx, Y + H});
  path.LineTo({X + Rx, Y + H});
  path.ArcTo(Rx, Ry, 0, false, true, {X, Y + H - Ry});
  path.LineTo({X, Y + Ry});
  path.ArcTo(Rx, Ry, 0, false, true, {X + Rx, Y});
  path.Close();
  return path;
}

// Four quarter arcs from the rightmost point. A single arc could not draw the full turn, because
// ArcTo adds nothing when both ends are equal.
TVectorPath EllipsePath(double Cx, double Cy, double Rx, double Ry)
{
  TVectorPath path;
  if (!(Rx > 0 && Ry > 0))
    return path;
  path.MoveTo({Cx + Rx, Cy});
  path.ArcTo(Rx, Ry, 0, false, true, {Cx, Cy + Ry});
  path.ArcTo(Rx, Ry, 0, false, true, {Cx - Rx, Cy});
  path.ArcTo(Rx, Ry, 0, false, true, {Cx, Cy - Ry});
  path.ArcTo(Rx, Ry, 0, false, true, {Cx + Rx, Cy});
  path.Close();
  return path;
}

TVectorPath PolyPath(std::string_view Points, bool Closed)
{
  TVectorPath path;
  std::string_view text = Points;
  double v[2];
  // Reading ends at the first incomplete pair, so "0,0 10,0 5" gives two points and the odd number
  // is dropped.
  while (ReadNumbers(text, v, 2)) {
    if (path.Empty())
      path.MoveTo({v[0], v[1]});
    else
      path.LineTo({v[0], v[1]});
  }
  if (Closed && !path.Empty())
    path.Close();
  return path;
}

}  // namespace quillfen
