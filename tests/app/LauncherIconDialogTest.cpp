// The launcher icon dialog offscreen: its controls, the previews following
// them, Write with the question of files in the way, and its opening from
// the main window.
#include "app/LauncherIconDialog.h"

#include "app/MainForm.h"
#include "tests/support/PngFixtures.h"
#include "tests/support/TempDir.h"
#include "tests/support/TemplateProject.h"
#include "tests/support/Widgets.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <gtest/gtest.h>

namespace quillfen {
namespace {

class LauncherIconDialogTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    Res = test::MakeTemplateProject(Dir / "MyApp", 24);
    TAlphaBitmap foreground(64, 64);
    for (int y = 16; y < 48; ++y)
      for (int x = 16; x < 48; ++x)
        foreground.ScanLine(y)[x] = {0, 0, 255, 255};
    foreground.SaveToFile(Dir / "fg.png");
    Dialog = std::make_unique<TLauncherIconDialog>(Dir / "fg.png", Dir / "MyApp");
  }
  template <typename T>
  T& Get(const char* name)
  {
    T* control = Dialog->findChild<T*>(name);
    EXPECT_NE(control, nullptr) << name;
    return *control;
  }
  QImage PreviewImage(const char* caption) const
  {
    for (const auto& [shown, image] : Dialog->Previews())
      if (shown == caption)
        return image;
    ADD_FAILURE() << "no preview " << caption;
    return {};
  }

  test::TTempDir Dir;
  std::string Res;
  std::unique_ptr<TLauncherIconDialog> Dialog;
};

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
  EXPECT_EQ(qAlpha(PreviewImage("Circle").pixel(0, 0)), 0) << "outside the circle";
  EXPECT_EQ(PreviewImage("Square").pixel(0, 0), qRgb(255, 255, 255)) << "the background";

  // The slider moves the number with it, and the foreground grows in every preview.
  const QImage before = PreviewImage("Circle");
  Get<QSlider>("SizeSlider").setValue(100);
  EXPECT_EQ(Get<QSpinBox>("SizeSpin").value(), 100);
  EXPECT_EQ(Dialog->Request().Setting.ForegroundDp, 100);
  EXPECT_NE(PreviewImage("Circle"), before);

  Dialog->SetBackgroundColour("#102030");
  EXPECT_EQ(PreviewImage("Square").pixel(0, 0), qRgb(0x10, 0x20, 0x30));
  EXPECT_EQ(PreviewImage("Play Store").pixel(0, 0), qRgb(0x10, 0x20, 0x30));

  // No monochrome layer: a theming launcher shows the icon in its colours, and the dialog says so.
  EXPECT_TRUE(Get<QLabel>("NoteLabel").isHidden());
  Get<QComboBox>("MonochromeBox").setCurrentIndex(1);
  EXPECT_EQ(PreviewImage("Themed, dark"), PreviewImage("Circle"));
  EXPECT_EQ(PreviewImage("Themed, light"), PreviewImage("Circle"));
  EXPECT_FALSE(Get<QLabel>("NoteLabel").isHidden());
  EXPECT_TRUE(Get<QLabel>("NoteLabel").text().contains("own colours"));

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
    EXPECT_FALSE(Dialog->WriteIcon());
    ASSERT_EQ(boxes.Boxes.size(), 1U);
    EXPECT_EQ(boxes.Boxes[0].Type, mtConfirmation);
    EXPECT_TRUE(boxes.Boxes[0].Text.contains("mipmap-hdpi/ic_launcher.webp")) << boxes.Boxes[0].Text.toStdString();
  }
  EXPECT_TRUE(std::filesystem::exists(Res + "/mipmap-hdpi/ic_launcher.webp"));
  EXPECT_FALSE(std::filesystem::exists(Res + "/mipmap-hdpi/ic_launcher.png"));
  {
    test::TBoxRecorder boxes(mrYes);
    EXPECT_TRUE(Dialog->WriteIcon());
    ASSERT_EQ(boxes.Boxes.size(), 2U);
    EXPECT_EQ(boxes.Boxes[1].Type, mtInformation);
  }
  EXPECT_FALSE(std::filesystem::exists(Res + "/mipmap-hdpi/ic_launcher.webp"));
  TAlphaBitmap legacy;
  legacy.LoadFromFile(Res + "/mipmap-hdpi/ic_launcher.png");
  EXPECT_EQ(legacy.Width(), 72);
  EXPECT_TRUE(std::filesystem::exists(Dir / "MyApp/app/src/main/ic_launcher-playstore.png"));
}

// Enter in a field is Write when Write can run, else nothing; the colour
// button never answers it.
TEST_F(LauncherIconDialogTest, EnterWritesAndOpensNothingElse)
{
  Dialog->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Dialog.get()));
  QString opened;
  const auto closeAnyModal = [&opened] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      opened = modal->windowTitle();
      modal->close();
    }
  };
  for (QPushButton* button : Dialog->findChildren<QPushButton*>())
    EXPECT_EQ(button->isDefault() || button->autoDefault(), button->objectName() == "WriteButton")
        << button->text().toStdString();
  auto& name = Get<QLineEdit>("NameEdit");
  name.setFocus();
  {
    test::TBoxRecorder boxes(mrNo);
    QTimer::singleShot(0, closeAnyModal);
    QTest::keyClick(&name, Qt::Key_Return);
    EXPECT_EQ(opened, "");
    ASSERT_EQ(boxes.Boxes.size(), 1U) << "Write's question";
    EXPECT_EQ(boxes.Boxes[0].Type, mtConfirmation);
  }
  {
    name.setText("Not A Name");  // Write enabled: the run's name check answers
    test::TBoxRecorder boxes(mrNo);
    QTest::keyClick(&name, Qt::Key_Enter, Qt::KeypadModifier);
    ASSERT_EQ(boxes.Boxes.size(), 1U);
    EXPECT_EQ(boxes.Boxes[0].Type, mtError);
  }
  TLauncherIconDialog empty("", Dir / "MyApp");
  empty.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&empty));
  auto* emptyName = empty.findChild<QLineEdit*>("NameEdit");
  emptyName->setFocus();
  test::TBoxRecorder boxes(mrYes);
  QTimer::singleShot(0, closeAnyModal);
  QTest::keyClick(emptyName, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_TRUE(boxes.Boxes.empty());
  EXPECT_EQ(opened, "");
  EXPECT_TRUE(empty.isVisible()) << "Enter does not close the dialog either";
}

// Write is disabled, with the reason beside it, for what the run would refuse.
TEST_F(LauncherIconDialogTest, SourcesTheRunRefusesDisableWrite)
{
  TAlphaBitmap opaque(40, 40);
  std::fill_n(opaque.Data(), opaque.PixelCount(), TBGRAPixel{10, 20, 30, 255});
  opaque.SaveToFile(Dir / "opaque.png");
  struct TCase {
    std::string Source;
    int Kind;
    std::string Status;
  };
  const TCase cases[] = {
      {"", ikLauncher, "Choose a source image first"},
      {"  ", ikNotification, "Choose a source image first"},
      {Dir / "opaque.png", ikNotification, "The source has no transparent pixel: \"" + (Dir / "opaque.png") +
                                               "\" is opaque everywhere: a status bar shows every pixel white, so "
                                               "it would show a white square."},
      {Dir / "missing.png", ikLauncher, "Cannot open file \"" + (Dir / "missing.png") + "\""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Source);
    TLauncherIconDialog dialog(c.Source, Dir / "MyApp");
    dialog.findChild<QComboBox*>("KindBox")->setCurrentIndex(c.Kind);
    const QString status = dialog.findChild<QLabel*>("StatusLabel")->text();
    EXPECT_TRUE(status.startsWith(QString::fromStdString(c.Status))) << status.toStdString();
    EXPECT_FALSE(dialog.findChild<QPushButton*>("WriteButton")->isEnabled());
  }
  TLauncherIconDialog opaqueLauncher(Dir / "opaque.png", Dir / "MyApp");
  EXPECT_TRUE(opaqueLauncher.findChild<QPushButton*>("WriteButton")->isEnabled()) << "a launcher icon may be opaque";
}

// The monochrome file field is enabled only while "Image" is chosen, from the start.
TEST_F(LauncherIconDialogTest, TheMonochromeFieldFollowsTheChoiceFromTheStart)
{
  Dialog->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Dialog.get()));
  auto& field = Get<QLineEdit>("MonochromeEdit");
  EXPECT_FALSE(field.isEnabled());
  QWidget* focus = &Get<QComboBox>("MonochromeBox");
  focus->setFocus();
  QTest::keyClick(focus, Qt::Key_Tab);
  EXPECT_NE(QApplication::focusWidget(), &field);
  Get<QComboBox>("MonochromeBox").setCurrentIndex(mkImage);
  EXPECT_TRUE(field.isEnabled());
  Get<QComboBox>("MonochromeBox").setCurrentIndex(mkNone);
  EXPECT_FALSE(field.isEnabled());
}

TEST(LauncherIconDialogOpening, TheMainWindowsButtonAndCtrlLOpenIt)
{
  test::TTempDir home;
  const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  setenv("HOME", home.Path().c_str(), 1);
  RegisterMainFormClasses();
  {
    TMainForm form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    auto* button = form.findChild<QPushButton*>("IconButton");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->shortcut(), QKeySequence("Ctrl+L"));
    QString opened;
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
