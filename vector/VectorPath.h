// Path geometry shared by the SVG converter and the VectorDrawable reader:
// SVG path data parsed into absolute moves, lines, quadratic and cubic
// curves (arcs become cubics, so that any affine matrix maps a path exactly
// by mapping its points), the basic shapes, bounds, and path data written
// back as plain decimals that every Android version parses.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillfen {

struct TVecPoint {
  double X = 0;
  double Y = 0;
};

// x' = A x + C y + E, y' = B x + D y + F, as SVG's matrix(a b c d e f).
struct TVecMatrix {
  double A = 1, B = 0, C = 0, D = 1, E = 0, F = 0;

  [[nodiscard]] static TVecMatrix Translate(double X, double Y) { return {1, 0, 0, 1, X, Y}; }
  [[nodiscard]] static TVecMatrix Scale(double X, double Y) { return {X, 0, 0, Y, 0, 0}; }
  [[nodiscard]] static TVecMatrix Rotate(double Degrees);
  [[nodiscard]] TVecPoint Map(TVecPoint P) const { return {A * P.X + C * P.Y + E, B * P.X + D * P.Y + F}; }
  [[nodiscard]] bool IsIdentity() const { return A == 1 && B == 0 && C == 0 && D == 1 && E == 0 && F == 0; }
  [[nodiscard]] double Determinant() const { return A * D - B * C; }
  // How a stroke's width scales under the matrix as Android draws it: the
  // area scale over the longer axis (one width whatever the direction).
  [[nodiscard]] double StrokeScale() const;
  // Rotation and scale only, no skew: its axes stay perpendicular.
  [[nodiscard]] bool IsOrthogonal() const;
  // Rotation and one scale for both axes.
  [[nodiscard]] bool IsSimilarity() const;
  // The inverse; the identity for a matrix that has none.
  [[nodiscard]] TVecMatrix Inverted() const;
};

// This then That: That applied to the result of This... written as SVG
// nests them: Outer * Inner maps by Inner first.
[[nodiscard]] TVecMatrix operator*(const TVecMatrix& Outer, const TVecMatrix& Inner);

struct TVecSegment {
  char Op;         // 'M', 'L', 'Q', 'C' or 'Z'
  TVecPoint P[3];  // the points the operation takes, end point last
};

struct TVecBounds {
  double Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool Empty = true;
  void Add(TVecPoint P);
  [[nodiscard]] bool Overlaps(const TVecBounds& Other) const;
};

class TVectorPath {
public:
  // SVG path data; like SVG renderers, a fault ends the path where it
  // stands and what came before is kept.
  [[nodiscard]] static TVectorPath Parse(std::string_view Data);

  void MoveTo(TVecPoint P);
  void LineTo(TVecPoint P);
  void QuadTo(TVecPoint C, TVecPoint P);
  void CubicTo(TVecPoint C1, TVecPoint C2, TVecPoint P);
  // SVG's endpoint arc from the current point; a zero radius gives a line.
  // False when it is left out (a rotation with no direction in radians).
  bool ArcTo(double Rx, double Ry, double Rotation, bool Large, bool Sweep, TVecPoint P);
  void Close();
  void Append(const TVectorPath& Other);

  [[nodiscard]] bool Empty() const { return FSegments.empty(); }
  [[nodiscard]] const std::vector<TVecSegment>& Segments() const { return FSegments; }
  [[nodiscard]] TVectorPath Mapped(const TVecMatrix& Matrix) const;
  // The tight bounds of the outline (curve extremes, not control points).
  [[nodiscard]] TVecBounds Bounds() const;
  // Absolute commands with Decimals digits after the point at most.
  [[nodiscard]] std::string Text(int Decimals) const;

private:
  std::vector<TVecSegment> FSegments;
  TVecPoint FStart;    // of the current subpath
  TVecPoint FCurrent;
};

// Where Android's own parser of a vector drawable's pathData stops: the
// byte offset of the first that is neither a command letter (MLHVCSQTAZ in
// either case) nor part of a number between them, or 0 for data that holds
// no command at all; nothing when all of it reads. Android refuses such a
// drawable when it inflates it, so a reader of vector drawables refuses it
// too, where SVG's lenient Parse would draw what comes before the fault.
[[nodiscard]] std::optional<std::size_t> PathDataFault(std::string_view Data);

// The basic shapes as SVG defines their outlines.
[[nodiscard]] TVectorPath RectPath(double X, double Y, double W, double H, double Rx, double Ry);
[[nodiscard]] TVectorPath EllipsePath(double Cx, double Cy, double Rx, double Ry);
// "x1,y1 x2,y2 ...": a polyline, closed for a polygon.
[[nodiscard]] TVectorPath PolyPath(std::string_view Points, bool Closed);

// Value as a plain decimal: at most Decimals digits after the point, no
// exponent, no leading ".", no trailing zeros, "0" rather than "-0".
[[nodiscard]] std::string PlainNumber(double Value, int Decimals);

// Reads the SVG number at the start of Text (sign, digits, point, exponent),
// moving past it; false when none stands there. Locale-independent.
[[nodiscard]] bool ReadSvgNumber(std::string_view& Text, double& Value);

}  // namespace quillfen
