// TMainForm: the tool's one window. It is built from its window resource;
// everything it does happens in the event handlers below, which the resource
// names, and in the private operations they share.
#pragma once

#include "android/ProjectFolders.h"
#include "core/CopyRun.h"
#include "core/ImageDetails.h"
#include "toolkit/Form.h"
#include "xml/XmlInterfaces.h"

#include <QStringList>

class QPushButton;

namespace quillfen {

class TAlphaImage;
class TAlphaSpeedButton;
class TButton;
class TComboBox;
class TEdit;
class TImage;
class TLabel;
class TOpenPictureDialog;
class TScrollBox;
class TSelectDirectoryDialog;

// The name under which the settings are kept: ~/.quillfen/settings.xml.
inline constexpr const char* ApplicationName = "quillfen";

class TMainForm : public TForm {
  Q_OBJECT

public:
  explicit TMainForm(QWidget* Parent = nullptr);
  ~TMainForm() override;

  // The desired size; the setter normalises it, shows it and recomputes.
  [[nodiscard]] float Size() const { return Details.Size; }
  void SetSize(float Value);

  // Each path where a drop of it would go: an image file becomes the source,
  // a folder the project. Anything else becomes the source too, so that the
  // details and the run say what is wrong with it. For the program's
  // command line ("quillfen photo.png").
  void OpenPaths(const QStringList& Paths);

  // What the details panel describes (for the tests and the run).
  [[nodiscard]] const TImageDetails& ImageDetails() const { return Details; }

protected:
  void dragEnterEvent(QDragEnterEvent* Event) override;
  void dropEvent(QDropEvent* Event) override;
  // A folder into the project field, anything else into the source field.
  void OpenDropped(bool Folder, const QString& Path);
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void FindComponents();
  void DefineHandlers();
  void AcceptKeysAndDrops();
  void AddIconButton();
  void AddSourceSetBox();

  // Event handlers.
  void FormCreate();
  void FormShow();
  void FormPaint();
  void FormDestroy();
  void SizeEditExit();
  void UnitsBoxChange();
  void SourceEditExit();
  void SourceButtonClick();
  void ProjectButtonClick();
  void ProjectEditExit();
  void FormatBoxChange();
  void ResizeButtonClick();
  void QuitButtonClick();
  void IconButtonClick();
  void ViewButtonClick();

  // The details panel.
  bool LoadSource();
  void FitPreview();
  void RefreshDetails();
  void FillColumnWithLabel();

  // The settings.
  void ReadSettings();
  void WriteSettings();

  // The unit, the kind of density folder and the copies' format that the boxes select.
  [[nodiscard]] TUnitKind SelectedUnit() const;
  [[nodiscard]] TFolderSet SelectedFolders() const;
  // The project field's module's source sets in the source set box, Keep
  // selected when it is one of them; the module's own set otherwise.
  void FillSourceSets(const std::string& Keep);
  // The source set the copies go into; empty for the module's own (main).
  [[nodiscard]] std::string SelectedSourceSet() const;
  [[nodiscard]] TOutputFormat SelectedFormat() const;
  // An SVG source may become one vector drawable: the format box offers
  // "vector" only then.
  void OfferVectorFormat(bool Svg);
  [[nodiscard]] bool VectorSelected() const;
  void RunVector();
  // The details' lines about the copies' format, with the minimum SDK of the
  // project field's module; empty for PNG.
  [[nodiscard]] std::string OutputDetails() const;
  // Text broken at spaces and slashes so that no line is wider than the
  // details column; a continued line is indented as a value is.
  [[nodiscard]] std::string WrapToColumn(const std::string& Text) const;
  // Rewrites the details when they depend on the project: only for WebP.
  void RefreshOutputDetails();
  // The field that a failed check focuses, and the text of its error box.
  [[nodiscard]] QWidget& CheckedField(TRunCheck Check) const;
  [[nodiscard]] std::string CheckFailureText(const TRunOutcome& Outcome) const;

  TImageDetails Details;
  std::string SourceFailure;  // why the source did not load, for the run's report
  TRef<IFiler> Filer;

  TImage* Banner = nullptr;
  TButton* ResizeButton = nullptr;
  TLabel* SourceLabel = nullptr;
  TEdit* SourceEdit = nullptr;
  TLabel* BannerLabel = nullptr;
  TEdit* SizeEdit = nullptr;
  TComboBox* UnitsBox = nullptr;
  TLabel* SizeLabel = nullptr;
  TLabel* UnitsLabel = nullptr;
  TLabel* ProjectLabel = nullptr;
  TEdit* ProjectEdit = nullptr;
  TComboBox* FoldersBox = nullptr;
  TLabel* FormatLabel = nullptr;
  TComboBox* FormatBox = nullptr;
  TScrollBox* DetailsBox = nullptr;
  TLabel* DetailsLabel = nullptr;
  TAlphaImage* PreviewImage = nullptr;
  TButton* QuitButton = nullptr;
  QPushButton* IconButton = nullptr;  // opens the launcher icon dialog
  QPushButton* ViewButton = nullptr;  // opens the project view
  TLabel* SourceSetLabel = nullptr;
  TComboBox* SourceSetBox = nullptr;  // the module's source sets: main, flavours, build types
  TAlphaSpeedButton* SourceButton = nullptr;
  TAlphaSpeedButton* ProjectButton = nullptr;
  TAlphaImage* Shadow = nullptr;
  TAlphaImage* Logo = nullptr;
  TOpenPictureDialog* OpenDialog = nullptr;
  TSelectDirectoryDialog* DirectoryDialog = nullptr;
};

// Registers every class that the main window's resource names.
void RegisterMainFormClasses();

}  // namespace quillfen
