// Vector drawables drawn by the tool against an SVG written by hand for the
// same picture, as Android draws it.
#include "vector/ImageFile.h"
#include "vector/VectorImage.h"
#include "vector/VectorPath.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <sys/stat.h>

#include <cmath>

namespace quillfen {
namespace {


// Wraps body in a vector root of 24 by 24 dp with a 24 by 24 viewport. The text in root is put
// inside the opening tag, so it has to be attributes, as the android:alpha and android:tint of the
// last drawing are.
std::string Vector(const std::string& body, const std::string& root = {})
{
  return R"~(<vector xmlns:android="http://schemas.android.com/apk/res/android"
    xmlns:aapt="http://schemas.android.com/aapt" android:width="24dp" android:height="24dp"
    android:viewportWidth="24" android:viewportHeight="24" )~" +
         root + ">" + body + "</vector>";
}

// Wraps body in an SVG with the same 24 by 24 coordinates as Vector gives, so numbers in path data
// mean the same place in both drawings and can be compared by eye.
std::string Svg(const std::string& body)
{
  return R"~(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24">)~" + body +
         "</svg>";
}

// One picture written twice. Both strings hold whole documents, already wrapped by Vector and Svg,
// not just their bodies.
struct TCase {
  // Becomes the last part of the gtest name, so it may hold only letters, digits and underscores
  // and has to differ from the other rows.
  const char* Name;
  std::string Vector;
  std::string Svg;
};

// Named in test output by its name: gtest would otherwise print the object's
// bytes, the strings' unused buffers included.
void PrintTo(const TCase& Case, std::ostream* Out)
{
  *Out << Case.Name;
}

// Adds nothing to the gtest base: each drawing needs only its parameter.
class VectorDrawings : public ::testing::TestWithParam<TCase> {};

// Draws both documents at one size and compares the pixels. The expected side is parsed straight
// from the handwritten SVG, so a mistake in turning a vector into SVG can't appear on both sides
// and cancel out.
TEST_P(VectorDrawings, DrawLikeAnIndependentDrawing)
{
  const TCase& c = GetParam();
  const TVectorImage vector(c.Vector);
  const TSvgImage reference(c.Svg);
  // 96 pixels over 24 units give 4 pixels a unit, so the whole-number edges in the cases fall on
  // pixel borders.
  const TDrawingDifference difference = CompareDrawings(vector.Image().Render(96, 96), reference.Render(96, 96));
  // A small bound instead of equality, because the two sides reach a shape by different numbers,
  // such as an alpha of 128/255 x 0.5 against 0.25. On failure the SVG made from the vector is
  // printed, to be read beside the handwritten one.
  EXPECT_LE(difference.Share(), 0.002) << difference.Text() << "\n" << vector.Svg();
}

// Numbers behind the expected drawings: the alpha is 128/255 x 0.5, about 0.25. The group's pivot
// and translation add up to 12 + 2 = 14, and the pivot is taken off again innermost. The trimmed
// line is 20 long from x = 2, so 0.25 and 0.75 fall at 7 and 17. With the offset, 0 to 0.5 becomes
// 0.75 to 1.25, which wraps into 17 to 22 and 2 to 7. The tint replaces red with blue, and the
// root alpha then halves it.
INSTANTIATE_TEST_SUITE_P(
    Features, VectorDrawings,
    ::testing::Values(
        TCase{"fill_type_and_alpha",
              Vector(R"~(<path android:fillColor="#80FF0000" android:fillAlpha="0.5" android:fillType="evenOdd"
                          android:pathData="M2,2h20v20h-20z M6,6h12v12h-12z"/>)~"),
              Svg(R"~(<path fill="#f00" fill-opacity="0.25" fill-rule="evenodd" d="M2,2h20v20h-20z M6,6h12v12h-12z"/>)~")},
        TCase{"strokes",
              Vector(R"~(<path android:strokeColor="#0000FF" android:strokeWidth="2" android:strokeLineCap="round"
                          android:strokeLineJoin="bevel" android:pathData="M3,20 L12,4 L21,20"/>)~"),
              Svg(R"~(<path fill="none" stroke="#00f" stroke-width="2" stroke-linecap="round" stroke-linejoin="bevel"
                        d="M3,20 L12,4 L21,20"/>)~")},
        TCase{"groups_with_pivots",
              Vector(R"~(<group android:rotation="45" android:pivotX="12" android:pivotY="12"
                          android:scaleX="0.5" android:scaleY="0.5" android:translateX="2">
                          <path android:fillColor="#00FF00" android:pathData="M4,4h16v16h-16z"/></group>)~"),
              Svg(R"~(<path fill="#0f0" transform="translate(14 12) rotate(45) scale(0.5) translate(-12 -12)"
                        d="M4,4h16v16h-16z"/>)~")},
        TCase{"stroke_under_a_scaled_group",
              // Android keeps one stroke width under an uneven scale: the
              // area scale over the longer axis, here 2 x 1 / 2 = 1.
              Vector(R"~(<group android:scaleX="2"><path android:strokeColor="#000000" android:strokeWidth="2"
                          android:pathData="M2,4 L10,4 M2,12 L2,20"/></group>)~"),
              Svg(R"~(<path fill="none" stroke="#000" stroke-width="2" d="M4,4 L20,4 M4,12 L4,20"/>)~")},
        TCase{"clip_path_clips_the_rest_of_its_group",
              Vector(R"~(<path android:fillColor="#0000FF" android:pathData="M0,0h24v4h-24z"/><group>
                          <clip-path android:pathData="M0,0h12v24h-12z"/>
                          <path android:fillColor="#FF0000" android:pathData="M0,8h24v8h-24z"/></group>
                          <path android:fillColor="#00FF00" android:pathData="M0,20h24v4h-24z"/>)~"),
              Svg(R"~(<rect width="24" height="4" fill="#00f"/><rect y="8" width="12" height="8" fill="#f00"/>
                        <rect y="20" width="24" height="4" fill="#0f0"/>)~")},
        TCase{"gradients",
              Vector(R"~(<path android:pathData="M0,0h24v12h-24z"><aapt:attr name="android:fillColor">
                          <gradient android:type="linear" android:startX="0" android:startY="0" android:endX="24"
                          android:endY="0" android:startColor="#FFFF0000" android:endColor="#FF0000FF"/></aapt:attr></path>
                          <path android:pathData="M0,12h24v12h-24z"><aapt:attr name="android:fillColor">
                          <gradient android:type="radial" android:centerX="12" android:centerY="18"
                          android:gradientRadius="8" android:tileMode="mirror">
                          <item android:offset="0" android:color="#FFFFFFFF"/>
                          <item android:offset="1" android:color="#FF008000"/></gradient></aapt:attr></path>)~"),
              Svg(R"~(<linearGradient id="a" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="24" y2="0">
                        <stop offset="0" stop-color="red"/><stop offset="1" stop-color="blue"/></linearGradient>
                        <radialGradient id="b" gradientUnits="userSpaceOnUse" cx="12" cy="18" r="8" spreadMethod="reflect">
                        <stop offset="0" stop-color="white"/><stop offset="1" stop-color="green"/></radialGradient>
                        <rect width="24" height="12" fill="url(#a)"/><rect y="12" width="24" height="12" fill="url(#b)"/>)~")},
        TCase{"trimmed_path",
              Vector(R"~(<path android:strokeColor="#000000" android:strokeWidth="2" android:trimPathStart="0.25"
                          android:trimPathEnd="0.75" android:pathData="M2,12 L22,12"/>)~"),
              Svg(R"~(<path stroke="#000" stroke-width="2" d="M7,12 L17,12"/>)~")},
        TCase{"trimmed_path_with_offset_wraps",
              Vector(R"~(<path android:strokeColor="#000000" android:strokeWidth="2" android:trimPathStart="0"
                          android:trimPathEnd="0.5" android:trimPathOffset="0.75" android:pathData="M2,12 L22,12"/>)~"),
              Svg(R"~(<path stroke="#000" stroke-width="2" d="M2,12 L7,12 M17,12 L22,12"/>)~")},
        TCase{"root_alpha_and_tint",
              Vector(R"~(<path android:fillColor="#FF0000" android:pathData="M4,4h16v16h-16z"/>)~",
                     R"~(android:alpha="0.5" android:tint="#0000FF")~"),
              Svg(R"~(<rect x="4" y="4" width="16" height="16" fill="#00f" opacity="0.5"/>)~")}),
    [](const auto& row) { return std::string(row.param.Name); });

// Each document must be refused by the constructor with exactly this message, so a change of
// wording in the reader has to be made here too. In "Q banana" the offset is 2 because the command
// and the blank before the bad word take 0 and 1.
TEST(VectorImage, RefusesWhatOnlyTheAppCanResolve)
{
  const struct {
    std::string Xml;
    // A std::string, so that comparing it with what() compares the text and not two pointers.
    std::string Cause;
  } cases[] = {
      {Vector(R"~(<path android:fillColor="?attr/colorControlNormal" android:pathData="M0,0h4v4z"/>)~"),
       "vector drawable: the colour \"?attr/colorControlNormal\" is a theme attribute, which only the app's theme "
       "resolves"},
      {Vector(R"~(<path android:fillColor="@color/brand" android:pathData="M0,0h4v4z"/>)~"),
       "vector drawable: the colour \"@color/brand\" is not defined in the module's values"},
      {R"~(<vector xmlns:android="http://schemas.android.com/apk/res/android" android:width="24dp"/>)~",
       "vector drawable: the vector has no android:height above 0"},
      {"<selector/>", "vector drawable: the root element is not <vector>"},
      // Android refuses path data it cannot read when the
      // app inflates the drawable; drawn here it would be three clear copies.
      {Vector(R"~(<path android:fillColor="#FF0000" android:pathData="Q banana"/>)~"),
       "vector drawable: line 3: <path>'s pathData is not path data at offset 2 (\"banana\")"},
      {Vector(R"~(<clip-path android:pathData="  "/><path android:fillColor="#F00" android:pathData="M0,0h4v4z"/>)~"),
       "vector drawable: line 3: <clip-path>'s pathData is not path data (it is empty)"},
  };
  for (const auto& c : cases) {
    try {
      const TVectorImage image(c.Xml);
      // Reached only when the constructor accepted the document. ADD_FAILURE does not end the
      // test, so the remaining rows still run.
      ADD_FAILURE() << c.Xml;
    } catch (const EImageError& error) {
      EXPECT_EQ(error.what(), c.Cause);
    }
  }
  // The same reference that was refused above is accepted once a resolver knows it. The resolver
  // is given the bare name, "brand", without the "@color/" before it.
  const TVectorImage resolved(Vector(R"~(<path android:fillColor="@color/brand" android:pathData="M0,0h4v4z"/>)~"),
                              [](std::string_view name) -> std::optional<std::string> {
                                // An unknown name is answered with nullopt, which is different
                                // from a colour with empty text.
                                return name == "brand" ? std::optional<std::string>("#FF00FF") : std::nullopt;
                              });
  EXPECT_NE(resolved.Svg().find("#FF00FF"), std::string::npos);
}

// A project's vector is bounded before its tree is built: a foreground of
// more paths than the project's limit is refused without parsing it.
TEST(VectorImage, AProjectsVectorIsBoundedBeforeItIsParsed)
{
  std::string paths;
  // The <= is deliberate: counting from 0 up to and including the limit makes one path more than
  // is allowed, 100001 for a limit of 100000.
  for (int i = 0; i <= ProjectLimits.SvgElements; ++i)
    paths += "<path android:fillColor=\"#F00\" android:pathData=\"M0,0h1v1z\"/>";
  try {
    // The empty resolver is enough here, as the paths use a literal colour. The limits are the
    // argument under test.
    const TVectorImage image(Vector(paths), {}, ProjectLimits);
    ADD_FAILURE() << "parsed";
  } catch (const EImageError& error) {
    // what() is wrapped in a std::string because EXPECT_EQ on two char pointers would compare
    // addresses. The number is written out, so it has to follow any change of
    // ProjectLimits.SvgElements.
    EXPECT_EQ(std::string(error.what()), "vector drawable: more than 100000 elements");
  }
}

// The first file's value of a name stands; <item type="color"> counts.
TEST(VectorImage, ColoursOfValuesTexts)
{
  // The blanks around the value are part of the case: the resolver must return "#123456" without
  // them.
  const std::string first = "<resources><color name=\"brand\"> #123456 </color></resources>";
  // Repeats "brand" with another value, which must lose to the first text, and adds "accent",
  // which only this text has.
  const std::string second = "<resources><color name=\"brand\">#000000</color>"
                             "<item name=\"accent\" type=\"color\">#FF0000</item></resources>";
  // The order of the list decides which value stands. The last text cannot be parsed, and it must
  // neither throw nor cost the colours of the other two.
  const TColorResolver colours = ValuesColors({first, second, "not XML"});
  EXPECT_EQ(colours("brand"), std::optional<std::string>("#123456"));
  EXPECT_EQ(colours("accent"), std::optional<std::string>("#FF0000"));
  EXPECT_EQ(colours("missing"), std::nullopt);
}

// PathDataFault gives the offset of the first thing that cannot be read, or nullopt when all of
// the data can. For a bad number that is where the number starts: in "M0 0 L1e999 4" the L is at
// 5, and 1e999, too large for a double, is reported at 6.
TEST(VectorPath, FindsWhereAndroidStopsReadingPathData)
{
  const struct {
    const char* Data;
    // Optional because 0 is a real answer: empty data, data of separators only and data that
    // starts with a number all fail at offset 0.
    std::optional<std::size_t> Fault;
  } cases[] = {
      {"M0,0 L4,4 z", std::nullopt},
      {"m1-2.5.5l1e2,3E-1h4v4Z", std::nullopt},  // numbers run together as Android reads them
      {"L4,4", std::nullopt},                      // Android starts at the origin
      {"Q banana", 2},
      {"", 0},
      {" , ", 0},
      {"0 0 L4 4", 0},
      {"M0 0 L4 4 #", 10},
      {"M0 0 e", 5},
      {"M0 0 L1e999 4", 6},
      {"M0 0 X4 4", 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Data);
    EXPECT_EQ(PathDataFault(c.Data), c.Fault);
  }
}

TEST(VectorPath, ArcsOfExtremeRotationOrRadiiStayFinite)
{
  // A rotation of 1e308 degrees, or radii whose squares
  // leave the doubles, once turned NaN into a count of pieces. An arc with
  // no direction is left out, as librsvg leaves it; one with no centre is
  // the line it degenerates to.
  const struct {
    const char* Data;
    // The whole expected path, or null where only the end point is fixed. The circle of radius
    // 1e200 is such a row: its squared radius, 1e400, is beyond a double, but the arc must still
    // arrive at 10,10.
    const char* Text;
  } cases[] = {
      {"M0 0 A4 2 1e308 0 1 10 10 L5 5", "M0,0L5,5"},
      {"M0 0 A1e-308 1e-308 0 0 1 10 10", "M0,0L10,10"},
      {"M0 0 A1e308 1e-308 30 1 0 10 10", "M0,0L10,10"},
      {"M0 0 A1e200 1e200 0 0 1 10 10", nullptr},
  };
  // Each arc runs from 0,0 to 10,10. The first row goes on to 5,5, so that leaving the arc out
  // shows as a line straight from the origin.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Data);
    const TVectorPath path = TVectorPath::Parse(c.Data);
    for (const TVecSegment& segment : path.Segments())
      for (const TVecPoint& p : segment.P) {
        // isfinite rejects NaN as well as both infinities, so one check covers every way the
        // arithmetic can leave the doubles.
        EXPECT_TRUE(std::isfinite(p.X));
        EXPECT_TRUE(std::isfinite(p.Y));
      }
    if (c.Text)
      EXPECT_EQ(path.Text(2), c.Text);
    else
      EXPECT_TRUE(path.Text(2).ends_with("10,10")) << path.Text(2);
  }
}

// Follows a vector through TImageFile, first alone in a folder and then inside a resources tree,
// where its colours are looked up by the callback the caller passes.
TEST(VectorImage, IsASourceDrawnAtItsSizeInDp)
{
  const test::TTempDir dir;
  // The declaration and the comment stand before the root, so the file can't be recognised by its
  // first bytes being "<vector".
  test::WriteFileBytes(dir / "ic.xml",
                       "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- made by hand -->\n" +
                           Vector(R"~(<path android:fillColor="#FF0000" android:pathData="M0,0h12v24h-12z"/>)~"));
  TImageFile file(dir / "ic.xml");
  // One dp counts as one pixel here: 24dp gives 24.
  EXPECT_EQ(file.Width(), 24);
  EXPECT_EQ(file.Height(), 24);
  // ASSERT and not EXPECT, since the next line follows the pointer.
  ASSERT_NE(file.Svg(), nullptr);
  const TAlphaBitmap big = file.Svg()->Render(96, 96);
  // At 4 pixels a unit the red half, 0 to 12, covers columns 0 to 47. Column 10 is inside it and
  // column 60 is outside and fully clear. TBGRAPixel takes blue first, so 0, 0, 255, 255 is opaque
  // red.
  EXPECT_EQ(big.ScanLine(50)[10], (TBGRAPixel{0, 0, 255, 255}));
  EXPECT_EQ(big.ScanLine(50)[60].alpha, 0);

  // In a project, its colour resources come from the values beside it.
  dir.MakeDir("res/drawable");
  dir.MakeDir("res/values");
  // "brand" refers to "blue", which is declared after it, so the resolver has to follow a
  // reference to a later entry before it has a colour.
  test::WriteFileBytes(dir / "res/values/colors.xml",
                       R"~(<resources><color name="brand">@color/blue</color><color name="blue">#0000FF</color>
                           </resources>)~");
  test::WriteFileBytes(dir / "res/drawable/ic.xml",
                       Vector(R"~(<path android:fillColor="@color/brand" android:pathData="M0,0h24v24h-24z"/>)~"));
  // The colours are asked for the resources folder the drawable is in.
  std::string asked;
  // Declared before the callback, which captures it by reference and reads it when the image is
  // loaded.
  const std::string values = test::ReadFileBytes(dir / "res/values/colors.xml");
  // Records the folder it is asked for, so that the path can be checked as well as the colour.
  const TColoursOf colours = [&](const std::string& resources) {
    asked = resources;
    return ValuesColors({values});
  };
  // The drawable is in res/drawable, so the folder asked for must be the one above that, res,
  // which is also the parent of values.
  TImageFile themed(dir / "res/drawable/ic.xml", TInputKinds::RegularOnly, SourceLimits, colours);
  EXPECT_EQ(asked, dir / "res");
  ASSERT_NE(themed.Svg(), nullptr);
  // The path fills the whole viewport, so a pixel in the middle of a 4 by 4 drawing is plain
  // colour with no edge in it. Blue is the first channel.
  EXPECT_EQ(themed.Svg()->Render(4, 4).ScanLine(2)[2], (TBGRAPixel{255, 0, 0, 255}));

  // Well-formed XML with another root: the .xml ending alone must not make a file an image.
  test::WriteFileBytes(dir / "other.xml", "<resources/>");
  EXPECT_THROW(TImageFile(dir / "other.xml"), EImageError);
}

}  // namespace
}  // namespace quillfen
