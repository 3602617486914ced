// The launcher icon dialog offscreen: its controls, the previews following
// them, Write with the question of files in the way, and its opening from
// the main window.
#include "app/LauncherIconDialog.h"

#include "toolkit/Dialogs.h"

#include "app/IconPreview.h"
#include "app/MainForm.h"
#include "android/Qualifiers.h"
#include "tests/app/DialogFixture.h"
#include "tests/cli/RunCommand.h"
#include "tests/support/AppRoots.h"
#include "tests/support/Aapt2.h"
#include "tests/support/PngFixtures.h"
#include "tests/support/TempDir.h"
#include "tests/support/TemplateProject.h"
#include "tests/support/Widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QUrl>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <sstream>

namespace quillfen {
namespace {

// Gives every test below that uses it a fresh template project, a source picture and a dialog
// opened on both. Tests that need another source or another project root build their own dialog
// beside this one.
class LauncherIconDialogTest : public test::TDialogFixture<TLauncherIconDialog> {
protected:
  void SetUp() override
  {
    // The returned path is the project's res folder, which the tests use to look at the files on
    // disk.
    Res = test::MakeTemplateProject(Dir / "MyApp", 24);
    // A 32 x 32 opaque red square in the middle of a clear 64 x 64 picture; the pixel's fields run
    // blue, green, red, alpha. The clear margin matters, because a notification icon refuses a
    // source without transparency, and the red is what later tests look for in the middle of a
    // preview.
    TAlphaBitmap foreground(64, 64);
    for (int y = 16; y < 48; ++y)
      for (int x = 16; x < 48; ++x)
        foreground.ScanLine(y)[x] = {0, 0, 255, 255};
    foreground.SaveToFile(Dir / "fg.png");
    // The source has to be on disk by now, as the dialog is given its path and not the bitmap.
    Dialog = std::make_unique<TLauncherIconDialog>(Dir / "fg.png", Dir / "MyApp");
  }
};

// Goes through the controls in one dialog, so each step starts from the state the last one left:
// size, background, monochrome and at last the kind of icon.
TEST_F(LauncherIconDialogTest, ControlsDriveTheRequestAndThePreviews)
{
  EXPECT_EQ(Get<QSlider>("SizeSlider").minimum(), 8);
  EXPECT_EQ(Get<QSlider>("SizeSlider").maximum(), 108);
  const TIconRequest request = Dialog->Request();
  EXPECT_EQ(request.Setting.Name, "ic_launcher");
  EXPECT_EQ(request.Setting.ForegroundDp, 66);
  EXPECT_EQ(request.Setting.BackgroundColour, "#FFFFFF");
  std::vector<QString> captions;
  for (const auto& [caption, image] : Dialog->Previews()) {
    captions.push_back(caption);
    EXPECT_EQ(image.width(), 96) << caption.toStdString();
  }
  EXPECT_EQ(captions, (std::vector<QString>{"Circle", "Squircle", "Rounded square", "Square", "Play Store",
                                            "Themed, dark", "Themed, light", "Legacy", "Legacy round"}));
  // The corner tells a masked preview from an unmasked one: Circle is clear there, while Square
  // shows the background layer right to the edge.
  EXPECT_EQ(qAlpha(PreviewImage("Circle").pixel(0, 0)), 0) << "outside the circle";
  EXPECT_EQ(PreviewImage("Square").pixel(0, 0), qRgb(255, 255, 255)) << "the background";

  // The slider moves the number with it, and the foreground grows in every preview.
  const QImage before = PreviewImage("Circle");
  // Only the slider is set here. The spin box, the request and the picture must all follow from
  // its signal.
  Get<QSlider>("SizeSlider").setValue(100);
  EXPECT_EQ(Get<QSpinBox>("SizeSpin").value(), 100);
  EXPECT_EQ(Dialog->Request().Setting.ForegroundDp, 100);
  EXPECT_NE(PreviewImage("Circle"), before);

  // Square and Play Store are both checked at a corner, where the foreground does not reach, so
  // the pixel is the pure background colour.
  Dialog->SetBackgroundColour("#102030");
  EXPECT_EQ(PreviewImage("Square").pixel(0, 0), qRgb(0x10, 0x20, 0x30));
  EXPECT_EQ(PreviewImage("Play Store").pixel(0, 0), qRgb(0x10, 0x20, 0x30));

  // No monochrome layer: a theming launcher shows the icon in its colours, and the dialog says so.
  EXPECT_TRUE(Get<QLabel>("NoteLabel").isHidden());
  Get<QComboBox>("MonochromeBox").setCurrentIndex(1);
  EXPECT_EQ(PreviewImage("Themed, dark"), PreviewImage("Circle"));
  EXPECT_EQ(PreviewImage("Themed, light"), PreviewImage("Circle"));
  // isHidden is asked and not isVisible, because this dialog is not shown in the test, and a child
  // of a window that is not shown counts as invisible whatever its own state.
  EXPECT_FALSE(Get<QLabel>("NoteLabel").isHidden());
  EXPECT_TRUE(Get<QLabel>("NoteLabel").text().contains("own colours"));

  // The name was not edited, so it changes with the kind to the notification default. The red
  // source comes out white in the status bar, and the size slider is off because it does not apply
  // to this kind.
  Get<QComboBox>("KindBox").setCurrentIndex(1);
  EXPECT_EQ(Dialog->Request().Setting.Name, "ic_stat_notify");
  ASSERT_EQ(Dialog->Previews().size(), 1U);
  EXPECT_EQ(PreviewImage("Status bar").pixel(48, 48), qRgb(255, 255, 255));
  EXPECT_FALSE(Get<QSlider>("SizeSlider").isEnabled());
}

TEST_F(LauncherIconDialogTest, WriteAsksAboutFilesInTheWay)
{
  {
    // No ends quietly, as in the main window: no error box repeats the list.
    test::TBoxRecorder boxes(mrNo);
    // The template's WebP icon has the resource name that the new PNG would take, so Write has to
    // ask first. The answer No must come back as false after exactly one box.
    EXPECT_FALSE(Dialog->WriteIcon());
    ASSERT_EQ(boxes.Boxes.size(), 1U);
    EXPECT_EQ(boxes.Boxes[0].Type, mtConfirmation);
    EXPECT_TRUE(boxes.Boxes[0].Text.contains("mipmap-hdpi/ic_launcher.webp")) << boxes.Boxes[0].Text.toStdString();
  }
  // The question comes before the first write or removal, so after No the old file is still there
  // and no new one stands beside it.
  EXPECT_TRUE(std::filesystem::exists(Res + "/mipmap-hdpi/ic_launcher.webp"));
  EXPECT_FALSE(std::filesystem::exists(Res + "/mipmap-hdpi/ic_launcher.png"));
  {
    // With Yes there are two boxes, the question and then the report of what was written.
    test::TBoxRecorder boxes(mrYes);
    EXPECT_TRUE(Dialog->WriteIcon());
    ASSERT_EQ(boxes.Boxes.size(), 2U);
    EXPECT_EQ(boxes.Boxes[1].Type, mtInformation);
  }
  // The WebP must go, since mipmap-hdpi would otherwise hold two files for one resource name.
  EXPECT_FALSE(std::filesystem::exists(Res + "/mipmap-hdpi/ic_launcher.webp"));
  TAlphaBitmap legacy;
  legacy.LoadFromFile(Res + "/mipmap-hdpi/ic_launcher.png");
  // A legacy launcher icon is 48 dp, and hdpi has 1.5 pixels per dp: 48 * 1.5 = 72.
  EXPECT_EQ(legacy.Width(), 72);
  EXPECT_TRUE(std::filesystem::exists(Dir / "MyApp/app/src/main/ic_launcher-playstore.png"));
}

// Enter in a field is Write when Write can run, else nothing; the colour
// button never answers it.
TEST_F(LauncherIconDialogTest, EnterWritesAndOpensNothingElse)
{
  // Focus and key handling need a window that is really exposed, so the test waits for that before
  // it sends keys.
  Dialog->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Dialog.get()));
  QString opened;
  // Notes the title of whatever modal window is open and closes it. Without this, a dialog opened
  // by mistake would block the key click for good instead of failing the test.
  const auto closeAnyModal = [&opened] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      opened = modal->windowTitle();
      modal->close();
    }
  };
  // Push buttons in a QDialog are autoDefault unless told otherwise, and Enter in a field then
  // clicks one of them. Write alone may be default or autoDefault, or Enter could open the colour
  // dialog.
  for (QPushButton* button : Dialog->findChildren<QPushButton*>())
    EXPECT_EQ(button->isDefault() || button->autoDefault(), button->objectName() == "WriteButton")
        << button->text().toStdString();
  auto& name = Get<QLineEdit>("NameEdit");
  name.setFocus();
  {
    test::TBoxRecorder boxes(mrNo);
    // Armed before the key is sent: if Enter opens a modal dialog, keyClick does not return until
    // it closes, and a timer is what still runs inside that dialog's event loop.
    QTimer::singleShot(0, closeAnyModal);
    QTest::keyClick(&name, Qt::Key_Return);
    EXPECT_EQ(opened, "");
    ASSERT_EQ(boxes.Boxes.size(), 1U) << "Write's question";
    EXPECT_EQ(boxes.Boxes[0].Type, mtConfirmation);
  }
  {
    name.setText("Not A Name");  // Write enabled: the run's name check answers
    test::TBoxRecorder boxes(mrNo);
    // The keypad's Enter is a different key code from Return and arrives with the keypad modifier,
    // so it is tried as well. The bad name ends the run with an error before any question about
    // files.
    QTest::keyClick(&name, Qt::Key_Enter, Qt::KeypadModifier);
    ASSERT_EQ(boxes.Boxes.size(), 1U);
    EXPECT_EQ(boxes.Boxes[0].Type, mtError);
  }
  // Without a source Write is disabled, so Enter has nothing to run. QDialog must not fall back to
  // another button or close either.
  TLauncherIconDialog empty("", Dir / "MyApp");
  empty.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&empty));
  auto* emptyName = empty.findChild<QLineEdit*>("NameEdit");
  emptyName->setFocus();
  test::TBoxRecorder boxes(mrYes);
  QTimer::singleShot(0, closeAnyModal);
  QTest::keyClick(emptyName, Qt::Key_Return);
  // Gives the timer its turn, so that a modal window opened late would also be noted before the
  // checks.
  QApplication::processEvents();
  EXPECT_TRUE(boxes.Boxes.empty());
  EXPECT_EQ(opened, "");
  EXPECT_TRUE(empty.isVisible()) << "Enter does not close the dialog either";
}

// Write is disabled, with the reason beside it, for what the run would refuse.
TEST_F(LauncherIconDialogTest, SourcesTheRunRefusesDisableWrite)
{
  // One opaque picture serves both sides of the rule: it is refused as a notification icon and
  // accepted as a launcher icon at the end of the test.
  TAlphaBitmap opaque(40, 40);
  std::fill_n(opaque.Data(), opaque.PixelCount(), TBGRAPixel{10, 20, 30, 255});
  opaque.SaveToFile(Dir / "opaque.png");
  // Format comes last with a default of 0, so just the rows about vectors have to state it.
  struct TCase {
    std::string Source;
    int Kind;
    std::string Status;
    int Format = 0;
  };
  // A source of blanks counts as none. The last two rows differ in their cause: a PNG can never
  // become a vector drawable, while the SVG is the right type of file but holds an element that a
  // vector drawable cannot express.
  const TCase cases[] = {
      {"", ikLauncher, "Choose a source image first"},
      {"  ", ikNotification, "Choose a source image first"},
      {Dir / "opaque.png", ikNotification, "The source has no transparent pixel: \"" + (Dir / "opaque.png") +
                                               "\" is opaque everywhere: a status bar shows every pixel white, so "
                                               "it would show a white square."},
      {Dir / "missing.png", ikLauncher, "Cannot open file \"" + (Dir / "missing.png") + "\""},
      {Dir / "fg.png", ikNotification, "A vector notification icon is made from an SVG or a vector drawable source",
       2},
      {Dir / "text.svg", ikNotification,
       "The source cannot be written as a vector drawable: \"" + (Dir / "text.svg") +
           "\": line 2: <text> cannot be part of a vector drawable.",
       2},
  };
  // The table above holds only the path, so the file may be written after it, but it must exist
  // before the loop opens the dialog. The <text> element stands on the file's second line, which
  // is the line number the status quotes.
  test::WriteFileBytes(Dir / "text.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24">
<text x="2" y="20">A</text></svg>)");
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Source);
    TLauncherIconDialog dialog(c.Source, Dir / "MyApp");
    // The kind's value is used directly as the index in the box, so the items must keep the order
    // of the enumeration.
    dialog.findChild<QComboBox*>("KindBox")->setCurrentIndex(c.Kind);
    dialog.findChild<QComboBox*>("FormatBox")->setCurrentIndex(c.Format);
    const QString status = dialog.findChild<QLabel*>("StatusLabel")->text();
    // Just the start is compared, which leaves room for the status to say more after the reason.
    EXPECT_TRUE(status.startsWith(QString::fromStdString(c.Status))) << status.toStdString();
    EXPECT_FALSE(dialog.findChild<QPushButton*>("WriteButton")->isEnabled());
  }
  TLauncherIconDialog opaqueLauncher(Dir / "opaque.png", Dir / "MyApp");
  EXPECT_TRUE(opaqueLauncher.findChild<QPushButton*>("WriteButton")->isEnabled()) << "a launcher icon may be opaque";
}

// The monochrome file field is enabled only while "Image" is chosen, from the start.
TEST_F(LauncherIconDialogTest, TheMonochromeFieldFollowsTheChoiceFromTheStart)
{
  // Tab moves the focus only in a shown window, and this test checks the field's state before any
  // choice has been made.
  Dialog->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Dialog.get()));
  auto& field = Get<QLineEdit>("MonochromeEdit");
  EXPECT_FALSE(field.isEnabled());
  QWidget* focus = &Get<QComboBox>("MonochromeBox");
  focus->setFocus();
  // A disabled field is left out of the tab order, so Tab from the box must land somewhere else.
  // This would catch a field that merely looks disabled.
  QTest::keyClick(focus, Qt::Key_Tab);
  EXPECT_NE(QApplication::focusWidget(), &field);
  // Goes to Image and back to none, so that both directions of the switch are covered and not just
  // the first enabling.
  Get<QComboBox>("MonochromeBox").setCurrentIndex(mkImage);
  EXPECT_TRUE(field.isEnabled());
  Get<QComboBox>("MonochromeBox").setCurrentIndex(mkNone);
  EXPECT_FALSE(field.isEnabled());
}

// Stands in for a user who types and leaves the field. setText does not emit editingFinished, so
// the signal is sent by hand to make the dialog act on the new text.
void Type(QLineEdit& field, const std::string& text)
{
  field.setText(QString::fromStdString(text));
  emit field.editingFinished();
}

// Background and monochrome images come by their browse buttons (the
// window's file dialog; the monochrome one once Image is chosen) or dropped
// on their rows.
TEST_F(LauncherIconDialogTest, ImagesByBrowsingAndDropping)
{
  TAlphaBitmap(30, 30).SaveToFile(Dir / "mono.png");
  test::MakePhotoLike(40, 40, 3).SaveToFile(Dir / "bg.png");
  std::vector<TFileDialogRequest> asked;
  // The handler notes each request and answers with the monochrome file, so no real file dialog
  // opens. The one it replaces is kept, to be put back.
  const TFileDialogHandler saved = SetFileDialogHandler([&](const TFileDialogRequest& request) {
    asked.push_back(request);
    return std::optional<QString>(QString::fromStdString(Dir / "mono.png"));
  });
  // Image is chosen first because the browse button is disabled until then, and click() on a
  // disabled button does nothing.
  Get<QComboBox>("MonochromeBox").setCurrentIndex(mkImage);
  Get<QToolButton>("MonochromeButton").click();
  // Put back before the first ASSERT: a failed ASSERT leaves the test at once, and the handler
  // refers to the local vector, which would then be gone.
  SetFileDialogHandler(saved);
  ASSERT_EQ(asked.size(), 1U);
  EXPECT_TRUE(asked[0].Filter.startsWith("Image Files ("));
  EXPECT_EQ(Dialog->Request().MonochromeImage, Dir / "mono.png");

  Dialog->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Dialog.get()));
  // The drag events hold just a pointer to this object, so it has to outlive both of them.
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(Dir / "bg.png"))});
  auto& field = Get<QLineEdit>("BackgroundEdit");
  // The events go to the dialog and not to the field, so the point is in the dialog's coordinates;
  // the dialog finds the row from it.
  const QPoint at = field.mapTo(Dialog.get(), field.rect().center());
  // A drop follows an enter event in a real drag, so both are sent in that order.
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(Dialog.get(), &enter);
  QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(Dialog.get(), &drop);
  EXPECT_EQ(field.text().toStdString(), Dir / "bg.png");
  // A path in the background field switches the setting from a colour to an image, and the Square
  // preview's corner is no longer the default white.
  EXPECT_TRUE(Dialog->Request().Setting.BackgroundImage);
  EXPECT_NE(PreviewImage("Square").pixel(0, 0), qRgb(255, 255, 255)) << "the image is the background now";
}

// Before Write: every file it makes with its size, those it overwrites (an
// adaptive icon a person wrote, with an inset the tool never writes, marked
// so), and the files in the way it removes; after: what it wrote, over
// what, and what it removed.
TEST_F(LauncherIconDialogTest, TheFileListShowsThePlanThenWhatWasWritten)
{
  // Reads the view anew at each call, so the checks below see the list as it stands after the
  // latest change.
  const auto list = [this] { return Get<QPlainTextEdit>("FilesView").toPlainText().toStdString(); };
  const auto has = [&](const std::string& text) { return list().find(text) != std::string::npos; };
  // Written after the dialog was opened, so the list shown so far knows nothing of it.
  test::WriteFileBytes(Res + "/mipmap-anydpi-v26/ic_launcher.xml",
                       "<adaptive-icon xmlns:android=\"http://schemas.android.com/apk/res/android\">\n"
                       "  <background android:drawable=\"@drawable/ic_launcher_background\"/>\n"
                       "  <foreground><inset android:drawable=\"@drawable/ic_launcher_foreground\" "
                       "android:inset=\"8%\"/></foreground>\n</adaptive-icon>\n");
  // The name is the same as before. What counts is editingFinished, which makes the dialog look at
  // the disk again and plan with the new file.
  Type(Get<QLineEdit>("NameEdit"), "ic_launcher");
  // An adaptive layer is 108 dp, and xxxhdpi has 4 pixels per dp: 108 * 4 = 432.
  EXPECT_TRUE(has("app/src/main/res/mipmap-xxxhdpi/ic_launcher_foreground.png  432 x 432\n")) << list();
  EXPECT_TRUE(has("app/src/main/res/mipmap-anydpi-v26/ic_launcher.xml  XML, overwriting a file the tool did not write"))
      << list();
  // The template's own file is overwritten with a plainer note than the hand-written icon above.
  // The two wordings must stay apart, since the second kind is also asked about before Write.
  EXPECT_TRUE(has("app/src/main/res/values/ic_launcher_background.xml  XML, overwriting the file there")) << list();
  EXPECT_TRUE(has("app/src/main/ic_launcher-playstore.png  512 x 512")) << list();
  EXPECT_TRUE(has("and removes app/src/main/res/mipmap-hdpi/ic_launcher.webp")) << list();
  EXPECT_FALSE(std::filesystem::exists(Res + "/mipmap-xxxhdpi/ic_launcher_foreground.png")) << "only planned";
  // Turning an output off must take its files out of the plan, under whatever folder they were
  // listed.
  Get<QCheckBox>("PlayStoreBox").setChecked(false);
  Get<QCheckBox>("RoundBox").setChecked(false);
  EXPECT_FALSE(has("playstore")) << list();
  EXPECT_FALSE(has("_round")) << list();

  // A name the run would refuse replaces the plan with the reason. The good name is then typed
  // again, so that Write below has a valid request.
  Type(Get<QLineEdit>("NameEdit"), "Bad Name");
  EXPECT_TRUE(has("Write would stop: ")) << list();
  Type(Get<QLineEdit>("NameEdit"), "ic_launcher");
  test::TBoxRecorder boxes(mrYes);
  ASSERT_TRUE(Dialog->WriteIcon());
  ASSERT_FALSE(boxes.Boxes.empty());
  // The first box holds both lists: files that would be written over, then files that would be
  // removed. Each is introduced by its own sentence, as the user loses something different in each
  // case.
  const std::string question = boxes.Boxes[0].Text.toStdString();
  EXPECT_TRUE(question.starts_with("The tool did not write these files, and the icon would be written over them:\n\n"
                                   "mipmap-anydpi-v26/ic_launcher.xml\n"))
      << question;
  EXPECT_TRUE(question.find("\n\nThese files would be a second value of the icon's resources, or no device would "
                            "use them:\n\n") != std::string::npos)
      << question;
  EXPECT_TRUE(question.find("mipmap-hdpi/ic_launcher.webp") != std::string::npos) << question;
  // The same view changes from plan to report after Write. The heading with its line break is nine
  // characters, which is the length taken here.
  EXPECT_EQ(list().substr(0, 9), "Written:\n");
  EXPECT_TRUE(has("  app/src/main/res/mipmap-xxxhdpi/ic_launcher_foreground.png\n")) << list();
  EXPECT_TRUE(has("  app/src/main/res/mipmap-anydpi-v26/ic_launcher.xml  (overwrote the file there)\n")) << list();
  EXPECT_TRUE(has("Removed:\n  app/src/main/res/mipmap-hdpi/ic_launcher.webp")) << list();
  // The template's round icon, not written again, still names its vector foreground.
  EXPECT_TRUE(std::filesystem::exists(Res + "/drawable-v24/ic_launcher_foreground.xml"));
}

// The guides go on and off; the full-bleed view shows the whole layer,
// background to its corners.
TEST_F(LauncherIconDialogTest, GuidesAndTheFullBleedLayers)
{
  Dialog->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Dialog.get()));
  // Rendered as a plain widget: this test compares what is painted, while Previews() gives the
  // pictures without the guides' state.
  auto& preview = Get<QWidget>("Preview");
  Dialog->SetBackgroundColour("#102030");
  const QImage withGuides = test::Render(preview);
  Get<QCheckBox>("GuidesBox").setChecked(false);
  EXPECT_NE(test::Render(preview), withGuides);
  // The guides are drawn over the pictures, so switching them off leaves the nine previews in
  // place.
  EXPECT_EQ(Dialog->Previews().size(), 9U);
  Get<QCheckBox>("FullBleedBox").setChecked(true);
  // A circle mask would leave this corner clear. The full-bleed picture has the background colour
  // there, since no mask is applied.
  const QImage layers = PreviewImage("Full bleed");
  EXPECT_EQ(layers.pixel(0, 0), qRgb(0x10, 0x20, 0x30));
  EXPECT_EQ(layers.pixel(48, 48), qRgb(255, 0, 0)) << "the foreground in the middle";
  EXPECT_EQ(Dialog->Request().Setting.ForegroundDp, 66) << "a view, not a setting";
}

// The dialog's options write what the command writes with the same options,
// byte for byte, and the Android build takes the project after each.
// The vector format writes what --format vector writes, and needs a vector
// source: a launcher icon's layers, or a notification icon as one white
// drawable, which replaces the bitmaps of its name once Write has asked.
TEST_F(LauncherIconDialogTest, VectorsAsTheCommandWritesThem)
{
  QUILLFEN_REQUIRE_AAPT2_LINK();
  test::WriteFileBytes(Dir / "star.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24">
<path d="M12 2l3 7h7l-6 4 2 8-6-5-6 5 2-8-6-4h7z" fill="#fc0"/></svg>)");
  // Index 2 is the vector format in this box, after PNG and WebP. The fixture's source is a PNG,
  // so Write is disabled with the reason.
  Get<QComboBox>("FormatBox").setCurrentIndex(2);
  EXPECT_EQ(Get<QLabel>("StatusLabel").text().toStdString(),
            "Vector layers are made from an SVG or a vector drawable source");
  EXPECT_FALSE(Get<QPushButton>("WriteButton").isEnabled());

  // Options are what the command gets, and Kind is the same choice in the dialog. Written is one
  // file that must exist after both, relative to the project root.
  struct TCase {
    const char* What;
    int Kind;
    std::vector<std::string> Options;
    std::string Written;
    std::string Removed;  // a bitmap of an earlier run, in both projects
  };
  const TCase cases[] = {
      {"launcher layers", ikLauncher, {"--launcher"}, "app/src/main/res/drawable/ic_launcher_foreground.xml", ""},
      {"notification icon",
       ikNotification,
       {"--notification", "--name", "ic_stat_notify"},
       "app/src/main/res/drawable/ic_stat_notify.xml",
       "app/src/main/res/drawable-hdpi/ic_stat_notify.png"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    // Two equal projects, one for the dialog and one for the command, so that the results can be
    // compared as whole trees.
    const std::string window = Dir / (std::string("window ") + c.What);
    const std::string command = Dir / (std::string("command ") + c.What);
    const std::string windowRes = test::MakeTemplateProject(window, 24);
    test::MakeTemplateProject(command, 24);
    for (const std::string& project : {window, command})
      if (!c.Removed.empty()) {
        // Puts the bitmaps of an earlier run into both projects. Doing it in one alone would make
        // the trees differ for a reason that has nothing to do with the vector.
        ASSERT_EQ(test::RunCommand({"--notification", "--name", "ic_stat_notify", Dir / "fg.png", project}).Status, 0);
      }
    TLauncherIconDialog dialog(Dir / "star.svg", window);
    dialog.findChild<QComboBox*>("KindBox")->setCurrentIndex(c.Kind);
    dialog.findChild<QComboBox*>("FormatBox")->setCurrentIndex(2);
    {
      test::TBoxRecorder boxes(mrYes);
      ASSERT_TRUE(dialog.WriteIcon()) << (boxes.Boxes.empty() ? "" : boxes.Boxes.back().Text.toStdString());
      if (!c.Removed.empty()) {
        // The bitmaps have the same resource name as the new drawable, so Write asks about them
        // and then reports. The boxes are counted in this case alone.
        ASSERT_EQ(boxes.Boxes.size(), 2U);
        const std::string question = boxes.Boxes[0].Text.toStdString();
        const std::string report = boxes.Boxes[1].Text.toStdString();
        EXPECT_NE(question.find("drawable-hdpi/ic_stat_notify.png"), std::string::npos) << question;
        EXPECT_TRUE(report.starts_with("The icon is written:\n" + window + "/" + c.Written)) << report;
      }
    }
    std::vector<std::string> line = c.Options;
    // --replace is the command's counterpart of answering Yes, so both sides remove the files in
    // the way.
    line.insert(line.end(), {"--format", "vector", "--replace", Dir / "star.svg", command});
    const test::TResult result = test::RunCommand(line);
    ASSERT_EQ(result.Status, 0) << result.Err;
    const auto written = test::FilesBelow(window);
    EXPECT_TRUE(written.count(c.Written));
    if (!c.Removed.empty()) {
      EXPECT_EQ(written.count(c.Removed), 0U);
    }
    // The whole trees are compared, contents included. EXPECT_TRUE is used so that a difference
    // does not print the bytes of every file in both projects.
    EXPECT_TRUE(written == test::FilesBelow(command));
    // Equal trees do not show that the result is valid, as both sides could write the same broken
    // resource. The link step covers that.
    EXPECT_EQ(test::Aapt2LinkRefusal(windowRes, 24), "");
  }
}

// A vector notification icon: the options a vector leaves out are off, the
// status bar shows the file's own drawing, and the list names the one file.
TEST_F(LauncherIconDialogTest, AVectorNotificationIconIsPreviewedAndListed)
{
  test::WriteFileBytes(Dir / "star.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24">
<path d="M12 2l3 7h7l-6 4 2 8-6-5-6 5 2-8-6-4h7z" fill="#fc0"/></svg>)");
  // Opened on the SVG, since the fixture's PNG cannot give a vector.
  TLauncherIconDialog dialog(Dir / "star.svg", Dir / "MyApp");
  auto& kind = *dialog.findChild<QComboBox*>("KindBox");
  auto& format = *dialog.findChild<QComboBox*>("FormatBox");
  kind.setCurrentIndex(ikNotification);
  // Night and trim are ticked while they still apply. Choosing the vector format afterwards must
  // take them out of the request, and not just grey out the boxes.
  dialog.findChild<QCheckBox*>("NightBox")->setChecked(true);
  dialog.findChild<QCheckBox*>("TrimBox")->setChecked(true);
  format.setCurrentIndex(2);
  EXPECT_EQ(format.currentText(), "Vector drawable");
  for (const char* name : {"TrimBox", "NightBox", "QualifierEdit", "SourceSetBox"})
    EXPECT_FALSE(dialog.findChild<QWidget*>(name)->isEnabled()) << name;
  EXPECT_TRUE(dialog.Request().Setting.Qualifiers.Empty());
  EXPECT_FALSE(dialog.Request().Setting.Trim);
  EXPECT_TRUE(dialog.findChild<QPushButton*>("WriteButton")->isEnabled());
  // The whole text is compared, so an extra density or night folder in the plan would fail here.
  EXPECT_EQ(dialog.findChild<QPlainTextEdit*>("FilesView")->toPlainText().toStdString(),
            "Write makes these files:\n  app/src/main/res/drawable/ic_stat_notify.xml  24 x 24 dp");
  const auto previews = dialog.Previews();
  ASSERT_EQ(previews.size(), 1U);
  EXPECT_EQ(previews[0].first, "Status bar");
  EXPECT_EQ(previews[0].second.pixel(48, 48), qRgb(255, 255, 255)) << "the star's middle, white";
  // A pixel near the corner, which the star does not reach, so it shows the bar behind the icon.
  EXPECT_EQ(previews[0].second.pixel(2, 2), qRgb(0x26, 0x2A, 0x30)) << "the bar";

  // The last format is named after what it makes, so its text changes with the kind although the
  // choice stays the same. Leaving the vector format then turns the four options on again.
  kind.setCurrentIndex(ikLauncher);
  EXPECT_EQ(format.currentText(), "Vector layers");
  format.setCurrentIndex(0);
  for (const char* name : {"TrimBox", "NightBox", "QualifierEdit", "SourceSetBox"})
    EXPECT_TRUE(dialog.findChild<QWidget*>(name)->isEnabled()) << name;
}

// Each row states one set of choices twice, as command options and as steps in the dialog. Both
// run on equal projects, and the resulting trees must match file by file.
TEST_F(LauncherIconDialogTest, WritesWhatTheCommandWritesWithTheSameOptions)
{
  QUILLFEN_REQUIRE_AAPT2_LINK();
  TAlphaBitmap mono(20, 20);
  for (int y = 5; y < 15; ++y)
    for (int x = 5; x < 15; ++x)
      mono.ScanLine(y)[x] = {0, 0, 0, 255};
  mono.SaveToFile(Dir / "mono.png");
  // Neither square nor the size of the source, so fitting an image to the background layer is part
  // of the comparison.
  test::MakePhotoLike(50, 40, 7).SaveToFile(Dir / "bg.png");
  // A disc with a clear margin: trimming changes it, and it suits a status bar too.
  TAlphaBitmap disc(90, 60);
  // Radius 20 around (40, 30) in a 90 x 60 picture: the disc covers columns 20 to 60 and rows 10
  // to 50. That leaves 20 clear columns on the left and 29 on the right, so trimming changes the
  // place of the picture as well as its size.
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 90; ++x)
      if ((x - 40) * (x - 40) + (y - 30) * (y - 30) <= 20 * 20)
        disc.ScanLine(y)[x] = {0, 128, 255, 255};
  disc.SaveToFile(Dir / "disc.png");
  struct TCase {
    const char* Name;
    std::vector<std::string> Options;
    // Takes the dialog as a parameter because the table is built before the loop makes a dialog
    // for each row.
    std::function<void(TLauncherIconDialog&)> Choose;
  };
  const auto box = [](TLauncherIconDialog& dialog, const char* name, int index) {
    dialog.findChild<QComboBox*>(name)->setCurrentIndex(index);
  };
  const auto check = [](TLauncherIconDialog& dialog, const char* name, bool on) {
    dialog.findChild<QCheckBox*>(name)->setChecked(on);
  };
  // Goes through Type, so the dialog hears editingFinished as it would from a user.
  const auto type = [](TLauncherIconDialog& dialog, const char* name, const std::string& text) {
    Type(*dialog.findChild<QLineEdit*>(name), text);
  };
  const TCase cases[] = {
      {"defaults", {"--launcher"}, [](TLauncherIconDialog&) {}},
      {"trimmed, half the layer",
       {"--launcher", "--trim", "--size", "50%"},
       [&](TLauncherIconDialog& dialog) {
         // The unit is set before the number, so 50 is entered as a percentage of the layer, like
         // the command's 50%, and not as 50 dp.
         check(dialog, "TrimBox", true);
         box(dialog, "SizeUnitBox", 1);
         dialog.findChild<QSpinBox*>("SizeSpin")->setValue(50);
       }},
      {"circle on its own background, no round icon",
       {"--launcher", "--legacy-shape", "circle", "--legacy-background", "#102030", "--no-round", "--size", "80"},
       [&](TLauncherIconDialog& dialog) {
         box(dialog, "LegacyShapeBox", lsCircle);
         type(dialog, "LegacyBackgroundEdit", "#102030");
         check(dialog, "RoundBox", false);
         // The slider counts in dp here, which matches a --size without a percent sign.
         dialog.findChild<QSlider*>("SizeSlider")->setValue(80);
       }},
      {"no shape, no store icon, no monochrome, WebP",
       {"--launcher", "--legacy-shape", "none", "--no-playstore", "--monochrome", "none", "--format", "webp"},
       [&](TLauncherIconDialog& dialog) {
         box(dialog, "LegacyShapeBox", lsNone);
         check(dialog, "PlayStoreBox", false);
         box(dialog, "MonochromeBox", mkNone);
         box(dialog, "FormatBox", 1);
       }},
      {"images for the layers, a colour, a name",
       {"--launcher", "--background", Dir / "bg.png", "--monochrome", Dir / "mono.png", "--name", "ic_shop",
        "--legacy-shape", "square"},
       [&](TLauncherIconDialog& dialog) {
         // Image is chosen before its path is typed, as the monochrome field is disabled until
         // then. The background field needs no such step, because it takes a colour or a path.
         type(dialog, "BackgroundEdit", Dir / "bg.png");
         box(dialog, "MonochromeBox", mkImage);
         type(dialog, "MonochromeEdit", Dir / "mono.png");
         type(dialog, "NameEdit", "ic_shop");
         box(dialog, "LegacyShapeBox", lsSquare);
       }},
      {"no legacy icons", {"--launcher", "--no-legacy"},
       [&](TLauncherIconDialog& dialog) { check(dialog, "LegacyBox", false); }},
      {"background colour", {"--launcher", "--background", "#336699"},
       [](TLauncherIconDialog& dialog) { dialog.SetBackgroundColour("#336699"); }},
      {"night, a qualifier, a flavour's source set",
       {"--launcher", "--night", "--qualifier", "ldrtl", "--source-set", "free"},
       [&](TLauncherIconDialog& dialog) {
         check(dialog, "NightBox", true);
         type(dialog, "QualifierEdit", "ldrtl");
         auto* sets = dialog.findChild<QComboBox*>("SourceSetBox");
         // findText gives -1 when the set is not offered, and index 0 is what the box starts with.
         // The check for more than 0 on the next line catches both. A failed ASSERT in a lambda
         // leaves the lambda alone, so the row still runs on with the failure recorded.
         sets->setCurrentIndex(sets->findText("free"));
         ASSERT_GT(sets->currentIndex(), 0);
       }},
      {"notification, trimmed",
       {"--notification", "--trim", "--name", "ic_stat_notify"},
       [&](TLauncherIconDialog& dialog) {
         // No name is typed: the dialog changes it to the notification default with the kind,
         // while the command's row has to pass that name.
         box(dialog, "KindBox", ikNotification);
         check(dialog, "TrimBox", true);
       }},
  };
  int index = 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string window = Dir / ("window" + std::to_string(index));
    // The index goes up here, after the window's folder has used it, so both folders of a row
    // share one number.
    const std::string command = Dir / ("command" + std::to_string(index++));
    const std::string windowRes = test::MakeTemplateProject(window, 24);
    test::MakeTemplateProject(command, 24);
    // A flavour with no resources yet: its set is offered, and made when chosen.
    for (const std::string& project : {window, command})
      std::filesystem::create_directories(project + "/app/src/free");
    // Opened after the flavour's folder was made, since the dialog has to find that folder in
    // order to offer it.
    TLauncherIconDialog dialog(Dir / "disc.png", window);
    c.Choose(dialog);
    {
      test::TBoxRecorder boxes(mrYes);
      ASSERT_TRUE(dialog.WriteIcon()) << (boxes.Boxes.empty() ? "" : boxes.Boxes.back().Text.toStdString());
    }
    std::vector<std::string> line = c.Options;
    line.insert(line.end(), {"--replace", Dir / "disc.png", command});
    const test::TResult result = test::RunCommand(line);
    ASSERT_EQ(result.Status, 0) << result.Err;
    const auto written = test::FilesBelow(window);
    const auto expected = test::FilesBelow(command);
    // This must be an ASSERT: the loop below stops at the end of the first map alone and would run
    // past the end of a shorter second one.
    ASSERT_EQ(written.size(), expected.size());
    // Both maps are sorted by path, so walking them in step pairs equal files. A file missing on
    // one side shows up as a difference in the names.
    for (auto w = written.begin(), e = expected.begin(); w != written.end(); ++w, ++e) {
      EXPECT_EQ(w->first, e->first);
      EXPECT_TRUE(w->second == e->second) << w->first << " differs";
    }
    EXPECT_EQ(test::Aapt2LinkRefusal(windowRes, 24), "");
  }
}

// The widgets that Tab reaches after From, in order, Count of them.
std::vector<std::string> TabOrderAfter(QWidget& From, int Count)
{
  std::vector<std::string> order;
  for (QWidget* next = From.nextInFocusChain(); next != &From && int(order.size()) < Count;
       next = next->nextInFocusChain())
    if ((next->focusPolicy() & Qt::TabFocus) != 0 && next->isEnabled() && next->isVisibleTo(From.window()))
      order.push_back(next->objectName().toStdString());
  return order;
}

// The bottom row is reached left to right: Splash screen..., Write, Close.
TEST_F(LauncherIconDialogTest, TabFollowsTheBottomRowFromTheLeft)
{
  Dialog->show();
  // The file list stands just before the bottom row in the tab order, so the next three stops must
  // be its buttons. Moving one of them in the layout without changing the tab order fails here.
  EXPECT_EQ(TabOrderAfter(Get<QPlainTextEdit>("FilesView"), 3),
            (std::vector<std::string>{"SplashButton", "WriteButton", "CloseButton"}));
}

// The fields say what they take, whole; the monochrome "..." goes with its
// field; the light themed disc stands out from the dialog's grey.
TEST_F(LauncherIconDialogTest, FieldsSayWhatTheyTakeAndButtonsFollowTheirFields)
{
  Dialog->show();
  auto& box = Get<QComboBox>("MonochromeBox");
  auto& edit = Get<QLineEdit>("MonochromeEdit");
  auto& button = Get<QToolButton>("MonochromeButton");
  // Goes through all pairs of kind and monochrome choice. The field is on for a launcher icon with
  // Image and off in every other pair, so a notification icon switches it off even while Image
  // stays chosen.
  for (int kind : {0, 1})
    for (int monochrome = 0; monochrome < box.count(); ++monochrome) {
      Get<QComboBox>("KindBox").setCurrentIndex(kind);
      box.setCurrentIndex(monochrome);
      SCOPED_TRACE(box.currentText().toStdString());
      EXPECT_EQ(button.isEnabled(), edit.isEnabled());
      EXPECT_EQ(edit.isEnabled(), kind == 0 && box.currentText() == "Image");
    }
  // The loop leaves the notification kind chosen, which has no legacy background and no themed
  // previews, so the kind is set back first.
  Get<QComboBox>("KindBox").setCurrentIndex(0);
  auto& legacy = Get<QLineEdit>("LegacyBackgroundEdit");
  EXPECT_NE(legacy.placeholderText().indexOf("#RRGGBB"), -1);
  for (QLineEdit* field : {&edit, &legacy}) {
    SCOPED_TRACE(field->objectName().toStdString());
    // An allowance in pixels for what the field's frame and margins take from its width. The rest
    // must hold the whole placeholder, or the hint would be cut off.
    constexpr int FrameAndMargins = 10;
    EXPECT_GE(field->width() - FrameAndMargins, field->fontMetrics().horizontalAdvance(field->placeholderText()));
  }

  box.setCurrentIndex(0);  // from the foreground: the themed discs are drawn
  auto& preview = Get<TIconPreview>("Preview");
  const QImage shown = preview.grab().toImage();
  const QColor grey = Dialog->palette().color(QPalette::Window);
  const auto& pictures = preview.Pictures();
  for (std::size_t i = 0; i < pictures.size(); ++i)
    if (pictures[i].Caption == "Themed, light") {
      const QRect place = preview.PictureRect(i);
      // The middle of the top row is where a round picture touches its rectangle, so this pixel
      // lies on the disc's rim and not on the dialog behind it.
      const QColor rim = shown.pixelColor(place.center().x(), place.top());
      // Lightness runs from 0 to 255. The distance is taken from the palette's window colour, so
      // it also holds under another theme.
      EXPECT_GT(std::abs(rim.lightness() - grey.lightness()), 60) << "the disc's rim against the dialog";
    }
}

// The grid stands inside each mask: where the mask leaves the corners clear
// it draws nothing, and its last lines fall on the picture's last pixels.
TEST_F(LauncherIconDialogTest, TheGridStandsInsideEachMask)
{
  Dialog->show();
  auto& preview = Get<TIconPreview>("Preview");
  auto& guides = Get<QCheckBox>("GuidesBox");
  ASSERT_TRUE(guides.isChecked());
  // The two grabs differ in the guides alone, so every pixel that changed between them belongs to
  // the grid.
  const QImage with = preview.grab().toImage();
  guides.setChecked(false);
  const QImage without = preview.grab().toImage();
  const auto& pictures = preview.Pictures();
  int masks = 0;
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    const QString caption = pictures[i].Caption;
    // Just the four launcher masks are looked at. They are counted, so a renamed caption fails at
    // the end instead of passing without a check.
    if (caption != "Circle" && caption != "Squircle" && caption != "Rounded square" && caption != "Square")
      continue;
    ++masks;
    SCOPED_TRACE(caption.toStdString());
    const QRect place = preview.PictureRect(i);
    int inside = 0;
    int outside = 0;
    bool lastColumn = false;
    // The scan goes 3 pixels past the picture on each side, to catch lines drawn outside it as
    // well as those in its clear corners.
    for (int y = place.top() - 3; y <= place.bottom() + 3; ++y)
      for (int x = place.left() - 3; x <= place.right() + 3; ++x) {
        if (with.pixel(x, y) == without.pixel(x, y))
          continue;
        // contains() must come first: it keeps pixel() from being asked for a point outside the
        // image. The widget's coordinates become the picture's by taking off the rectangle's
        // corner, and any alpha above 0 counts as inside the mask, soft edges too.
        const bool inMask = place.contains(x, y) && qAlpha(pictures[i].Image.pixel(x - place.x(), y - place.y())) > 0;
        ++(inMask ? inside : outside);
        // QRect::right() is the last column that belongs to the rectangle, not the one after it,
        // so this finds a line on the picture's own last pixels.
        lastColumn = lastColumn || x == place.right();
      }
    EXPECT_GT(inside, 0);
    EXPECT_EQ(outside, 0);
    // Square has no clear corners, so its right line must be there in full; a line placed at the
    // width instead of the width less one would be missing.
    if (caption == "Square") {
      EXPECT_TRUE(lastColumn) << "the grid's right line on the last column";
    }
  }
  EXPECT_EQ(masks, 4);
}

// Night and other qualifiers name the set's folders as --night and
// --qualifier do; one Android does not take, or a density, stops Write with
// the reason.
TEST_F(LauncherIconDialogTest, QualifiersNameTheSetsFolders)
{
  Get<QCheckBox>("NightBox").setChecked(true);
  // Typed in another order than Android wants. The folder in the list must have layout direction,
  // orientation and night in Android's order, with the density last.
  Type(Get<QLineEdit>("QualifierEdit"), "land, ldrtl");
  EXPECT_EQ(Dialog->Request().Setting.Qualifiers, OrderQualifiers({"night", "land", "ldrtl"}));
  EXPECT_NE(Get<QPlainTextEdit>("FilesView").toPlainText().indexOf("mipmap-ldrtl-land-night-xxxhdpi/"), -1)
      << Get<QPlainTextEdit>("FilesView").toPlainText().toStdString();
  // Night stays ticked through the loop, so each text is judged together with it. xhdpi is a
  // qualifier Android knows, but the densities are the set's own, so it is refused like a word
  // that Android does not know.
  for (const char* wrong : {"xhdpi", "notnight", "sideways"}) {
    SCOPED_TRACE(wrong);
    Type(Get<QLineEdit>("QualifierEdit"), wrong);
    EXPECT_TRUE(Get<QLabel>("StatusLabel").text().startsWith("The qualifiers: "))
        << Get<QLabel>("StatusLabel").text().toStdString();
    EXPECT_FALSE(Get<QPushButton>("WriteButton").isEnabled());
  }
}

// A cross-platform root adds the iOS icon cut to its rounded square (light,
// dark, tinted) and the web icons, the maskable one cut to its circle; a
// plain Android project shows none of them.
TEST_F(LauncherIconDialogTest, TheOtherPlatformsIconsAsTheirDevicesShowThem)
{
  // Keyed by caption, so the checks do not depend on the order in which the dialog lists its
  // previews.
  const auto captions = [](const TLauncherIconDialog& dialog) {
    std::map<std::string, QImage> shown;
    for (const auto& [caption, image] : dialog.Previews())
      shown[caption.toStdString()] = image;
    return shown;
  };
  const std::vector<std::string> others = {"iOS", "iOS dark", "iOS tinted", "Web maskable", "Web"};
  for (const std::string& caption : others)
    EXPECT_FALSE(captions(*Dialog).contains(caption)) << caption;

  const test::TAppRoot app = test::MakeFlutterRoot(Dir / "flutter");
  TLauncherIconDialog dialog(Dir / "fg.png", app.Root);
  dialog.show();
  const std::map<std::string, QImage> shown = captions(dialog);
  // An ASSERT, because at() below would throw for a caption that is missing.
  for (const std::string& caption : others)
    ASSERT_TRUE(shown.contains(caption)) << caption;
  const QRgb red = qRgb(255, 0, 0);  // the source's square, in the middle of each
  // InsideTheShape is left empty for the web icons, where just the centre, and for the maskable
  // one the clear corner, are checked.
  struct TCase {
    const char* Caption;
    QRgb Centre;
    std::optional<QRgb> InsideTheShape;  // near an edge, off the foreground
  };
  const TCase cases[] = {
      {"iOS", red, qRgb(255, 255, 255)},  // the light icon's background, white by default
      {"iOS dark", red, qRgb(0x1C, 0x1C, 0x1E)},
      {"iOS tinted", qRgb(0xFF, 0xB8, 0x4D), qRgb(0x1C, 0x1C, 0x1E)},
      {"Web maskable", red, std::nullopt},
      {"Web", red, std::nullopt},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Caption);
    const QImage& image = shown.at(c.Caption);
    const int side = image.width();
    const QRgb centre = image.pixel(side / 2, side / 2);
    // The differences of the three channels are added up, and up to 6 is let through for the
    // rounding of scaling and tinting. The background further down must match exactly, since it is
    // a flat colour.
    EXPECT_LE(std::abs(qRed(centre) - qRed(c.Centre)) + std::abs(qGreen(centre) - qGreen(c.Centre)) +
                  std::abs(qBlue(centre) - qBlue(c.Centre)),
              6);
    // Web is the one picture here that is not cut to a shape, so its corner is left out. The
    // caption is turned into a std::string because comparing two char pointers would compare
    // addresses.
    if (c.Caption != std::string("Web")) {
      EXPECT_EQ(qAlpha(image.pixel(1, 1)), 0) << "a corner outside the shape";
    }
    if (c.InsideTheShape) {
      // Four pixels in from the left at half height: inside the shape, as its straight side runs
      // there, and still clear of the foreground.
      EXPECT_EQ(image.pixel(4, side / 2), *c.InsideTheShape);
    }
  }
  // The square's corner on the rounded square's edge, not cut off.
  EXPECT_EQ(qAlpha(shown.at("iOS").pixel(20, 20)), 255);
  // Measured with the added previews in place, as these make the dialog larger than for a plain
  // Android project.
  EXPECT_LE(dialog.minimumSizeHint().width(), 1000);
  EXPECT_LE(dialog.minimumSizeHint().height(), 700);
}

// Write on a cross-platform root writes every platform's icon as the
// command does by default; the list names them first.
TEST_F(LauncherIconDialogTest, WritesEveryPlatformAsTheCommandDoes)
{
  const test::TAppRoot window = test::MakeFlutterRoot(Dir / "window");
  const test::TAppRoot command = test::MakeFlutterRoot(Dir / "command");
  TLauncherIconDialog dialog(Dir / "fg.png", window.Root);
  // The plan is there as soon as the dialog is open, before any control is touched. Android's
  // paths now start with android/, since the list is relative to the cross-platform root.
  const std::string list = dialog.findChild<QPlainTextEdit*>("FilesView")->toPlainText().toStdString();
  for (const char* planned : {"ios/Runner/Assets.xcassets/AppIcon.appiconset/AppIcon-1024-dark.png  1024 x 1024",
                              "ios/Runner/Assets.xcassets/AppIcon.appiconset/Contents.json  JSON",
                              "web/icons/Icon-maskable-512.png  512 x 512",
                              "android/app/src/main/res/mipmap-xxxhdpi/ic_launcher_foreground.png  432 x 432"})
    EXPECT_NE(list.find(planned), std::string::npos) << planned << " in\n" << list;
  // The iOS file was named in the plan above but must not exist before Write has run.
  EXPECT_FALSE(std::filesystem::exists(window.IosIconSet + "/AppIcon-1024-dark.png")) << "only planned";
  {
    test::TBoxRecorder boxes(mrYes);
    ASSERT_TRUE(dialog.WriteIcon()) << (boxes.Boxes.empty() ? "" : boxes.Boxes.back().Text.toStdString());
    // The files in the way are put once, though the checks run before the writes.
    const auto questions = std::count_if(boxes.Boxes.begin(), boxes.Boxes.end(),
                                         [](const auto& box) { return box.Text.endsWith("?"); });
    EXPECT_EQ(questions, 1);
  }
  // No platform is named, so the command takes its default. The dialog's untouched controls have
  // to mean the same.
  const test::TResult result = test::RunCommand({"--launcher", "--replace", Dir / "fg.png", command.Root});
  ASSERT_EQ(result.Status, 0) << result.Err;
  const auto written = test::FilesBelow(window.Root);
  const auto expected = test::FilesBelow(command.Root);
  ASSERT_EQ(written.size(), expected.size());
  for (auto w = written.begin(), e = expected.begin(); w != written.end(); ++w, ++e) {
    EXPECT_EQ(w->first, e->first);
    EXPECT_TRUE(w->second == e->second) << w->first << " differs";
  }
  // Equal trees would also result if both sides left iOS out, so one of its files is looked for by
  // name.
  EXPECT_TRUE(std::filesystem::exists(window.IosIconSet + "/AppIcon-1024-tinted.png"));
}

// It fits a 1024 x 768 screen, with room for a frame and a panel.
TEST_F(LauncherIconDialogTest, FitsASmallScreen)
{
  Dialog->show();
  // The minimum is what decides whether the user can make the dialog small enough. The width it
  // opens with is checked as well, since a layout may ask for more than its minimum.
  EXPECT_LE(Dialog->minimumSizeHint().width(), 1000);
  EXPECT_LE(Dialog->minimumSizeHint().height(), 700);
  EXPECT_LE(Dialog->width(), 1000);
}

TEST(LauncherIconDialogOpening, TheMainWindowsButtonAndCtrlLOpenIt)
{
  test::TTempDir home;
  // Copied into a string, because setenv may invalidate the pointer that getenv returned.
  const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  // Whatever the main window reads or writes below the home folder now stays in the temporary one,
  // so the result does not depend on the machine.
  setenv("HOME", home.Path().c_str(), 1);
  // Comes before the form is constructed, which relies on the registered classes.
  RegisterMainFormClasses();
  {
    // The inner block destroys the form while HOME still points to the temporary folder; the old
    // value is set after that.
    TMainForm form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    auto* button = form.findChild<QPushButton*>("IconButton");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->shortcut(), QKeySequence("Ctrl+L"));
    QString opened;
    // Has to be armed before the click: the dialog is modal, so click() returns only when it is
    // closed, and this timer closes it from inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
      if (QWidget* dialog = QApplication::activeModalWidget()) {
        opened = dialog->windowTitle();
        dialog->close();
      }
    });
    button->click();
    EXPECT_EQ(opened, "Launcher icon");
  }
  setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
}  // namespace quillfen
