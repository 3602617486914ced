// The main window's handlers: the details panel (loading the source, the
// preview and its text, size and unit), the resize-and-copy run, the
// remembered settings, and the window's own events.
#include "app/MainForm.h"

#include "android/ResourceName.h"
#include "app/LauncherIconDialog.h"
#include "app/ProjectView.h"
#include "controls/AlphaImage.h"
#include "controls/AlphaSpeedButton.h"
#include "controls/ControlClasses.h"
#include "core/CopyRun.h"
#include "core/VectorRun.h"
#include "files/InputFile.h"
#include "vector/VectorImage.h"
#include "files/FileUtils.h"
#include "graphics/ImageHeader.h"
#include "layout/PlatformLayout.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Image.h"
#include "toolkit/StdControls.h"
#include "toolkit/WindowHelpers.h"
#include "xml/Settings.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QUrl>
#include <cmath>
#include <fstream>
#include <optional>
#include <sys/stat.h>

namespace quillfen::resources {
extern const std::string_view MainForm;
}

namespace quillfen {
namespace {

constexpr int PreviewSide = 160;
constexpr int PreviewGap = 8;
constexpr int PreviewLeftCorrection = 6;

template <typename T>
T* Find(QObject& root, const char* name)
{
  T* component = root.findChild<T*>(name);
  if (component == nullptr)
    throw std::logic_error(std::string("The window resource has no component ") + name);
  return component;
}

// "1,234,567": groups of three digits.
std::string GroupDigits(long long value)
{
  std::string digits = std::to_string(value < 0 ? -value : value);
  for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3)
    digits.insert(static_cast<std::size_t>(at), ",");
  return value < 0 ? "-" + digits : digits;
}

long long FileSize(const std::string& name)
{
  struct stat info {};
  return ::stat(name.c_str(), &info) == 0 ? static_cast<long long>(info.st_size) : -1;
}

int RoundToInt(float value)
{
  return static_cast<int>(std::nearbyint(value));
}

// An XML file whose root is <vector>: a source drawn like an SVG.
bool IsVectorDrawableFile(const std::string& path)
{
  if (IdentifyImageFile(path).Format != TImageFormat::Xml)
    return false;
  try {
    TInputFile file;
    file.Open(path, TInputKinds::RegularOnly);
    return IsVectorDrawable(file.Peek(ImageHeadBytes));
  } catch (const std::exception&) {
    return false;
  }
}

// Told by content, as the run tells them: a JPEG named .png is taken, a GIF is not.
bool IsSourceImageFile(const std::string& path)
{
  const TImageFormat format = IdentifyImageFile(path).Format;
  return format == TImageFormat::Png || format == TImageFormat::Jpeg || format == TImageFormat::WebP ||
         format == TImageFormat::Svg || IsVectorDrawableFile(path);
}

// What a drag brings: a PNG, JPEG, WebP or SVG file for the source, a folder for the project,
// or nothing the window takes.
enum class TDropKind { None, Source, Project };

struct TDropped {
  TDropKind Kind = TDropKind::None;
  QString Path;
};

TDropped DroppedEntry(const QMimeData& Data)
{
  const QList<QUrl> urls = Data.urls();
  if (urls.isEmpty() || !urls.front().isLocalFile())
    return {};
  const QString path = urls.front().toLocalFile();
  if (DirExists(path.toStdString()))
    return {TDropKind::Project, path};
  if (IsSourceImageFile(path.toStdString()))
    return {TDropKind::Source, path};
  return {};
}

// The busy cursor over the window while the run blocks it; the normal one
// comes back however the scope is left.
class TBusyCursor {
public:
  TBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  TBusyCursor(const TBusyCursor&) = delete;
  TBusyCursor& operator=(const TBusyCursor&) = delete;
  ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
};

// The run's questions, asked with the window's boxes, and its busy cursor
// while it reads and writes.
class TWindowFrontEnd : public IRunFrontEnd {
public:
  TWindowFrontEnd(QWidget& sourceEdit, QWidget& projectEdit) : SourceEdit(sourceEdit), ProjectEdit(projectEdit) {}

  bool MakeFolders(const TProjectFolders& project, const TFolderSet& kind) override
  {
    const std::string name = FolderSetName(kind);
    return ShowQuestion("The folder \"" + project.Resources + "\" has no " + name +
                        "- density folder.\n\nMake the folders " +
                        DensityFolderList(kind, {CreatedDensities.begin(), CreatedDensities.end()}, "and") +
                        " in it?");
  }

  // No abandons the run as a failed check does; the source keeps its name either way.
  bool UseSuggestedName(const std::string& fault, const std::string& suggested) override
  {
    ConfirmInput(SourceEdit, std::string(NameInvalidMessage) + ":\n" + fault + ".\n\nWrite the copies as \"" +
                                 suggested + "\"? The source keeps its name.");
    return true;
  }

  // No abandons the run as a failed check does: nothing is written.
  bool ReplaceFiles(const std::vector<TResourceFile>& files) override
  {
    ConfirmInput(ProjectEdit, std::string(ConflictMessage) + ":\n\n" + ConflictList(files) +
                                  "\n\nAndroid's build refuses two files of one resource in a folder. Replace "
                                  "these files with the copies?");
    return true;
  }

  void Working(bool busy) override
  {
    if (busy)
      Busy.emplace();
    else
      Busy.reset();
  }

  void FileRemoved(const std::string& path) override { Removed.push_back(path); }

  std::vector<std::string> Removed;  // told with the run's completion

private:
  QWidget& SourceEdit;
  QWidget& ProjectEdit;
  std::optional<TBusyCursor> Busy;
};

// A failed check's box: the message as its first line, then why.
std::string FailureText(const TCheckFailure& failure)
{
  if (failure.Cause.empty())
    return failure.Message;
  return failure.Message + "\n\n" + failure.Cause + (failure.Cause.back() == '.' ? "" : ".");
}

}  // namespace

void RegisterMainFormClasses()
{
  RegisterToolkitClasses();
  RegisterControlClasses();
  RegisterLayoutClasses();
}

TMainForm::TMainForm(QWidget* Parent) : TForm(Parent)
{
  setAcceptDrops(true);
  DefineHandlers();
  CreateFromResource(resources::MainForm);
}

TMainForm::~TMainForm()
{
  Destroying();
}

void TMainForm::DefineHandlers()
{
  const std::pair<const char*, void (TMainForm::*)()> handlers[] = {
      {"FormCreate", &TMainForm::FormCreate},
      {"FormShow", &TMainForm::FormShow},
      {"FormPaint", &TMainForm::FormPaint},
      {"FormDestroy", &TMainForm::FormDestroy},
      {"SizeEditExit", &TMainForm::SizeEditExit},
      {"UnitsBoxChange", &TMainForm::UnitsBoxChange},
      {"SourceEditExit", &TMainForm::SourceEditExit},
      {"SourceButtonClick", &TMainForm::SourceButtonClick},
      {"ProjectButtonClick", &TMainForm::ProjectButtonClick},
      {"ProjectEditExit", &TMainForm::ProjectEditExit},
      {"FormatBoxChange", &TMainForm::FormatBoxChange},
      {"ResizeButtonClick", &TMainForm::ResizeButtonClick},
      {"QuitButtonClick", &TMainForm::QuitButtonClick},
  };
  for (const auto& [name, handler] : handlers)
    DefineHandler(name, [this, handler = handler] { (this->*handler)(); });
}

void TMainForm::FindComponents()
{
  Banner = Find<TImage>(*this, "Banner");
  ResizeButton = Find<TButton>(*this, "ResizeButton");
  SourceLabel = Find<TLabel>(*this, "SourceLabel");
  SourceEdit = Find<TEdit>(*this, "SourceEdit");
  BannerLabel = Find<TLabel>(*this, "BannerLabel");
  SizeEdit = Find<TEdit>(*this, "SizeEdit");
  UnitsBox = Find<TComboBox>(*this, "UnitsBox");
  SizeLabel = Find<TLabel>(*this, "SizeLabel");
  UnitsLabel = Find<TLabel>(*this, "UnitsLabel");
  ProjectLabel = Find<TLabel>(*this, "ProjectLabel");
  ProjectEdit = Find<TEdit>(*this, "ProjectEdit");
  FoldersBox = Find<TComboBox>(*this, "FoldersBox");
  FormatLabel = Find<TLabel>(*this, "FormatLabel");
  FormatBox = Find<TComboBox>(*this, "FormatBox");
  DetailsBox = Find<TScrollBox>(*this, "DetailsBox");
  DetailsLabel = Find<TLabel>(*this, "DetailsLabel");
  PreviewImage = Find<TAlphaImage>(*this, "PreviewImage");
  QuitButton = Find<TButton>(*this, "QuitButton");
  SourceButton = Find<TAlphaSpeedButton>(*this, "SourceButton");
  ProjectButton = Find<TAlphaSpeedButton>(*this, "ProjectButton");
  Shadow = Find<TAlphaImage>(*this, "Shadow");
  Logo = Find<TAlphaImage>(*this, "Logo");
  OpenDialog = Find<TOpenPictureDialog>(*this, "OpenDialog");
  DirectoryDialog = Find<TSelectDirectoryDialog>(*this, "DirectoryDialog");
}

// Enter applies a field as leaving it would, keeping the focus there (it never
// runs: the run replaces files). Files dropped on the fields go where a drop
// on the rest of the window sends them, and the "No image" text follows the column's
// visible area.
void TMainForm::AcceptKeysAndDrops()
{
  connect(SizeEdit, &QLineEdit::returnPressed, this, [this] { RunHandler("SizeEditExit"); });
  connect(SourceEdit, &QLineEdit::returnPressed, this, [this] { RunHandler("SourceEditExit"); });
  for (TEdit* edit : {SizeEdit, SourceEdit, ProjectEdit})
    edit->installEventFilter(this);
  DetailsBox->viewport()->installEventFilter(this);
}

bool TMainForm::eventFilter(QObject* Watched, QEvent* Event)
{
  const QEvent::Type type = Event->type();
  if (Watched == DetailsBox->viewport()) {
    if (type == QEvent::Resize && !DetailsLabel->AutoSize())
      FillColumnWithLabel();
    return false;
  }
  const bool drag = type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop;
  if (!drag || !static_cast<QDropEvent*>(Event)->mimeData()->hasUrls())
    return false;  // text from another program drops into the field as text
  auto* drop = static_cast<QDropEvent*>(Event);
  if (type == QEvent::Drop)
    dropEvent(drop);
  else if (DroppedEntry(*drop->mimeData()).Kind != TDropKind::None)
    drop->acceptProposedAction();
  else
    drop->ignore();
  return true;
}

// --- The window's own events ---

void TMainForm::FormCreate()
{
  FindComponents();
  AcceptKeysAndDrops();
  FitToButtons(*this, *QuitButton);
  AddIconButton();
  AddSourceSetBox();
  DetailsBox->SetColor(ScaleColor(DefaultColor(*this), 0.9f));
  DetailsLabel->SetCaption("");
  ReadSettings();
  LoadSource();
}

void TMainForm::FormShow()
{
  if (Tag() != 0)
    return;
  SetTag(1);
  CenterVertically(*SizeEdit, *SizeLabel);
  CenterVertically(*UnitsBox, *UnitsLabel);
  CenterVertically(*SourceEdit, *SourceButton);
  CenterVertically(*ProjectEdit, *ProjectButton);
}

// The details column's colour reaches up to the banner: it shows through the
// shadow under the banner and in any gap above the column.
void TMainForm::FormPaint()
{
  QPainter canvas(this);
  const QRect box = DetailsBox->geometry();
  canvas.fillRect(QRect(box.left(), 0, box.width(), box.bottom() + 1), ToQColor(DetailsBox->Color()));
}

void TMainForm::FormDestroy()
{
  WriteSettings();
}

void TMainForm::QuitButtonClick()
{
  close();
}

// Made here rather than in the window resource, so the window's stored
// layout stays as it is: it takes the free left end of the button band.
void TMainForm::AddIconButton()
{
  IconButton = new QPushButton("Launcher icon...", this);
  IconButton->setObjectName("IconButton");
  constexpr int Margin = 8;
  constexpr int Gap = 6;
  constexpr int IconWidth = 118;
  IconButton->setGeometry(Margin, ResizeButton->y(), IconWidth, ResizeButton->height());
  IconButton->setShortcut(QKeySequence("Ctrl+L"));
  IconButton->setToolTip("Make a launcher or notification icon from the source (Ctrl+L)");
  IconButton->setFocusPolicy(Qt::TabFocus);
  // It stands first in the button band, so Tab reaches it before the format box.
  setTabOrder(FoldersBox, IconButton);
  connect(IconButton, &QPushButton::clicked, this, [this] { IconButtonClick(); });

  // Beside it, up to the format label: the whole project at a glance.
  ViewButton = new QPushButton("Project...", this);
  ViewButton->setObjectName("ViewButton");
  const int viewLeft = IconButton->geometry().right() + 1 + Gap;
  ViewButton->setGeometry(viewLeft, ResizeButton->y(), FormatLabel->x() - Gap - viewLeft, ResizeButton->height());
  ViewButton->setShortcut(QKeySequence("Ctrl+P"));
  ViewButton->setToolTip("See every drawable and mipmap of the project at every density, with check's findings, "
                         "and fill in missing copies (Ctrl+P)");
  ViewButton->setFocusPolicy(Qt::TabFocus);
  setTabOrder(IconButton, ViewButton);
  connect(ViewButton, &QPushButton::clicked, this, [this] { ViewButtonClick(); });
}

// Made here too, for the same reason: it stands under the folders box, the
// other half of where the copies go.
void TMainForm::AddSourceSetBox()
{
  constexpr int Gap = 7;
  SourceSetBox = new TComboBox(this);
  SourceSetBox->setObjectName("SourceSetBox");
  SourceSetBox->setGeometry(FoldersBox->x(), FoldersBox->geometry().bottom() + 1 + Gap,
                            ProjectButton->geometry().right() - FoldersBox->x() + 1, FoldersBox->height());
  SourceSetBox->setToolTip("The module's source set that gets the copies: main, or a product flavour's or build "
                           "type's (src/<name>/res, made when missing)");
  SourceSetLabel = new TLabel(this);
  SourceSetLabel->setObjectName("SourceSetLabel");
  SourceSetLabel->setText("Source set:");
  SourceSetLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  const int labelLeft = ProjectEdit->x();
  SourceSetLabel->setGeometry(labelLeft, SourceSetBox->y(), SourceSetBox->x() - Gap - labelLeft,
                              SourceSetBox->height());
  SourceSetLabel->setBuddy(SourceSetBox);
  setTabOrder(FoldersBox, SourceSetBox);
  setTabOrder(SourceSetBox, IconButton);
  setTabOrder(IconButton, ViewButton);
  FillSourceSets({});
}

void TMainForm::FillSourceSets(const std::string& Keep)
{
  std::vector<std::string> modules;
  const std::string resources = FindResourceFolder(ProjectEdit->text().toStdString(), {}, modules);
  std::vector<std::string> names = resources.empty() ? std::vector<std::string>{} : SourceSetNames(resources);
  if (names.empty())
    names.emplace_back("main");
  SourceSetBox->clear();
  for (const std::string& name : names)
    SourceSetBox->addItem(QString::fromStdString(name));
  const auto kept = std::find(names.begin(), names.end(), Keep);
  SourceSetBox->setCurrentIndex(kept == names.end() ? 0 : int(kept - names.begin()));
}

std::string TMainForm::SelectedSourceSet() const
{
  return SourceSetBox->currentIndex() > 0 ? SourceSetBox->currentText().toStdString() : std::string();
}

void TMainForm::IconButtonClick()
{
  TLauncherIconDialog dialog(SourceEdit->text().trimmed().toStdString(), ProjectEdit->text().toStdString(), this);
  dialog.exec();
}

void TMainForm::ViewButtonClick()
{
  TProjectView view(ProjectEdit->text().toStdString(), this);
  view.exec();
}

void TMainForm::ProjectButtonClick()
{
  const std::string project = ProjectEdit->text().toStdString();
  DirectoryDialog->InitialDir = DirExists(project) ? ProjectEdit->text() : QString();
  if (!DirectoryDialog->Execute())
    return;
  ProjectEdit->setText(DirectoryDialog->FileName);
  FillSourceSets(SourceSetBox->currentText().toStdString());
  RefreshOutputDetails();
}

void TMainForm::ProjectEditExit()
{
  FillSourceSets(SourceSetBox->currentText().toStdString());
  RefreshOutputDetails();
}

void TMainForm::FormatBoxChange()
{
  RefreshDetails();
}

void TMainForm::RefreshOutputDetails()
{
  if (SelectedFormat().Format != ifPng)
    RefreshDetails();
}

// --- The details panel ---

bool TMainForm::LoadSource()
{
  PreviewImage->Clear();
  PreviewImage->setToolTip("");
  PreviewImage->resize(0, 0);

  const std::string name = TrimSourceName(SourceEdit->text().toStdString());
  Details.FileName = name;
  SourceEdit->setText(QString::fromStdString(name));
  Details.Valid = false;
  SourceFailure.clear();
  try {
    PreviewImage->LoadFromFile(name);
    PreviewImage->setToolTip(QString::fromStdString("File size\n" + GroupDigits(FileSize(name)) + " bytes\n"));
    Details.Valid = true;
    Details.Width = PreviewImage->Image().Width();
    Details.Height = PreviewImage->Image().Height();
    Details.Units = SelectedUnit();
    Details.NinePatch = IsNinePatchName(OutputFileName(name));
    ComputeSizes(Details);
  } catch (const std::exception& error) {
    // The run reports a source that does not load; the panel shows "No image".
    SourceFailure = error.what();
  }
  if (Details.Valid)
    FitPreview();
  OfferVectorFormat(Details.Valid &&
                    (IdentifyImageFile(name).Format == TImageFormat::Svg || IsVectorDrawableFile(name)));
  RefreshDetails();
  return Details.Valid;
}

// Shrinks the preview to at most 160 pixels on its longer side, never enlarging.
void TMainForm::FitPreview()
{
  const int w = PreviewImage->Image().Width();
  const int h = PreviewImage->Image().Height();
  int width = 0;
  int height = 0;
  if (w > h) {
    const float scale = w > PreviewSide ? float(PreviewSide) / float(w) : 1.0f;
    width = RoundToInt(float(w) * scale);
    height = RoundToInt(float(width) * (float(h) / float(w)));
  } else {
    const float scale = h > PreviewSide ? float(PreviewSide) / float(h) : 1.0f;
    height = RoundToInt(float(h) * scale);
    width = RoundToInt(float(height) * (float(w) / float(h)));
  }
  PreviewImage->resize(width, height);
  PreviewImage->move((DetailsBox->width() - width) / 2 - PreviewLeftCorrection, PreviewImage->y());
}

void TMainForm::RefreshDetails()
{
  if (Details.Valid) {
    const int scroll = DetailsBox->verticalScrollBar()->value();
    DetailsLabel->SetAutoSize(true);
    DetailsLabel->SetAlignment(TLabel::taLeftJustify);
    DetailsLabel->SetLayout(TLabel::tlTop);
    DetailsLabel->move(PreviewGap, PreviewImage->y() + PreviewImage->height() + PreviewGap);
    DetailsLabel->SetCaption(QString::fromStdString(FormatDetails(Details) + OutputDetails()));
    DetailsBox->verticalScrollBar()->setValue(scroll);
    return;
  }
  DetailsLabel->SetCaption("");
  DetailsLabel->SetAutoSize(false);
  FillColumnWithLabel();
  DetailsLabel->SetAlignment(TLabel::taCenter);
  DetailsLabel->SetLayout(TLabel::tlCenter);
  DetailsLabel->SetCaption("No image");
}

// The visible part of the column, which changes when the window is first laid
// out and when the scroll bar comes or goes.
void TMainForm::FillColumnWithLabel()
{
  DetailsLabel->setGeometry(QRect(QPoint(0, 0), DetailsBox->viewport()->size()));
}

void TMainForm::SetSize(float Value)
{
  // The selected unit's range: dp has its own, and its unit may not have
  // reached Details yet (the settings select it before any source loads).
  const TNormalizedSize size = NormalizeSize(Value, SelectedUnit());
  SizeEdit->setText(QString::fromStdString(size.Text));
  if (size.Value == Details.Size)
    return;
  Details.Size = size.Value;
  Details.Units = SelectedUnit();
  ComputeSizes(Details);
  RefreshDetails();
}

void TMainForm::SizeEditExit()
{
  SetSize(ParseSize(SizeEdit->text().toStdString()).value_or(Details.Size));
}

void TMainForm::UnitsBoxChange()
{
  Details.Units = SelectedUnit();
  // The number stays; only a switch to or from dp, whose range differs,
  // can clamp it, and then the field shows the clamped size.
  if (const TNormalizedSize size = NormalizeSize(Details.Size, Details.Units); size.Value != Details.Size) {
    SizeEdit->setText(QString::fromStdString(size.Text));
    Details.Size = size.Value;
  }
  ComputeSizes(Details);
  RefreshDetails();
}

TUnitKind TMainForm::SelectedUnit() const
{
  switch (UnitsBox->currentIndex()) {
  case 0:
    return ukInch;
  case 2:
    return ukDp;
  default:
    return ukCentimeter;
  }
}

// The box lists drawable and mipmap, then their night folders.
TFolderSet TMainForm::SelectedFolders() const
{
  const int index = FoldersBox->currentIndex();
  const TFolderKind kind = index % 2 == 1 ? fkMipmap : fkDrawable;
  return index >= 2 ? TFolderSet(kind, OrderQualifiers({"night"})) : TFolderSet(kind);
}

// The window writes WebP lossless: its copies keep their exact pixels.
TOutputFormat TMainForm::SelectedFormat() const
{
  return {FormatBox->currentIndex() == 1 ? ifWebp : ifPng, 0};
}

// Read afresh each time: the build file may change while the window is open.
std::string TMainForm::OutputDetails() const
{
  if (VectorSelected())
    return "Format\n  vector drawable: one drawable/" + ResourceNameOf(OutputFileName(Details.FileName)) +
           ".xml for every density\n";
  const TOutputFormat format = SelectedFormat();
  if (format.Format == ifPng)
    return {};
  const TProjectFolders project = FindProjectFolders(ProjectEdit->text().toStdString(), SelectedFolders());
  std::optional<TMinSdk> minSdk;
  if (!project.Resources.empty()) {
    minSdk = ReadMinSdk(project.Resources);
    // Paths inside the project are shown from it: the column is narrow.
    QString folder = ProjectEdit->text();
    while (folder.size() > 1 && folder.endsWith('/'))
      folder.chop(1);
    if (!folder.isEmpty())
      minSdk->Where = QString::fromStdString(minSdk->Where).replace(folder + "/", "").toStdString();
  }
  return WrapToColumn(FormatOutputDetails(format, Details, minSdk));
}

std::string TMainForm::WrapToColumn(const std::string& Text) const
{
  const QFontMetrics metrics(DetailsLabel->font());
  const int width = DetailsBox->width() - 2 * PreviewGap - DetailsBox->verticalScrollBar()->sizeHint().width();
  QStringList wrapped;
  for (QString line : QString::fromStdString(Text).split('\n')) {
    while (metrics.horizontalAdvance(line) > width) {
      // The last break that still fits, past the indent: after a space;
      // inside a path after a slash only where no space will do, and
      // anywhere in a name wider than the column.
      qsizetype space = -1;
      qsizetype slash = -1;
      qsizetype fits = 3;
      for (qsizetype at = 3; at < line.size(); ++at) {
        if (metrics.horizontalAdvance(line.left(at)) > width)
          break;
        fits = at;
        if (line[at - 1] == ' ')
          space = at;
        else if (line[at - 1] == '/')
          slash = at;
      }
      const qsizetype cut = space > 0 ? space : slash > 0 ? slash : fits;
      if (cut >= line.size())
        break;  // a column too narrow for anything
      wrapped.append(line.left(cut).trimmed().prepend(line.startsWith("  ") ? "  " : ""));
      line = "  " + line.mid(cut);
    }
    wrapped.append(line);
  }
  return wrapped.join('\n').toStdString();
}

void TMainForm::SourceEditExit()
{
  if (TrimSourceName(SourceEdit->text().toStdString()) != Details.FileName)
    LoadSource();
}

void TMainForm::SourceButtonClick()
{
  if (!OpenDialog->Execute())
    return;
  SourceEdit->setText(OpenDialog->FileName);
  LoadSource();
}

// --- The resize-and-copy run ---

// The busy cursor shows while the source is read and while the copies are
// written, never over a box: the checks' boxes and the error report come
// after it is gone.
void TMainForm::ResizeButtonClick()
{
  bool valid = false;
  {
    const TBusyCursor busy;
    valid = LoadSource();
  }
  if (VectorSelected()) {
    CheckInput(*SourceSetBox, "A vector drawable goes into main's drawable folder: choose main as the source set",
               SelectedSourceSet().empty());
    RunVector();
    return;
  }
  TRunRequest request;
  request.Size = Details.Size;
  request.Units = Details.Units;
  request.Project = ProjectEdit->text().toStdString();
  request.Folders = SelectedFolders();
  request.SourceSet = SelectedSourceSet();
  request.Format = SelectedFormat();
  // An SVG or a vector drawable is drawn at each copy's size, not resampled from the preview's drawing.
  const bool svg = valid && (IdentifyImageFile(Details.FileName).Format == TImageFormat::Svg ||
                             IsVectorDrawableFile(Details.FileName));
  TRunSource source = svg ? TRunSource(Details.FileName, TInputKinds::RegularOnly)
                          : TRunSource(Details.FileName, valid ? &PreviewImage->Image() : nullptr, SourceFailure);
  TWindowFrontEnd frontEnd(*SourceEdit, *ProjectEdit);
  const TRunOutcome outcome = RunResizeAndCopy(request, source, frontEnd);
  if (outcome.Failure) {
    CheckInput(CheckedField(outcome.Failure->Check), CheckFailureText(outcome), false);
    return;
  }
  {
    const TBusyCursor busy;
    WriteSettings();
  }
  std::string completed = "Resize and copy completed";
  const std::vector<std::string>& warnings = outcome.Plan.HiddenWarnings;
  for (std::size_t i = 0; i < warnings.size(); ++i)
    completed += (i == 0 ? "\n\n" : "\n") + warnings[i];
  for (std::size_t i = 0; i < frontEnd.Removed.size(); ++i)
    completed += (i == 0 ? "\n\nRemoved, as the copies replace them:\n" : "\n") + frontEnd.Removed[i];
  ShowInformation(completed);
}

// The format box's third item, after png and webp.
constexpr int VectorFormatIndex = 2;

void TMainForm::OfferVectorFormat(bool Svg)
{
  if (Svg && FormatBox->count() == VectorFormatIndex)
    FormatBox->addItem("vector");
  if (!Svg && FormatBox->count() > VectorFormatIndex) {
    if (VectorSelected())
      FormatBox->setCurrentIndex(ifPng);
    FormatBox->removeItem(VectorFormatIndex);
  }
}

bool TMainForm::VectorSelected() const
{
  return FormatBox->currentIndex() == VectorFormatIndex;
}

// The SVG as one drawable/NAME.xml, the size field giving its width.
void TMainForm::RunVector()
{
  TVectorRequest request;
  request.Source = Details.FileName;
  request.Size = Details.Size;
  request.Units = Details.Units;
  request.Project = ProjectEdit->text().toStdString();
  TWindowFrontEnd frontEnd(*SourceEdit, *ProjectEdit);
  const TVectorOutcome outcome = RunSvgToVector(request, frontEnd);
  if (outcome.Failure) {
    CheckInput(CheckedField(outcome.Failure->Check), FailureText(*outcome.Failure), false);
    return;
  }
  {
    const TBusyCursor busy;
    WriteSettings();
  }
  std::string completed = "Vector drawable written:\n" + outcome.Plan.Path();
  for (std::size_t i = 0; i < frontEnd.Removed.size(); ++i)
    completed += (i == 0 ? "\n\nRemoved, as the vector replaces them:\n" : "\n") + frontEnd.Removed[i];
  for (std::size_t i = 0; i < outcome.Plan.Notes.size(); ++i)
    completed += (i == 0 ? "\n\n" : "\n") + outcome.Plan.Notes[i];
  ShowInformation(completed);
}

QWidget& TMainForm::CheckedField(TRunCheck Check) const
{
  switch (Check) {
  case TRunCheck::Project:
  case TRunCheck::Conflict:
    return *ProjectEdit;
  case TRunCheck::Size:
    return *SizeEdit;
  case TRunCheck::Source:
  case TRunCheck::Name:
    break;
  }
  return *SourceEdit;
}

// A project of several modules: the window's way past it is choosing one.
std::string TMainForm::CheckFailureText(const TRunOutcome& Outcome) const
{
  const TCheckFailure& failure = *Outcome.Failure;
  const std::vector<std::string>& modules = Outcome.Plan.Project.Modules;
  if (failure.Check == TRunCheck::Project && !modules.empty())
    return failure.Message + "\n\nThis project has several modules with resources (" + JoinNames(modules) +
           "). Choose the folder of the module that gets the copies.";
  return FailureText(failure);
}

// --- Settings ---

void TMainForm::ReadSettings()
{
  Filer = OpenSettings(ApplicationName);
  const int units = Filer->ReadInt("units", 0, false);
  if (units >= -1 && units < UnitsBox->count())
    UnitsBox->setCurrentIndex(units);
  SetSize(Filer->ReadFloat("size", 1.0f, false));
  SourceEdit->setText(QString::fromStdString(Filer->ReadStr("source", "", false)));
  ProjectEdit->setText(QString::fromStdString(Filer->ReadStr("project", "", false)));
  if (UnitsBox->currentIndex() < 0)
    UnitsBox->setCurrentIndex(0);
  if (const int folders = Filer->ReadInt("folders", fkDrawable, false); folders >= 0 && folders < FoldersBox->count())
    FoldersBox->setCurrentIndex(folders);
  if (const int format = Filer->ReadInt("format", ifPng, false); format >= 0 && format < FormatBox->count())
    FormatBox->setCurrentIndex(format);
  FillSourceSets(Filer->ReadStr("sourceset", "", false));
}

void TMainForm::WriteSettings()
{
  if (!Filer)
    return;  // the window failed before its settings were read
  Filer->WriteFloat("size", Size());
  Filer->WriteInt("units", UnitsBox->currentIndex());
  Filer->WriteStr("source", SourceEdit->text().toStdString());
  Filer->WriteStr("project", ProjectEdit->text().toStdString());
  // Written only once chosen, so that the file of a user who never chose
  // keeps its bytes.
  if (FoldersBox->currentIndex() != fkDrawable || Filer->GetDocument()->GetRoot()->FindNode("folders"))
    Filer->WriteInt("folders", FoldersBox->currentIndex());
  if (FormatBox->currentIndex() != ifPng || Filer->GetDocument()->GetRoot()->FindNode("format"))
    Filer->WriteInt("format", FormatBox->currentIndex());
  if (SourceSetBox->currentIndex() > 0 || Filer->GetDocument()->GetRoot()->FindNode("sourceset"))
    Filer->WriteStr("sourceset", SourceSetBox->currentText().toStdString());
  StoreSettings(ApplicationName, Filer);
}

// --- Drag and drop: an image file becomes the source, a folder the project ---

void TMainForm::dragEnterEvent(QDragEnterEvent* Event)
{
  if (DroppedEntry(*Event->mimeData()).Kind != TDropKind::None)
    Event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* Event)
{
  const TDropped dropped = DroppedEntry(*Event->mimeData());
  if (dropped.Kind == TDropKind::None)
    return;
  RunEventHandler([this, &dropped] { OpenDropped(dropped.Kind == TDropKind::Project, dropped.Path); });
  Event->acceptProposedAction();
}

void TMainForm::OpenDropped(bool Folder, const QString& Path)
{
  if (Folder) {
    ProjectEdit->setText(Path);
    FillSourceSets(SourceSetBox->currentText().toStdString());
    RefreshOutputDetails();
  } else {
    SourceEdit->setText(Path);
    LoadSource();
  }
}

void TMainForm::OpenPaths(const QStringList& Paths)
{
  for (const QString& given : Paths) {
    // A desktop may hand over a file URL; a relative path is from where the program started.
    const QUrl url(given);
    const QString local = url.isLocalFile() ? url.toLocalFile() : given;
    const QString path = QFileInfo(local).absoluteFilePath();
    OpenDropped(DirExists(path.toStdString()), path);
  }
}

}  // namespace quillfen
