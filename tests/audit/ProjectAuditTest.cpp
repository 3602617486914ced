// The audit rules, each planted in a small project, and the audit on
// projects that hold links out of them, pipes and damaged files.
#include "audit/ProjectAudit.h"

#include "graphics/PngCodec.h"
#include "graphics/WebpEncoder.h"
#include "tests/support/PngFixtures.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace quillfen {
namespace {

using test::TTempDir;

// A black square that fills its whole 24 x 24 viewport, so it serves two kinds of row. As an
// ordinary drawable it is a valid vector that draws no finding of its own, and under an ic_stat_
// name it is a notification icon that is opaque right to its edges.
const std::string Vector =
    "<vector xmlns:android=\"http://schemas.android.com/apk/res/android\" android:width=\"24dp\" "
    "android:height=\"24dp\" android:viewportWidth=\"24\" android:viewportHeight=\"24\"><path "
    "android:fillColor=\"#000\" android:pathData=\"M0,0h24v24h-24z\"/></vector>";
// Left without its closing tag, so that a row appends either a monochrome element and the end tag
// or the end tag alone. The word <monochrome> inside the XML comment is a decoy: a plain text
// search would take the icon for complete, and the row that expects no-monochrome would then fail.
const std::string AdaptiveIcon =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- <monochrome> comes later -->\n"
    "<adaptive-icon xmlns:android=\"http://schemas.android.com/apk/res/android\">"
    "<background android:drawable=\"@drawable/bg\"/><foreground android:drawable=\"@drawable/fg\"/>";
// The length is given because the literal holds zero bytes, at which the constructor without a
// length would stop, after four bytes. The 12 takes the 11 bytes written out and the literal's own
// terminating zero.
const std::string Jpeg = std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00", 12) + std::string(64, '\0');

// A 108 dp layer as a vector drawable: a square inset by Inset dp on each
// side, of Colour.
std::string SquareVector(int inset, const std::string& colour = "#FFFFFF")
{
  // An inset of 22 gives a side of 64, so the path is M22,22h64v64h-64z and covers 22 to 86 in
  // both directions. That lies inside the 66 dp safe zone, which runs from 21 to 87, while an
  // inset of 10 gives a side of 88 and passes it by 11 dp.
  const std::string side = std::to_string(108 - 2 * inset);
  // The viewport has the same numbers as the size in dp, so one path unit is one dp and the inset
  // can be compared with the safe zone directly. The colour goes in as it stands, which lets rows
  // pass references such as @color/brand or ?attr/colorControlNormal.
  return "<vector xmlns:android=\"http://schemas.android.com/apk/res/android\" android:width=\"108dp\" "
         "android:height=\"108dp\" android:viewportWidth=\"108\" android:viewportHeight=\"108\"><path "
         "android:fillColor=\"" + colour + "\" android:pathData=\"M" + std::to_string(inset) + "," +
         std::to_string(inset) + "h" + side + "v" + side + "h-" + side + "z\"/></vector>";
}

// What a planted file holds: a PNG of a size, a nine-patch, or bytes.
struct TPlant {
  // Relative to the project folder, and it must hold a slash: PlantFile makes the folder from what
  // stands before the last one.
  std::string Path;
  // A width of 0 with empty Bytes plants an empty file. The .keep plants use this to make a
  // density folder exist without an image in it. For a nine-patch the width and the height count
  // the one-pixel frame on both sides.
  int Width = 0;  // a PNG of Width x Height when Bytes is empty
  int Height = 0;
  // Takes precedence over the size: when it is not empty, the file gets these bytes whatever its
  // name or dimensions say. This is how a row gives a file content that disagrees with its
  // extension.
  std::string Bytes = {};
  // Looked at just for a path that ends in .9.png and has no Bytes; elsewhere it has no effect.
  bool BrokenFrame = false;  // a nine-patch whose frame holds a grey pixel
};

// Bytes and BrokenFrame keep their defaults, so PlantFile draws the image itself. Whether it
// becomes a plain picture or a nine-patch depends on the path's ending.
TPlant Png(std::string path, int width, int height)
{
  return {std::move(path), width, height};
}

// The zero size matters when the bytes are empty too: PlantFile then writes an empty file instead
// of trying to draw a picture.
TPlant File(std::string path, std::string bytes)
{
  return {std::move(path), 0, 0, std::move(bytes)};
}

// Writes one plant below the folder, making its parent folders first. Given bytes win, then the
// .9.png ending chooses a framed button, and what is left becomes a picture of one colour. Two
// plain pictures of the same size therefore hold the same pixels, which the duplicate-config row
// relies on.
void PlantFile(const TTempDir& dir, const TPlant& plant)
{
  dir.MakeDir(plant.Path.substr(0, plant.Path.rfind('/')));
  const std::string path = dir / plant.Path;
  // The second condition catches File(path, ""), where there are no bytes to write but no picture
  // is wanted either. Without it an empty .keep would reach the drawing branches with a size of 0
  // x 0.
  if (!plant.Bytes.empty() || plant.Width == 0) {
    test::WriteFileBytes(path, plant.Bytes);
  } else if (plant.Path.ends_with(".9.png")) {
    // The helper takes the size of the picture inside the frame, so the two frame pixels come off:
    // a plant of 20 x 20 asks for an 18 x 18 button and ends as a 20 x 20 file.
    TAlphaBitmap button = test::MakeNinePatchButton(plant.Width - 2, plant.Height - 2);
    // Pixel 1 of row 0 lies in the top line of the frame, next to the corner. Half-transparent
    // grey is neither a black or red mark nor transparent, so the frame is refused while the PNG
    // itself still decodes.
    if (plant.BrokenFrame)
      button.ScanLine(0)[1] = {128, 128, 128, 128};
    button.SaveToFile(path);
  } else {
    test::MakeUniform(plant.Width, plant.Height, {0, 0, 255, 255}).SaveToFile(path);
  }
}

using TFound = std::vector<std::pair<std::string, std::string>>;  // rule, path

// Keeps the audit's own order, so the comparisons in these tests check the order of the findings
// as well as their content. The messages are dropped here and have tests of their own.
TFound Found(const TProjectAudit& audit)
{
  TFound found;
  for (const TAuditFinding& finding : audit.Findings)
    found.emplace_back(finding.Rule, finding.Path);
  return found;
}

// The findings but missing-density-folder and one-density ones, unless
// Expected has one of that rule: the small trees of most rows lack some
// density folder, or hold a bitmap at one density, which is not their point.
TFound FoundAsIn(const TProjectAudit& audit, const TFound& expected)
{
  TFound found = Found(audit);
  // A rule is dropped as a whole or kept as a whole. Once a row expects a single finding of the
  // rule, its other findings stay in too, and an unexpected one makes the row fail.
  for (const char* rule : {"missing-density-folder", "one-density"})
    if (std::none_of(expected.begin(), expected.end(), [rule](const auto& f) { return f.first == rule; }))
      std::erase_if(found, [rule](const auto& f) { return f.first == rule; });
  return found;
}

// A white square of Side - 2 x Margin pixels in the middle of a transparent
// Side x Side canvas.
std::string WhiteSquare(int side, int margin)
{
  // Starts from a fully white canvas and clears the border, so a margin of 0 leaves the picture
  // opaque to its edges.
  TAlphaBitmap icon = test::MakeUniform(side, side, {255, 255, 255, 255});
  // With a side of 24 and a margin of 4 the pixels 4 to 19 stay white in both directions, a square
  // of 16 x 16. With a side of 432 and a margin of 84 the white runs from 84 to 347.
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x)
      if (x < margin || y < margin || x >= side - margin || y >= side - margin)
        icon.ScanLine(y)[x] = {0, 0, 0, 0};
  // Returned as encoded bytes rather than as a bitmap, so that rows plant it through File, whereas
  // Png would draw its own one-colour picture.
  return EncodePng(icon);
}

// A white shape on transparency, as a notification icon should be.
std::string WhiteOnTransparent() { return WhiteSquare(24, 4); }

// Must stand below AdaptiveIcon: strings at namespace scope in one source file are initialised in
// the order they are written, and this one copies the other. Background, foreground and monochrome
// name drawables that most rows do not plant, and the audit is expected to accept that.
const std::string AdaptiveWithMonochrome = AdaptiveIcon + "<monochrome android:drawable=\"@drawable/fg\"/></adaptive-icon>";

// Each row is a small project and the exact list of findings it must give. Findings come in byte
// order of their paths, so drawable-hdpi-v4/ stands before drawable-hdpi/ because a hyphen sorts
// before a slash, and for one path the rules follow the alphabet. A new row has to list its
// findings in that order.
TEST(ProjectAudit, EachRuleFoundWhereItIsPlanted)
{
  const struct {
    const char* name;
    // In the row on sizes, the 192 pixel copy at xxxhdpi implies 48 at mdpi, 72 at hdpi and 96 at
    // xhdpi. The mdpi copy of 47 x 49 is one pixel off and passes as rounding, while 70 for 72 and
    // 100 for 96 are reported.
    std::vector<TPlant> plants;
    // Does two jobs in the loop below: it is the list to match, and it tells FoundAsIn which of
    // the two background rules the row is about. In the safe zone rows a margin of 84 of 432
    // pixels is exactly the 21 dp allowed, and 40 of 432 is 10 dp and is reported once, though two
    // icons use that foreground.
    TFound expected;
  } cases[] = {
      {"a sound project",
       {Png("drawable-mdpi/ic_star.png", 48, 24), Png("drawable-hdpi/ic_star.png", 72, 36),
        Png("drawable-xxxhdpi/ic_star.png", 192, 96), Png("drawable-ldpi/old.png", 9, 9),
        Png("drawable-nodpi/photo.png", 50, 50), File("drawable/ic_vector.xml", Vector),
        Png("drawable-mdpi/bg.9.png", 12, 12), Png("drawable-hdpi/bg.9.png", 17, 17),
        Png("drawable-xxxhdpi/bg.9.png", 42, 42),
        File("mipmap-anydpi-v26/ic_launcher.xml", AdaptiveIcon + "<monochrome android:drawable=\"@drawable/fg\"/>"
                                                                 "</adaptive-icon>"),
        // A JPEG whose EXIF data puts its size past the bytes read for headers.
        File("drawable-nodpi/big_exif.jpg", std::string("\xFF\xD8\xFF\xE1\xFF\xFF", 6) + std::string(70000, '\0'))},
       {}},
      {"missing densities, ldpi not required",
       {Png("drawable-mdpi/ic_star.png", 48, 48), Png("drawable-xhdpi/ic_star.png", 96, 96),
        File("drawable-hdpi/.keep", ""), File("drawable-ldpi/.keep", ""), Png("mipmap-xxhdpi/ic_launcher.png", 144, 144),
        File("mipmap-hdpi/.keep", "")},
       {{"missing-density", "drawable-hdpi/ic_star"}}},
      {"a copy in a -v4 folder is the density's copy",
       {Png("drawable-mdpi/ic_star.png", 48, 48), Png("drawable-hdpi-v4/ic_star.png", 72, 72),
        File("drawable-hdpi/.keep", "")},
       {}},
      {"sizes off by more than rounding",
       {Png("drawable-mdpi/ic_star.png", 47, 49), Png("drawable-hdpi/ic_star.png", 70, 72),
        Png("drawable-xhdpi/ic_star.png", 96, 100), Png("drawable-xxxhdpi/ic_star.png", 192, 192)},
       {{"size-mismatch", "drawable-hdpi/ic_star.png"}, {"size-mismatch", "drawable-xhdpi/ic_star.png"}}},
      {"one resource twice in one configuration",
       {Png("drawable-hdpi/ic_star.png", 72, 72), File("drawable-hdpi/ic_star.xml", Vector),
        Png("drawable-hdpi/ic_moon.png", 8, 8), Png("drawable-hdpi-v4/ic_moon.png", 8, 8),
        Png("drawable-hdpi-v11/ic_star.png", 8, 8)},
       {{"conflict", "drawable-hdpi-v4/ic_moon.png"}, {"conflict", "drawable-hdpi/ic_star.png"},
        {"unused", "drawable-hdpi/ic_star.png"}, {"unused", "drawable-hdpi/ic_star.xml"}}},
      {"an editor's backup is a second value to aapt2",
       {Png("drawable-hdpi/ic_sun.png", 8, 8), File("drawable-hdpi/ic_sun.png~", "x")},
       {{"conflict", "drawable-hdpi/ic_sun.png"}}},
      {"names the build refuses",
       {Png("drawable-hdpi/Ic-Star.png", 8, 8), Png("drawable-hdpi/1st.9.png", 8, 8), Png("drawable-hdpi/new.png", 8, 8)},
       {{"invalid-name", "drawable-hdpi/1st.9.png"}, {"invalid-name", "drawable-hdpi/Ic-Star.png"},
        {"invalid-name", "drawable-hdpi/new.png"}}},
      {"a nine-patch frame the build refuses",
       {{"drawable-hdpi/button.9.png", 20, 20, "", true}}, {{"nine-patch", "drawable-hdpi/button.9.png"}}},
      {"an -anydpi resource hides density copies on every device",
       {File("drawable-anydpi/ic_badge.xml", Vector), Png("drawable-hdpi/ic_badge.png", 72, 72),
        File("drawable-anydpi-v24/ic_alone.xml", Vector)},
       {{"unused", "drawable-hdpi/ic_badge.png"}}},
      {"bitmaps beside an -anydpi-v24 vector are the older devices' fallback",
       {File("drawable-anydpi-v24/ic_badge.xml", Vector), Png("drawable-hdpi/ic_badge.png", 72, 72),
        Png("drawable-xhdpi/ic_badge.png", 96, 96)},
       {}},
      {"a nine-patch's copies need not scale with density",
       {Png("drawable-mdpi/button.9.png", 20, 20), Png("drawable-xxxhdpi/button.9.png", 40, 40)},
       {}},
      {"a resource at one density alone is a note, never a missing copy",
       {Png("drawable-xhdpi/tv_banner.png", 320, 180), Png("drawable-mdpi/ic_a.png", 8, 8),
        Png("drawable-xxhdpi/ic_a.png", 24, 24), File("drawable-hdpi/.keep", ""), File("drawable-xxxhdpi/.keep", "")},
       {{"missing-density", "drawable-hdpi/ic_a"}, {"missing-density", "drawable-xhdpi/ic_a"},
        {"one-density", "drawable-xhdpi/tv_banner.png"}, {"missing-density", "drawable-xxxhdpi/ic_a"}}},
      {"one density alone with no lower density folder, or at mdpi, or hidden below: nothing to fill",
       {Png("drawable-xxxhdpi/ic_x.png", 96, 96), Png("mipmap-mdpi/ic_m.png", 8, 8), File("mipmap-xhdpi/.keep", ""),
        Png("mipmap-hdpi/ic_h.png", 12, 12), File("mipmap-anydpi/ic_h.xml", Vector)},
       {{"unused", "mipmap-hdpi/ic_h.png"}}},
      {"a density folder of mdpi to xxhdpi missing where bitmaps have several densities; xxxhdpi never asked",
       {Png("mipmap-mdpi/ic_a.png", 8, 8), Png("mipmap-hdpi/ic_a.png", 12, 12), Png("mipmap-xhdpi/ic_a.png", 16, 16),
        Png("mipmap-xxhdpi/ic_a.png", 24, 24), Png("drawable-xhdpi/tv_banner.png", 32, 18),
        Png("drawable-hdpi/ic_b.png", 12, 12), Png("drawable-xhdpi/ic_b.png", 16, 16)},
       {{"missing-density-folder", "drawable-mdpi"}, {"missing-density-folder", "drawable-xxhdpi"}}},
      {"an XML drawable and a density bitmap of one name",
       {File("drawable/ic_a.xml", Vector), Png("drawable-hdpi/ic_a.png", 12, 12), File("drawable-v24/ic_b.xml", Vector),
        Png("drawable-nodpi/ic_b.png", 12, 12), File("drawable-anydpi/ic_c.xml", Vector)},
       {{"vector-and-bitmap", "drawable/ic_a.xml"}}},
      {"a -nodpi bitmap and density bitmaps of one name",
       {Png("drawable-nodpi/ic_a.png", 12, 12), Png("drawable-hdpi/ic_a.png", 12, 12), Png("drawable-nodpi/ic_b.png", 9, 9)},
       {{"nodpi-and-density", "drawable-nodpi/ic_a.png"}}},
      {"the same image under two configurations of one density",
       {Png("drawable-hdpi/ic_a.png", 12, 12), Png("drawable-night-hdpi/ic_a.png", 12, 12),
        Png("drawable-hdpi/ic_b.png", 12, 12), Png("drawable-night-hdpi/ic_b.png", 12, 13)},
       {{"duplicate-config", "drawable-night-hdpi/ic_a.png"}, {"qualified-size", "drawable-night-hdpi/ic_b.png"}}},
      {"an adaptive icon's foreground past the safe zone",
       {File("mipmap-anydpi-v26/ic_launcher.xml", AdaptiveWithMonochrome),
        File("mipmap-anydpi-v26/ic_launcher_round.xml", AdaptiveWithMonochrome),
        File("drawable-xxxhdpi/fg.png", WhiteSquare(432, 40)), File("drawable-xhdpi/fg.png", WhiteSquare(216, 40))},
       {{"clipped-by-mask", "drawable-xxxhdpi/fg.png"}}},
      {"an adaptive icon's foreground inside the safe zone",
       {File("mipmap-anydpi-v26/ic_launcher.xml", AdaptiveWithMonochrome),
        File("drawable-xxxhdpi/fg.png", WhiteSquare(432, 84))},
       {}},
      {"an adaptive icon's vector foreground past the safe zone",
       {File("mipmap-anydpi-v26/ic_launcher.xml", AdaptiveWithMonochrome), File("drawable/fg.xml", SquareVector(10))},
       {{"clipped-by-mask", "drawable/fg.xml"}}},
      {"an adaptive icon's vector foreground inside the safe zone, the template's drawable-v24 one judged",
       {File("mipmap-anydpi-v26/ic_launcher.xml", AdaptiveWithMonochrome), File("drawable/fg.xml", SquareVector(10)),
        File("drawable-v24/fg.xml", SquareVector(22)), File("drawable-night/fg.xml", SquareVector(0))},
       {}},
      {"a vector foreground whose colour comes from the module's values",
       {File("mipmap-anydpi-v26/ic_launcher.xml", AdaptiveWithMonochrome),
        File("values/colors.xml", "<resources><color name=\"brand\">#FF0000</color></resources>"),
        File("drawable/fg.xml", SquareVector(4, "@color/brand"))},
       {{"clipped-by-mask", "drawable/fg.xml"}}},
      {"a notification icon whose content touches its edge",
       {File("drawable-hdpi/ic_stat_full.png", WhiteSquare(36, 0)), File("drawable-mdpi/ic_stat_wide.png", WhiteSquare(24, 1))},
       {{"clipped-by-mask", "drawable-hdpi/ic_stat_full.png"}, {"notification-colours", "drawable-hdpi/ic_stat_full.png"}}},
      {"vector notification icons: opaque to the edge, and black with a margin",
       {File("drawable/ic_stat_full.xml", Vector), File("drawable/ic_stat_black.xml", SquareVector(4, "#000000")),
        File("drawable/ic_stat_tinted.xml", SquareVector(4, "?attr/colorControlNormal"))},
       {{"clipped-by-mask", "drawable/ic_stat_full.xml"}, {"notification-colours", "drawable/ic_stat_full.xml"}}},
      {"a notification icon that is not white on transparent",
       {Png("drawable-hdpi/ic_stat_blue.png", 24, 24), File("drawable-hdpi/ic_stat_white.png", WhiteOnTransparent()),
        Png("drawable-hdpi/ic_blue.png", 24, 24)},
       {{"clipped-by-mask", "drawable-hdpi/ic_stat_blue.png"}, {"notification-colours", "drawable-hdpi/ic_stat_blue.png"}}},
      {"an adaptive icon without monochrome",
       {File("mipmap-anydpi-v26/ic_launcher.xml", AdaptiveIcon + "</adaptive-icon>")},
       {{"no-monochrome", "mipmap-anydpi-v26/ic_launcher.xml"}}},
      {"content that is not what the extension says",
       {File("drawable-hdpi/photo.png", Jpeg), File("drawable-hdpi/torn.png", "\x89PNG\r\n\x1a\n"),
        File("drawable-hdpi/empty.webp", ""), Png("drawable-hdpi/icon.xml", 8, 8)},
       {{"wrong-format", "drawable-hdpi/empty.webp"}, {"wrong-format", "drawable-hdpi/icon.xml"},
        {"wrong-format", "drawable-hdpi/photo.png"}, {"wrong-format", "drawable-hdpi/torn.png"}}},
      {"bitmaps without density",
       {Png("drawable/bg.png", 8, 8), Png("drawable-night/moon.png", 8, 8), File("drawable/shape.xml", Vector)},
       {{"bitmap-in-default", "drawable-night/moon.png"}, {"missing-default", "drawable-night/moon.png"},
        {"bitmap-in-default", "drawable/bg.png"}}},
      {"night sets that match their plain sets",
       {Png("drawable-ldpi/ic_a.png", 6, 6), Png("drawable-hdpi/ic_a.png", 12, 12), Png("drawable-xhdpi/ic_a.png", 16, 16),
        File("drawable-night-hdpi-v8/ic_a.png", WhiteSquare(12, 2)), File("drawable-night-xhdpi/ic_a.png", WhiteSquare(16, 2)),
        File("drawable/ic_v.xml", Vector), File("drawable-night/ic_v.xml", Vector),
        File("drawable-night-hdpi/ic_v.png", WhiteSquare(12, 2)), File("mipmap-anydpi-v26/ic_l.xml", Vector),
        File("mipmap-night-anydpi-v26/ic_l.xml", Vector), Png("drawable-nodpi/ic_n.png", 5, 5),
        File("drawable-night-hdpi/ic_n.png", WhiteSquare(5, 1))},
       {}},
      {"a night set lacking a plain set's density, or with one it lacks",
       {Png("drawable-mdpi/ic_a.png", 8, 8), Png("drawable-hdpi/ic_a.png", 12, 12), Png("drawable-xhdpi/ic_a.png", 16, 16),
        File("drawable-night-hdpi/ic_a.png", WhiteSquare(12, 2)), File("drawable-night-xxhdpi/ic_a.png", WhiteSquare(24, 2))},
       {{"qualified-densities", "drawable-night-xxhdpi/ic_a.png"}}},
      {"qualified copies of other pixels than the plain one, whatever the qualifiers",
       {Png("mipmap-hdpi/ic_a.png", 12, 12), File("mipmap-night-hdpi/ic_a.png", WhiteSquare(13, 2)),
        File("mipmap-ldrtl-hdpi/ic_a.png", WhiteSquare(10, 2))},
       {{"qualified-size", "mipmap-ldrtl-hdpi/ic_a.png"}, {"qualified-size", "mipmap-night-hdpi/ic_a.png"}}},
      {"resources only in qualified folders",
       {File("drawable-night-hdpi/ic_moon.png", WhiteSquare(12, 2)), File("drawable-night-xhdpi/ic_moon.png", WhiteSquare(16, 2)),
        File("mipmap-night-anydpi-v26/ic_launcher.xml", AdaptiveWithMonochrome), File("drawable-ldrtl/ic_back.xml", Vector),
        File("drawable/ic_launcher.xml", Vector)},
       {{"missing-default", "drawable-ldrtl/ic_back.xml"}, {"missing-default", "drawable-night-hdpi/ic_moon.png"},
        {"missing-default", "mipmap-night-anydpi-v26/ic_launcher.xml"}}},
  };
  for (const auto& c : cases) {
    // A new folder for each row, since files left from the row before would count as copies of the
    // same resources.
    TTempDir dir;
    for (const TPlant& plant : c.plants)
      PlantFile(dir, plant);
    // The row's name goes into the failure message, and EXPECT rather than ASSERT lets the
    // remaining rows run after one has failed.
    EXPECT_EQ(FoundAsIn(AuditProject(dir.Path()), c.expected), c.expected) << c.name;
  }
}

// Checks the whole text of the clipping messages for a bitmap foreground, a notification icon and
// a vector foreground in one project.
TEST(ProjectAudit, ClippedMessagesSayByHowMuchAndWhere)
{
  TTempDir dir;
  // The vector's inset of 12 dp falls 9 dp short of the 21 dp margin, the figure its message must
  // give. Its icon refers to @mipmap, so the foreground has to be looked up in the resource type
  // the reference names and not in drawable alone.
  for (const TPlant& plant : {File("mipmap-anydpi-v26/ic_launcher.xml", AdaptiveWithMonochrome),
                              File("drawable-xxxhdpi/fg.png", WhiteSquare(432, 60)),
                              File("drawable-xxxhdpi/ic_stat_x.png", WhiteSquare(96, 0)),
                              File("mipmap-anydpi-v26/ic_vector.xml",
                                   R"(<adaptive-icon xmlns:android="http://schemas.android.com/apk/res/android">)"
                                   R"(<foreground android:drawable="@mipmap/ic_vector_fg"/></adaptive-icon>)"),
                              File("mipmap/ic_vector_fg.xml", SquareVector(12))})
    PlantFile(dir, plant);
  std::vector<std::string> messages;
  // Other rules find something in this project too, such as the missing monochrome layer of
  // ic_vector.xml, hence the filter. Findings is a data member, so the loop keeps the whole
  // temporary audit alive; an accessor that returned a reference would not.
  for (const TAuditFinding& finding : AuditProject(dir.Path()).Findings)
    if (finding.Rule == "clipped-by-mask")
      messages.push_back(finding.Path + ": " + finding.Message);
  // 60 of 432 pixels is 15 dp of the 108 dp layer: 6 dp short of the 21 dp margin.
  EXPECT_EQ(messages, (std::vector<std::string>{
                          "drawable-xxxhdpi/fg.png: the foreground of mipmap-anydpi-v26/ic_launcher.xml shows 6 dp of solid art past "
                          "the 66 dp safe zone at the left, top, right and bottom: launcher masks may cut it",
                          "drawable-xxxhdpi/ic_stat_x.png: its content touches the left, top, right and bottom edges: "
                          "the status bar shows it cut off; keep a margin of 1 dp or more",
                          "mipmap/ic_vector_fg.xml: the foreground of mipmap-anydpi-v26/ic_vector.xml shows 9 dp of solid art past "
                          "the 66 dp safe zone at the left, top, right and bottom: launcher masks may cut it"}));
}

TEST(ProjectAudit, MessagesNameTheOtherFilesAndTheSizes)
{
  TTempDir dir;
  // The xhdpi folder is empty but exists, which makes ic_star a missing copy there. The hdpi and
  // xxhdpi folders do not exist at all and belong to the other rule, removed below.
  for (const TPlant& plant : {Png("drawable-mdpi/ic_star.png", 40, 48), Png("drawable-xxxhdpi/ic_star.png", 192, 192),
                              File("drawable-xxxhdpi/ic_star.xml", Vector), File("drawable-xhdpi/.keep", "")})
    PlantFile(dir, plant);
  TProjectAudit audit = AuditProject(dir.Path());
  // Has to come before the findings are counted and read by index, since the findings on absent
  // folders would shift the positions.
  std::erase_if(audit.Findings, [](const TAuditFinding& f) { return f.Rule == "missing-density-folder"; });
  // ASSERT, because the lines below index into the list and would read past its end if it were
  // shorter.
  ASSERT_EQ(audit.Findings.size(), 3u);
  // The copy at xxxhdpi has four times the pixels of mdpi, so 192 implies 48. The height of 48
  // agrees and the width of 40 does not, and the message gives both sizes in full.
  EXPECT_EQ(audit.Findings[0].Message, "40 x 48 pixels, where drawable-xxxhdpi/ic_star.png (192 x 192) implies 48 x 48");
  EXPECT_EQ(audit.Findings[1].Message,
            "no copy of \"ic_star\" here; it has copies in drawable-mdpi, drawable-xxxhdpi");
  EXPECT_EQ(audit.Findings[2].Path, "drawable-xxxhdpi/ic_star.png");
  // The conflict is reported at the PNG, so its message must name the other file of the pair. The
  // rest of the wording is left open.
  EXPECT_NE(audit.Findings[2].Message.find("drawable-xxxhdpi/ic_star.xml"), std::string::npos);
  ASSERT_EQ(audit.Missing.size(), 1u);
  // The name has no extension because no such file exists yet. The entry also carries what is
  // needed to make the copy: the file to scale and the folder to write to.
  EXPECT_EQ(audit.Missing[0].Shown, "drawable-xhdpi/ic_star");
  // Of the two bitmaps the one at the higher density is chosen as the source, so the new copy is
  // scaled down from 192 pixels and not up from 40.
  EXPECT_EQ(audit.Missing[0].Source.Shown, "drawable-xxxhdpi/ic_star.png");
  EXPECT_EQ(audit.Missing[0].Folder, dir / "drawable-xhdpi");
}

// The qualified-set findings say which set lacks what, and where the pixels differ.
TEST(ProjectAudit, QualifiedSetMessagesNameTheSetsAndTheirDensities)
{
  TTempDir dir;
  // The night set has hdpi and xxhdpi where the plain set has mdpi and hdpi, so each lacks a
  // density of the other. At hdpi, which they share, 14 x 14 stands against 12 x 12. The resource
  // ic_b has no plain copy at all.
  for (const TPlant& plant :
       {Png("drawable-mdpi/ic_a.png", 8, 8), Png("drawable-hdpi/ic_a.png", 12, 12),
        File("drawable-night-hdpi/ic_a.png", WhiteSquare(14, 2)), File("drawable-night-xxhdpi/ic_a.png", WhiteSquare(24, 2)),
        File("drawable-ldrtl-night/ic_b.xml", Vector)})
    PlantFile(dir, plant);
  TProjectAudit audit = AuditProject(dir.Path());
  std::erase_if(audit.Findings, [](const TAuditFinding& f) { return f.Rule == "missing-density-folder"; });
  // Fixes number and order before the messages are read by index. The ldrtl folder comes first
  // because the paths are sorted.
  ASSERT_EQ(Found(audit), (TFound{{"missing-default", "drawable-ldrtl-night/ic_b.xml"},
                                  {"qualified-size", "drawable-night-hdpi/ic_a.png"},
                                  {"qualified-densities", "drawable-night-xxhdpi/ic_a.png"}}));
  EXPECT_EQ(audit.Findings[0].Message,
            "\"ic_b\" is only in drawable-ldrtl-night: a device that does not match ldrtl-night finds no drawable/ic_b, "
            "and the app fails where it loads it; add it to drawable-<density> or drawable/");
  EXPECT_EQ(audit.Findings[1].Message,
            "14 x 14 pixels, where drawable-hdpi/ic_a.png is 12 x 12: the image moves and resizes when the device "
            "turns night");
  EXPECT_EQ(audit.Findings[2].Message,
            "night copies at hdpi and xxhdpi, plain ones at mdpi and hdpi: night devices at mdpi scale a night copy "
            "from another density; other devices at xxhdpi scale a plain copy");
}

// The rules that depend on the module's minimum SDK, in a module whose
// build file says it.
TEST(ProjectAudit, RulesOfTheMinimumSdk)
{
  // Quality 0 is lossless; an opaque picture at another quality is lossy VP8.
  const std::string lossless = EncodeWebp(test::MakeUniform(4, 4, {0, 0, 255, 255}));
  const std::string lossy = EncodeWebp(test::MakeUniform(4, 4, {0, 0, 255, 255}), 80);
  // A number in exponent form, which the rows expect to be refused below API level 24 and accepted
  // from there on. The other string starts a number with its decimal point, and the row at minimum
  // SDK 21 treats both alike.
  const std::string exponent = "<vector xmlns:android=\"http://schemas.android.com/apk/res/android\"><path "
                               "android:pathData=\"M0,0L1e-5,2z\"/></vector>";
  const std::string leadingPoint = "<vector xmlns:android=\"http://schemas.android.com/apk/res/android\"><path "
                                   "android:pathData=\"M0.5,0L.5,2z\"/></vector>";
  const struct {
    const char* name;
    int minSdk;
    std::vector<TPlant> plants;  // in the module's resources folder
    // Folder qualifiers raise the level a file has to work at. With a minimum SDK of 16 the
    // lossless a.webp is reported, but the same bytes in drawable-hdpi-v18 are not, because no
    // device below 18 reads that folder. The same holds for the exponent path in drawable-v24.
    TFound expected;
  } cases[] = {
      {"lossless WebP below 18", 16,
       {File("drawable-hdpi/a.webp", lossless), File("drawable-hdpi/b.webp", lossy),
        File("drawable-hdpi-v18/c.webp", lossless)},
       {{"webp-unsupported", "drawable-hdpi/a.webp"}}},
      {"any WebP below 14", 9, {File("drawable-hdpi/b.webp", lossy)}, {{"webp-unsupported", "drawable-hdpi/b.webp"}}},
      {"WebP at 18", 18, {File("drawable-hdpi/a.webp", lossless)}, {}},
      {"numbers old devices cannot parse", 21,
       {File("drawable/a.xml", exponent), File("drawable/b.xml", leadingPoint), File("drawable/c.xml", Vector),
        File("drawable-v24/d.xml", exponent)},
       {{"invalid-vector-path", "drawable/a.xml"}, {"invalid-vector-path", "drawable/b.xml"}}},
      {"any number from 24 on", 24, {File("drawable/a.xml", exponent)}, {}},
      {"legacy launcher bitmaps are the fallback below 26", 24,
       {File("mipmap-anydpi-v26/ic_launcher.xml", AdaptiveIcon + "<monochrome android:drawable=\"@drawable/fg\"/></adaptive-icon>"),
        Png("mipmap-hdpi/ic_launcher.png", 72, 72), Png("mipmap-xhdpi/ic_launcher.png", 96, 96)},
       {}},
      {"and left alone at 26, where the build drops them as the template writes them", 26,
       {File("mipmap-anydpi-v26/ic_launcher.xml", AdaptiveIcon + "<monochrome android:drawable=\"@drawable/fg\"/></adaptive-icon>"),
        Png("mipmap-hdpi/ic_launcher.png", 72, 72), Png("mipmap-xhdpi/ic_launcher.png", 96, 96)},
       {}},
      {"bitmaps no device uses at 26 beside a vector", 26,
       {File("drawable-anydpi-v26/ic_badge.xml", Vector), Png("drawable-hdpi/ic_badge.png", 72, 72),
        Png("drawable-xhdpi/ic_badge.png", 96, 96)},
       {{"unused", "drawable-hdpi/ic_badge.png"}, {"unused", "drawable-xhdpi/ic_badge.png"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TTempDir dir;
    // The build file stands at the top and the resources in src/main/res below it, so the
    // temporary folder is itself the module, and the audit has to find the file from the resources
    // folder it is given.
    test::WriteFileBytes(dir / "build.gradle", "android { defaultConfig { minSdkVersion " + std::to_string(c.minSdk) + " } }");
    // Taken by value because the path is changed before planting, while the rows are const.
    for (TPlant plant : c.plants) {
      plant.Path = "src/main/res/" + plant.Path;
      PlantFile(dir, plant);
    }
    const TProjectAudit audit = AuditProject(dir / "src/main/res");
    // Checked apart from the findings, so that a row failing because the build file was misread
    // can be told from one where a rule is wrong.
    EXPECT_EQ(audit.MinSdk.Value, c.minSdk);
    EXPECT_EQ(FoundAsIn(audit, c.expected), c.expected);
    for (const TAuditFinding& finding : audit.Findings)
      if (finding.Rule == "unused") {
        // The text can be fixed to SDK 26 and one file name because just the last row expects an
        // unused finding. Another row with that rule would need its own text here.
        EXPECT_EQ(finding.Message,
                  "no device uses it at minimum SDK 26: drawable-anydpi-v26/ic_badge.xml hides it on every device");
      }
  }
}

// Links out of the project are never read, pipes never block, and damage is
// a finding: the audit of such a project finishes with findings, no error.
TEST(ProjectAudit, HostileProjectsAreReadSafely)
{
  // A second temporary folder, beside the project and not below it, so that links into it really
  // lead out of the project.
  TTempDir outside;
  // Its frame is broken on purpose: if the audit followed the link to it, a nine-patch finding
  // would give that away. A sound image might be read without leaving a trace in the findings.
  PlantFile(outside, {"secret/ic_star.9.png", 20, 20, "", true});
  TTempDir dir;
  PlantFile(dir, Png("drawable-xxxhdpi/ic_star.png", 192, 192));
  PlantFile(dir, Png("drawable-mdpi/ic_inside.png", 10, 10));
  // Two ways out of the project: a link to a single file here and a link that stands for a whole
  // density folder next. The loop at the end looks for findings on either.
  ASSERT_EQ(::symlink((outside / "secret/ic_star.9.png").c_str(), (dir / "drawable-mdpi/ic_star.9.png").c_str()), 0);
  ASSERT_EQ(::symlink((outside / "secret").c_str(), (dir / "drawable-xhdpi").c_str()), 0);
  // A relative target is resolved from the folder that holds the link, so this one stays inside
  // the project, unlike the two above. The next one leads to a file that does not exist.
  ASSERT_EQ(::symlink("ic_inside.png", (dir / "drawable-mdpi/ic_link.png").c_str()), 0);
  ASSERT_EQ(::symlink("nowhere.png", (dir / "drawable-mdpi/ic_dangling.png").c_str()), 0);
  // Opening a named pipe for reading waits until a writer comes, and none ever does here. An audit
  // that opened it in the ordinary way would hang the test instead of failing it.
  ASSERT_EQ(::mkfifo((dir / "drawable-mdpi/ic_pipe.png").c_str(), 0600), 0);
  std::string noise(4096, '\0');
  // A fixed formula instead of random numbers gives the same bytes in each run, so a failure can
  // be repeated. The first bytes are 0 and 138, which is no image signature.
  for (std::size_t i = 0; i < noise.size(); ++i)
    noise[i] = static_cast<char>(i * 7919 % 251);
  for (const TPlant& plant :
       {File("drawable-mdpi/noise.png", noise), File("drawable-mdpi/noise.9.png", "\x89PNG\r\n\x1a\n" + noise),
        File("drawable-mdpi/huge.png", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\x7f\xff\xff\xff\x7f\xff\xff\xff\x08\x06\0\0\0"),
        File("mipmap-anydpi-v26/torn.xml", "<adaptive-icon"), File("mipmap-anydpi-v26/junk.xml", noise)})
    PlantFile(dir, plant);
  PlantFile(dir, Png("drawable-mdpi/torn.9.png", 20, 20));
  // The PNG signature and the IHDR chunk take the first 33 bytes, so at 60 the size can still be
  // read while the data after it is cut. The damage shows when the frame is read, not at the
  // header.
  std::filesystem::resize_file(dir / "drawable-mdpi/torn.9.png", 60);

  const TFound found = Found(AuditProject(dir.Path()));
  const TFound expected{{"wrong-format", "drawable-mdpi/huge.png"},
                        {"wrong-format", "drawable-mdpi/ic_pipe.png"},
                        {"wrong-format", "drawable-mdpi/noise.9.png"},
                        {"wrong-format", "drawable-mdpi/noise.png"},
                        {"wrong-format", "drawable-mdpi/torn.9.png"},
                        {"no-monochrome", "mipmap-anydpi-v26/torn.xml"}};
  // Looks for each expected finding instead of comparing whole lists, since this project may give
  // further ones, such as sizes that do not match, that are beside the point.
  for (const auto& finding : expected)
    EXPECT_NE(std::find(found.begin(), found.end(), finding), found.end()) << finding.first << " " << finding.second;
  for (const auto& [rule, path] : found) {
    EXPECT_NE(path, "drawable-mdpi/ic_star.9.png") << rule << ": the link out of the project was read";
    // rfind with position 0 tests the start of the string alone, so npos means that the path does
    // not begin with the linked folder.
    EXPECT_EQ(path.rfind("drawable-xhdpi/", 0), std::string::npos) << path << ": a folder out of the project was read";
  }
}

TEST(ProjectAudit, ScaledPixelsRoundHalvesToEven)
{
  const struct {
    int pixels;
    TDotsPerInch from;
    TDotsPerInch to;
    int expected;
  } cases[] = {{192, dpiExtraExtraExtraHigh, dpiMedium, 48}, {1, dpiMedium, dpiHigh, 2},
               {3, dpiMedium, dpiHigh, 4},                   {10, dpiExtraExtraExtraHigh, dpiMedium, 2},
               {5, dpiExtraExtraExtraHigh, dpiLow, 1},       {100, dpiExtraHigh, dpiExtraExtraHigh, 150}};
  for (const auto& c : cases)
    EXPECT_EQ(ScaledPixels(c.pixels, c.from, c.to), c.expected) << c.pixels << " " << c.from << " " << c.to;
  TDensityCopy nine;
  nine.Density = dpiExtraExtraExtraHigh;
  nine.NinePatch = true;
  // The frame is not scaled. Of 42 x 82 pixels the 40 x 80 inside it shrink to a quarter, 10 x 20,
  // and the frame's two pixels are added again: 12 x 22. Scaling the whole would give about 10 x
  // 20.
  nine.Header = {TImageFormat::Png, 42, 82};
  EXPECT_EQ(ScaledCopySize(nine, dpiMedium).Width, 12);
  EXPECT_EQ(ScaledCopySize(nine, dpiMedium).Height, 22);
}

// A flavour's night set stands over main's day set, as the build merges them:
// judged against main's copies, and never a resource without a default.
TEST(ProjectAudit, FlavoursNightSetJudgedOverMainsDaySet)
{
  TTempDir dir;
  // In the flavour, ic_a at hdpi matches main's 12 x 12 and gives no finding, and at xhdpi it has
  // 15 pixels against main's 16. The image ic_b stands in neither source set's plain folders.
  for (const TPlant& plant : {Png("app/src/main/res/drawable-hdpi/ic_a.png", 12, 12),
                              Png("app/src/main/res/drawable-xhdpi/ic_a.png", 16, 16),
                              File("app/src/free/res/drawable-night-hdpi/ic_a.png", WhiteSquare(12, 2)),
                              File("app/src/free/res/drawable-night-xhdpi/ic_a.png", WhiteSquare(15, 2)),
                              File("app/src/free/res/drawable-night-hdpi/ic_b.png", WhiteSquare(12, 2))})
    PlantFile(dir, plant);
  const TFound expected{{"missing-default", "drawable-night-hdpi/ic_b.png"},
                        {"qualified-size", "drawable-night-xhdpi/ic_a.png"}};
  // The audit gets the flavour's resources folder alone, so it has to reach main's by itself. If
  // it did not, ic_a would be reported as missing a default as well.
  EXPECT_EQ(FoundAsIn(AuditProject(dir / "app/src/free/res"), expected), expected);
}

}  // namespace
}  // namespace quillfen
