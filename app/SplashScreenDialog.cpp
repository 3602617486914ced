#include "app/SplashScreenDialog.h"

#include "core/IconRun.h"
#include "files/FileUtils.h"
#include "graphics/IconImage.h"
#include "toolkit/Dialogs.h"
#include "toolkit/WindowHelpers.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace quillfen {
namespace {

constexpr int PreviewSide = 144;  // pixels: the 288 dp canvas at half mdpi, large enough to judge

const char* const ImageFilter = "Image Files (*.png *.webp *.jpg *.jpeg *.svg)|*.png;*.webp;*.jpg;*.jpeg;*.svg|"
                                "PNG Image Files (*.png)|*.png";

QImage ToImage(const TAlphaBitmap& Bitmap)
{
  QImage image(reinterpret_cast<const uchar*>(Bitmap.Data()), Bitmap.Width(), Bitmap.Height(), Bitmap.Width() * 4,
               QImage::Format_ARGB32);
  return image.copy();  // the bitmap goes when the preview is drawn again
}

// The circle the system keeps, outlined over Image (the icon's canvas).
QImage WithCircle(QImage Image, const TSplashSetting& Setting)
{
  QPainter painter(&Image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(255, 80, 0), 1, Qt::DashLine));
  const double diameter = double(Image.width()) * SplashZoneDp(Setting) / SplashCanvasDp(Setting);
  const double inset = (Image.width() - diameter) / 2;
  painter.drawEllipse(QRectF(inset, inset, diameter, diameter));
  return Image;
}

// A checkerboard under the clear parts, so that clear and white differ.
TAlphaBitmap OnChecks(const TAlphaBitmap& Bitmap)
{
  constexpr int Square = 8;
  TAlphaBitmap checks(Bitmap.Width(), Bitmap.Height());
  for (int y = 0; y < checks.Height(); ++y)
    for (int x = 0; x < checks.Width(); ++x) {
      const std::uint8_t level = ((x / Square + y / Square) % 2) != 0 ? 0xCC : 0xFF;
      checks.ScanLine(y)[x] = {level, level, level, 255};
    }
  DrawOver(checks, Bitmap);
  return checks;
}

// The run's question asked with a box that names the files in the way.
class TDialogFrontEnd : public IRunFrontEnd {
public:
  bool MakeFolders(const TProjectFolders&, const TFolderSet&) override { return true; }
  bool UseSuggestedName(const std::string&, const std::string&) override { return false; }
  bool ReplaceFiles(const std::vector<TResourceFile>& files) override
  {
    Declined = !ShowQuestion("These files would be a second value of the splash screen's resources:\n\n" +
                             ConflictList(files) + "\n\nWrite the splash screen and remove them?");
    return !Declined;
  }
  void CopyWritten(const std::string& path) override { Written.push_back(path); }
  void FileRemoved(const std::string& path) override { Removed.push_back(path); }
  bool Declined = false;
  std::vector<std::string> Written;
  std::vector<std::string> Removed;
};

// The plan only: files in the way are listed as removed, nobody is asked.
class TPlanFrontEnd : public IRunFrontEnd {
public:
  bool MakeFolders(const TProjectFolders&, const TFolderSet&) override { return true; }
  bool UseSuggestedName(const std::string&, const std::string&) override { return false; }
  bool ReplaceFiles(const std::vector<TResourceFile>&) override { return true; }
};

void PaintColourButton(QPushButton& Button, const std::string& Colour)
{
  Button.setText(QString::fromStdString(Colour));
  Button.setStyleSheet(QString("background-color: %1").arg(QString::fromStdString(Colour)));
}

}  // namespace

TSplashScreenDialog::TSplashScreenDialog(std::string Logo, std::string Project, QWidget* Parent)
    : QDialog(Parent), FLogo(std::move(Logo)), FProject(std::move(Project))
{
  setWindowTitle("Splash screen");
  BuildControls();
  ConnectControls();
  SettingChanged();
}

TSplashScreenDialog::~TSplashScreenDialog() = default;

void TSplashScreenDialog::BuildControls()
{
  const auto named = [](auto* control, const char* name) {
    control->setObjectName(name);
    return control;
  };
  const auto row = [](std::initializer_list<QWidget*> controls, QWidget* stretched) {
    auto* line = new QHBoxLayout;
    for (QWidget* control : controls)
      line->addWidget(control, control == stretched ? 1 : 0);
    return line;
  };
  auto* form = new QFormLayout;
  NameEdit = named(new QLineEdit("splash", this), "NameEdit");
  form->addRow("Name:", NameEdit);
  ColourButton = named(new QPushButton(this), "ColourButton");
  form->addRow("Background:", ColourButton);
  IconBackgroundBox = named(new QCheckBox("Circle behind the logo", this), "IconBackgroundBox");
  IconColourButton = named(new QPushButton(this), "IconColourButton");
  form->addRow("Icon background:", row({IconBackgroundBox, IconColourButton}, nullptr));
  FitBox = named(new QCheckBox("Fit the circle", this), "FitBox");
  FitBox->setChecked(true);
  FitBox->setToolTip("As large as the circle the system keeps holds the logo");
  SizeSpin = named(new QSpinBox(this), "SizeSpin");
  SizeSpin->setRange(1, SplashIconDp);
  SizeSpin->setSuffix(" dp");
  SizeSpin->setValue(SplashCircleDp);
  form->addRow("Logo size:", row({FitBox, SizeSpin}, nullptr));
  TrimBox = named(new QCheckBox("Trim the logo's transparent margin", this), "TrimBox");
  form->addRow("", TrimBox);
  BrandingEdit = named(new QLineEdit(this), "BrandingEdit");
  BrandingEdit->setPlaceholderText("none: an image shown at the bottom");
  BrandingButton = named(new QToolButton(this), "BrandingButton");
  BrandingButton->setText("...");
  BrandingButton->setToolTip("Choose a branding image");
  form->addRow("Branding:", row({BrandingEdit, BrandingButton}, BrandingEdit));
  NightBox = named(new QCheckBox("Night variant (drawable-night, values-night)", this), "NightBox");
  form->addRow("", NightBox);
  FormatBox = named(new QComboBox(this), "FormatBox");
  FormatBox->addItems({"PNG", "WebP (lossless)", "Vector drawable (from an SVG)"});
  form->addRow("Format:", FormatBox);

  Preview = named(new TIconPreview(this), "Preview");
  auto* top = new QHBoxLayout;
  top->addLayout(form);
  top->addWidget(Preview, 1);

  FilesView = named(new QPlainTextEdit(this), "FilesView");
  FilesView->setReadOnly(true);
  FilesView->setLineWrapMode(QPlainTextEdit::NoWrap);
  FilesView->setMinimumHeight(7 * fontMetrics().lineSpacing());
  FilesView->setTabChangesFocus(true);
  StatusLabel = named(new QLabel(this), "StatusLabel");
  StatusLabel->setWordWrap(true);
  WriteButton = named(new QPushButton("Write", this), "WriteButton");
  auto* closeButton = named(new QPushButton("Close", this), "CloseButton");
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(StatusLabel, 1);
  buttons->addWidget(WriteButton);
  buttons->addWidget(closeButton);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(FilesView, 1);
  layout->addLayout(buttons);
  connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);

  ImageDialog = new TOpenPictureDialog(this);
  ImageDialog->SetFilter(ImageFilter);
  // Enter writes (when Write can) and nothing else: no other button is a default.
  for (QPushButton* button : findChildren<QPushButton*>())
    button->setAutoDefault(false);
  WriteButton->setDefault(true);
  PaintColourButton(*ColourButton, FColour);
  PaintColourButton(*IconColourButton, FIconColour);
}

void TSplashScreenDialog::ConnectControls()
{
  const auto changed = [this] { SettingChanged(); };
  for (QCheckBox* box : {IconBackgroundBox, FitBox, TrimBox, NightBox})
    connect(box, &QCheckBox::toggled, this, changed);
  connect(FormatBox, &QComboBox::currentIndexChanged, this, changed);
  connect(SizeSpin, &QSpinBox::valueChanged, this, [this] {
    RenderPreviews();
    ListPlannedFiles();
  });
  for (QLineEdit* field : {NameEdit, BrandingEdit})
    connect(field, &QLineEdit::editingFinished, this, changed);
  connect(ColourButton, &QPushButton::clicked, this,
          [this] { ChooseColour(FColour, *ColourButton, "Background colour"); });
  connect(IconColourButton, &QPushButton::clicked, this,
          [this] { ChooseColour(FIconColour, *IconColourButton, "Icon background colour"); });
  connect(BrandingButton, &QToolButton::clicked, this, [this] { ChooseBranding(); });
  connect(WriteButton, &QPushButton::clicked, this, [this] { WriteSplash(); });
}

TSplashRequest TSplashScreenDialog::Request() const
{
  TSplashRequest request;
  TSplashSetting& setting = request.Setting;
  setting.Name = NameEdit->text().trimmed().toStdString();
  setting.Background = FColour;
  if (IconBackgroundBox->isChecked())
    setting.IconBackground = FIconColour;
  setting.LogoDp = FitBox->isChecked() ? FFittedDp : SizeSpin->value();
  request.BrandingImage = BrandingEdit->text().trimmed().toStdString();
  setting.Branding = !request.BrandingImage.empty();
  if (NightBox->isChecked())
    setting.Qualifiers.Before = {"night"};
  setting.Vector = FormatBox->currentIndex() == 2;
  setting.Extension = CopyFormatExtensions[FormatBox->currentIndex() == 1 ? ifWebp : ifPng];
  request.Trim = TrimBox->isChecked() && !setting.Vector;
  request.Logo = FLogo;
  request.Project = FProject;
  return request;
}

std::vector<std::pair<QString, QImage>> TSplashScreenDialog::Previews() const
{
  std::vector<std::pair<QString, QImage>> previews;
  for (const TIconPreview::TPicture& picture : Preview->Pictures())
    previews.emplace_back(picture.Caption, picture.Image);
  return previews;
}

void TSplashScreenDialog::SetBackgroundColour(const std::string& Colour)
{
  if (!IsIconColour(Colour))
    return;
  FColour = Colour;
  PaintColourButton(*ColourButton, Colour);
  SettingChanged();
}

void TSplashScreenDialog::SetIconBackgroundColour(const std::string& Colour)
{
  if (!IsIconColour(Colour))
    return;
  FIconColour = Colour;
  PaintColourButton(*IconColourButton, Colour);
  SettingChanged();
}

void TSplashScreenDialog::ChooseColour(std::string& Colour, QPushButton& Button, const char* Title)
{
  const QColor colour = QColorDialog::getColor(QColor(QString::fromStdString(Colour)), this, Title);
  if (!colour.isValid())
    return;
  Colour = colour.name(QColor::HexRgb).toUpper().toStdString();
  PaintColourButton(Button, Colour);
  SettingChanged();
}

void TSplashScreenDialog::ChooseBranding()
{
  const QString current = BrandingEdit->text().trimmed();
  ImageDialog->InitialDir = current.isEmpty() ? QString() : QFileInfo(current).absolutePath();
  if (!ImageDialog->Execute())
    return;
  BrandingEdit->setText(ImageDialog->FileName);
  SettingChanged();
}

void TSplashScreenDialog::SettingChanged()
{
  IconColourButton->setEnabled(IconBackgroundBox->isChecked());
  SizeSpin->setEnabled(!FitBox->isChecked());
  TrimBox->setEnabled(FormatBox->currentIndex() != 2);  // a vector logo is converted as it is
  LoadImages();
  RenderPreviews();
  ListPlannedFiles();
}

void TSplashScreenDialog::LoadImages()
{
  FFailure.clear();
  FFittedDp = 0;
  const TSplashRequest request = Request();
  if (QString::fromStdString(request.Logo).trimmed().isEmpty()) {
    FSources = {};
    FFailure = "Choose a source image first: it is the splash screen's logo";
    return;
  }
  try {
    FSources = LoadSplashSources(request);
  } catch (const std::exception& error) {
    FSources = {};
    FFailure = error.what();
    return;
  }
  FFittedDp = FittedLogoDp(FSources.Logo, request.Setting);
  if (FitBox->isChecked()) {
    const QSignalBlocker quiet(SizeSpin);
    SizeSpin->setValue(FFittedDp);
  }
}

void TSplashScreenDialog::RenderPreviews()
{
  std::vector<TIconPreview::TPicture> pictures;
  std::string status = FFailure;
  if (FFailure.empty()) {
    const TSplashSetting setting = Request().Setting;
    pictures.push_back({"Android 12 and later", ToImage(RenderSplashPreview(FSources, setting, PreviewSide))});
    TSplashFile logo;
    logo.Width = logo.Height = PreviewSide;
    logo.Density = dpiMedium;
    // The logo file as written, at the preview's scale, with the circle it must keep inside.
    TSplashSetting scaled = setting;
    scaled.LogoDp = setting.LogoDp * PreviewSide / SplashCanvasDp(setting);
    pictures.push_back(
        {"Logo and circle", WithCircle(ToImage(OnChecks(RenderSplashFile(logo, FSources, scaled))), setting)});
    if (setting.Branding) {
      TSplashFile branding;
      branding.Role = srBranding;
      branding.Width = PreviewSide;
      branding.Height = PreviewSide * SplashBrandingHeightDp / SplashBrandingWidthDp;
      pictures.push_back({"Branding", ToImage(OnChecks(RenderSplashFile(branding, FSources, setting)))});
    }
    status = LogoOutsideWarning(FSources.Logo, setting);
  }
  Preview->SetPictures(std::move(pictures));
  StatusLabel->setText(QString::fromStdString(status));
  WriteButton->setEnabled(FFailure.empty());
}

// What Write would do, from the run's own plan.
void TSplashScreenDialog::ListPlannedFiles()
{
  if (!FFailure.empty()) {
    FilesView->clear();
    return;
  }
  TSplashRequest request = Request();
  request.DryRun = true;
  TPlanFrontEnd frontEnd;
  TSplashOutcome outcome;
  try {
    outcome = RunSplash(request, FSources, frontEnd);
  } catch (const std::exception& error) {
    FilesView->setPlainText(QString("Write would fail: ") + error.what());
    return;
  }
  if (outcome.Failure) {
    FilesView->setPlainText(QString::fromStdString("Write would stop: " + outcome.Failure->Message + ":\n" +
                                                   outcome.Failure->Cause));
    return;
  }
  QStringList lines{"Write makes these files:"};
  for (const TSplashFile& file : outcome.Files) {
    QString line = "  " + Shown(file.Path) + "  ";
    line += file.Bitmap() ? QString("%1 x %2").arg(file.Width).arg(file.Height) : QString("XML");
    if (QFileInfo::exists(QString::fromStdString(file.Path)))
      line += ", replacing the file there";
    lines.append(line);
  }
  for (const TResourceFile& file : outcome.Replaced)
    lines.append("  and removes " + Shown(PathCombine(file.Folder, file.FileName)));
  for (const std::string& warning : outcome.Warnings)
    lines.append(QString::fromStdString("Note: " + warning + "."));
  FilesView->setPlainText(lines.join('\n'));
}

QString TSplashScreenDialog::Shown(const std::string& Path) const
{
  std::string project = FProject;
  while (project.size() > 1 && project.back() == '/')
    project.pop_back();
  if (!project.empty() && Path.starts_with(project + "/"))
    return QString::fromStdString(Path.substr(project.size() + 1));
  return QString::fromStdString(Path);
}

bool TSplashScreenDialog::WriteSplash()
{
  TDialogFrontEnd frontEnd;
  TSplashOutcome outcome;
  try {
    outcome = RunSplash(Request(), FSources, frontEnd);
  } catch (const std::exception& error) {
    ShowError(error.what());
    return false;
  }
  if (outcome.Failure && frontEnd.Declined)
    return false;
  if (outcome.Failure) {
    ShowError(outcome.Failure->Message + ":\n" + outcome.Failure->Cause);
    return false;
  }
  QStringList lines{"Written:"};
  for (const std::string& path : frontEnd.Written)
    lines.append("  " + Shown(path));
  if (!frontEnd.Removed.empty())
    lines.append("Removed:");
  for (const std::string& path : frontEnd.Removed)
    lines.append("  " + Shown(path));
  FilesView->setPlainText(lines.join('\n'));
  std::string text = "The splash screen is written: " + std::to_string(outcome.Files.size()) + " files in \"" +
                     outcome.Resources + "\".";
  for (const std::string& warning : outcome.Warnings)
    text += "\n\n" + warning + ".";
  text += "\n\n" + outcome.ThemeAdvice;
  ShowInformation(text);
  return true;
}

}  // namespace quillfen
