// The SVG converter judged three ways: Android's build accepts each result,
// the result draws like its source, and what a vector drawable cannot hold
// is refused with its line.
#include "vector/SvgToVector.h"
#include "vector/VectorImage.h"
#include "vector/VectorPath.h"
#include "tests/support/Aapt2.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace quillfen {
namespace {

std::string Svg(const std::string& body, const std::string& root = R"~(viewBox="0 0 24 24")~")
{
  return R"~(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" )~" + root + ">" +
         body + "</svg>";
}

struct TFixture {
  // Serves as the test's name and as the name of the resource file too. Android accepts only
  // lower-case letters, digits and underscores there, so a new fixture has to keep to them.
  const char* Name;
  std::string Source;
  // The lowest Android API level the result is linked for. The fixtures with clip paths and
  // gradients set 24 instead.
  int MinSdk = 21;
};

// Named in test output by its name: gtest would otherwise print the object's
// bytes, padding and the strings' unused buffers included.
void PrintTo(const TFixture& Fixture, std::ostream* Out)
{
  *Out << Fixture.Name;
}

// The list is a local static because the suite's instantiation asks for it while gtest registers
// its tests, before main runs. It is then built on first use, whatever the order of the other
// static objects.
const std::vector<TFixture>& Fixtures()
{
  // Some sources are there for one fine point. In the styles, #b stays orange because !important
  // beats the inline blue. In the clip paths, #dot is used before it is defined. In the units, the
  // root is 1in, or 96 units, wide, so 50% is 48. The last one fits a square view box into a 48 by
  // 24 image, with an origin away from zero.
  static const std::vector<TFixture> fixtures = {
      {"path_commands",
       Svg(R"~(<path d="M2 2h8v8H2z m10 0 l8 0 0 8 -8 0 z M2 14 C4 12 8 12 10 14 S 8 22 2 22 Z
                      M12 14 Q16 10 20 14 T 20 22 L12 22 z M14 17 a3 2 30 1 0 4 0 A 2 2 0 0 1 14 17"/>)~")},
      {"shapes",
       Svg(R"~(<rect x="1" y="1" width="10" height="6" rx="2"/><rect x="13" y="1" width="10" height="6" rx="3" ry="1"/>
              <circle cx="6" cy="13" r="4"/><ellipse cx="18" cy="13" rx="5" ry="3"/>
              <line x1="1" y1="19" x2="11" y2="23" stroke="black" stroke-width="1.5"/>
              <polyline points="13,23 15,18 17,23 19,18" fill="none" stroke="#000"/>
              <polygon points="20,18 23,18 23,23"/>)~")},
      {"transforms",
       Svg(R"~(<g transform="translate(12 12) rotate(30) scale(1.5)"><rect x="-4" y="-4" width="8" height="8"/>
              <circle r="2" cx="5" fill="red" stroke="blue" stroke-width="0.5"/></g>
              <rect x="2" y="2" width="5" height="5" transform="matrix(1 0.3 0.2 1 0 0)" fill="green"/>
              <rect x="16" y="1" width="4" height="4" transform="skewX(20)"/>
              <rect x="1" y="18" width="4" height="4" transform="scale(2 1)" fill="navy"/>)~")},
      {"colours",
       Svg(R"~(<rect x="0" y="0" width="6" height="6" fill="rebeccapurple"/>
              <rect x="6" y="0" width="6" height="6" fill="rgb(255, 128, 0)"/>
              <rect x="12" y="0" width="6" height="6" fill="rgba(0,0,255,0.5)"/>
              <rect x="18" y="0" width="6" height="6" fill="hsl(120, 100%, 25%)"/>
              <rect x="0" y="6" width="6" height="6" fill="#f0a8"/>
              <rect x="6" y="6" width="6" height="6" fill="#12345680"/>
              <g color="teal"><rect x="12" y="6" width="6" height="6" fill="currentColor"/></g>
              <rect x="18" y="6" width="6" height="6" fill="currentColor"/>
              <rect x="0" y="12" width="6" height="6" fill="none" stroke="rgb(10%, 50%, 90%)"/>
              <rect x="6" y="12" width="6" height="6" fill="TRANSPARENT" stroke="currentColor"/>)~")},
      {"opacities",
       Svg(R"~(<rect width="10" height="10" fill="red" fill-opacity="0.5"/>
              <rect x="12" width="10" height="10" fill="none" stroke="blue" stroke-width="2" stroke-opacity="0.4"/>
              <rect y="12" width="10" height="10" opacity="0.3"/>
              <g opacity="0.5"><circle cx="17" cy="17" r="3"/><circle cx="22" cy="22" r="1.5" fill="green"/></g>)~")},
      {"strokes",
       Svg(R"~(<g fill="none" stroke="black" stroke-width="2">
              <path d="M2 6 L8 2 L14 6" stroke-linecap="round" stroke-linejoin="round"/>
              <path d="M2 12 L8 8 L14 12" stroke-linecap="square" stroke-linejoin="bevel"/>
              <path d="M2 20 L12 14 L22 20" stroke-miterlimit="10"/>
              <path d="M16 2 L22 4 L16 6" stroke-linejoin="miter" stroke-miterlimit="1"/></g>)~")},
      {"fill_rule",
       Svg(R"~(<path fill-rule="evenodd" d="M2 2H22V22H2Z M6 6H18V18H6Z"/>
              <g fill-rule="evenodd"><path d="M8 8H16V16H8Z M10 10H14V14H10Z" fill="red"/></g>)~")},
      {"styles",
       Svg(R"~(<style>
                /* sheet rules */ .a { fill: #c00; stroke: #00f; stroke-width: 1 }
                rect { fill: green }  #b { fill: orange !important } g > .c { fill: purple }
                @media print { rect { fill: black } }
              </style>
              <rect class="a" width="8" height="8"/><rect x="8" width="8" height="8"/>
              <rect id="b" x="16" width="8" height="8" style="fill: blue"/>
              <g fill="yellow" stroke="black"><circle cx="4" cy="14" r="3" class="c"/><circle cx="12" cy="14" r="3"/>
              <circle cx="20" cy="14" r="3" style="stroke: none; fill: inherit"/></g>
              <rect y="19" width="24" height="5" fill="#888" style="fill:#0a0;fill-opacity:.5"/>)~")},
      {"use_defs_symbol",
       Svg(R"~(<defs><path id="tri" d="M0 0 L6 0 L3 5 Z"/><g id="pair"><circle r="2" cx="2" cy="2"/>
              <circle r="2" cx="7" cy="2"/></g>
              <symbol id="star" viewBox="0 0 10 10"><path d="M5 0 L6 4 L10 5 L6 6 L5 10 L4 6 L0 5 L4 4 Z"/></symbol></defs>
              <use href="#tri" x="1" y="1" fill="red"/><use xlink:href="#tri" transform="translate(14 1) rotate(10)"/>
              <use href="#pair" y="10"/><use href="#star" x="12" y="12" width="12" height="12" fill="blue"/>)~")},
      {"nested_svg",
       Svg(R"~(<svg x="2" y="2" width="10" height="10" viewBox="0 0 100 100"><circle cx="50" cy="50" r="60"/></svg>
              <svg x="12" y="12" width="12" height="6" viewBox="0 0 10 10" preserveAspectRatio="xMaxYMid meet">
              <rect width="10" height="10" fill="green"/></svg>)~")},
      {"clip_paths",
       Svg(R"~(<defs><clipPath id="c"><circle cx="8" cy="8" r="6"/><rect x="14" y="2" width="4" height="4"/></clipPath>
              <clipPath id="box" clipPathUnits="objectBoundingBox"><rect width="0.5" height="1"/></clipPath></defs>
              <rect width="24" height="12" fill="red" clip-path="url(#c)"/>
              <g clip-path="url(#c)" transform="translate(0 12)"><rect width="24" height="12" fill="blue"/></g>
              <rect x="14" y="14" width="8" height="8" clip-path="url(#box)"/>
              <g clip-path="url(#box)" fill="green"><rect x="2" y="14" width="4" height="4"/>
              <use href="#dot" transform="translate(1 1)"/></g>
              <defs><circle id="dot" cx="8" cy="20" r="2"/></defs>)~"),
       24},
      {"linear_gradients",
       Svg(R"~(<defs><linearGradient id="g"><stop offset="0" stop-color="red"/><stop offset="1" stop-color="blue"/></linearGradient>
              <linearGradient id="t" x1="0" y1="0" x2="0.5" y2="0.5" spreadMethod="reflect" gradientTransform="rotate(20)">
              <stop offset="10%" style="stop-color:#ff0"/><stop offset="60%" stop-color="green" stop-opacity="0.5"/></linearGradient>
              <linearGradient id="u" href="#g" gradientUnits="userSpaceOnUse" x1="0" y1="14" x2="0" y2="24" spreadMethod="repeat"/></defs>
              <rect width="24" height="6" fill="url(#g)"/><rect y="7" width="12" height="6" fill="url(#t)"/>
              <rect x="12" y="7" width="12" height="6" fill="none" stroke="url(#g)" stroke-width="2"/>
              <rect y="14" width="24" height="10" fill="url(#u)" transform="skewX(10)"/>)~"),
       24},
      {"radial_gradients",
       Svg(R"~(<defs><radialGradient id="r" cx="12" cy="12" r="10" gradientUnits="userSpaceOnUse">
              <stop offset="0" stop-color="white"/><stop offset="0.7" stop-color="orange"/><stop offset="1" stop-color="#800"/>
              </radialGradient><radialGradient id="s"><stop stop-color="#0f0"/><stop offset="1" stop-color="#00f" stop-opacity="0"/>
              </radialGradient></defs>
              <circle cx="12" cy="12" r="10" fill="url(#r)"/><rect x="16" y="16" width="8" height="8" fill="url(#s)"/>)~"),
       24},
      {"units",
       Svg(R"~(<rect x="1mm" y="1mm" width="3mm" height="3mm"/><circle cx="0.5in" cy="0.5in" r="6pt" fill="blue"/>
              <rect x="50%" y="50%" width="25%" height="25%" fill="green"/>)~",
           R"~(width="1in" height="1in")~")},
      {"viewbox_origin",
       Svg(R"~(<rect x="100" y="-50" width="20" height="20" fill="red"/>)~", R"~(viewBox="100 -50 40 40" width="48" height="24")~")},
  };
  return fixtures;
}

class SvgFixtures : public ::testing::TestWithParam<TFixture> {};

TEST_P(SvgFixtures, DrawsLikeItsSourceAndTheBuildAcceptsIt)
{
  const TFixture& fixture = GetParam();
  const TVectorDrawable vector = ConvertSvgToVector(fixture.Source);
  SCOPED_TRACE(vector.Xml);
  // Compares the drawing of the source with the drawing of the vector. This finds a wrong shape or
  // colour that is still valid XML, which the link step below would accept.
  const TDrawingDifference difference = CompareConversion(fixture.Source, vector);
  // A small share of differing pixels is allowed, since curves and edges needn't come out
  // identical by the two ways of drawing.
  EXPECT_LE(difference.Share(), VisibleDifferenceShare) << difference.Text();
  // Equal input must give equal bytes, so that converting again doesn't change a file in a
  // project.
  EXPECT_EQ(ConvertSvgToVector(fixture.Source).Xml, vector.Xml) << "a second run writes other bytes";

  // Stands after the drawing checks, so they have run whatever this requirement decides about the
  // link tool.
  QUILLFEN_REQUIRE_AAPT2_LINK();
  const test::TTempDir dir;
  // Android's tools look for drawables in res/drawable and take the resource's name from the file
  // name.
  test::WriteFileBytes(dir.MakeDir("res/drawable") + "/" + fixture.Name + ".xml", vector.Xml);
  EXPECT_EQ(test::Aapt2LinkRefusal(dir / "res", fixture.MinSdk), "");
}

// Names each instance after its fixture. Without the last argument gtest would number them, and
// the numbers would shift when a fixture is inserted.
INSTANTIATE_TEST_SUITE_P(Features, SvgFixtures, ::testing::ValuesIn(Fixtures()),
                         [](const auto& row) { return std::string(row.param.Name); });

// A check on the check itself: if the comparison missed a shift this small, the fixtures above
// could pass with misplaced shapes.
TEST(SvgToVector, TheComparisonSeesAShapeMovedByAPixel)
{
  const std::string source = Svg(R"~(<rect x="4" y="4" width="16" height="16"/>)~");
  // At 4 pixels a unit, 0.25 units is exactly one pixel, so no partly covered edge blurs the
  // count.
  const TVectorDrawable moved = ConvertSvgToVector(Svg(R"~(<rect x="4.25" y="4" width="16" height="16"/>)~"));
  const TDrawingDifference difference = CompareConversion(source, moved);
  // One xxxhdpi pixel column on each side of a 64-pixel square.
  EXPECT_EQ(difference.Differing, 128);
  // The image is 24 x 4 = 96 pixels on a side, 9216 in all, and 128 / 9216 is 1.39 %.
  EXPECT_EQ(difference.Text(), "1.39 % of 9216 pixels differ");
}

TEST(SvgToVector, RefusesWhatAVectorDrawableCannotHoldNamingItsLine)
{
  const struct {
    std::string Body;
    std::string Message;
  } cases[] = {
      {"<rect width='4' height='4'/>\n<text>Hi</text>", "line 2: <text> cannot be part of a vector drawable"},
      {"\n<image href='data:image/png;base64,AA'/>", "line 2: <image> cannot be part of a vector drawable"},
      {"\n\n<foreignObject/>", "line 3: <foreignObject> cannot be part of a vector drawable"},
      {"<filter id='f'/>\n<rect width='4' height='4' filter='url(#f)'/>",
       "line 2: <filter> cannot be part of a vector drawable"},
      {"<mask id='m'/>\n<g mask='url(#m)'><rect width='4' height='4'/></g>",
       "line 2: <mask> cannot be part of a vector drawable"},
      {"<pattern id='p'/>\n<rect width='4' height='4' fill='url(#p)'/>",
       "line 2: <pattern> cannot be part of a vector drawable"},
      {"<marker id='k'/>\n<path d='M0 0L4 4' stroke='red' marker-end='url(#k)'/>",
       "line 2: <marker> cannot be part of a vector drawable"},
      {"\n<rect width='4' height='4' style='mix-blend-mode: multiply'/>",
       "line 2: mix-blend-mode multiply cannot be part of a vector drawable"},
      {"\n<path d='M0 0L4 4' stroke='red' stroke-dasharray='2 1'/>",
       "line 2: a dashed stroke (stroke-dasharray) cannot be part of a vector drawable"},
      {"<clipPath id='c'>\n<text>x</text></clipPath><rect width='4' height='4' clip-path='url(#c)'/>",
       "line 2: <text> cannot be part of a vector drawable"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Body);
    // Only this exception type is caught. Another one would leave the test body and fail it, so a
    // refusal for a different cause can't pass unnoticed.
    try {
      (void)ConvertSvgToVector(Svg(c.Body));
      ADD_FAILURE() << "converted";
    } catch (const ENotVectorDrawable& error) {
      // The whole message is compared, line number included, so a change of wording in the
      // converter has to be repeated in the table.
      EXPECT_EQ(error.what(), c.Message);
    }
  }
  // Unused definitions and invisible parts stand in the way of nothing.
  EXPECT_NO_THROW((void)ConvertSvgToVector(
      Svg("<defs><text id='t'>x</text><filter id='f'/></defs><g display='none'><image/></g>"
          "<rect width='4' height='4' stroke-dasharray='none' filter='none'/>")));
}

TEST(SvgToVector, UseThatMultipliesElementsWithoutEndIsRefused)
{
  // Each level uses the one before ten times: 10^6 rectangles.
  std::string body = "<defs><rect id='l0' width='1' height='1'/>";
  // Level 1 holds 10 rectangles, level 2 holds 100, level 6 holds 1,000,000. The source has only
  // about 60 use elements, so its length says nothing about the work; the elements must be counted
  // as the uses are followed.
  for (int level = 1; level <= 6; ++level) {
    body += "<g id='l" + std::to_string(level) + "'>";
    for (int i = 0; i < 10; ++i)
      body += "<use href='#l" + std::to_string(level - 1) + "'/>";
    body += "</g>";
  }
  // The definitions alone draw nothing. This one use sets off the whole multiplication.
  body += "</defs><use href='#l6'/>";
  EXPECT_THROW((void)ConvertSvgToVector(Svg(body)), EImageError);
}

TEST(SvgToVector, WritesPlainDecimalsWithThePrecisionAPixelNeeds)
{
  // The input mixes an exponent, numbers without a leading zero and a tiny negative value, none of
  // which may reach the output as written.
  const TVectorDrawable vector =
      ConvertSvgToVector(Svg(R"~(<path d="M1e-7 .5L3.14159265 2.7182818e0 L-0.0000001 23.99999"/>)~"));
  // The match holds positions inside vector.Xml, not copies, so it is valid only while that string
  // lives and stays unchanged.
  const std::smatch match = [&] {
    std::smatch m;
    std::regex_search(vector.Xml, m, std::regex(R"~(pathData="([^"]*)")~"));
    return m;
  }();
  ASSERT_FALSE(match.empty()) << vector.Xml;
  // 24 dp on a 24-unit viewport: 4 px a unit at xxxhdpi, two decimals.
  EXPECT_EQ(match[1], "M0,0.5L3.14,2.72L0,24");
  // Rounded to three decimals this is zero, and the minus sign has to go with the digits.
  EXPECT_EQ(PlainNumber(-0.0004, 3), "0");
  // Decimals are an upper limit: 0.25 isn't padded to 0.250.
  EXPECT_EQ(PlainNumber(0.25, 3), "0.25");
  // Large numbers are written out in full, without an exponent.
  EXPECT_EQ(PlainNumber(1e20, 2), "100000000000000000000");
}

TEST(SvgToVector, SizesTheVectorFromTheWidthAndTheViewBox)
{
  // The width of 36 dp comes from the options, and the height follows the view box: 36 x 24 / 48 =
  // 18. The viewport keeps the source's own units, so the path data needs no scaling.
  const TVectorDrawable vector = ConvertSvgToVector(Svg("", R"~(viewBox="0 0 48 24")~"), {36});
  EXPECT_NE(vector.Xml.find(R"~(android:width="36dp")~"), std::string::npos);
  EXPECT_NE(vector.Xml.find(R"~(android:height="18dp")~"), std::string::npos);
  EXPECT_NE(vector.Xml.find(R"~(android:viewportWidth="48")~"), std::string::npos);
  EXPECT_NE(vector.Xml.find(R"~(android:viewportHeight="24")~"), std::string::npos);
  // With neither a view box nor a width and height there is nothing to derive a size from.
  EXPECT_THROW((void)ConvertSvgToVector(Svg("", "")), EImageError);
  // Markup that breaks off, and next a well-formed document whose root isn't svg.
  EXPECT_THROW((void)ConvertSvgToVector("<svg"), EImageError);
  EXPECT_THROW((void)ConvertSvgToVector("<html/>"), EImageError);
}

TEST(SvgToVector, KeepsRotationsAndScalesAsGroupsAndFoldsSkews)
{
  const TVectorDrawable vector = ConvertSvgToVector(
      Svg(R"~(<g transform="translate(12 12) rotate(90) scale(2)"><rect width="2" height="2"/></g>
             <rect width="2" height="2" transform="skewX(45)"/>)~"));
  // A vector drawable's group has attributes for rotation, scale and translation, so this
  // transform can stay a group and its rectangle keeps its own coordinates.
  EXPECT_NE(vector.Xml.find(R"~(android:rotation="90")~"), std::string::npos) << vector.Xml;
  EXPECT_NE(vector.Xml.find(R"~(android:scaleX="2")~"), std::string::npos) << vector.Xml;
  EXPECT_NE(vector.Xml.find(R"~(android:translateX="12")~"), std::string::npos) << vector.Xml;
  // A group has no attribute for skew, so the points themselves are moved. At 45 degrees x grows
  // by y: (2,2) becomes (4,2) and (0,2) becomes (2,2), while the upper edge stays where it was.
  EXPECT_NE(vector.Xml.find(R"~(M0,0L2,0L4,2L2,2Z)~"), std::string::npos) << vector.Xml;
}

TEST(SvgToVector, WarnsWhereAGroupOpacityMeetsOverlappingShapes)
{
  // The rectangles cover 0 to 4 and 8 to 12, so no pixel is painted twice and opacity on each
  // shape looks the same as opacity on the group.
  const TVectorDrawable apart = ConvertSvgToVector(
      Svg(R"~(<g opacity="0.5"><rect width="4" height="4"/><rect x="8" width="4" height="4"/></g>)~"));
  EXPECT_TRUE(apart.Warnings.empty());
  // Here 0 to 6 and 4 to 8 share the strip from 4 to 6. With 0.5 on each shape that strip comes
  // out 75 % opaque instead of 50 %, which is why a warning is due.
  const TVectorDrawable overlapping = ConvertSvgToVector(
      Svg("\n<g opacity=\"0.5\"><rect width=\"6\" height=\"6\"/><rect x=\"4\" width=\"4\" height=\"4\"/></g>"));
  ASSERT_EQ(overlapping.Warnings.size(), 1u);
  EXPECT_TRUE(overlapping.Warnings[0].starts_with("line 2: <g>")) << overlapping.Warnings[0];
  // The warning doesn't stop the conversion: the group's opacity is passed on to the shapes.
  EXPECT_NE(overlapping.Xml.find(R"~(android:fillAlpha="0.5")~"), std::string::npos);
}

TEST(SvgToVector, SelectorsMatchAcrossAnyDepthOfAncestors)
{
  // Wraps the inner markup in the given number of nested <g> elements. The root svg is not a <g>,
  // so a depth of 2 gives a rectangle exactly two matching ancestors.
  const auto nested = [](int depth, const std::string& inner) {
    std::string body;
    for (int i = 0; i < depth; ++i)
      body += "<g>";
    body += inner;
    for (int i = 0; i < depth; ++i)
      body += "</g>";
    return body;
  };
  struct TCase {
    const char* Sheet;
    std::string Body;
    bool Red;
  };
  // The mixed cases need a matcher that can go back. For "#x > g rect" the nearest <g> has the
  // wrong parent, so the search must go on to the next one out. In ".p > .q > rect" a <g> between
  // .q and the rectangle breaks the match, since > means the direct parent. Eight g steps over 60
  // ancestors can be placed in more than 2.5 billion ways, so the two deep cases finish only if
  // hopeless placements are cut short.
  const TCase cases[] = {
      {"g g rect", nested(2, "<rect width='4' height='4'/>"), true},
      {"g g g rect", nested(2, "<rect width='4' height='4'/>"), false},
      {"g > rect", "<g><a><rect width='4' height='4'/></a></g>", false},
      {"g > a rect", "<g><a><g><rect width='4' height='4'/></g></a></g>", true},
      {"#x > g rect", "<g id='x'><g><g><rect width='4' height='4'/></g></g></g>", true},
      {".p > .q > rect", "<g class='p'><g class='q'><g><rect width='4' height='4'/></g></g></g>", false},
      {".p > .q > rect", "<g class='p'><g class='q'><rect width='4' height='4'/></g></g>", true},
      {".p .q > rect", "<g class='q'><g class='p'><g class='q'><rect width='4' height='4'/></g></g></g>", true},
      {"svg > rect", "<g><rect width='4' height='4'/></g>", false},
      // Nine steps over 60 ancestors that hold no <a>,
      // which a matcher trying every assignment never finishes.
      {"a g g g g g g g g rect", nested(60, "<rect width='4' height='4'/>"), false},
      {"a g g g g g g g g rect", "<a>" + nested(60, "<rect width='4' height='4'/>") + "</a>", true},
  };
  for (const TCase& c : cases) {
    // The body is cut to 60 characters because the deep cases would fill the trace with <g> tags.
    SCOPED_TRACE(std::string(c.Sheet) + " over " + c.Body.substr(0, 60));
    const TVectorDrawable vector =
        ConvertSvgToVector(Svg("<style>" + std::string(c.Sheet) + "{fill:#f00}</style>" + c.Body));
    // Without a matching rule the rectangle has SVG's default fill, black, so red in the output
    // means that the selector matched. The colour is looked for in the six-digit upper-case form
    // the converter writes.
    EXPECT_EQ(vector.Xml.find("#FF0000") != std::string::npos, c.Red) << vector.Xml;
  }
}

TEST(SvgToVector, CountsItsWorkAgainstTheLimitsAsItConverts)
{
  struct TCase {
    const char* Name;
    std::string Svg;
    std::string Cause;
  };
  std::string rules;
  // Adding to 100 keeps the colours three digits long, from #100 to #149, so that each is a valid
  // short colour and each rule a different one.
  for (int i = 0; i < 50; ++i)
    rules += "g g rect{fill:#" + std::to_string(100 + i) + "}";
  std::string rects;
  // A grid of 20 columns and 10 rows of unit squares, which touch but don't overlap.
  for (int i = 0; i < 200; ++i)
    rects += "<rect x='" + std::to_string(i % 20) + "' y='" + std::to_string(i / 20) + "' width='1' height='1'/>";
  // The clip path is measured against the bounding box of what it clips, so the box of the whole
  // group must be known before its clip can be written.
  std::string uses = "<defs><clipPath id='c' clipPathUnits='objectBoundingBox'><rect width='.5' height='.5'/>"
                     "</clipPath><rect id='l0' width='1' height='1'/>";
  // Four levels of ten uses make 10,000 rectangles, twice the limit of 5000 elements set below.
  for (int level = 1; level <= 4; ++level) {
    uses += "<g id='l" + std::to_string(level) + "'>";
    for (int i = 0; i < 10; ++i)
      uses += "<use href='#l" + std::to_string(level - 1) + "' x='" + std::to_string(i) + "'/>";
    uses += "</g>";
  }
  uses += "</defs><g clip-path='url(#c)'><use href='#l4'/></g>";
  // Each case breaks a limit of its own. The first has 50 rules against 200 rectangles, 10,000
  // pairs for 5000 steps. The last carries three nested opacities over 200 rectangles, 600 for 500
  // steps, while its element count stays far below 5000.
  const TCase cases[] = {
      {"selector steps", Svg("<style>" + rules + "</style><g><g>" + rects + "</g></g>"), "selector steps"},
      // The bounding box of 10^4 <use>s is counted before
      // any of them is drawn.
      {"bounds", Svg(uses), "elements to convert"},
      {"group opacity", Svg("<g opacity='.9'><g opacity='.9'><g opacity='.9'>" + rects + "</g></g></g>"),
       "group opacities"},
  };
  // The limits are lowered so that small sources reach them and the test stays quick. A change to
  // the sources above has to keep each one over its limit.
  TVectorOptions options;
  options.Limits.SelectorSteps = 5000;
  options.Limits.VectorElements = 5000;
  options.Limits.OpacitySteps = 500;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    try {
      (void)ConvertSvgToVector(c.Svg, options);
      ADD_FAILURE() << "converted";
    } catch (const EImageError& error) {
      // All the limits raise the same exception type, so the text has to show that the intended
      // one stopped the conversion.
      EXPECT_NE(std::string(error.what()).find(c.Cause), std::string::npos) << error.what();
    }
    // Within the source's limits each converts.
    EXPECT_NO_THROW((void)ConvertSvgToVector(c.Svg));
  }
}

}  // namespace
}  // namespace quillfen
