// The splash screen dialog offscreen: its controls and the previews of the
// circle, Write making what the command makes with the same options, and
// its opening from the launcher icon dialog.
#include "app/SplashScreenDialog.h"

#include "app/IconPreview.h"

#include "app/LauncherIconDialog.h"
#include "tests/app/DialogFixture.h"
#include "tests/cli/RunCommand.h"
#include "tests/support/TempDir.h"
#include "tests/support/TemplateProject.h"
#include "tests/support/Widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace quillfen {
namespace {

namespace fs = std::filesystem;

// An opaque red square: fitted, its corners touch the circle.
void SaveSquare(const std::string& path)
{
  TAlphaBitmap square(40, 40);
  for (std::size_t i = 0; i < square.PixelCount(); ++i)
    square.Data()[i] = {0, 0, 255, 255};
  square.SaveToFile(path);
}

class SplashScreenDialogTest : public test::TDialogFixture<TSplashScreenDialog> {
protected:
  void SetUp() override
  {
    Res = test::MakeTemplateProject(Dir / "MyApp", 21);
    SaveSquare(Dir / "logo.png");
    Dialog = std::make_unique<TSplashScreenDialog>(Dir / "logo.png", Dir / "MyApp");
  }
};

TEST_F(SplashScreenDialogTest, ControlsDriveTheRequestAndTheCirclePreview)
{
  TSplashRequest request = Dialog->Request();
  EXPECT_EQ(request.Setting.Name, "splash");
  EXPECT_EQ(request.Setting.LogoDp, 135) << "a square fitted into the 192 dp circle";
  EXPECT_FALSE(request.Setting.IconBackground);
  Dialog->SetBackgroundColour("#00FF00");
  // As Android 12 shows it: a phone's screen of the window's colour, the logo in the middle.
  QImage shown = PreviewImage("Android 12 and later, light");
  ASSERT_EQ(shown.size(), QSize(108, 192));
  EXPECT_EQ(shown.pixelColor(2, 2), QColor(0, 255, 0));
  EXPECT_EQ(shown.pixelColor(54, 96), QColor(255, 0, 0));
  EXPECT_TRUE(Get<QLabel>("StatusLabel").text().isEmpty()) << Get<QLabel>("StatusLabel").text().toStdString();

  // Full size, the square's corners fall outside the circle: cut off there, and said so.
  Get<QCheckBox>("FitBox").setChecked(false);
  Get<QSpinBox>("SizeSpin").setValue(288);
  EXPECT_EQ(Dialog->Request().Setting.LogoDp, 288);
  shown = PreviewImage("Android 12 and later, light");
  EXPECT_EQ(shown.pixelColor(4, 4), QColor(0, 255, 0));
  EXPECT_EQ(shown.pixelColor(54, 71), QColor(255, 0, 0));
  EXPECT_EQ(shown.pixelColor(54 - 30, 96 - 30), QColor(0, 255, 0)) << "the square's corner, past the circle";
  // Before Android 12 the window background shows the whole logo file: the corner too.
  EXPECT_EQ(PreviewImage("Before Android 12, light").pixelColor(54 - 30, 96 - 30), QColor(255, 0, 0));
  EXPECT_TRUE(Get<QLabel>("StatusLabel").text().contains("past the 192 dp circle"))
      << Get<QLabel>("StatusLabel").text().toStdString();

  Get<QCheckBox>("IconBackgroundBox").setChecked(true);
  Dialog->SetIconBackgroundColour("#0000FF");
  request = Dialog->Request();
  ASSERT_TRUE(request.Setting.IconBackground);
  EXPECT_EQ(*request.Setting.IconBackground, "#0000FF");
  EXPECT_EQ(PreviewImage("Logo and circle").width(), 108);
}

// A file in the way is named in the question; No ends quietly, Yes writes and removes it.
TEST_F(SplashScreenDialogTest, WriteAsksAboutFilesInTheWay)
{
  const std::string inTheWay = Res + "/drawable-hdpi/splash.webp";
  fs::create_directories(Res + "/drawable-hdpi");
  SaveSquare(inTheWay);
  {
    test::TBoxRecorder boxes(mrNo);
    EXPECT_FALSE(Dialog->WriteSplash());
    ASSERT_EQ(boxes.Boxes.size(), 1U);
    EXPECT_EQ(boxes.Boxes[0].Type, mtConfirmation);
    const QString& question = boxes.Boxes[0].Text;
    EXPECT_TRUE(question.startsWith("These files would be a second value of the splash screen's resources:\n\n"))
        << question.toStdString();
    EXPECT_TRUE(question.contains("drawable-hdpi/splash.webp")) << question.toStdString();
    EXPECT_TRUE(question.endsWith("\n\nWrite the splash screen and remove them?")) << question.toStdString();
  }
  EXPECT_TRUE(fs::exists(inTheWay));
  EXPECT_FALSE(fs::exists(Res + "/drawable-hdpi/splash.png"));
  {
    test::TBoxRecorder boxes(mrYes);
    EXPECT_TRUE(Dialog->WriteSplash());
    ASSERT_EQ(boxes.Boxes.size(), 2U);
    EXPECT_EQ(boxes.Boxes[1].Type, mtInformation);
    EXPECT_TRUE(boxes.Boxes[1].Text.startsWith("The splash screen is written: ")) << boxes.Boxes[1].Text.toStdString();
  }
  EXPECT_FALSE(fs::exists(inTheWay));
  EXPECT_TRUE(fs::exists(Res + "/drawable-hdpi/splash.png"));
  EXPECT_TRUE(Get<QPlainTextEdit>("FilesView").toPlainText().contains(
      "Removed:\n  app/src/main/res/drawable-hdpi/splash.webp"))
      << Get<QPlainTextEdit>("FilesView").toPlainText().toStdString();
}

// The same options in the dialog and on the command line make the same files.
TEST_F(SplashScreenDialogTest, WritesWhatTheCommandWritesWithTheSameOptions)
{
  SaveSquare(Dir / "brand.png");
  struct TCase {
    const char* What;
    std::vector<std::string> Options;
    std::function<void(TSplashScreenDialog&)> Choose;
  };
  const TCase cases[] = {
      {"defaults", {}, [](TSplashScreenDialog&) {}},
      {"icon background, branding, night, WebP",
       {"--icon-background", "#123456", "--background", "#ABCDEF", "--branding", Dir / "brand.png", "--night",
        "--format", "webp"},
       [&](TSplashScreenDialog& dialog) {
         dialog.findChild<QCheckBox*>("IconBackgroundBox")->setChecked(true);
         dialog.SetIconBackgroundColour("#123456");
         dialog.SetBackgroundColour("#ABCDEF");
         auto* branding = dialog.findChild<QLineEdit*>("BrandingEdit");
         branding->setText(QString::fromStdString(Dir / "brand.png"));
         emit branding->editingFinished();
         dialog.findChild<QCheckBox*>("NightBox")->setChecked(true);
         dialog.findChild<QComboBox*>("FormatBox")->setCurrentIndex(1);
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    const std::string byDialog = Dir.MakeDir(std::string("dialog-") + c.What);
    const std::string byCommand = Dir.MakeDir(std::string("command-") + c.What);
    test::MakeTemplateProject(byDialog, 21);
    test::MakeTemplateProject(byCommand, 21);
    TSplashScreenDialog dialog(Dir / "logo.png", byDialog);
    c.Choose(dialog);
    {
      test::TBoxRecorder boxes(mrOK);
      ASSERT_TRUE(dialog.WriteSplash());
      ASSERT_EQ(boxes.Boxes.size(), 1U);
      EXPECT_TRUE(boxes.Boxes[0].Text.contains("windowSplashScreenAnimatedIcon")) << boxes.Boxes[0].Text.toStdString();
    }
    std::vector<std::string> arguments{"--splash", Dir / "logo.png"};
    arguments.insert(arguments.end(), c.Options.begin(), c.Options.end());
    arguments.push_back(byCommand);
    const test::TResult result = test::RunCommand(arguments);
    ASSERT_EQ(result.Status, 0) << result.Err;
    EXPECT_EQ(test::FilesBelow(byDialog), test::FilesBelow(byCommand));
  }
}

TEST(SplashScreenDialogOpening, TheLauncherIconDialogOpensItWithItsSource)
{
  test::TTempDir dir;
  SaveSquare(dir / "logo.png");
  TLauncherIconDialog launcher(dir / "logo.png", dir.Path());
  auto* button = launcher.findChild<QPushButton*>("SplashButton");
  ASSERT_NE(button, nullptr);
  QString opened;
  int logoDp = 0;
  QTimer::singleShot(0, [&] {
    if (auto* dialog = qobject_cast<TSplashScreenDialog*>(QApplication::activeModalWidget())) {
      opened = dialog->windowTitle();
      logoDp = dialog->Request().Setting.LogoDp;
      dialog->close();
    }
  });
  button->click();
  EXPECT_EQ(opened, "Splash screen");
  EXPECT_EQ(logoDp, 135) << "the logo is the launcher dialog's source";
}

// It fits a 1024 x 768 screen and can be made smaller; its previews stand
// in the middle of the preview area; the colour button is no wider
// than a button.
TEST_F(SplashScreenDialogTest, FitsASmallScreenWithItsPreviewsCentred)
{
  Dialog->show();
  EXPECT_LE(Dialog->minimumSizeHint().width(), 1000);
  EXPECT_LE(Dialog->minimumSizeHint().height(), 700);
  EXPECT_LE(Dialog->width(), 1000);
  Dialog->resize(1000, Dialog->height());
  QCoreApplication::processEvents();
  auto& preview = Get<TIconPreview>("Preview");
  ASSERT_EQ(preview.Pictures().size(), 5u);
  const int left = preview.PictureRect(0).left();
  const int right = preview.width() - 1 - preview.PictureRect(2).right();
  EXPECT_LE(std::abs(left - right), 2) << left << " " << right;
  EXPECT_LT(Get<QPushButton>("ColourButton").width(), Get<QLineEdit>("NameEdit").width());
}

// Every screen shows the branding at the bottom.
TEST_F(SplashScreenDialogTest, TheScreensShowTheBranding)
{
  TAlphaBitmap branding(200, 80);
  for (std::size_t i = 0; i < branding.PixelCount(); ++i)
    branding.Data()[i] = {255, 0, 0, 255};
  branding.SaveToFile(Dir / "brand.png");
  Dialog->SetBackgroundColour("#00FF00");
  auto& field = Get<QLineEdit>("BrandingEdit");
  field.setText(QString::fromStdString(Dir / "brand.png"));
  emit field.editingFinished();
  for (const char* screen : {"Android 12 and later, light", "Android 12 and later, night", "Before Android 12, light",
                             "Before Android 12, night"}) {
    SCOPED_TRACE(screen);
    const QImage shown = PreviewImage(screen);
    EXPECT_EQ(shown.pixelColor(54, 165), QColor(0, 0, 255)) << "the branding, 48 dp above the bottom";
    EXPECT_EQ(shown.pixelColor(54, 188), QColor(0, 255, 0));
  }
}

// Light and night side by side, each as a device shows it once Write has
// written: the set written in the dialog's colours, the other in those of
// its values file in the project, and where the project has none, the
// day's at night (as Android falls back) or a day set's default by day.
TEST_F(SplashScreenDialogTest, LightAndNightSideBySide)
{
  struct TCase {
    const char* What;
    std::vector<std::string> Made;  // the command's options for a set made before, if any
    bool Night;                     // the dialog writes the night set
    QColor Light;
    QColor Dark;
    QColor DarkIconBackground;      // a point on the night screens' icon background
    const char* Note;
  };
  const TCase cases[] = {
      {"day, no night set", {}, false, QColor(0, 255, 0), QColor(0, 255, 0), QColor(0, 0, 255),
       "Night: the day's colours; the project has no values-night/splash_colors.xml."},
      {"day, a night set",
       {"--night", "--background", "#102030", "--icon-background", "#405060"},
       false, QColor(0, 255, 0), QColor(0x10, 0x20, 0x30), QColor(0x40, 0x50, 0x60),
       "Night: the colours of values-night/splash_colors.xml in the project."},
      {"night, no day set", {}, true, QColor(255, 255, 255), QColor(0, 255, 0), QColor(0, 0, 255),
       "Light: the day set's default colour; the project has no values/splash_colors.xml yet."},
      {"night, a day set", {"--background", "#A0B0C0"}, true, QColor(0xA0, 0xB0, 0xC0), QColor(0, 255, 0),
       QColor(0, 0, 255), "Light: the colours of values/splash_colors.xml in the project."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    const std::string project = Dir.MakeDir(c.What);
    test::MakeTemplateProject(project, 21);
    if (!c.Made.empty()) {
      std::vector<std::string> arguments{"--splash", Dir / "logo.png"};
      arguments.insert(arguments.end(), c.Made.begin(), c.Made.end());
      arguments.push_back(project);
      const test::TResult made = test::RunCommand(arguments);
      ASSERT_EQ(made.Status, 0) << made.Err;
    }
    Dialog = std::make_unique<TSplashScreenDialog>(Dir / "logo.png", project);
    Dialog->SetBackgroundColour("#00FF00");
    Get<QCheckBox>("IconBackgroundBox").setChecked(true);
    Dialog->SetIconBackgroundColour("#0000FF");
    Get<QCheckBox>("NightBox").setChecked(c.Night);
    for (const char* android : {"Android 12 and later", "Before Android 12"}) {
      SCOPED_TRACE(android);
      const QImage light = PreviewImage((std::string(android) + ", light").c_str());
      const QImage night = PreviewImage((std::string(android) + ", night").c_str());
      EXPECT_EQ(light.pixelColor(2, 2), c.Light);
      EXPECT_EQ(night.pixelColor(2, 2), c.Dark);
      // 73 dp above the middle: inside the 160 dp circle, above the logo fitted into it.
      EXPECT_EQ(night.pixelColor(54, 96 - 22), c.DarkIconBackground);
    }
    EXPECT_EQ(Get<QLabel>("NoteLabel").text().toStdString(), c.Note);
  }
}

}  // namespace
}  // namespace quillfen
