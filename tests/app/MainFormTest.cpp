// The main window end to end, as a person would use it: typing into the
// fields and leaving them, picking a unit, clicking the buttons. Checks what
// the window shows, the files the run writes, the boxes it shows (through the
// seam) and the settings file, with HOME in a temporary folder.
#include "app/MainForm.h"

#include "android/NinePatch.h"
#include "controls/AlphaImage.h"
#include "controls/AlphaSpeedButton.h"
#include "core/DensityRun.h"
#include "files/FileUtils.h"
#include "graphics/SvgImage.h"
#include "graphics/Resample.h"
#include "tests/support/Aapt2.h"
#include "tests/support/Deadline.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/PixelAsserts.h"
#include "tests/support/PngFixtures.h"
#include "tests/support/ProjectLayouts.h"
#include "tests/support/TempDir.h"
#include "tests/support/TemplateProject.h"
#include "tests/support/WebpFiles.h"
#include "tests/support/Widgets.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Shape.h"
#include "toolkit/StdControls.h"
#include "toolkit/WindowHelpers.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QMimeData>
#include <QComboBox>
#include <QScrollBar>
#include <QTimer>
#include <QTest>
#include <QUrl>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace quillfen {
namespace {

using test::ListDir;
using test::ReadFileBytes;
using test::TTempDir;

// The first line of the settings file. WriteSettings puts it before a body, and the tests that
// compare the file byte for byte expect it back, with its line break.
const std::string Declaration = "<?xml version=\"1.0\"?>\n";

// Gives each test a window with a world of its own. Home stands in for the user's home folder and
// Work holds the sources and projects; file dialogs and message boxes are answered by code, so
// nothing waits for a person. Start and Close may be called several times in one test: whatever
// the first window stored in Home is what the next one reads.
class MainFormTest : public ::testing::Test {
protected:
  // Runs once, before the first test of the suite, as the tests then build TMainForm objects
  // freely without registering again.
  static void SetUpTestSuite() { RegisterMainFormClasses(); }

  void SetUp() override
  {
    // Copied into a string at once: the pointer from getenv may no longer be valid after the
    // setenv on the next line.
    SavedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("HOME", Home.Path().c_str(), 1);
    // Records the request and answers with whatever DialogAnswer holds at that moment, so a test
    // sets the answer before it clicks. The handler captures this and so must be gone before the
    // fixture is; TearDown puts the earlier one back.
    SavedDialogs = SetFileDialogHandler([this](const TFileDialogRequest& request) {
      DialogRequests.push_back(request);
      return DialogAnswer;
    });
  }

  void TearDown() override
  {
    // The window goes first, because its destruction stores the settings. HOME must still name the
    // temporary folder then, and is given back only two lines further down.
    Form.reset();
    SetFileDialogHandler(SavedDialogs);
    setenv("HOME", SavedHome.c_str(), 1);
  }

  // Builds the window from whatever settings Home holds. The new window is constructed before the
  // assignment lets go of an old one, so a test that starts a second time calls Close or resets
  // Form first; otherwise the new window would read the file before the old one had stored to it.
  // A failed ASSERT here leaves only this function, not the test.
  void Start()
  {
    Form = std::make_unique<TMainForm>();
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    // Focus and keyboard shortcuts work only in the active window. The second call makes Qt treat
    // this one as active without depending on a window manager to agree.
    Form->activateWindow();
    QApplication::setActiveWindow(Form.get());
  }

  // Destroying the window stores the settings.
  void Close()
  {
    Form->close();
    Form.reset();
  }

  // Looks the widget up by object name and type anywhere below the window. A wrong name or type
  // throws, which ends the test with the name in the message instead of a crash on a null pointer.
  template <typename T = QWidget>
  T& Get(const char* name)
  {
    T* widget = Form->findChild<T*>(name);
    if (widget == nullptr)
      throw std::runtime_error(std::string("no ") + name);
    return *widget;
  }

  // Types into a field and leaves it, as Tab would.
  void Type(const char* field, const std::string& text)
  {
    auto& edit = Get<TEdit>(field);
    // The field must own the focus first: only then does handing it to QuitButton make the field
    // lose it, and that loss is what has the window trim, clamp or load the text. Setting the text
    // alone applies nothing.
    edit.setFocus(Qt::MouseFocusReason);
    edit.setText(QString::fromStdString(text));
    Get<TButton>("QuitButton").setFocus(Qt::TabFocusReason);
  }

  // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the signal
  // is sent by hand to have the window react as to a real choice.
  void Pick(const char* boxName, int index)
  {
    auto& box = Get<TComboBox>(boxName);
    box.setCurrentIndex(index);
    emit box.activated(index);
  }

  // 0 is inches, 1 centimeters and 2 dp, the same numbers that the settings file keeps under
  // units.
  void PickUnit(int index) { Pick("UnitsBox", index); }

  // Asks only for a QAbstractButton, so the text buttons and the picture buttons beside the fields
  // can both be clicked by name.
  void Click(const char* button) { QTest::mouseClick(&Get<QAbstractButton>(button), Qt::LeftButton); }

  // Reads a line edit if one has the name, else a label; other widgets make Get throw. Combo boxes
  // are read through currentText in the tests themselves.
  std::string Text(const char* name)
  {
    if (auto* edit = Form->findChild<QLineEdit*>(name))
      return edit->text().toStdString();
    return Get<QLabel>(name).text().toStdString();
  }

  std::string SettingsPath() const { return Home / ".quillfen/settings.xml"; }

  // Takes effect at the next Start. It is for times when no window is open, since a window still
  // alive would store its own values over the file when destroyed.
  void WriteSettings(const std::string& body)
  {
    test::WriteFileBytes(Home.MakeDir(".quillfen") + "/settings.xml", Declaration + body + "\n");
  }

  std::string MakeSource(const std::string& name, int width, int height)
  {
    const std::string path = Work / name;
    test::MakePhotoLike(width, height, static_cast<std::uint32_t>(width)).SaveToFile(path);
    return path;
  }

  // Makes only the named density folders, in the old layout with res directly below the project
  // folder, and returns the project folder rather than res. There is no build file in it.
  std::string MakeProject(std::initializer_list<const char*> densities)
  {
    for (const char* density : densities)
      Work.MakeDir(std::string("app/res/drawable-") + density);
    return Work / "app";
  }

  // What the fixture's recorder saw. A test that needs a Yes puts a recorder of its own in place
  // and reads that one while it lives. The list grows over several runs, so tests with more than
  // one run clear it in between.
  std::vector<TMessageBox>& BoxesShown() { return Boxes.Boxes; }

  // Drags Data over Target and drops it there; false when Target refuses it
  // (the "no drop" cursor), and then nothing is dropped. The move after the
  // enter starts with the enter's answer, as Qt's own dispatch does.
  bool Drop(QWidget& Target, const QMimeData& Data)
  {
    // The middle of the target, in its own coordinates, serves for all three events.
    const QPoint at = Target.rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&Target, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
    move.setAccepted(enter.isAccepted());
    QApplication::sendEvent(&Target, &move);
    // Enter and move must give the same answer, since a refusal of either one means that nothing
    // can be dropped.
    EXPECT_EQ(move.isAccepted(), enter.isAccepted());
    if (!enter.isAccepted() || !move.isAccepted())
      return false;
    // Reached only after both acceptances, as Qt delivers no drop to a widget that refused the
    // drag.
    QDropEvent dropped(QPointF(at), Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&Target, &dropped);
    return true;
  }

  // Becomes HOME in SetUp, so the window's .quillfen folder is made in here.
  TTempDir Home;
  TTempDir Work;
  // Takes the place of the real message boxes. The tests count on a question being answered No
  // here, which is why a run that would have to make folders ends in an error unless a test brings
  // its own recorder.
  test::TBoxRecorder Boxes;
  // The path that the next file dialog returns. Empty means that the user cancelled.
  std::optional<QString> DialogAnswer;
  // The requests in the order they came, so back() is the latest dialog and the size tells whether
  // one opened.
  std::vector<TFileDialogRequest> DialogRequests;
  // Declared after the folders and the recorder, so even without TearDown it would be destroyed
  // before them, while its settings still have a place to go.
  std::unique_ptr<TMainForm> Form;

private:
  std::string SavedHome;
  TFileDialogHandler SavedDialogs;
};

// Checks a written copy against the source resampled in memory to the same size, pixel for pixel.
// Both files are decoded again, so it is the picture that counts, not the bytes of the PNG. The
// source must still be the original: a run that wrote over it would change the expected picture
// too.
void ExpectResampledCopy(const std::string& path, const std::string& source, TImageSize size)
{
  SCOPED_TRACE(path);
  TAlphaBitmap original;
  original.LoadFromFile(source);
  TAlphaBitmap copy;
  copy.LoadFromFile(path);
  const TAlphaBitmap expected = ResampleBitmap(original, size.Width, size.Height);
  // The sizes are asserted before the pixels because std::equal walks as many pixels as the copy
  // has and would run past the end of a smaller expected bitmap.
  ASSERT_EQ(copy.Width(), size.Width);
  ASSERT_EQ(copy.Height(), size.Height);
  EXPECT_TRUE(std::equal(copy.Data(), copy.Data() + copy.PixelCount(), expected.Data()));
}

// Starting makes the folder but no file; the file appears when the window goes. It then holds the
// four basic keys, with empty elements for an empty source and project, and no folders, format or
// source set key, because none of those was chosen.
TEST_F(MainFormTest, FirstStartWithoutSettings)
{
  Start();
  EXPECT_EQ(Form->windowTitle(), "Android drawable dpi tool");
  EXPECT_EQ(Form->size(), QSize(600, 377));
  EXPECT_EQ(Get<TComboBox>("UnitsBox").currentText(), "inches");
  EXPECT_EQ(Text("SizeEdit"), "1");
  EXPECT_EQ(Text("SourceEdit"), "");
  EXPECT_EQ(Text("ProjectEdit"), "");
  EXPECT_EQ(Text("DetailsLabel"), "No image");
  EXPECT_TRUE(DirExists(Home / ".quillfen"));
  EXPECT_FALSE(std::ifstream(SettingsPath()).good());  // nothing stored yet
  Close();
  EXPECT_EQ(ReadFileBytes(SettingsPath()),
            Declaration + "<settings><size>1</size><units>0</units><source/><project/></settings>\n");
}

TEST_F(MainFormTest, LayoutAndFirstShow)
{
  Start();
  EXPECT_EQ(Get("DetailsBox").geometry(), QRect(0, 120, 208, 216));  // the Linux layout
  EXPECT_EQ(Get("ProjectLabel").geometry().topLeft(), QPoint(224, 232));
  // Found by type alone, as the search has no name to go by: the first TShape below the window is
  // the button band.
  auto* band = Form->findChild<TShape*>();
  ASSERT_NE(band, nullptr);
  // The band is larger than the 600 x 377 window on purpose of its outline: from -1 and 602 wide
  // it passes both sides by one pixel, and 336 + 43 = 379 passes the bottom, so only its top line
  // can be seen.
  EXPECT_EQ(band->geometry(), QRect(-1, 336, 602, 43));
  // Centred on their fields once: a 32-high button 2 above a 27-high edit.
  EXPECT_EQ(Get("SourceButton").y(), Get("SourceEdit").y() - 2);
  EXPECT_EQ(Get("ProjectButton").y(), Get("ProjectEdit").y() - 2);
  EXPECT_EQ(Get("SizeLabel").y(), Get("SizeEdit").y());
  Form->hide();
  // The 184 set by hand must survive the second show. Centring belongs to the first show alone, or
  // hiding and showing the window could shift its buttons.
  Get("SourceButton").move(555, 184);
  Form->show();
  EXPECT_EQ(Get("SourceButton").y(), 184);  // not again
}

TEST_F(MainFormTest, RestoresSettings)
{
  // A unit outside the list falls back to inches, a number outside 0.05 to 5 moves to the nearer
  // limit, and text that is no number gives the default 1. The two keys are judged separately: an
  // unknown unit 7 does not cost the user the stored 2.5.
  const struct {
    const char* stored;
    const char* unit;
    const char* size;
  } cases[] = {
      {"<units>1</units><size>2.5</size>", "centimeters", "2.5"},
      {"<units>7</units><size>2.5</size>", "inches", "2.5"},
      {"<units>-1</units>", "inches", "1"},
      {"<size>12</size>", "inches", "5"},
      {"<size>abc</size><units>x</units>", "inches", "1"},
      {"<size>1e-50</size>", "inches", "0.05"},  // a number, if a tiny one: clamped
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    WriteSettings(std::string("<settings>") + c.stored + "</settings>");
    Start();
    EXPECT_EQ(Get<TComboBox>("UnitsBox").currentText(), c.unit);
    EXPECT_EQ(Text("SizeEdit"), c.size);
    Close();
  }
  // The clamped size reaches the file only at the next store.
  WriteSettings("<settings><size>12</size></settings>");
  // Reading clamps the 12 to 5 in the window only. The file still says 12 while the window is
  // open, and Close writes the 5.
  Start();
  EXPECT_NE(ReadFileBytes(SettingsPath()).find("<size>12</size>"), std::string::npos);
  Close();
  EXPECT_NE(ReadFileBytes(SettingsPath()).find("<size>5</size>"), std::string::npos);
}

// The rows build on each other, as one window is used for all of them. Text that is no number
// brings back the last good value: "abc", "1,5" and "2 " show the 0.5 that ".5" left behind, and
// the empty text shows the 0.05 to which 1e-9 was clamped. Moving a row changes what its
// neighbours must show.
TEST_F(MainFormTest, SizeFieldGrammar)
{
  Start();
  // At most three decimals are shown, and 0.0625, which lies exactly halfway, goes to the even
  // digit: 0.062. A blank before the number is accepted, one after it is not.
  const struct {
    const char* typed;
    const char* shown;
  } cases[] = {{"12", "5"}, {"0.0625", "0.062"}, {".5", "0.5"}, {"abc", "0.5"}, {"1,5", "0.5"},
               {"2 ", "0.5"}, {" 2", "2"},      {"1e-9", "0.05"}, {"", "0.05"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Type("SizeEdit", c.typed);
    EXPECT_EQ(Text("SizeEdit"), c.shown);
  }
}

TEST_F(MainFormTest, DetailsOfTheLoadedSource)
{
  const std::string icon = MakeSource("icon.png", 96, 96);
  const std::string wide = MakeSource("wide.png", 100, 50);
  Start();
  Type("SizeEdit", "0.5");
  Type("SourceEdit", icon);
  // The pixel sizes are inches times the dots per inch of the density: 0.5 x 120 = 60 for low, 0.5
  // x 160 = 80 for medium, up to 0.5 x 640 = 320.
  EXPECT_EQ(Text("DetailsLabel"), "Source\n  icon.png\nSize\n  96 x 96\n  0.5 in by 0.5 in\nSize at dpis\n"
                                  "  low 60 x 60\n  medium 80 x 80\n  high 120 x 120\n  x-high 160 x 160\n"
                                  "  xx-high 240 x 240\n  xxx-high 320 x 320\n");
  std::string size = std::to_string(ReadFileBytes(icon).size());
  // The comma is put in at a fixed place below, which is right only for five digits: 12345 becomes
  // 12,345.
  ASSERT_EQ(size.size(), 5u);  // a 96 x 96 photo-like PNG: tens of kilobytes
  size.insert(2, ",");
  EXPECT_EQ(Get("PreviewImage").toolTip().toStdString(), "File size\n" + size + " bytes\n");
  Type("SizeEdit", "1");
  PickUnit(1);
  Type("SourceEdit", wide);
  // Centimeters are divided by 2.54: low gives 120 / 2.54 = 47.24, so 47. The height comes from
  // the unrounded width: for medium 62.99 / 2 = 31.496 gives 31, where half of the rounded 63
  // would be 31.5 and give 32.
  EXPECT_EQ(Text("DetailsLabel"), "Source\n  wide.png\nSize\n  100 x 50\n  1 cm by 0.5 cm\nSize at dpis\n"
                                  "  low 47 x 24\n  medium 63 x 31\n  high 94 x 47\n  x-high 126 x 63\n"
                                  "  xx-high 189 x 94\n  xxx-high 252 x 126\n");
  EXPECT_EQ(Text("SizeEdit"), "1");  // the number is not converted
  // Clearing the field must take away the tool tip with the details, or it would still give the
  // size of a file that is no longer chosen.
  Type("SourceEdit", "");
  EXPECT_EQ(Text("DetailsLabel"), "No image");
  EXPECT_EQ(Get("PreviewImage").toolTip(), "");
}

// The longer side is brought down to 160 and smaller pictures stay as they are: 50 x 200 becomes
// 40 x 160, while 100 x 50 is kept. Each preview is centred on x = 98, as in 18 + 160 / 2 and 48 +
// 100 / 2. For 1000 x 3 the height is 3 x 0.16 = 0.48, which rounds to 0 and must not upset the
// layout.
TEST_F(MainFormTest, PreviewSizesAndPlaces)
{
  const struct {
    int width, height;
    QRect preview;
  } cases[] = {{320, 200, {18, 8, 160, 100}}, {100, 50, {48, 8, 100, 50}}, {50, 200, {78, 8, 40, 160}},
               {1000, 3, {18, 8, 160, 0}}};
  Start();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    Type("SourceEdit", MakeSource("p" + std::to_string(c.width) + ".png", c.width, c.height));
    EXPECT_EQ(Get("PreviewImage").geometry(), c.preview);
    // bottom() is the last row inside a QRect, so + 1 gives the first row below the preview and 8
    // is the gap. With the height of 0 the label stands at 8 + 8 = 16.
    EXPECT_EQ(Get("DetailsLabel").pos(), QPoint(8, c.preview.bottom() + 1 + 8));
  }
}

TEST_F(MainFormTest, SizeAndUnitChangesKeepTheScrollPosition)
{
  Start();
  Type("SourceEdit", MakeSource("tall.png", 100, 400));
  QScrollBar& bar = *Get<TScrollBox>("DetailsBox").verticalScrollBar();
  // Without something to scroll the position would be 0 before and after, and the checks below
  // would pass whatever the window did.
  ASSERT_GT(bar.maximum(), 0);
  bar.setValue(bar.maximum());
  const int position = bar.value();
  // A new size writes new text into the details label. The column must not jump to its top then,
  // as the user may be reading the sizes at the end.
  Type("SizeEdit", "2");
  EXPECT_EQ(bar.value(), position);
  PickUnit(1);
  EXPECT_EQ(bar.value(), position);
}

TEST_F(MainFormTest, ARunWritesTheExistingDensityFoldersAndStoresTheSettings)
{
  const std::string source = MakeSource("icon.png", 100, 50);
  const std::string project = MakeProject({"hdpi", "xhdpi"});
  Start();
  Type("SizeEdit", "0.5");
  Type("SourceEdit", "  " + source + " ");
  Type("ProjectEdit", project);
  Click("ResizeButton");

  ASSERT_EQ(BoxesShown().size(), 1u);
  EXPECT_EQ(BoxesShown()[0].Type, mtInformation);
  EXPECT_EQ(BoxesShown()[0].Text, "Resize and copy completed");
  EXPECT_EQ(Text("SourceEdit"), source);  // trimmed
  EXPECT_EQ(ListDir(project + "/res"), (std::vector<std::string>{"drawable-hdpi", "drawable-xhdpi"}));
  ExpectResampledCopy(project + "/res/drawable-hdpi/icon.png", source, {120, 60});
  ExpectResampledCopy(project + "/res/drawable-xhdpi/icon.png", source, {160, 80});
  // Read while the window is still open, so it is the successful run that stored the settings and
  // not the closing. The path is stored without the blanks typed around it.
  EXPECT_EQ(ReadFileBytes(SettingsPath()), Declaration + "<settings><size>0.5</size><units>0</units><source>" +
                                               source + "</source><project>" + project +
                                               "</project></settings>\n");
}

// The project field may name the res folder itself. The source lies in one of the folders written
// to, so the run replaces it with its own copy: 0.1 x 320 = 32 pixels where it had 64.
TEST_F(MainFormTest, TheResFolderItselfAndASourceInsideADensityFolder)
{
  const std::string project = MakeProject({"ldpi", "mdpi", "hdpi", "xhdpi"});
  const std::string source = project + "/res/drawable-xhdpi/logo.png";
  test::MakePhotoLike(64, 64).SaveToFile(source);
  Start();
  Type("SizeEdit", "0.1");
  Type("SourceEdit", source);
  Type("ProjectEdit", project + "/res");
  Click("ResizeButton");
  ASSERT_EQ(BoxesShown().size(), 1u);
  EXPECT_EQ(BoxesShown()[0].Text, "Resize and copy completed");
  TAlphaBitmap replaced;
  replaced.LoadFromFile(source);
  EXPECT_EQ(replaced.Width(), 32);  // the source became its own xhdpi copy
  for (const char* density : {"ldpi", "mdpi", "hdpi"})
    EXPECT_EQ(ListDir(project + "/res/drawable-" + density), std::vector<std::string>{"logo.png"});
}

// Each row breaks one check, and the source is checked before the project: the first rows have a
// bad source as well as a project without density folders, yet only the source is reported. A
// failed check leaves the folders and the settings file alone and puts the focus on the field to
// correct.
TEST_F(MainFormTest, FailedChecksShowOneMessageFocusTheFieldAndWriteNothing)
{
  const std::string good = MakeSource("icon.png", 100, 50);
  // At 0.5 inches this gets 60 pixels in ldpi, the smallest density, and 60 / 1000 = 0.06 as
  // height, which rounds to 0. The project has only an hdpi folder, yet the message speaks of
  // ldpi.
  const std::string flat = MakeSource("flat.png", 1000, 1);
  test::WriteFileBytes(Work / "photo.png", "just some text, not an image");
  const std::string project = MakeProject({"hdpi"});
  Work.MakeDir("empty/res");
  TAlphaBitmap badFrame = test::MakeNinePatchButton(30, 30);
  // Row 17, column 0 lies in the left edge of the frame. Black with alpha 100 is only partly
  // opaque, which no frame pixel may be; the message names it as (0, 17), column first.
  badFrame.ScanLine(17)[0] = {0, 0, 0, 100};
  badFrame.SaveToFile(Work / "bad.9.png");
  const struct {
    const char* name;
    std::string source, project;
    std::string message;
    const char* focused;
    bool asked = false;  // whether to make the density folders, answered No
  } cases[] = {
      {"nine-patch with a bad frame", Work / "bad.9.png", Work / "empty",
       "The source is not a valid png image file\n\nCannot read image \"" + (Work / "bad.9.png") +
           "\": not a nine-patch: frame pixel (0, 17) is neither opaque black, opaque red nor transparent.",
       "SourceEdit"},
      {"missing source", Work / "none.png", Work / "empty",
       "The source is not a valid png image file\n\nCannot open file \"" + (Work / "none.png") +
           "\": No such file or directory.",
       "SourceEdit"},
      {"not a PNG", Work / "photo.png", project,
       "The source is not a valid png image file\n\nCannot read image \"" + (Work / "photo.png") + "\": Not a PNG file.",
       "SourceEdit"},
      {"no density folder", good, Work / "empty",
       "The destination is not an Android project folder\n\nNo folder drawable-ldpi, drawable-mdpi, drawable-hdpi, "
       "drawable-xhdpi, drawable-xxhdpi or drawable-xxxhdpi in \"" + (Work / "empty/res") + "\".",
       "ProjectEdit", true},
      {"empty project", good, "",
       "The destination is not an Android project folder\n\nNo resources in \"\": no res folder, no drawable- or "
       "mipmap- density folders, no src/main/res, no app/src/main/res, no module with src/main/res or "
       "src/androidMain/res, and no android/ or platforms/android/ with such a module.",
       "ProjectEdit"},
      {"heights of 0", flat, project, "The desired size is too small\n\nAt 0.5 in, ldpi would get 60 x 0 pixels.",
       "SizeEdit"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    Type("SizeEdit", "0.5");
    Type("SourceEdit", c.source);
    Type("ProjectEdit", c.project);
    // The recorder belongs to the whole test, so the boxes of earlier rows must go before this
    // row's are counted.
    BoxesShown().clear();
    Click("ResizeButton");
    ASSERT_EQ(BoxesShown().size(), c.asked ? 2u : 1u);
    // With a single box, front and back are the same one. Where the run asks first, the front is
    // the question and the back the error that follows the No.
    EXPECT_EQ(BoxesShown().front().Type, c.asked ? mtConfirmation : mtError);
    EXPECT_EQ(BoxesShown().back().Type, mtError);
    EXPECT_EQ(BoxesShown().back().Text.toStdString(), c.message);
    EXPECT_EQ(QApplication::focusWidget(), &Get(c.focused));
    EXPECT_TRUE(ListDir(project + "/res/drawable-hdpi").empty());
    EXPECT_TRUE(ListDir(Work / "empty/res").empty());
    // Checked before the window goes, as its destruction writes the file in any case.
    EXPECT_FALSE(std::ifstream(SettingsPath()).good());
    Form.reset();  // a window that is not closed normally...
    std::remove(SettingsPath().c_str());  // ...still stores on destruction; start clean
  }
}

// A name that Android's build would reject: the window asks whether to
// write the copies under the nearest valid name. No abandons the run as a
// failed check does; Yes writes them so and leaves the source as it is.
TEST_F(MainFormTest, AnInvalidNameAsksForTheNearestValidOne)
{
  const std::string source = MakeSource("Ic Camera.png", 100, 50);
  const std::string project = MakeProject({"hdpi", "xhdpi"});
  const std::string question =
      "The source's file name is not a valid Android resource name:\n\"Ic Camera.png\": \"I\" is not allowed: a "
      "resource name holds only lowercase a-z, 0-9 and \"_\".\n\nWrite the copies as \"ic_camera.png\"? The source "
      "keeps its name.";
  // No comes first because it must leave the folders empty; Yes then runs on the same untouched
  // project.
  for (TModalResult answer : {mrNo, mrYes}) {
    SCOPED_TRACE(answer == mrYes ? "Yes" : "No");
    // Takes over from the fixture's recorder for this round, and answers the question with the
    // value being tried.
    test::TBoxRecorder boxes(answer);
    Start();
    Type("SizeEdit", "0.5");
    Type("SourceEdit", source);
    Type("ProjectEdit", project);
    Click("ResizeButton");
    ASSERT_GE(boxes.Boxes.size(), 1u);
    EXPECT_EQ(boxes.Boxes[0].Type, mtConfirmation);
    EXPECT_EQ(boxes.Boxes[0].Text.toStdString(), question);
    if (answer == mrNo) {
      EXPECT_EQ(boxes.Boxes.size(), 1u);
      EXPECT_EQ(QApplication::focusWidget(), &Get("SourceEdit"));
      EXPECT_TRUE(ListDir(project + "/res/drawable-hdpi").empty());
      // The run that was abandoned must not have stored anything. The two lines after this one
      // destroy the window and delete what it stores on the way, so the Yes round starts clean.
      EXPECT_FALSE(std::ifstream(SettingsPath()).good());
      Form.reset();
      std::remove(SettingsPath().c_str());
      continue;
    }
    ASSERT_EQ(boxes.Boxes.size(), 2u);
    EXPECT_EQ(boxes.Boxes[1].Text, "Resize and copy completed");
    ExpectResampledCopy(project + "/res/drawable-hdpi/ic_camera.png", source, {120, 60});
    EXPECT_EQ(ListDir(project + "/res/drawable-xhdpi"), std::vector<std::string>{"ic_camera.png"});
    // Nothing new stands beside the source and it has not been renamed: only the copies take the
    // valid name.
    EXPECT_EQ(ListDir(Work.Path()), (std::vector<std::string>{"Ic Camera.png", "app"}));
    EXPECT_EQ(Text("SourceEdit"), source);
    // The settings keep the path as the user gave it, so the next start finds the same file.
    EXPECT_NE(ReadFileBytes(SettingsPath()).find("<source>" + source + "</source>"), std::string::npos);
  }
}

// A nine-patch: the details give its picture's size and the copies' sizes
// with the frame, and the copies keep a rebuilt frame.
TEST_F(MainFormTest, ANinePatchSource)
{
  // The name ends in .9.png, and the picture of 100 x 50 becomes 102 x 52 in the file because the
  // frame adds one pixel on each side.
  const std::string source = Work / "bg_button.9.png";
  const TAlphaBitmap button = test::MakeNinePatchButton(100, 50);
  button.SaveToFile(source);
  const std::string project = MakeProject({"hdpi"});
  Start();
  Type("SizeEdit", "0.5");
  Type("SourceEdit", source);
  Type("ProjectEdit", project);
  // The scaling applies to the picture without its frame, and the frame's 2 pixels are added after
  // it: low is 0.5 x 120 + 2 = 62 wide and 30 + 2 = 32 high. The inches leave the frame out too.
  EXPECT_EQ(Text("DetailsLabel"), "Source\n  bg_button.9.png\nSize\n  102 x 52\n  0.5 in by 0.25 in\nSize at dpis\n"
                                  "  low 62 x 32\n  medium 82 x 42\n  high 122 x 62\n  x-high 162 x 82\n"
                                  "  xx-high 242 x 122\n  xxx-high 322 x 162\n"
                                  "Nine-patch\n  size inside the frame\n  pixels with the frame\n");
  Click("ResizeButton");
  ASSERT_EQ(BoxesShown().size(), 1u);
  EXPECT_EQ(BoxesShown()[0].Text, "Resize and copy completed");
  const std::string copy = project + "/res/drawable-hdpi/bg_button.9.png";
  TAlphaBitmap written;
  written.LoadFromFile(copy);
  // hdpi is 120 x 60 inside and 122 x 62 with the frame. The frame is read from the source and
  // drawn anew, since scaling it like the picture would blur its marks.
  test::ExpectSamePixels(written, ResampleNinePatch(button, ReadNinePatchFrame(button), 122, 62));
  // Only where the tool is installed does it get to judge the copy; the pixel check above runs
  // everywhere.
  if (test::Aapt2Available()) {
    EXPECT_EQ(test::Aapt2Refusal(copy), "");
  }
}

// Densities are written from low to high, so the first two copies stay, hdpi fails and xhdpi is
// not tried. The failure comes as the general error box with its Cancel button, not as a failed
// check, and the settings are not stored.
TEST_F(MainFormTest, AWriteThatFailsAtTheThirdDensity)
{
  const std::string source = MakeSource("icon.png", 100, 50);
  const std::string project = MakeProject({"ldpi", "mdpi", "hdpi", "xhdpi"});
  Work.MakeDir("app/res/drawable-hdpi/icon.png");  // a folder where the file should go
  Start();
  Type("SourceEdit", source);
  Type("ProjectEdit", project);
  Click("ResizeButton");
  ASSERT_EQ(BoxesShown().size(), 1u);
  EXPECT_EQ(BoxesShown()[0].Type, mtError);
  EXPECT_TRUE(BoxesShown()[0].WithCancel);
  EXPECT_EQ(BoxesShown()[0].Text.toStdString(),
            "Cannot create file \"" + project + "/res/drawable-hdpi/icon.png\": Is a directory\n\n"
            "Press OK to ignore and risk data corruption.\nPress Cancel to kill the program.");
  EXPECT_EQ(ListDir(project + "/res/drawable-ldpi"), std::vector<std::string>{"icon.png"});
  EXPECT_EQ(ListDir(project + "/res/drawable-mdpi"), std::vector<std::string>{"icon.png"});
  EXPECT_TRUE(ListDir(project + "/res/drawable-xhdpi").empty());
  EXPECT_FALSE(std::ifstream(SettingsPath()).good());
}

TEST_F(MainFormTest, BrowsingForSourceAndProject)
{
  const std::string source = MakeSource("icon.png", 40, 40);
  const std::string project = MakeProject({"mdpi"});
  Start();
  // The chosen file is taken at once: the details are there right after the click, without the
  // field having been entered or left.
  DialogAnswer = QString::fromStdString(source);
  Click("SourceButton");
  EXPECT_EQ(Text("SourceEdit"), source);
  EXPECT_NE(Text("DetailsLabel").find("40 x 40"), std::string::npos);
  // Labels and patterns alternate, split by a bar. Within a pattern the endings are split by
  // semicolons, within a label by blanks.
  EXPECT_EQ(DialogRequests.back().Filter, "Image Files (*.png *.webp *.jpg *.jpeg *.svg)|*.png;*.webp;*.jpg;*.jpeg;*.svg|"
                                           "PNG Image Files (*.png)|*.png|Vector Drawables (*.xml)|*.xml");

  DialogAnswer = QString::fromStdString(project);
  Click("ProjectButton");
  EXPECT_EQ(Text("ProjectEdit"), project);
  EXPECT_TRUE(DialogRequests.back().Folder);
  EXPECT_EQ(DialogRequests.back().InitialDir, "");  // the field named no folder before
  DialogAnswer.reset();
  Click("ProjectButton");
  // The dialog opens at the folder that the field names, so browsing again goes on from the last
  // choice.
  EXPECT_EQ(DialogRequests.back().InitialDir.toStdString(), project);
  EXPECT_EQ(Text("ProjectEdit"), project);  // cancelled: unchanged
}

// A file manager offers a file as its URL and as text.
std::unique_ptr<QMimeData> FileDrag(const std::string& path)
{
  auto data = std::make_unique<QMimeData>();
  const QUrl url = QUrl::fromLocalFile(QString::fromStdString(path));
  data->setUrls({url});
  // The text makes this a drag that an ordinary line edit would gladly take as text, so the tests
  // with it prove that the window goes by the URL.
  data->setText(url.toString());
  return data;
}

// What is dropped decides where it goes: an image to the source, a folder to the project. Anything
// else is refused, and the fields keep what they had.
TEST_F(MainFormTest, DroppingAFileOrAFolder)
{
  const std::string source = MakeSource("drop.png", 30, 20);
  const std::string project = MakeProject({"mdpi"});
  test::WriteFileBytes(Work / "notes.txt", "text");
  Start();
  // The drag's data is a temporary that lives to the end of the whole expression, so it outlasts
  // all the events that Drop sends.
  EXPECT_TRUE(Drop(*Form, *FileDrag(source)));
  EXPECT_EQ(Text("SourceEdit"), source);
  EXPECT_NE(Text("DetailsLabel").find("30 x 20"), std::string::npos);
  EXPECT_TRUE(Drop(*Form, *FileDrag(project)));
  EXPECT_EQ(Text("ProjectEdit"), project);
  EXPECT_FALSE(Drop(*Form, *FileDrag(Work / "notes.txt")));
  EXPECT_EQ(Text("SourceEdit"), source);
}

// "quillfen photo.png" (or the desktop's file URL): each path goes where a
// drop would send it; one that a drop refuses is still shown as the source,
// so the window says why it is no image.
TEST_F(MainFormTest, PathsOnTheCommandLineOpenAsDrops)
{
  const std::string source = MakeSource("given.png", 30, 20);
  const std::string project = MakeProject({"mdpi"});
  test::WriteFileBytes(Work / "notes.txt", "text");
  Start();
  const std::string startedIn = std::filesystem::current_path();
  // The relative given.png has to be looked up from the folder the program was started in, and the
  // field then shows the full path. The working folder belongs to the whole process, so it is put
  // back before anything is checked.
  std::filesystem::current_path(Work.Path());
  Form->OpenPaths({"given.png", QString::fromStdString(project)});
  std::filesystem::current_path(startedIn);
  EXPECT_EQ(Text("SourceEdit"), source);
  EXPECT_EQ(Text("ProjectEdit"), project);
  EXPECT_NE(Text("DetailsLabel").find("30 x 20"), std::string::npos);

  Form->OpenPaths({QUrl::fromLocalFile(QString::fromStdString(Work / "notes.txt")).toString()});
  EXPECT_EQ(Text("SourceEdit"), Work / "notes.txt");
  EXPECT_EQ(Text("DetailsLabel"), "No image");
}

// The real file dialog lists both filters, the broad one first.
TEST_F(MainFormTest, TheSourceDialogOffersImageFilesThenPngFiles)
{
  Start();
  SetFileDialogHandler({});
  QStringList filters;
  // Must be set up before the click, which does not return while the dialog is open. The timer
  // fires inside the dialog's own event loop, reads the filters and closes it, and closing is what
  // lets the click come back.
  QTimer::singleShot(0, [&filters] {
    if (QWidget* dialog = QApplication::activeModalWidget()) {
      // The object name that Qt gives the filter list in its own, non-native file dialog. If it is
      // not found the list stays empty and the comparison below fails.
      if (auto* files = dialog->findChild<QComboBox*>("fileTypeCombo"))
        for (int i = 0; i < files->count(); ++i)
          filters.append(files->itemText(i));
      dialog->close();
    }
  });
  Click("SourceButton");
  EXPECT_EQ(filters, (QStringList{"Image Files (*.png *.webp *.jpg *.jpeg *.svg)", "PNG Image Files (*.png)",
                               "Vector Drawables (*.xml)"}));
}

// JPEG, WebP and SVG sources are told by content: dropped, previewed and
// detailed like a PNG; an SVG's copies are drawn at their sizes, not
// resampled from the preview.
TEST_F(MainFormTest, JpegAndSvgSources)
{
  const std::string project = MakeProject({"hdpi", "xhdpi"});
  const std::string jpeg = Work / "photo.jpg";
  test::WriteFileBytes(jpeg, test::EncodeTestJpeg(test::MakePhotoLike(30, 20)));
  const std::string svg = Work / "badge.png";  // an SVG named like a PNG
  test::WriteFileBytes(svg, "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 40 30'>"
                            "<circle cx='20' cy='15' r='12' fill='#3366cc'/></svg>");
  Start();
  EXPECT_TRUE(Drop(*Form, *FileDrag(jpeg)));
  EXPECT_EQ(Text("SourceEdit"), jpeg);
  EXPECT_NE(Text("DetailsLabel").find("30 x 20"), std::string::npos);

  EXPECT_TRUE(Drop(*Form, *FileDrag(svg)));
  EXPECT_NE(Text("DetailsLabel").find("40 x 30"), std::string::npos);
  // The preview holds the drawing at its own size, 40 x 30 from the viewBox. The cast is to a
  // reference, so another widget type would throw.
  EXPECT_EQ(dynamic_cast<TAlphaImage&>(Get("PreviewImage")).Image().Width(), 40);
  Type("SizeEdit", "0.5");
  Type("ProjectEdit", project);
  Click("ResizeButton");
  ASSERT_EQ(BoxesShown().size(), 1u);
  EXPECT_EQ(BoxesShown()[0].Text, "Resize and copy completed");
  // At 0.5 inches xhdpi is 160 wide, and 160 x 30 / 40 = 120 high. Drawing at that size gives a
  // sharp circle edge; enlarging the 40 pixel preview would give other pixels and fail here.
  const TSvgImage drawing(test::ReadFileBytes(svg));
  TAlphaBitmap copy;
  copy.LoadFromFile(project + "/res/drawable-xhdpi/badge.png");
  test::ExpectSamePixels(copy, drawing.Render(160, 120));
}

// "vector" joins the format box for an SVG source and leaves it for any
// other; chosen, the run writes one drawable/NAME.xml.
TEST_F(MainFormTest, AnSvgSourceCanBecomeAVectorDrawable)
{
  const std::string project = MakeProject({"hdpi"});
  const std::string svg = Work / "badge.svg";
  test::WriteFileBytes(svg, "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 40 30'>"
                            "<circle cx='20' cy='15' r='12' fill='#3366cc'/></svg>");
  Start();
  // Kept as a reference through the test, because the entries change in the same box as sources
  // come and go.
  auto& formats = dynamic_cast<QComboBox&>(Get("FormatBox"));
  EXPECT_EQ(formats.count(), 2);
  Type("SourceEdit", svg);
  ASSERT_EQ(formats.count(), 3);
  EXPECT_EQ(formats.itemText(2), "vector");
  // Taken before the choice, to show that the format only adds lines at the end and leaves the
  // rest as it was.
  const std::string details = Text("DetailsLabel");
  Pick("FormatBox", 2);
  EXPECT_EQ(Text("DetailsLabel"), details + "Format\n  vector drawable: one drawable/badge.xml for every density\n");
  Type("SizeEdit", "0.15");
  Type("ProjectEdit", project);
  Click("ResizeButton");
  ASSERT_EQ(BoxesShown().size(), 1u);
  EXPECT_EQ(BoxesShown()[0].Text.toStdString(), "Vector drawable written:\n" + project + "/res/drawable/badge.xml");
  // A vector drawable is measured in dp, of which an inch has 160: 0.15 x 160 = 24.
  EXPECT_NE(test::ReadFileBytes(project + "/res/drawable/badge.xml").find("android:width=\"24dp\""),
            std::string::npos);
  EXPECT_TRUE(ListDir(project + "/res/drawable-hdpi").empty());

  // The box had "vector" chosen. With a PNG source that entry goes, and the choice must fall back
  // to png, or the box would stand on an entry that no longer exists.
  Type("SourceEdit", MakeSource("icon.png", 10, 10));
  EXPECT_EQ(formats.count(), 2);
  EXPECT_EQ(formats.currentIndex(), 0);
}

// A vector drawable is taken as a source like an SVG, and drawn at each copy's size.
TEST_F(MainFormTest, AVectorDrawableSource)
{
  const std::string project = MakeProject({"xhdpi"});
  const std::string vector = Work / "wide.xml";
  // The square covers the left 2 of the 4 viewport units, so exactly the left half of the picture
  // is blue. The 40dp by 20dp give the size that the details show.
  test::WriteFileBytes(vector, R"~(<vector xmlns:android="http://schemas.android.com/apk/res/android"
    android:width="40dp" android:height="20dp" android:viewportWidth="4" android:viewportHeight="2">
    <path android:fillColor="#3366CC" android:pathData="M0,0h2v2h-2z"/></vector>)~");
  Start();
  EXPECT_TRUE(Drop(*Form, *FileDrag(vector)));
  EXPECT_NE(Text("DetailsLabel").find("40 x 20"), std::string::npos) << Text("DetailsLabel");
  Type("SizeEdit", "0.5");
  Type("ProjectEdit", project);
  Click("ResizeButton");
  ASSERT_EQ(BoxesShown().size(), 1u);
  EXPECT_EQ(BoxesShown()[0].Text, "Resize and copy completed");
  TAlphaBitmap copy;
  // The source is XML, yet the copy is a PNG: the format box stands on png, and the ending follows
  // the format.
  copy.LoadFromFile(project + "/res/drawable-xhdpi/wide.png");
  ASSERT_EQ(copy.Width(), 160);
  // 160 pixels for 4 units make 40 pixels a unit, so the square ends between columns 79 and 80
  // with no half-covered pixel. The expected colour is #3366CC in the order blue, green, red,
  // alpha.
  EXPECT_EQ(copy.ScanLine(40)[79], (TBGRAPixel{0xCC, 0x66, 0x33, 255}));
  EXPECT_EQ(copy.ScanLine(40)[80].alpha, 0);
}

// The fields take files as the rest of the window does, never as text; text
// from another program still drops into them as text.
TEST_F(MainFormTest, DroppingOnTheFields)
{
  const std::string source = MakeSource("drop.png", 30, 20);
  const std::string project = MakeProject({"mdpi"});
  test::WriteFileBytes(Work / "notes.txt", "text");
  // It is the kind of the file that decides, not the field under the mouse: an image dropped on
  // the project field still becomes the source. A refused row names no changed field, so all three
  // fields must keep their text.
  const struct {
    const char* field;
    std::string path;
    bool accepted;
    const char* changed;  // the field that then names the path
  } cases[] = {
      {"SourceEdit", source, true, "SourceEdit"},     {"ProjectEdit", source, true, "SourceEdit"},
      {"SourceEdit", project, true, "ProjectEdit"},   {"ProjectEdit", project, true, "ProjectEdit"},
      {"SizeEdit", source, true, "SourceEdit"},       {"SizeEdit", project, true, "ProjectEdit"},
      {"SourceEdit", Work / "notes.txt", false, ""},  {"ProjectEdit", Work / "notes.txt", false, ""},
      {"ProjectEdit", Work / "none.png", false, ""},  {"SizeEdit", Work / "notes.txt", false, ""},
  };
  // Set without leaving the fields, so they are not yet applied. A drop must replace the one field
  // it concerns and leave the others with what was typed, even text that names no file.
  const std::pair<const char*, std::string> typed[] = {
      {"SizeEdit", "2"}, {"SourceEdit", "typed source"}, {"ProjectEdit", "typed project"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " <- " + c.path);
    Start();
    for (const auto& [field, text] : typed)
      Get<TEdit>(field).setText(QString::fromStdString(text));
    EXPECT_EQ(Drop(Get(c.field), *FileDrag(c.path)), c.accepted);
    for (const auto& [field, text] : typed)
      EXPECT_EQ(Text(field), std::string(field) == c.changed ? c.path : text);
    if (std::string(c.changed) == "SourceEdit") {
      EXPECT_NE(Text("DetailsLabel").find("30 x 20"), std::string::npos);
    }
    Close();
  }
  Start();
  QMimeData text;
  // It looks like a path but comes without a URL, so it goes in as plain text. The field is
  // emptied first to have exactly this text in it afterwards.
  text.setText("/from/an/editor");
  Get<TEdit>("ProjectEdit").clear();
  EXPECT_TRUE(Drop(Get("ProjectEdit"), text));
  EXPECT_EQ(Text("ProjectEdit"), "/from/an/editor");
  QMimeData other;
  // Neither a file nor text, so there is nothing that a field could take.
  other.setData("application/x-color", "red");
  EXPECT_FALSE(Drop(Get("SourceEdit"), other));
}

// Sends the event that a click on the window frame's close button leads to, instead of calling
// close. It must be accepted, and the project typed before it must be in the file once the window
// is gone.
TEST_F(MainFormTest, ClosingByTheFrameStoresLikeQuit)
{
  Start();
  Type("ProjectEdit", "/some/project");
  QCloseEvent close;
  QApplication::sendEvent(Form.get(), &close);
  EXPECT_TRUE(close.isAccepted());
  Form.reset();
  EXPECT_NE(ReadFileBytes(SettingsPath()).find("<project>/some/project</project>"), std::string::npos);
}

// Which folders get the copies, or which boxes the run shows, in the layouts
// of old and today's projects.
TEST_F(MainFormTest, ProjectLayouts)
{
  using enum test::TLayoutFailure;
  const std::string source = MakeSource("icon.png", 100, 50);
  const std::string failed = "The destination is not an Android project folder";
  for (const test::TProjectLayout& layout : test::ProjectLayouts()) {
    SCOPED_TRACE(layout.Name);
    // A new folder for each layout, so the comparison of the whole tree at the end sees only what
    // this run made.
    TTempDir dir;
    test::MakeLayout(dir, layout);
    // The layout says whether the user agrees to new density folders. The answer matters only for
    // layouts where the run asks.
    test::TBoxRecorder boxes(layout.Create ? mrYes : mrNo);
    Start();
    Pick("FoldersBox", layout.Kind);
    Type("SizeEdit", "0.25");
    Type("SourceEdit", source);
    Type("ProjectEdit", dir / layout.Chosen);
    Click("ResizeButton");

    // Fresh layouts have a resource folder without density folders, so the question comes before
    // the result: two boxes. The others show the result only.
    ASSERT_EQ(boxes.Boxes.size(), layout.Fresh ? 2u : 1u);
    if (layout.Fresh) {
      // Found the same way for the same kind of folder, so the question must name the folder that
      // the search settled on, which may lie deep below the chosen one.
      const std::string resources = FindProjectFolders(dir / layout.Chosen, layout.Kind).Resources;
      EXPECT_EQ(boxes.Boxes.front().Type, mtConfirmation);
      EXPECT_EQ(boxes.Boxes.front().Text.toStdString(),
                "The folder \"" + resources + "\" has no drawable- density folder.\n\nMake the folders drawable-mdpi, "
                "drawable-hdpi, drawable-xhdpi, drawable-xxhdpi and drawable-xxxhdpi in it?");
    }
    const TMessageBox& last = boxes.Boxes.back();
    switch (layout.Failure) {
    case None:
      EXPECT_EQ(last.Text, "Resize and copy completed");
      break;
    case NoDensityFolder:
      EXPECT_EQ(last.Text.toStdString(), failed + "\n\nNo folder drawable-ldpi, drawable-mdpi, drawable-hdpi, "
                                                  "drawable-xhdpi, drawable-xxhdpi or drawable-xxxhdpi in \"" +
                                                  (dir / layout.Resources) + "\".");
      break;
    case NoResources:
      EXPECT_EQ(last.Text.toStdString(), failed + "\n\nNo resources in \"" + (dir / layout.Chosen) +
                                                  "\": no res folder, no drawable- or mipmap- density folders, no "
                                                  "src/main/res, no app/src/main/res, no module with src/main/res or "
                                                  "src/androidMain/res, and no android/ or platforms/android/ with "
                                                  "such a module.");
      break;
    case SeveralModules:
      EXPECT_EQ(last.Text.toStdString(), failed + "\n\nThis project has several modules with resources (phone, wear). "
                                                  "Choose the folder of the module that gets the copies.");
      break;
    }
    for (const std::string& folder : layout.Written)
      EXPECT_EQ(ListDir(dir / folder), (std::vector<std::string>{"icon.png"})) << folder;
    // Compares every folder below the project and not just those written to, so a stray folder
    // made on the way is noticed too.
    EXPECT_EQ(test::FoldersBelow(dir.Path()), test::FoldersAfterRun(layout));
    Close();
  }
}

// The night folders are a choice of the folders box: found, or made on
// request, beside the day ones, which stay as they were.
TEST_F(MainFormTest, NightFoldersFromTheFoldersBox)
{
  const std::string source = MakeSource("icon.png", 100, 50);
  TTempDir dir;
  dir.MakeDir("app/src/main/res/drawable-hdpi");
  dir.MakeDir("app/src/main/res/mipmap-night-xhdpi");
  const std::string res = dir / "app/src/main/res";
  // Entry 3 finds its one folder and writes there without making more. Entry 2 has none, although
  // a day folder stands beside it, so the question comes and Yes makes five folders, mdpi to
  // xxxhdpi.
  for (const auto& [index, written] : {std::pair{3, std::vector<std::string>{"mipmap-night-xhdpi"}},
                                       std::pair{2, std::vector<std::string>{"drawable-night-mdpi",
                                                                             "drawable-night-hdpi",
                                                                             "drawable-night-xhdpi",
                                                                             "drawable-night-xxhdpi",
                                                                             "drawable-night-xxxhdpi"}}}) {
    test::TBoxRecorder boxes(mrYes);
    Start();
    Pick("FoldersBox", index);
    Type("SizeEdit", "0.25");
    Type("SourceEdit", source);
    Type("ProjectEdit", dir.Path());
    Click("ResizeButton");
    ASSERT_FALSE(boxes.Boxes.empty());
    EXPECT_EQ(boxes.Boxes.back().Text, "Resize and copy completed");
    // Only this entry has to ask, and the question must speak of the night folders.
    if (index == 2) {
      EXPECT_NE(boxes.Boxes.front().Text.toStdString().find("has no drawable-night- density folder"),
                std::string::npos);
    }
    for (const std::string& folder : written)
      EXPECT_EQ(ListDir(res + "/" + folder), (std::vector<std::string>{"icon.png"})) << folder;
    Close();
  }
  // The day folder is neither taken for a night one nor given a copy.
  EXPECT_EQ(ListDir(res + "/drawable-hdpi"), std::vector<std::string>{});
}

// The source set box lists the project's module's sets, main first; a
// flavour chosen gets the copies in its own folders, made on request, and
// the choice is remembered with the project.
TEST_F(MainFormTest, SourceSetFromTheSourceSetBox)
{
  const std::string source = MakeSource("icon.png", 100, 50);
  TTempDir dir;
  dir.MakeDir("app/src/main/res/drawable-hdpi");
  dir.MakeDir("app/src/paid/res");
  // This flavour has no res folder yet and is listed all the same, while the test set below is
  // left out.
  dir.MakeDir("app/src/free/java");
  dir.MakeDir("app/src/test/java");
  Start();
  auto& box = Get<TComboBox>("SourceSetBox");
  // With no project given there is only main to choose, so the box is never empty.
  EXPECT_EQ(box.count(), 1);
  EXPECT_EQ(box.currentText(), "main");
  const QRect geometry = box.geometry();
  EXPECT_EQ(geometry.left(), Get("FoldersBox").x());
  EXPECT_GT(geometry.top(), Get("FoldersBox").geometry().bottom());
  EXPECT_LT(geometry.bottom(), Get("FormatBox").y());
  EXPECT_LT(Get("SourceSetLabel").geometry().right(), geometry.left());

  Type("ProjectEdit", dir.Path());
  ASSERT_EQ(box.count(), 3);
  EXPECT_EQ((std::vector<QString>{box.itemText(0), box.itemText(1), box.itemText(2)}),
            (std::vector<QString>{"main", "free", "paid"}));
  {
    // Lives only in this block. After it the fixture's recorder is back in place, and the later
    // part of the test reads BoxesShown again.
    test::TBoxRecorder boxes(mrYes);
    // Entry 1 is free, the first after main. Its folders are missing, so the run asks and the Yes
    // makes them inside app/src/free/res.
    Pick("SourceSetBox", 1);
    Type("SizeEdit", "0.25");
    Type("SourceEdit", source);
    Click("ResizeButton");
    ASSERT_FALSE(boxes.Boxes.empty());
    EXPECT_EQ(boxes.Boxes.back().Text, "Resize and copy completed");
  }
  for (const char* density : {"mdpi", "hdpi", "xhdpi", "xxhdpi", "xxxhdpi"})
    EXPECT_EQ(ListDir(dir / ("app/src/free/res/drawable-" + std::string(density))),
              (std::vector<std::string>{"icon.png"}))
        << density;
  // main has a density folder ready for copies, but the chosen set goes first and main stays
  // empty.
  EXPECT_EQ(ListDir(dir / "app/src/main/res/drawable-hdpi"), std::vector<std::string>{});
  Close();
  EXPECT_NE(ReadFileBytes(SettingsPath()).find("<sourceset>free</sourceset>"), std::string::npos);

  Start();
  EXPECT_EQ(Get<TComboBox>("SourceSetBox").currentText(), "free");
  // A vector drawable goes into main's drawable folder alone.
  const std::string svg = Work / "badge.svg";
  test::WriteFileBytes(svg, "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 40 30'>"
                            "<circle cx='20' cy='15' r='12' fill='#3366cc'/></svg>");
  Type("SourceEdit", svg);
  // Entry 2 is the vector format, there because the source is an SVG. The remembered flavour is
  // still chosen, and the run refuses this pair instead of quietly writing to main.
  Pick("FormatBox", 2);
  BoxesShown().clear();
  Click("ResizeButton");
  ASSERT_EQ(BoxesShown().size(), 1u);
  EXPECT_NE(BoxesShown()[0].Text.toStdString().find("choose main as the source set"), std::string::npos);
  // The focus goes to the box that has to change, as with the fields in the other failed checks.
  EXPECT_EQ(QApplication::focusWidget(), &Get("SourceSetBox"));
  EXPECT_FALSE(std::filesystem::exists(dir / "app/src/main/res/drawable"));
}

TEST_F(MainFormTest, TheFoldersBoxSitsOnTheProjectRowAfterTheProjectField)
{
  Start();
  auto& box = Get<TComboBox>("FoldersBox");
  EXPECT_EQ(box.currentText(), "drawable");
  // The order of the entries is part of the settings format: the folders key holds the index, so a
  // changed order would turn stored choices into others.
  EXPECT_EQ(box.count(), 4);
  EXPECT_EQ(box.itemText(1), "mipmap");
  EXPECT_EQ(box.itemText(2), "drawable-night");
  EXPECT_EQ(box.itemText(3), "mipmap-night");
  const QRect geometry = box.geometry();
  EXPECT_TRUE(QRect(QPoint(0, 0), Form->size()).contains(geometry));
  EXPECT_EQ(geometry.top(), Get("ProjectEdit").y());
  EXPECT_LT(Get("ProjectEdit").geometry().right(), geometry.left());
  EXPECT_LT(geometry.right(), Get("ProjectButton").x());
  // Follows the project field in the tab order as it does on the screen.
  EXPECT_EQ(Get("ProjectEdit").nextInFocusChain(), &box);
}

// Tab goes through the button band from left to right: "Launcher icon..."
// first, Quit last.
TEST_F(MainFormTest, TabCrossesTheButtonBandFromLeftToRight)
{
  Start();
  std::vector<std::string> order;
  QWidget* focus = &Get("FoldersBox");
  focus->setFocus(Qt::TabFocusReason);
  // Every step sends Tab to the widget that has the focus at that moment, so the list is the path
  // a user would take, details column included.
  for (int i = 0; i < 7; ++i) {
    QTest::keyClick(focus, Qt::Key_Tab);
    focus = QApplication::focusWidget();
    // The next line and the next round use the pointer, so a lost focus must end the test here.
    ASSERT_NE(focus, nullptr);
    order.push_back(focus->objectName().toStdString());
  }
  EXPECT_EQ(order, (std::vector<std::string>{"SourceSetBox", "IconButton", "ViewButton", "FormatBox", "ResizeButton",
                                            "DetailsBox", "QuitButton"}));
}

// The format box takes the free space of the button row, left of Resize and
// Copy, so that no field gets narrower; it comes next in the focus chain.
TEST_F(MainFormTest, TheFormatBoxSitsOnTheButtonRowBeforeResizeAndCopy)
{
  Start();
  auto& box = Get<TComboBox>("FormatBox");
  EXPECT_EQ(box.currentText(), "png");
  ASSERT_EQ(box.count(), 2);
  EXPECT_EQ(box.itemText(1), "webp");
  const QRect geometry = box.geometry();
  EXPECT_TRUE(QRect(QPoint(0, 0), Form->size()).contains(geometry));
  // The fixed widths of the two fields: making room for the box must not take anything from them.
  EXPECT_EQ(Get("ProjectEdit").width(), 233);
  EXPECT_EQ(Get("SourceEdit").width(), 337);
  EXPECT_LT(Get("FormatLabel").geometry().right(), geometry.left());
  EXPECT_GE(Get("FormatLabel").x(), Get("DetailsBox").geometry().right());
  EXPECT_LT(geometry.right(), Get("ResizeButton").x());
  EXPECT_EQ(geometry.center().y(), Get("ResizeButton").geometry().center().y());
  EXPECT_EQ(Text("FormatLabel"), "Format:");
  EXPECT_EQ(box.nextInFocusChain(), &Get("ResizeButton"));
}

TEST_F(MainFormTest, MipmapFoldersAndTheirMessage)
{
  const std::string source = MakeSource("icon.png", 48, 48);
  Work.MakeDir("app/res/mipmap-mdpi");
  Work.MakeDir("app/res/mipmap-xxxhdpi");
  Work.MakeDir("app/res/drawable-hdpi");
  Start();
  Pick("FoldersBox", 1);
  // The unit comes before the size. In inches the 48 would be cut to 5 at once.
  PickUnit(2);
  Type("SizeEdit", "48");
  Type("SourceEdit", source);
  Type("ProjectEdit", Work / "app");
  Click("ResizeButton");
  ASSERT_EQ(BoxesShown().size(), 1u);
  EXPECT_EQ(BoxesShown()[0].Text, "Resize and copy completed");
  // A dp is one pixel at mdpi, so 48 dp stay 48 there and become 48 x 4 = 192 at xxxhdpi. The
  // drawable folder beside them gets nothing, as it is of the other kind.
  ExpectResampledCopy(Work / "app/res/mipmap-mdpi/icon.png", source, {48, 48});
  ExpectResampledCopy(Work / "app/res/mipmap-xxxhdpi/icon.png", source, {192, 192});
  EXPECT_TRUE(ListDir(Work / "app/res/drawable-hdpi").empty());

  // The plain project message alone would not say which kind of folder was looked for.
  Work.MakeDir("other/res/drawable-hdpi");
  Type("ProjectEdit", Work / "other");
  BoxesShown().clear();
  Click("ResizeButton");
  ASSERT_EQ(BoxesShown().size(), 2u);  // the question, answered No, then the error
  EXPECT_EQ(BoxesShown()[1].Text.toStdString(),
            "The destination is not an Android project folder\n\nNo folder mipmap-ldpi, mipmap-mdpi, mipmap-hdpi, "
            "mipmap-xhdpi, mipmap-xxhdpi or mipmap-xxxhdpi in \"" + (Work / "other/res") + "\".");
}

// The template's launcher icons are WebP: the question lists them; No
// writes nothing and stores no settings, Yes replaces them, and the project
// links either way. The adaptive icon that hides the copies is named.
TEST_F(MainFormTest, OtherFilesOfTheCopiesResourceAreReplacedOnlyWhenTheUserSaysSo)
{
  QUILLFEN_REQUIRE_AAPT2_LINK();
  const std::string source = MakeSource("ic_launcher.png", 48, 48);
  const std::string res = test::MakeTemplateProject(Work / "MyApp");
  std::string question = "Other files already hold the copies' resource under another name:\n\n";
  for (const char* density : {"mdpi", "hdpi", "xhdpi", "xxhdpi", "xxxhdpi"})
    question += std::string("mipmap-") + density + "/ic_launcher.webp\n";
  question += "\nAndroid's build refuses two files of one resource in a folder. Replace these files with the copies?";
  // No goes first, because Yes removes the very files that the question lists.
  for (TModalResult answer : {mrNo, mrYes}) {
    SCOPED_TRACE(answer == mrYes ? "Yes" : "No");
    test::TBoxRecorder boxes(answer);
    Start();
    Pick("FoldersBox", 1);
    PickUnit(2);
    Type("SizeEdit", "48");
    Type("SourceEdit", source);
    Type("ProjectEdit", Work / "MyApp");
    Click("ResizeButton");
    ASSERT_GE(boxes.Boxes.size(), 1u);
    EXPECT_EQ(boxes.Boxes[0].Type, mtConfirmation);
    EXPECT_EQ(boxes.Boxes[0].Text.toStdString(), question);
    // Tried after both answers: the project must build with its old icons as well as with the
    // copies in their place.
    EXPECT_EQ(test::Aapt2LinkRefusal(res, 24), "");
    if (answer == mrNo) {
      EXPECT_EQ(boxes.Boxes.size(), 1u);
      EXPECT_EQ(QApplication::focusWidget(), &Get("ProjectEdit"));
      EXPECT_EQ(ListDir(res + "/mipmap-hdpi"), (std::vector<std::string>{"ic_launcher.webp", "ic_launcher_round.webp"}));
      EXPECT_FALSE(std::ifstream(SettingsPath()).good());
      // The window stores its settings here, and this time they may stay: the Yes round sets its
      // fields again and does not look at the file.
      Form.reset();
      continue;
    }
    ASSERT_EQ(boxes.Boxes.size(), 2u);
    std::string removed;
    for (const char* density : {"mdpi", "hdpi", "xhdpi", "xxhdpi", "xxxhdpi"})
      removed += "\n" + res + "/mipmap-" + density + "/ic_launcher.webp";
    // One box tells everything: the success, the adaptive icon that newer Android versions show
    // instead of the copies, and the files removed. These are listed with full paths, while the
    // question gave them from the res folder.
    EXPECT_EQ(boxes.Boxes[1].Text.toStdString(),
              "Resize and copy completed\n\nmipmap-anydpi-v26/ic_launcher.xml hides these copies on Android 8.0 and "
              "later\n\nRemoved, as the copies replace them:" + removed);
    // ic_launcher_round.webp is another resource, so it stays. Only the file whose name without
    // the ending equals that of the copy had to go.
    EXPECT_EQ(ListDir(res + "/mipmap-hdpi"), (std::vector<std::string>{"ic_launcher.png", "ic_launcher_round.webp"}));
    ExpectResampledCopy(res + "/mipmap-xxxhdpi/ic_launcher.png", source, {192, 192});
  }
}

TEST_F(MainFormTest, DpSizesAndSwitchingUnits)
{
  const std::string source = MakeSource("wide.png", 100, 50);
  Start();
  Type("SourceEdit", source);
  EXPECT_EQ(Get<TComboBox>("UnitsBox").itemText(2), "dp");
  // The dp range is the inch range times 160: 0.05 x 160 = 8 and 5 x 160 = 800. The 1 left from
  // inches is thus raised to 8, and the 2000 below is cut to 800.
  PickUnit(2);
  EXPECT_EQ(Text("SizeEdit"), "8");  // 1 is below the dp range
  Type("SizeEdit", "48");
  // Pixels are dp times the density over 160: 48 x 120 / 160 = 36 for low, and 48 itself for
  // medium.
  EXPECT_EQ(Text("DetailsLabel"), "Source\n  wide.png\nSize\n  100 x 50\n  48 dp by 24 dp\nSize at dpis\n"
                                  "  low 36 x 18\n  medium 48 x 24\n  high 72 x 36\n  x-high 96 x 48\n"
                                  "  xx-high 144 x 72\n  xxx-high 192 x 96\n");
  Type("SizeEdit", "2000");
  EXPECT_EQ(Text("SizeEdit"), "800");
  // The number is not converted but held to the new unit's range, so 800 becomes 5. The copies
  // follow at once: 5 x 120 = 600 for low.
  PickUnit(0);
  EXPECT_EQ(Text("SizeEdit"), "5");
  EXPECT_EQ(Form->ImageDetails().Sizes[dpiLow], (TImageSize{600, 300}));
  PickUnit(1);
  EXPECT_EQ(Text("SizeEdit"), "5");  // inches to centimeters keeps the number
  Close();
  EXPECT_NE(ReadFileBytes(SettingsPath()).find("<size>5</size><units>1</units>"), std::string::npos);

  // dp comes back with its size: the unit's range applies before any source loads.
  WriteSettings("<settings><units>2</units><size>48</size><source>" + source + "</source></settings>");
  // Held to the inch range first, the stored 48 would have turned into 5 and then, in dp, into 8.
  Start();
  EXPECT_EQ(Get<TComboBox>("UnitsBox").currentText(), "dp");
  EXPECT_EQ(Text("SizeEdit"), "48");
  // The source was loaded with the right unit and size too: 48 x 4 = 192, and half of that as
  // height.
  EXPECT_EQ(Form->ImageDetails().Sizes[dpiExtraExtraExtraHigh], (TImageSize{192, 96}));
}

// A user who never touches the new choices gets the same settings bytes as
// before they existed; "folders" is written once chosen, and kept after.
TEST_F(MainFormTest, TheFoldersKeyOnlyOnceChosen)
{
  // The comment and the unknown key are not the program's own, and must come back unchanged and in
  // place. The source does not exist, which is no reason to drop its path either.
  const std::string before = Declaration + "<settings><size>0.5</size><units>1</units><source>/a/icon.png</source>"
                                           "<project>/a/app</project><!-- mine --><other>x</other></settings>\n";
  test::WriteFileBytes(Home.MakeDir(".quillfen") + "/settings.xml", before);
  Start();
  Type("SizeEdit", "0.5");
  Close();
  EXPECT_EQ(ReadFileBytes(SettingsPath()), before);

  Start();
  Pick("FoldersBox", 1);
  Close();
  // The new key is added at the end, behind the parts that the program does not know.
  const std::string chosen = Declaration + "<settings><size>0.5</size><units>1</units><source>/a/icon.png</source>"
                                           "<project>/a/app</project><!-- mine --><other>x</other>"
                                           "<folders>1</folders></settings>\n";
  EXPECT_EQ(ReadFileBytes(SettingsPath()), chosen);

  Start();
  EXPECT_EQ(Get<TComboBox>("FoldersBox").currentText(), "mipmap");
  // Back on the default, the key is still written as 0. Leaving it out or keeping the old 1 would
  // not record the change.
  Pick("FoldersBox", 0);
  Close();
  EXPECT_NE(ReadFileBytes(SettingsPath()).find("<folders>0</folders>"), std::string::npos);

  // An index past the last entry counts as no choice, and the box shows its first entry.
  WriteSettings("<settings><folders>7</folders></settings>");
  Start();
  EXPECT_EQ(Get<TComboBox>("FoldersBox").currentText(), "drawable");
}

// WebP chosen: the details say the format and the module's minimum SDK,
// read when the project is given; the run writes lossless .webp copies of
// the PNG copies' pixels, and a module below 18 fails the project check.
TEST_F(MainFormTest, WebpCopiesWithTheModulesMinimumSdkInTheDetails)
{
  const std::string source = MakeSource("icon.png", 100, 50);
  const std::string res = Work.MakeDir("App/app/src/main/res");
  Work.MakeDir("App/app/src/main/res/drawable-hdpi");
  Start();
  Type("SizeEdit", "0.5");
  Type("SourceEdit", source);
  Type("ProjectEdit", Work / "App");
  // The text with png chosen. The webp lines are added after it, and the end of the test wants
  // exactly this text back.
  const std::string details = Text("DetailsLabel");
  Pick("FormatBox", 1);
  // Paths from the project, the lines broken to the column's width (where
  // depends on the font): nothing scrolls sideways.
  const auto minSdkLines = [&] {
    // Returns only the lines added for webp, on one line: simplified turns each line break and run
    // of blanks into one blank, so the result does not depend on where the font made the text
    // break. The checks on the way see that the column fits its width.
    const std::string text = Text("DetailsLabel");
    EXPECT_EQ(text.substr(0, details.size()), details);
    EXPECT_EQ(Get<TScrollBox>("DetailsBox").horizontalScrollBar()->maximum(), 0);
    EXPECT_LE(Get("DetailsLabel").geometry().right(), Get<TScrollBox>("DetailsBox").viewport()->width());
    return QString::fromStdString(text.substr(details.size())).simplified().toStdString();
  };
  // Where a long name is broken in its middle, the break has become a blank inside it. Taking all
  // blanks out lets the text be compared however it was broken.
  const auto unbroken = [](const std::string& text) {
    return QString::fromStdString(text).remove(' ').toStdString();
  };
  // 21 is what the window takes when the module has no build file, and the text says that it is
  // assumed.
  EXPECT_EQ(minSdkLines(), "Format webp lossless Minimum SDK 21, assumed: no build.gradle.kts or build.gradle in app");
  // A path longer than the column breaks after a slash, a name wider than it anywhere.
  Work.MakeDir("Other/a-module-with-a-rather-long-name/src/main/res/drawable-hdpi");
  test::WriteFileBytes(Work / "Other/a-module-with-a-rather-long-name/build.gradle.kts",
                       "android { defaultConfig { minSdk = 23 } }");
  Type("ProjectEdit", Work / "Other/");
  EXPECT_EQ(unbroken(minSdkLines()), "FormatwebplosslessMinimumSDK23,froma-module-with-a-rather-long-name/"
                                     "build.gradle.kts");
  // The module itself is the chosen folder now, so the path given from there is the file name
  // alone.
  Type("ProjectEdit", Work / "Other/a-module-with-a-rather-long-name");
  EXPECT_EQ(minSdkLines(), "Format webp lossless Minimum SDK 23, from build.gradle.kts");
  // Written while another project is shown. Typing the first project again is what makes the
  // window look for its build file once more.
  test::WriteFileBytes(Work / "App/app/build.gradle", "android { defaultConfig { minSdkVersion 16 } }");
  Type("ProjectEdit", Work / "App");
  EXPECT_EQ(minSdkLines(), "Format webp lossless Minimum SDK 16, from app/build.gradle");

  Click("ResizeButton");
  ASSERT_EQ(BoxesShown().size(), 1u);
  EXPECT_EQ(BoxesShown()[0].Text.toStdString(),
            "The project's minimum SDK is too low for WebP copies\n\nminSdk 16 in " + (Work / "App/app/build.gradle") +
                "; lossless WebP and WebP with transparency need API level 18 (Android 4.3) or above.");
  EXPECT_EQ(QApplication::focusWidget(), &Get("ProjectEdit"));
  EXPECT_TRUE(ListDir(res + "/drawable-hdpi").empty());

  // Changed without touching the project field, and the next run passes: it reads the build file
  // afresh and does not rely on the number shown in the details.
  test::WriteFileBytes(Work / "App/app/build.gradle", "android { defaultConfig { minSdkVersion 18 } }");
  BoxesShown().clear();
  Click("ResizeButton");
  ASSERT_EQ(BoxesShown().size(), 1u);
  EXPECT_EQ(BoxesShown()[0].Text, "Resize and copy completed");
  EXPECT_EQ(ListDir(res + "/drawable-hdpi"), std::vector<std::string>{"icon.webp"});
  TAlphaBitmap original;
  original.LoadFromFile(source);
  // Lossless means that the decoded WebP equals what the PNG copy would hold: 0.5 x 240 = 120 by
  // 60.
  test::ExpectSamePixels(test::LoadTestWebp(res + "/drawable-hdpi/icon.webp"), ResampleBitmap(original, 120, 60));

  Pick("FormatBox", 0);
  EXPECT_EQ(Text("DetailsLabel"), details);
}

// As the folders key: written only once chosen, so that a settings file of
// a user who never chose keeps its bytes; read back at the next start.
TEST_F(MainFormTest, TheFormatKeyOnlyOnceChosen)
{
  const std::string before = Declaration + "<settings><size>0.5</size><units>1</units><source>/a/icon.png</source>"
                                           "<project>/a/app</project></settings>\n";
  test::WriteFileBytes(Home.MakeDir(".quillfen") + "/settings.xml", before);
  Start();
  Close();
  EXPECT_EQ(ReadFileBytes(SettingsPath()), before);

  Start();
  Pick("FormatBox", 1);
  Close();
  EXPECT_EQ(ReadFileBytes(SettingsPath()),
            Declaration + "<settings><size>0.5</size><units>1</units><source>/a/icon.png</source>"
                          "<project>/a/app</project><format>1</format></settings>\n");
  Start();
  EXPECT_EQ(Get<TComboBox>("FormatBox").currentText(), "webp");
  // As with the folders, a return to the first entry is stored as 0 once the key exists.
  Pick("FormatBox", 0);
  Close();
  EXPECT_NE(ReadFileBytes(SettingsPath()).find("<format>0</format>"), std::string::npos);

  // Entry 2 is the vector format, which only an SVG source brings into the box. No source is
  // stored here, so the 2 has nothing to point to and png is shown.
  WriteSettings("<settings><format>2</format></settings>");
  Start();
  EXPECT_EQ(Get<TComboBox>("FormatBox").currentText(), "png");
}

// The box around the pixels of Image that are not Background.
QRect InkBounds(const QImage& Image, const QColor& Background)
{
  // Starts as a null rectangle; united with one of those, a pixel's own square is the result, so
  // the first ink pixel sets the box and later ones widen it. If all is background the null
  // rectangle is returned, which isEmpty reports.
  QRect ink;
  for (int y = 0; y < Image.height(); ++y)
    for (int x = 0; x < Image.width(); ++x)
      if (test::PixelAt(Image, x, y) != Background)
        ink = ink.united(QRect(x, y, 1, 1));
  return ink;
}

// "No image" fills the column's visible area and stands in its middle: on a
// first start, with a remembered source that is gone, and after a source
// with a scroll bar is cleared.
TEST_F(MainFormTest, NoImageStandsInTheMiddleOfTheColumn)
{
  // The ASSERTs inside leave only the lambda, so a failure at one stage does not keep the later
  // stages from running.
  const auto expectCentred = [this] {
    // Changes of layout and scroll bars may still be waiting in the event queue, and the measures
    // below are of the finished state.
    QApplication::processEvents();
    auto& box = Get<TScrollBox>("DetailsBox");
    ASSERT_EQ(Text("DetailsLabel"), "No image");
    EXPECT_FALSE(box.verticalScrollBar()->isVisible());
    EXPECT_EQ(Get("DetailsLabel").geometry(), QRect(QPoint(0, 0), box.size()));
    // The whole window is drawn and the column cut out of it, then the text is looked for as
    // everything that differs from the column's colour.
    const QRect ink = InkBounds(test::Render(*Form).copy(box.geometry()), ToQColor(box.Color()));
    ASSERT_FALSE(ink.isEmpty());
    // The ink of the letters is not centred exactly within the line they stand in, so a few pixels
    // are allowed, more in height than in width.
    EXPECT_NEAR(ink.left() + ink.width() / 2.0, box.width() / 2.0, 2.0);
    EXPECT_NEAR(ink.top() + ink.height() / 2.0, box.height() / 2.0, 3.0);
  };
  Start();
  expectCentred();
  Close();
  WriteSettings("<settings><source>" + Work / "gone.png" + "</source></settings>");
  Start();
  expectCentred();
  Type("SourceEdit", MakeSource("tall.png", 100, 400));
  QApplication::processEvents();
  // Makes sure that the case is the intended one: clearing the source has to remove a bar that was
  // really there and give its width back to the text.
  ASSERT_TRUE(Get<TScrollBox>("DetailsBox").verticalScrollBar()->isVisible());
  Type("SourceEdit", "");
  expectCentred();
}

// Sets the application's palette for the life of the object.
class TPaletteSwap {
public:
  // The old palette is saved before the body sets the new one, as members are initialised first.
  explicit TPaletteSwap(const QPalette& Palette) : FSaved(QApplication::palette())
  {
    QApplication::setPalette(Palette);
  }
  // Not to be copied: each copy would set the saved palette again at its own end, perhaps while
  // another swap is meant to hold.
  TPaletteSwap(const TPaletteSwap&) = delete;
  TPaletteSwap& operator=(const TPaletteSwap&) = delete;
  // Also runs when a failed ASSERT leaves the test early, so the tests after it get the usual
  // colours.
  ~TPaletteSwap() { QApplication::setPalette(FSaved); }

private:
  QPalette FSaved;
};

// The banner is a picture with fixed light colours: its text keeps a fixed
// dark colour, so the banner looks the same on any palette. The column, its
// strip above it and the button band are shades of the palette's window colour.
TEST_F(MainFormTest, OnADarkPalette)
{
  Start();
  const QRect banner(0, 0, Form->width(), 112);
  // The banner on the palette that the tests usually run with, kept as the picture that the dark
  // window must match pixel for pixel.
  const QImage light = test::Render(*Form).copy(banner);
  // The first window goes before the palette changes, so that the second one is built under the
  // dark palette from the start.
  Form.reset();

  const QColor window(0x35, 0x35, 0x35);
  const QColor text(0xEE, 0xEE, 0xEE);
  QPalette dark = QApplication::palette();  // light text on dark ground, as dark desktop themes have it
  for (const auto role : {QPalette::Window, QPalette::Button})
    dark.setColor(role, window);
  dark.setColor(QPalette::Base, window.darker());
  for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    dark.setColor(role, text);
  const TPaletteSwap swap(dark);
  Start();
  const QImage image = test::Render(*Form);
  EXPECT_EQ(image.copy(banner), light);
  const QColor shade90 = ToQColor(ScaleColor(FromQColor(window), 0.9f));
  const QColor shade97 = ToQColor(ScaleColor(FromQColor(window), 0.97f));
  // Were the shade equal to the window colour, the checks below could not tell a shaded area from
  // one left plain.
  ASSERT_NE(shade90, window);
  // The points are chosen from the layout: y = 119 lies between the banner, 112 high, and the
  // column that starts at 120; (4, 330) is near the lower left corner of the column, away from its
  // text; 336 is the first row of the band.
  EXPECT_EQ(test::PixelAt(image, 100, 119), shade90);  // the strip between shadow and column
  EXPECT_EQ(test::PixelAt(image, 4, 330), shade90);    // the column
  EXPECT_EQ(test::PixelAt(image, 300, 336), shade90);  // the band's top line
  EXPECT_EQ(test::PixelAt(image, 213, 356), shade97);  // the band, between the project button and the format box
  EXPECT_EQ(test::PixelAt(image, 300, 300), window);
}

// What the cursor is at a moment: the shape the application forces, if any.
std::optional<Qt::CursorShape> ForcedCursor()
{
  if (const QCursor* cursor = QApplication::overrideCursor())
    return cursor->shape();
  return std::nullopt;
}

// At file level because the write call is replaced by a plain function, which has no captures to
// reach a local list. It outlives each run and so is cleared before the next.
std::vector<std::optional<Qt::CursorShape>> CursorsAtWrites;

// Notes the cursor and then really writes, so the run goes on as usual and its files can be
// checked.
ssize_t WriteNotingTheCursor(int fd, const void* data, size_t size)
{
  CursorsAtWrites.push_back(ForcedCursor());
  return ::write(fd, data, size);
}

// The run shows the busy cursor while it writes, and the normal one again on
// every way out: before its last box, a failed check's box and the error report.
TEST_F(MainFormTest, BusyCursorWhileTheRunWrites)
{
  const std::string source = MakeSource("icon.png", 100, 50);
  const std::string project = MakeProject({"ldpi", "mdpi", "hdpi", "xhdpi"});
  std::vector<std::optional<Qt::CursorShape>> atBoxes;
  // Replaces the fixture's recorder for this test, to note the cursor at the moment a box appears
  // rather than the box itself.
  const TMessageBoxHandler saved = SetMessageBoxHandler([&](const TMessageBox&) {
    atBoxes.push_back(ForcedCursor());
    return mrOK;
  });
  const struct {
    const char* name;
    std::string project;
    bool failingWrite;
  } cases[] = {{"success", project, false}, {"failed check", Work / "none", false}, {"error", project, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts from the real calls and changes only Write, so files are still opened and closed as
    // usual.
    TFileWriteCalls calls = test::RealWriteCalls();
    calls.Write = c.failingWrite ? test::WriteFails : WriteNotingTheCursor;
    const test::TWriteInjection injection(calls, {1, ENOSPC});
    atBoxes.clear();
    Start();
    Type("SourceEdit", source);
    Type("ProjectEdit", c.project);
    // After the fields are filled and just before the click, so that only writes of the run itself
    // are judged.
    CursorsAtWrites.clear();
    Click("ResizeButton");
    ASSERT_EQ(atBoxes.size(), 1u);
    // The busy cursor must be gone before the box opens, since the box waits for the user and not
    // the other way round.
    EXPECT_EQ(atBoxes[0], std::nullopt);
    EXPECT_EQ(ForcedCursor(), std::nullopt);
    // Passes on an empty list, as when a check fails before anything is written. The success case
    // below therefore makes sure that writes were seen.
    for (const auto& cursor : CursorsAtWrites)
      EXPECT_EQ(cursor, Qt::WaitCursor);
    if (c.name == std::string("success")) {
      EXPECT_FALSE(CursorsAtWrites.empty());
      EXPECT_EQ(ListDir(project + "/res/drawable-xhdpi"), std::vector<std::string>{"icon.png"});
    }
    // Still inside the round, so the settings that the window stores now go through this round's
    // write call.
    Form.reset();
  }
  // The handler refers to the local list atBoxes and must not stay installed after the test.
  SetMessageBoxHandler(saved);
}

// Waits for the queued work of the event loop, such as a shortcut's click.
template <typename Condition>
bool WaitFor(Condition done)
{
  // Waits at most about a second, 100 times 10 ms, and stops as soon as the condition holds. It is
  // asked once more at the end, so the last wait counts too.
  for (int i = 0; i < 100 && !done(); ++i)
    QTest::qWait(10);
  return done();
}

// The browse buttons take no focus but have shortcuts, shown in their hints.
TEST_F(MainFormTest, BrowseShortcuts)
{
  const std::string source = MakeSource("icon.png", 40, 40);
  const std::string project = MakeProject({"mdpi"});
  Start();
  EXPECT_EQ(Get("SourceButton").focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(Get("ProjectButton").focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(Get("SourceButton").toolTip(), "Browse for a source image (Ctrl+O)");
  EXPECT_EQ(Get("ProjectButton").toolTip(), "Browse for an Android project folder (Ctrl+Shift+O)");
  auto& size = Get("SizeEdit");
  // The shortcuts must work from inside a field, where a text box could keep the keys for itself.
  // The focus is still there at the end, as the buttons take none.
  size.setFocus();
  DialogAnswer = QString::fromStdString(source);
  QTest::keyClick(&size, Qt::Key_O, Qt::ControlModifier);
  // Asserted, not just expected: the next line reads the first request, which is there only if the
  // dialog was asked for.
  ASSERT_TRUE(WaitFor([this] { return DialogRequests.size() == 1; }));
  EXPECT_FALSE(DialogRequests[0].Folder);
  EXPECT_EQ(Text("SourceEdit"), source);
  EXPECT_NE(Text("DetailsLabel").find("40 x 40"), std::string::npos);
  DialogAnswer = QString::fromStdString(project);
  QTest::keyClick(&size, Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_TRUE(WaitFor([this] { return DialogRequests.size() == 2; }));
  EXPECT_TRUE(DialogRequests[1].Folder);
  EXPECT_EQ(Text("ProjectEdit"), project);
  EXPECT_EQ(QApplication::focusWidget(), &size);
}

// Enter applies the size or the source as leaving the field would, and keeps
// the focus there; it never starts the run, which replaces files.
TEST_F(MainFormTest, EnterAppliesTheFieldAndNeverRuns)
{
  const std::string source = MakeSource("icon.png", 100, 50);
  const std::string project = MakeProject({"mdpi"});
  Start();
  auto& size = Get<TEdit>("SizeEdit");
  size.setFocus();
  // Return is the main key and Enter the one of the number pad; both must apply the field. The
  // last row shows the 5 that the row before it left.
  const struct {
    const char* typed;
    Qt::Key key;
    const char* shown;
  } sizes[] = {{"0.0625", Qt::Key_Return, "0.062"}, {"12", Qt::Key_Enter, "5"}, {"abc", Qt::Key_Return, "5"}};
  for (const auto& c : sizes) {
    SCOPED_TRACE(c.typed);
    size.setText(c.typed);
    QTest::keyClick(&size, c.key);
    EXPECT_EQ(Text("SizeEdit"), c.shown);
    EXPECT_EQ(QApplication::focusWidget(), &size);
  }
  auto& sourceEdit = Get<TEdit>("SourceEdit");
  sourceEdit.setFocus();
  // The blank in front goes on Enter just as it does on leaving the field.
  sourceEdit.setText(QString::fromStdString(" " + source));
  QTest::keyClick(&sourceEdit, Qt::Key_Return);
  EXPECT_EQ(Text("SourceEdit"), source);
  EXPECT_NE(Text("DetailsLabel").find("100 x 50"), std::string::npos);
  EXPECT_EQ(QApplication::focusWidget(), &sourceEdit);

  // With every field valid a run would succeed, so the loop below would notice one by its box and
  // its copy. With bad fields it would prove less.
  Type("SizeEdit", "0.5");
  Type("ProjectEdit", project);
  for (const char* name : {"SizeEdit", "SourceEdit", "ProjectEdit", "ResizeButton"}) {
    SCOPED_TRACE(name);
    Get(name).setFocus(Qt::TabFocusReason);
    QTest::keyClick(&Get(name), Qt::Key_Return);
    QTest::keyClick(&Get(name), Qt::Key_Enter);
    // Lets a click that was only queued by the key arrive before the boxes are counted.
    QApplication::processEvents();
    EXPECT_TRUE(BoxesShown().empty());
    EXPECT_TRUE(ListDir(project + "/res/drawable-mdpi").empty());
  }
  QTest::keyClick(&Get("ResizeButton"), Qt::Key_Space);  // the deliberate way
  ASSERT_EQ(BoxesShown().size(), 1u);
  EXPECT_EQ(BoxesShown()[0].Text, "Resize and copy completed");
}

// A remembered source that is a named pipe, or a settings file that is one,
// must not keep the window from appearing.
TEST_F(MainFormTest, NamedPipesDoNotBlockTheStart)
{
  const std::string pipe = Work / "pipe.png";
  // Opening a named pipe for reading waits until someone opens it for writing, and here nobody
  // does. The window must tell what the path is before it opens it as a file.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
  WriteSettings("<settings><source>" + pipe + "</source></settings>");
  {
    // The braces limit the deadline to the start itself; the checks after it are not timed.
    const test::TDeadline deadline(20, "a remembered source that is a named pipe");
    Start();
  }
  EXPECT_EQ(Text("SourceEdit"), pipe);
  EXPECT_EQ(Text("DetailsLabel"), "No image");
  Form.reset();

  // The window destroyed just above has stored a regular file here, and mkfifo fails if the path
  // exists.
  std::filesystem::remove(SettingsPath());
  ASSERT_EQ(::mkfifo(SettingsPath().c_str(), 0644), 0);
  {
    const test::TDeadline deadline(20, "a settings file that is a named pipe");
    Start();
  }
  EXPECT_EQ(Text("SourceEdit"), "");
  Close();
  struct stat info {};
  // lstat looks at the directory entry without opening it, so the test does not block on the pipe
  // either.
  ASSERT_EQ(::lstat(SettingsPath().c_str(), &info), 0);
  // Closing must leave the pipe as it is, neither waiting on it nor putting a regular file in its
  // place.
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

}  // namespace
}  // namespace quillfen
