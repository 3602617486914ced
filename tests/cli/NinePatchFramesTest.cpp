// Which nine-patch frames the command takes, judged against Android's own
// resource compiler: for every kind of frame it either refuses the source
// with the cause, writing nothing, or writes copies that aapt2 all accepts.
// The verdicts are pinned in the table, and aapt2, when installed, is asked
// to agree with each one on the source itself.
#include "cli/CliRun.h"

#include "tests/support/Aapt2.h"
#include "tests/support/PngFixtures.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

namespace quillfen {
namespace {

// A frame drawn from text: one character per pixel of an edge (corners
// excluded), padded with Fill; the corners top-left, top-right, bottom-left,
// bottom-right.
//   '.' transparent   'c' transparent with colour   'w' opaque white
//   'b' opaque black  'r' opaque red   'h' half-transparent black
//   'g' opaque green  'k' almost black (1, 1, 1)
struct TFrameCase {
  const char* Name;
  int Width, Height;  // the picture inside the frame
  std::string Top, Left, Bottom, Right;
  std::string Corners = "....";
  char Fill = '.';
  const char* Cause = nullptr;  // after "not a nine-patch: "; none when aapt2 accepts the frame
};

TBGRAPixel FramePixel(char c)
{
  switch (c) {
  case 'c': return {30, 200, 10, 0};
  case 'w': return {255, 255, 255, 255};
  case 'b': return {0, 0, 0, 255};
  case 'r': return {0, 0, 255, 255};
  case 'h': return {0, 0, 0, 128};
  case 'g': return {0, 255, 0, 255};
  case 'k': return {1, 1, 1, 255};
  default: return {0, 0, 0, 0};
  }
}

TAlphaBitmap MakeFrame(const TFrameCase& c)
{
  const TAlphaBitmap picture = test::MakePhotoLike(c.Width, c.Height, 5);
  TAlphaBitmap bitmap(c.Width + 2, c.Height + 2);
  for (int y = 0; y < c.Height; ++y)
    std::copy_n(picture.ScanLine(y), c.Width, bitmap.ScanLine(y + 1) + 1);
  const auto edge = [&](const std::string& marks, int length, auto pixel) {
    for (int i = 0; i < length; ++i)
      pixel(i) = FramePixel(i < static_cast<int>(marks.size()) ? marks[static_cast<std::size_t>(i)] : c.Fill);
  };
  const int right = c.Width + 1;
  const int bottom = c.Height + 1;
  edge(c.Top, c.Width, [&](int i) -> TBGRAPixel& { return bitmap.ScanLine(0)[i + 1]; });
  edge(c.Bottom, c.Width, [&](int i) -> TBGRAPixel& { return bitmap.ScanLine(bottom)[i + 1]; });
  edge(c.Left, c.Height, [&](int i) -> TBGRAPixel& { return bitmap.ScanLine(i + 1)[0]; });
  edge(c.Right, c.Height, [&](int i) -> TBGRAPixel& { return bitmap.ScanLine(i + 1)[right]; });
  bitmap.ScanLine(0)[0] = FramePixel(c.Corners[0]);
  bitmap.ScanLine(0)[right] = FramePixel(c.Corners[1]);
  bitmap.ScanLine(bottom)[0] = FramePixel(c.Corners[2]);
  bitmap.ScanLine(bottom)[right] = FramePixel(c.Corners[3]);
  return bitmap;
}

// A 12 x 8 picture: frames of 14 x 10, the bottom row y = 9, the right column x = 13.
const TFrameCase Cases[] = {
    {"stretch and padding", 12, 8, "....bbbb", "..bbb", "..bbbbbbbb", ".bbbbb"},
    {"no guides at all", 12, 8, "", "", "", ""},
    {"several stretch runs", 12, 8, "b.bb..b....b", "b..bb..b", "", ""},
    {"layout bounds at the ends of the padding edges", 12, 8, "...bb", "..b", "rr.bbbbb..rr", "r.bbb..r"},
    {"layout bounds over a whole edge", 12, 8, "", "", "rrrrrrrrrrrr", "bbbbbbbb"},
    {"layout bounds beside padding", 12, 8, "", "", "rrbbbbbbbbrr", "bbbbbbrr"},
    {"transparent pixels of any colour", 12, 8, "..bb", "..bb", "", "", "c...", 'c'},
    {"marked corners but the top-left", 12, 8, "..bb", "..bb", "", "", ".bgh"},
    {"an opaque white frame", 12, 8, "wwwbbb", "wwbb", "wwbbbbwwwwrr", "rbbbw", "wwww", 'w'},
    {"a white frame with transparent corners but the top-left", 12, 8, "", "", "", "", "w...", 'w'},
    {"the smallest: a picture of one pixel, every guide", 1, 1, "b", "b", "b", "b"},
    {"a picture one pixel wide", 1, 8, "b", "..bb", "r", "bb"},

    {"red on the top edge", 12, 8, "..rr", "", "", "", "....", '.',
     "frame pixel (3, 0) is opaque red, which marks layout bounds only on the bottom and right edges"},
    {"red at the start of the left edge", 12, 8, "", "r", "", "", "....", '.',
     "frame pixel (0, 1) is opaque red, which marks layout bounds only on the bottom and right edges"},
    {"red in the middle of the bottom edge", 12, 8, "", "", "rr..rr", "", "....", '.',
     "the layout bounds at (5, 9) touch neither end of the bottom edge"},
    {"three red runs on the right edge", 12, 8, "", "", "", "r..r...r", "....", '.',
     "the layout bounds at (13, 4) touch neither end of the right edge"},
    {"two padding runs on the bottom edge", 12, 8, "", "", "bbb...bb", "", "....", '.',
     "the bottom edge has more than one padding run (the second starts at (7, 9))"},
    {"two padding runs on the right edge", 12, 8, "", "", "", ".b.b", "....", '.',
     "the right edge has more than one padding run (the second starts at (13, 4))"},
    {"half-transparent black", 12, 8, "..h", "", "", "", "....", '.',
     "frame pixel (3, 0) is neither opaque black, opaque red nor transparent"},
    {"a green mark", 12, 8, "", "...g", "", "", "....", '.',
     "frame pixel (0, 4) is neither opaque black, opaque red nor transparent"},
    {"almost black on the bottom edge", 12, 8, "", "", ".bbk", "", "....", '.',
     "frame pixel (4, 9) is neither opaque black, opaque red nor transparent"},
    {"a black top-left corner", 12, 8, "", "", "", "", "b...", '.',
     "the top-left corner pixel (0, 0) is neither transparent nor opaque white"},
    {"a half-transparent top-left corner", 12, 8, "", "", "", "", "h...", '.',
     "the top-left corner pixel (0, 0) is neither transparent nor opaque white"},
    {"a transparent pixel in a white frame", 12, 8, "", "ww.", "", "", "wwww", 'w',
     "frame pixel (0, 3) is neither opaque black, opaque red nor opaque white"},
    {"no picture inside the frame", 0, 5, "", "", "", "", "....", '.', "the picture inside its frame is empty"},
};

// The six density folders; the source outside them.
class NinePatchFrames : public ::testing::Test {
protected:
  void SetUp() override
  {
    for (const char* density : {"ldpi", "mdpi", "hdpi", "xhdpi", "xxhdpi", "xxxhdpi"})
      Folders.push_back(Dir.MakeDir(std::string("app/res/drawable-") + density));
    Dir.MakeDir("art/res/drawable-mdpi");
  }

  test::TTempDir Dir;
  std::vector<std::string> Folders;
};

TEST_F(NinePatchFrames, RefusedWhereAndroidsCompilerRefusesThem)
{
  const bool judge = test::Aapt2Available();
  if (!judge)
    std::cout << "aapt2 is not installed (Debian package aapt, scripts/install-deps): the verdicts are not checked "
                 "against it\n";
  // Shrinking to a picture of a few pixels, and growing.
  const std::vector<std::vector<std::string>> sizes = {{"--size", "0.05", "--unit", "cm"},
                                                       {"--size", "0.4", "--unit", "in"}};
  const std::string source = Dir / "art/res/drawable-mdpi/frame.9.png";
  for (const TFrameCase& c : Cases) {
    SCOPED_TRACE(c.Name);
    MakeFrame(c).SaveToFile(source);
    if (judge) {
      ASSERT_EQ(test::Aapt2Refusal(source).empty(), c.Cause == nullptr) << "aapt2 on the source";
    }
    for (const auto& size : sizes) {
      SCOPED_TRACE(size[1] + " " + size[3]);
      for (const std::string& folder : Folders)
        std::filesystem::remove(folder + "/frame.9.png");
      std::vector<std::string> arguments = size;
      arguments.insert(arguments.end(), {source, Dir / "app"});
      std::ostringstream out, err;
      const int status = RunCli(arguments, out, err);
      if (c.Cause != nullptr) {
        EXPECT_EQ(status, ceCheckFailed);
        EXPECT_EQ(err.str(), "The source is not a valid png image file\nCannot read image \"" + source +
                                 "\": not a nine-patch: " + c.Cause + "\n");
        for (const std::string& folder : Folders)
          EXPECT_EQ(test::ListDir(folder), std::vector<std::string>{}) << folder;
        continue;
      }
      ASSERT_EQ(status, ceDone) << err.str();
      for (const std::string& folder : Folders) {
        const std::string copy = folder + "/frame.9.png";
        if (judge) {
          EXPECT_EQ(test::Aapt2Refusal(copy), "") << copy;
        }
      }
    }
  }
}

}  // namespace
}  // namespace quillfen
