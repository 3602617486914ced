// The "Splash screen" dialog: a logo (the window's source) as devices show
// it at an app's start, in light and night mode side by side, cut to the
// circle the system keeps, the files Write will make listed before it
// writes, and Write making the same files as quillfen-cli --splash with the
// same options.
#pragma once

#include "app/IconPreview.h"
#include "core/SplashRun.h"

#include <QDialog>
#include <QImage>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace quillfen {

class TOpenPictureDialog;

class TSplashScreenDialog : public QDialog {
  Q_OBJECT

public:
  TSplashScreenDialog(std::string Logo, std::string Project, QWidget* Parent = nullptr);
  ~TSplashScreenDialog() override;

  // The splash screen the controls describe (the logo's size fitted when
  // "Fit the circle" is on and the logo could be read).
  [[nodiscard]] TSplashRequest Request() const;
  // The pictures the preview shows, with their captions, in order.
  [[nodiscard]] std::vector<std::pair<QString, QImage>> Previews() const;
  // Colour is "#RRGGBB"; others are ignored.
  void SetBackgroundColour(const std::string& Colour);
  void SetIconBackgroundColour(const std::string& Colour);
  // Write's work: the run, its question and its boxes; true when written.
  bool WriteSplash();

private:
  void BuildControls();
  void ConnectControls();
  // Colour (when it is one) into Field, shown on Button.
  void TakeColour(std::string& Field, QPushButton& Button, const std::string& Colour);
  void ChooseColour(std::string& Colour, QPushButton& Button, const char* Title);
  void ChooseBranding();
  void SettingChanged();
  void LoadImages();
  void RenderPreviews();
  void ListPlannedFiles();

  std::string FLogo;
  std::string FProject;
  std::string FResources;  // the project's resources folder, for the other set's colours; may be empty
  std::string FColour = "#FFFFFF";
  std::string FIconColour = "#FFFFFF";
  TSplashSources FSources;
  int FFittedDp = 0;     // the size that fits the circle, once the logo is read
  std::string FFailure;  // why Write cannot run

  QLineEdit* NameEdit = nullptr;
  QPushButton* ColourButton = nullptr;
  QCheckBox* IconBackgroundBox = nullptr;
  QPushButton* IconColourButton = nullptr;
  QCheckBox* FitBox = nullptr;
  QSpinBox* SizeSpin = nullptr;
  QCheckBox* TrimBox = nullptr;
  QLineEdit* BrandingEdit = nullptr;
  QToolButton* BrandingButton = nullptr;
  QCheckBox* NightBox = nullptr;
  QComboBox* FormatBox = nullptr;
  QPushButton* WriteButton = nullptr;
  QLabel* StatusLabel = nullptr;
  QPlainTextEdit* FilesView = nullptr;
  TIconPreview* Preview = nullptr;
  QLabel* NoteLabel = nullptr;  // where the screens' colours come from
  TOpenPictureDialog* ImageDialog = nullptr;
};

}  // namespace quillfen
