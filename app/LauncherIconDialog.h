// The "Launcher icon" dialog: the window's source as an icon's foreground,
// with the result shown as devices show it, and Write making the same files
// as quillfen-cli --launcher or --notification.
#pragma once

#include "core/IconRun.h"

#include <QDialog>
#include <QImage>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;

namespace quillfen {

class TIconPreview;

class TLauncherIconDialog : public QDialog {
  Q_OBJECT

public:
  TLauncherIconDialog(std::string Source, std::string Project, QWidget* Parent = nullptr);
  ~TLauncherIconDialog() override;

  // The icon the controls describe.
  [[nodiscard]] TIconRequest Request() const;
  // The pictures the preview shows, with their captions, in order.
  [[nodiscard]] const std::vector<std::pair<QString, QImage>>& Previews() const;
  void SetBackgroundColour(const std::string& Colour);
  // Write's work: the run, its question and its boxes; true when written.
  bool WriteIcon();

private:
  void BuildControls();
  void ChooseColour();
  void SettingChanged();
  void EnableControls();
  void LoadImages();
  void RenderPreviews();

  std::string FSource;
  std::string FProject;
  std::string FColour = "#FFFFFF";
  TIconSources FSources;
  std::string FFailure;  // why the images could not be read

  QComboBox* KindBox = nullptr;
  QLineEdit* NameEdit = nullptr;
  QSlider* SizeSlider = nullptr;
  QSpinBox* SizeSpin = nullptr;
  QPushButton* ColourButton = nullptr;
  QLineEdit* BackgroundEdit = nullptr;
  QComboBox* MonochromeBox = nullptr;
  QLineEdit* MonochromeEdit = nullptr;
  QComboBox* FormatBox = nullptr;
  QPushButton* WriteButton = nullptr;
  QLabel* StatusLabel = nullptr;
  QLabel* NoteLabel = nullptr;  // what the previews cannot show
  TIconPreview* Preview = nullptr;
};

}  // namespace quillfen
