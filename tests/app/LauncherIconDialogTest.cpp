// The launcher icon dialog offscreen: its controls, the previews following
// them, Write with the question of files in the way, and its opening from
// the main window.
#include "app/LauncherIconDialog.h"

#include "app/MainForm.h"
#include "tests/support/PngFixtures.h"
#include "tests/support/TempDir.h"
#include "tests/support/TemplateProject.h"
#include "tests/support/Widgets.h"

#include <QComboBox>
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

  Get<QComboBox>("MonochromeBox").setCurrentIndex(1);  // none: the themed icon is the bare paper
  const QImage themed = PreviewImage("Themed, dark");
  EXPECT_EQ(themed.pixel(48, 48), themed.pixel(30, 48));

  Get<QComboBox>("KindBox").setCurrentIndex(1);
  EXPECT_EQ(Dialog->Request().Setting.Name, "ic_stat_notify");
  ASSERT_EQ(Dialog->Previews().size(), 1U);
  EXPECT_EQ(PreviewImage("Status bar").pixel(48, 48), qRgb(255, 255, 255));
  EXPECT_FALSE(Get<QSlider>("SizeSlider").isEnabled());
}

TEST_F(LauncherIconDialogTest, WriteAsksAboutFilesInTheWay)
{
  {
    test::TBoxRecorder boxes(mrNo);
    EXPECT_FALSE(Dialog->WriteIcon());
    ASSERT_EQ(boxes.Boxes.size(), 2U);
    EXPECT_EQ(boxes.Boxes[0].Type, mtConfirmation);
    EXPECT_TRUE(boxes.Boxes[0].Text.contains("mipmap-hdpi/ic_launcher.webp")) << boxes.Boxes[0].Text.toStdString();
    EXPECT_EQ(boxes.Boxes[1].Type, mtError);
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
