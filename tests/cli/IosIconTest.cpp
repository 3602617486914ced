// quillfen-cli --launcher on the roots Flutter, React Native and Capacitor
// make: the iOS app icon and its Contents.json judged by the rules Xcode and
// App Store review apply (the files named exist at their stated size, no
// alpha in the light icon), beside an Android part the Android build takes.
#include "cli/CliRun.h"
#include "graphics/AlphaBitmap.h"
#include "graphics/IconImage.h"
#include "graphics/PngCodec.h"
#include "platforms/IosIconSet.h"
#include "tests/cli/RunCommand.h"
#include "tests/support/Aapt2.h"
#include "tests/support/AppRoots.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

namespace quillfen {
namespace {

using test::RunCommand;
using test::TAppRoot;
using test::TResult;
using test::TTempDir;

// The error-code-free overload of exists throws on a filesystem error other than a plain missing
// file, which would fail the test rather than read as absent.
bool Exists(const std::string& path) { return std::filesystem::exists(path); }

// A PNG's colour type from its header: 2 is RGB, 6 RGB with alpha.
int ColourType(const std::string& path)
{
  // The colour type sits at offset 25: an 8-byte signature, 4 bytes of chunk length, 4 of chunk
  // name, 4 each of width and height and 1 of bit depth come before it.
  const std::string bytes = test::ReadFileBytes(path);
  // A missing header gives -1, which equals neither 2 nor 6, so a short or non-PNG file fails the
  // comparison instead of reading past the end.
  return bytes.size() > 25 ? static_cast<unsigned char>(bytes[25]) : -1;
}

TAlphaBitmap Load(const std::string& path)
{
  TAlphaBitmap bitmap;
  bitmap.LoadFromFile(path);
  return bitmap;
}

// A disc on a transparent 300 x 300 canvas.
void WriteForeground(const std::string& path, TBGRAPixel colour = {200, 60, 20, 255})
{
  // The disc has centre (150, 150) and radius 120, so on row 150 it covers x from 30 to 270. The
  // corners stay clear and the centre is covered, which the pixel checks at (0, 0) and (512, 512)
  // of the 1024 icons rely on.
  TAlphaBitmap bitmap(300, 300);
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 300; ++x)
      if ((x - 150) * (x - 150) + (y - 150) * (y - 150) <= 120 * 120)
        bitmap.ScanLine(y)[x] = colour;
  bitmap.SaveToFile(path);
}

// Contents.json parsed back; every iOS entry's file checked on the way.
TOrderedJson CheckedContents(const std::string& iconSet)
{
  // The checks here are EXPECT because GoogleTest's ASSERT macros need a function that returns
  // void. A failure is recorded and the JSON still goes back to the caller.
  const TIosContents contents = ReadIosContents(iconSet);
  EXPECT_EQ(contents.Error, "");
  for (const TOrderedJson& entry : contents.Json["images"]) {
    // Entries of other platforms, such as the watchOS one, are not measured here; the tests that
    // add one compare its file themselves.
    if (!IsIosEntry(entry))
      continue;
    const std::string file = iconSet + "/" + EntryText(entry, "filename");
    SCOPED_TRACE(file);
    const TAlphaBitmap bitmap = Load(file);
    // An entry whose pixel size cannot be worked out compares against -1, so it fails here rather
    // than being skipped.
    EXPECT_EQ(bitmap.Width(), EntryPixels(entry).value_or(-1));
    EXPECT_EQ(bitmap.Height(), EntryPixels(entry).value_or(-1));
    // Only the entry without an appearance must be free of alpha. The dark icon needs its alpha
    // channel, as its clear corner is checked later.
    if (EntryAppearance(entry).empty()) {
      EXPECT_EQ(ColourType(file), 2) << "App Store review refuses a light icon with an alpha channel";
    }
  }
  return contents.Json;
}

// One kind of app root. Make builds a new root at the path it is given, so each case starts from
// an unchanged template.
struct TRootCase {
  const char* Name;
  std::function<TAppRoot(const std::string&)> Make;
  std::vector<std::string> OldFiles;  // the template's icons the run replaces
};

// An empty OldFiles list means that the case makes no claim about removed icons; the other checks
// still run for it.
const TRootCase RootCases[] = {
    {"flutter", test::MakeFlutterRoot, {"Icon-App-20x20@1x.png", "Icon-App-83.5x83.5@2x.png", "Icon-App-1024x1024@1x.png"}},
    {"react-native", test::MakeReactNativeRoot, {}},
    {"capacitor", test::MakeCapacitorRoot, {"AppIcon-512@2x.png"}},
};

TEST(IosIcon, EachRootGetsTheSingleSizeIconsKeepingOtherPlatformsEntries)
{
  for (const TRootCase& root : RootCases) {
    SCOPED_TRACE(root.Name);
    TTempDir dir;
    // The directory is made inside the loop, so no root sees files of the case before it. A failed
    // ASSERT, however, ends the whole test and leaves the later roots unrun.
    const TAppRoot app = root.Make(dir / "app");
    WriteForeground(dir / "fg.png");
    // A watchOS entry and a key of the user's, which the run must keep.
    TOrderedJson before = ReadIosContents(app.IosIconSet).Json;
    // The entry shares its idiom and size with the iOS icon the run writes, so the platform value
    // is what tells the two apart.
    before["images"].push_back({{"filename", "watch.png"}, {"idiom", "universal"}, {"platform", "watchos"},
                                {"size", "1024x1024"}});
    before["properties"] = {{"pre-rendered", true}};
    // The template's own iOS entries are still in this text, next to the added ones, so the run
    // has both something to replace and something to keep.
    test::WriteFileBytes(app.IosIconSet + "/Contents.json", IosContentsText(before));
    // The bytes are held so that the file can be compared whole after the run, not just found
    // present.
    const std::string watchIcon = EncodePng(FilledBitmap(1024, 1024, {9, 9, 9, 255}));
    test::WriteFileBytes(app.IosIconSet + "/watch.png", watchIcon);

    const TResult first = RunCommand({"--launcher", "--replace", "--platforms", "android,ios", dir / "fg.png", app.Root});
    ASSERT_EQ(first.Status, 0) << first.Err;
    const TOrderedJson contents = CheckedContents(app.IosIconSet);
    std::vector<std::string> ios;
    std::vector<std::string> looks;
    for (const TOrderedJson& entry : contents["images"])
      if (IsIosEntry(entry)) {
        ios.push_back(EntryText(entry, "filename"));
        looks.push_back(EntryAppearance(entry));
        EXPECT_EQ(EntryText(entry, "idiom"), "universal");
        EXPECT_EQ(EntryText(entry, "platform"), "ios");
      }
    // Comparing whole lists also catches a template entry left behind or one written twice, and
    // fixes the order: light, dark, tinted.
    EXPECT_EQ(ios, (std::vector<std::string>{"AppIcon-1024.png", "AppIcon-1024-dark.png", "AppIcon-1024-tinted.png"}));
    EXPECT_EQ(looks, (std::vector<std::string>{"", "dark", "tinted"}));
    // The kept entry comes after those the run writes.
    EXPECT_EQ(contents["images"].back()["platform"], "watchos");
    EXPECT_EQ(contents["properties"]["pre-rendered"], true);
    EXPECT_EQ(test::ReadFileBytes(app.IosIconSet + "/watch.png"), watchIcon);
    for (const std::string& old : root.OldFiles)
      EXPECT_FALSE(Exists(app.IosIconSet + "/" + old)) << old;

    const TAlphaBitmap dark = Load(app.IosIconSet + "/AppIcon-1024-dark.png");
    EXPECT_EQ(dark.ScanLine(0)[0].alpha, 0) << "the dark icon's foreground stands on nothing";
    const TAlphaBitmap tinted = Load(app.IosIconSet + "/AppIcon-1024-tinted.png");
    // The first pixel lies outside the disc and the second inside it; both must be opaque, so the
    // tinted icon has a filled background where the dark one has none.
    for (const TBGRAPixel pixel : {tinted.ScanLine(0)[0], tinted.ScanLine(512)[512]}) {
      EXPECT_EQ(pixel.alpha, 255);
      EXPECT_TRUE(pixel.red == pixel.green && pixel.green == pixel.blue) << "the tinted icon is grey";
    }
    // The disc is drawn in blue 200, green 60, red 20, so 255 here shows that the shape comes out
    // white, not as the plain grey of its colour. Red alone is enough, since the channels were
    // just found equal.
    EXPECT_EQ(tinted.ScanLine(512)[512].red, 255);
    EXPECT_EQ(tinted.ScanLine(0)[0].red, 0);

    // The map holds each file's path and bytes, so a file added, removed or changed by the second
    // run shows. That run starts from a Contents.json that already names the three new icons and
    // must not list them again.
    const std::map<std::string, std::string> written = test::FilesBelow(app.IosIconSet);
    const TResult second = RunCommand({"--launcher", "--replace", "--platforms", "android,ios", dir / "fg.png", app.Root});
    ASSERT_EQ(second.Status, 0) << second.Err;
    EXPECT_EQ(test::FilesBelow(app.IosIconSet), written) << "a second run is byte-identical";
    EXPECT_EQ(test::Aapt2LinkRefusal(app.Resources), "");
    const TResult check = RunCommand({"check", app.Root});
    // A status of 0 with nothing on standard output could also mean that the icon set was never
    // looked at. The text on standard error rules that out.
    EXPECT_EQ(check.Status, 0) << check.Out;
    EXPECT_EQ(check.Out, "");
    EXPECT_NE(check.Err.find("AppIcon.appiconset (iOS app icon)"), std::string::npos) << check.Err;
  }
}

// check on a Capacitor root whose icon set was changed by hand: each row one
// fault and the finding it gives.
TEST(IosIconCheck, FindsWhatXcodeAndTheAppStoreRefuse)
{
  // Every pixel has alpha 255. The alpha row uses 254 instead, one step from opaque, so even that
  // slight transparency must be reported.
  const auto opaque = [](int side) { return EncodePng(FilledBitmap(side, side, {1, 2, 3, 255})); };
  const std::string light = R"({ "filename" : "AppIcon-512@2x.png", "idiom" : "universal", "platform" : "ios", "size" : "1024x1024" })";
  // Each row supplies both files that the loop rewrites. The last three rows keep a good icon on
  // disk and fault only the list: a path leading out of the set, a 1024 entry for watchOS alone,
  // and a 1024 entry with no filename.
  struct TCase {
    const char* Fault;
    std::string Contents;  // the images array's entries
    std::string Icon;      // AppIcon-512@2x.png's bytes
    const char* Finding;   // the line check prints, from the icon set
  } cases[] = {
      {"alpha", light, EncodePng(FilledBitmap(1024, 1024, {1, 2, 3, 254})), "AppIcon-512@2x.png: error: ios-icon-alpha"},
      {"size", light, opaque(1000), "AppIcon-512@2x.png: error: ios-icon-size"},
      {"not a PNG", light, "GIF89a", "AppIcon-512@2x.png: error: ios-icon-size"},
      {"missing", light + R"(, { "filename" : "gone.png", "idiom" : "iphone", "size" : "20x20", "scale" : "2x" })",
       opaque(1024), "gone.png: error: ios-icon-missing-file"},
      {"outside", R"({ "filename" : "../AppIcon-512@2x.png", "idiom" : "universal", "platform" : "ios", "size" : "1024x1024" })",
       opaque(1024), "../AppIcon-512@2x.png: error: ios-icon-missing-file"},
      {"no 1024", R"({ "filename" : "AppIcon-512@2x.png", "idiom" : "universal", "platform" : "watchos", "size" : "1024x1024" })",
       opaque(1024), "Contents.json: error: ios-icon-missing-1024"},
      {"unnamed 1024", R"({ "idiom" : "ios-marketing", "size" : "1024x1024", "scale" : "1x" })", opaque(1024),
       "Contents.json: error: ios-icon-missing-1024"},
  };
  TTempDir dir;
  const TAppRoot app = test::MakeCapacitorRoot(dir / "app");
  ASSERT_EQ(RunCommand({"check", "--rule", "ios-icon-alpha", app.Root}).Out, "") << "the template is sound";
  for (const TCase& row : cases) {
    SCOPED_TRACE(row.Fault);
    // Both files are written for every row, so the rows can share one root without a fault
    // carrying over to the next.
    test::WriteFileBytes(app.IosIconSet + "/Contents.json", "{ \"images\" : [ " + row.Contents + " ] }");
    test::WriteFileBytes(app.IosIconSet + "/AppIcon-512@2x.png", row.Icon);
    std::vector<std::string> rules;
    // The check is limited to these four rules so that the line count below speaks for them alone.
    for (const char* rule : {"ios-icon-alpha", "ios-icon-size", "ios-icon-missing-file", "ios-icon-missing-1024"})
      rules.push_back(std::string("--rule=") + rule);
    // The command word must come first, so it is put in front of the options; the root goes last.
    rules.insert(rules.begin(), "check");
    rules.push_back(app.Root);
    const TResult result = RunCommand(rules);
    EXPECT_EQ(result.Status, 1);
    // Position 0 means that the output starts with the path, given relative to the root. In the
    // outside row the "../" stays in it as written.
    EXPECT_EQ(result.Out.find("ios/App/App/Assets.xcassets/AppIcon.appiconset/" + std::string(row.Finding)), 0u)
        << result.Out;
    // One line means one finding per fault: gone.png, for instance, is reported missing but not
    // also as having the wrong size.
    EXPECT_EQ(std::count(result.Out.begin(), result.Out.end(), '\n'), 1) << result.Out;
  }
  // The text stops after the key, so there is no entry to judge. No rule is selected this time, as
  // the finding comes under a name outside the four above.
  test::WriteFileBytes(app.IosIconSet + "/Contents.json", "{ \"images\" : ");
  const TResult broken = RunCommand({"check", "--json", app.Root});
  EXPECT_NE(broken.Out.find("\"rule\": \"ios-contents-invalid\""), std::string::npos) << broken.Out;
  EXPECT_NE(broken.Out.find("does not parse as JSON"), std::string::npos) << broken.Out;
}

TEST(IosIcon, LegacySizesAreTheTemplatesListAllOpaque)
{
  TTempDir dir;
  const TAppRoot app = test::MakeCapacitorRoot(dir / "app");
  WriteForeground(dir / "fg.png");
  // Old entries naming what is not a file of the set: the run removes neither.
  TOrderedJson before = ReadIosContents(app.IosIconSet).Json;
  // The three names resolve to a file beside the set, the folder holding the set, and a folder
  // inside it. A run that removed whatever old entries name would delete them, so each has
  // something on disk that is checked at the end.
  before["images"].push_back({{"filename", "../Contents.json"}, {"idiom", "iphone"}});
  before["images"].push_back({{"filename", ".."}, {"idiom", "iphone"}});
  before["images"].push_back({{"filename", "folder"}, {"idiom", "ipad"}});
  test::WriteFileBytes(app.IosIconSet + "/Contents.json", IosContentsText(before));
  test::WriteFileBytes(app.IosIconSet + "/../Contents.json", "{}");
  std::filesystem::create_directory(app.IosIconSet + "/folder");
  // A file inside the folder shows whether the folder was emptied as well as whether it was
  // removed.
  test::WriteFileBytes(app.IosIconSet + "/folder/kept.png", "kept");
  const TResult result =
      RunCommand({"--launcher", "--platforms", "ios", "--ios-sizes", dir / "fg.png", app.Root});
  ASSERT_EQ(result.Status, 0) << result.Err;
  const TOrderedJson contents = CheckedContents(app.IosIconSet);
  // The three added entries are not among the 19. This is an ASSERT because the lines below index
  // entries 17 and 18.
  ASSERT_EQ(contents["images"].size(), 19u);
  EXPECT_EQ(contents["images"][17]["filename"], "AppIcon-83.5@2x.png");
  // 83.5 points at scale 2 is 167 pixels.
  EXPECT_EQ(Load(app.IosIconSet + "/AppIcon-83.5@2x.png").Width(), 167);
  EXPECT_EQ(contents["images"][18]["idiom"], "ios-marketing");
  EXPECT_FALSE(Exists(app.IosIconSet + "/AppIcon-512@2x.png"));
  EXPECT_FALSE(Exists(app.IosIconSet + "/AppIcon-1024-dark.png"));
  EXPECT_TRUE(Exists(app.IosIconSet + "/../Contents.json"));
  EXPECT_TRUE(Exists(app.IosIconSet + "/folder/kept.png"));
}

TEST(IosIcon, StopsBeforeWritingAnything)
{
  TTempDir dir;
  WriteForeground(dir / "fg.png");
  const TAppRoot app = test::MakeFlutterRoot(dir / "app");
  // The template's Android icons in the way are replaced first: Android's checks pass.
  ASSERT_EQ(RunCommand({"--launcher", "--replace", "--platforms", "android", dir / "fg.png", app.Root}).Status, 0);
  // The snapshot is taken after the Android run, so a difference found later comes from the runs
  // below or from the test's own edits.
  const std::map<std::string, std::string> before = test::FilesBelow(app.Root);
  WriteForeground(dir / "other.png", {20, 60, 200, 255});  // whatever it wrote would differ

  // A Contents.json that does not parse is named and never overwritten.
  test::WriteFileBytes(app.IosIconSet + "/Contents.json", "{ \"images\" : [ ");
  const TResult broken = RunCommand({"--launcher", dir / "other.png", app.Root});
  EXPECT_NE(broken.Status, 0);
  EXPECT_NE(broken.Err.find(app.IosIconSet + "/Contents.json\" does not parse"), std::string::npos) << broken.Err;
  EXPECT_EQ(test::ReadFileBytes(app.IosIconSet + "/Contents.json"), "{ \"images\" : [ ");
  std::map<std::string, std::string> after = test::FilesBelow(app.Root);
  // The test itself broke this file, so it is left out of the comparison and counted back in as
  // the one missing from the total.
  after.erase("ios/Runner/Assets.xcassets/AppIcon.appiconset/Contents.json");
  // With equal counts, and a lookup by at() that throws for an unknown path, a file added or lost
  // fails the test as surely as a changed one.
  EXPECT_EQ(after.size() + 1, before.size());
  for (const auto& [path, bytes] : after)
    EXPECT_EQ(bytes, before.at(path)) << path << ": no platform is written";

  // A file of a name the run writes that Contents.json does not give an iOS icon.
  test::WriteFileBytes(app.IosIconSet + "/Contents.json", before.at("ios/Runner/Assets.xcassets/AppIcon.appiconset/Contents.json"));
  test::WriteFileBytes(app.IosIconSet + "/AppIcon-1024-dark.png", "the user's");
  const TResult inTheWay = RunCommand({"--launcher", dir / "other.png", app.Root});
  EXPECT_NE(inTheWay.Status, 0);
  EXPECT_NE(inTheWay.Err.find("AppIcon.appiconset/AppIcon-1024-dark.png"), std::string::npos) << inTheWay.Err;
  EXPECT_NE(inTheWay.Err.find("--replace"), std::string::npos) << inTheWay.Err;
  EXPECT_EQ(test::ReadFileBytes(app.IosIconSet + "/AppIcon-1024-dark.png"), "the user's");
  EXPECT_EQ(RunCommand({"--launcher", "--replace", dir / "fg.png", app.Root}).Status, 0);
  // The user's text is 10 bytes long, for which ColourType gives -1; 6 shows that a PNG with alpha
  // has taken its place.
  EXPECT_EQ(ColourType(app.IosIconSet + "/AppIcon-1024-dark.png"), 6);

  // An iOS app the root does not have.
  const TAppRoot android = test::MakeCapacitorRoot(dir / "other");
  // The Android part stays, so the refusal comes from asking for iOS alone.
  std::filesystem::remove_all(dir / "other/ios");
  const TResult noIos = RunCommand({"--launcher", "--platforms", "ios", dir / "fg.png", android.Root});
  EXPECT_NE(noIos.Status, 0);
  EXPECT_NE(noIos.Err.find("has no iOS app"), std::string::npos) << noIos.Err;
}

TEST(IosIcon, DryRunListsEveryFileAndWritesNone)
{
  TTempDir dir;
  WriteForeground(dir / "fg.png");
  const TAppRoot app = test::MakeFlutterRoot(dir / "app");
  const std::map<std::string, std::string> before = test::FilesBelow(app.Root);
  // The run succeeds without --replace even though it lists template icons it would replace.
  const TResult result = RunCommand({"--launcher", "--dry-run", "--platforms", "ios", dir / "fg.png", app.Root});
  ASSERT_EQ(result.Status, 0) << result.Err;
  // The three samples cover a file listed without a size, an image listed with one, and an old
  // icon to be replaced. The closing line break makes sure that nothing follows on the line.
  for (const std::string& line :
       {app.IosIconSet + "/Contents.json\n", app.IosIconSet + "/AppIcon-1024-tinted.png (1024 x 1024)\n",
        "replaces " + app.IosIconSet + "/Icon-App-40x40@3x.png\n"})
    EXPECT_NE(result.Out.find(line), std::string::npos) << line << result.Out;
  // The whole root is compared, not just the icon set, so a stray write elsewhere in the app fails
  // too.
  EXPECT_EQ(test::FilesBelow(app.Root), before);
}

}  // namespace
}  // namespace quillfen
