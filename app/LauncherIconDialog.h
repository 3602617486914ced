// The "Launcher icon" dialog: the window's source as an icon's foreground,
// with the result shown as devices show it, the files Write will make listed
// before it writes, and Write making the same files as quillfen-cli
// --launcher or --notification with the same options (a vector notification
// icon through the vector run, as --notification --format vector does). On
// a cross-platform root the launcher icon is previewed and written for the
// iOS and web apps too, as the command does by default.
#pragma once

#include "app/IconPreview.h"
#include "core/IconRun.h"
#include "core/PlatformIconRun.h"
#include "core/VectorRun.h"

#include <QDialog>
#include <QImage>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QToolButton;

namespace quillfen {

class TOpenPictureDialog;

class TLauncherIconDialog : public QDialog {
  Q_OBJECT

public:
  TLauncherIconDialog(std::string Source, std::string Project, QWidget* Parent = nullptr);
  ~TLauncherIconDialog() override;

  // The icon the controls describe.
  [[nodiscard]] TIconRequest Request() const;
  // The pictures the preview shows, with their captions, in order.
  [[nodiscard]] std::vector<std::pair<QString, QImage>> Previews() const;
  void SetBackgroundColour(const std::string& Colour);
  // Write's work: the run, its question and its boxes; true when written.
  bool WriteIcon();

protected:
  void dragEnterEvent(QDragEnterEvent* Event) override;
  void dragMoveEvent(QDragMoveEvent* Event) override;
  void dropEvent(QDropEvent* Event) override;

private:
  void BuildControls();
  void ConnectControls();
  void ChooseColour();
  void ChooseImage(QLineEdit& Field);
  void TakeImage(QLineEdit& Field, const QString& Path);
  void SizeUnitChanged();
  void SettingChanged();
  void EnableControls();
  void LoadImages();
  // The vector notification icon's dry run, kept for its preview and list.
  void PlanVector();
  void RenderPreviews();
  void ListPlannedFiles();
  // The qualifiers the night box and the qualifier field give, in the
  // build's order; Error gets why they cannot be used, when they cannot.
  [[nodiscard]] TQualifiers GivenQualifiers(std::string* Error) const;
  // A notification icon as one white drawable/NAME.xml, not bitmaps.
  [[nodiscard]] bool VectorNotification() const;
  [[nodiscard]] TVectorRequest VectorRequest() const;
  bool WriteVector();
  // A launcher icon on a root with an iOS or web app: every platform's set.
  [[nodiscard]] bool OtherPlatforms() const;
  [[nodiscard]] TPlatformIconRequest PlatformRequest() const;
  void ListPlatformFiles();
  bool WritePlatforms();
  // The image field a drop at Position goes to, or none.
  [[nodiscard]] QLineEdit* DropField(const QPoint& Position) const;

  std::string FSource;
  std::string FProject;
  std::string FColour = "#FFFFFF";
  TIconSources FSources;
  TAppPlatforms FPlatforms;  // the root's iOS and web apps, when it has them
  std::string FFailure;  // why Write cannot run
  std::optional<TVectorOutcome> FVectorPlan;  // when VectorNotification() and the source converts
  bool FPercent = false; // the size is in percent of the layer, not dp

  QComboBox* KindBox = nullptr;
  QLineEdit* NameEdit = nullptr;
  QSlider* SizeSlider = nullptr;
  QSpinBox* SizeSpin = nullptr;
  QComboBox* SizeUnitBox = nullptr;
  QCheckBox* TrimBox = nullptr;
  QPushButton* ColourButton = nullptr;
  QLineEdit* BackgroundEdit = nullptr;
  QToolButton* BackgroundButton = nullptr;
  QComboBox* MonochromeBox = nullptr;
  QLineEdit* MonochromeEdit = nullptr;
  QToolButton* MonochromeButton = nullptr;
  QComboBox* LegacyShapeBox = nullptr;
  QLineEdit* LegacyBackgroundEdit = nullptr;
  QCheckBox* LegacyBox = nullptr;
  QCheckBox* RoundBox = nullptr;
  QCheckBox* PlayStoreBox = nullptr;
  QComboBox* FormatBox = nullptr;
  QCheckBox* NightBox = nullptr;        // the set for night mode (mipmap-night-..., values-night)
  QLineEdit* QualifierEdit = nullptr;   // other qualifiers of the set's folders: "ldrtl", "land"
  QComboBox* SourceSetBox = nullptr;    // the module's source set the files go into
  QCheckBox* GuidesBox = nullptr;
  QCheckBox* FullBleedBox = nullptr;
  QPushButton* WriteButton = nullptr;
  QLabel* StatusLabel = nullptr;
  QLabel* NoteLabel = nullptr;  // what the previews cannot show
  QPlainTextEdit* FilesView = nullptr;
  TIconPreview* Preview = nullptr;
  TOpenPictureDialog* ImageDialog = nullptr;
};

}  // namespace quillfen
