#include "app/SplashScreenDialog.h"

#include "app/SetDialogParts.h"
#include "android/ProjectFolders.h"
#include "core/IconRun.h"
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

#include <algorithm>
#include <cmath>
#include <exception>

namespace quillfen {
namespace {

constexpr int PreviewSide = 108;  // pixels: the logo file as wide as the screens beside it, the grid even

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

// A phone's screen, 360 x 640 dp, at 0.3 pixels a dp: 108 x 192 pixels, so
// that four screens (light and night, Android 12 and before) fit beside the form.
constexpr int PhoneWidthDp = 360;
constexpr int PhoneHeightDp = 640;
constexpr double PhoneScale = 0.3;
constexpr int BrandingMarginDp = 48;  // the branding's distance from the bottom, as the window background has it

int PhonePixels(double Dp)
{
  return std::max(1, int(std::lround(Dp * PhoneScale)));
}

// The screen as a device shows it at an app's start: on Android 12 and
// later, the window's colour with the logo cut to the circle the system
// keeps (on its icon background); before, the window background the set
// writes (the colour, the logo file's canvas in the middle, the icon
// background's circle behind it). The branding at the bottom on both.
QImage PhoneScreen(const TSplashSources& Sources, const TSplashSetting& Setting, bool Android12)
{
  QImage screen(PhonePixels(PhoneWidthDp), PhonePixels(PhoneHeightDp), QImage::Format_ARGB32);
  screen.fill(QColor(QString::fromStdString(Setting.Background)));
  QPainter painter(&screen);
  const int canvas = PhonePixels(SplashCanvasDp(Setting));
  const QPoint corner((screen.width() - canvas) / 2, (screen.height() - canvas) / 2);
  if (Android12) {
    painter.drawImage(corner, ToImage(RenderSplashPreview(Sources, Setting, canvas)));
  } else {
    if (Setting.IconBackground) {
      const int circle = PhonePixels(SplashBackedCircleDp);
      painter.setRenderHint(QPainter::Antialiasing);
      painter.setPen(Qt::NoPen);
      painter.setBrush(QColor(QString::fromStdString(*Setting.IconBackground)));
      painter.drawEllipse(QRect((screen.width() - circle) / 2, (screen.height() - circle) / 2, circle, circle));
    }
    TSplashFile logo;
    logo.Width = logo.Height = canvas;
    TSplashSetting scaled = Setting;
    scaled.LogoDp = Setting.LogoDp * canvas / SplashCanvasDp(Setting);
    painter.drawImage(corner, ToImage(RenderSplashFile(logo, Sources, scaled)));
  }
  if (Setting.Branding) {
    TSplashFile branding;
    branding.Role = srBranding;
    branding.Width = PhonePixels(SplashBrandingWidthDp);
    branding.Height = PhonePixels(SplashBrandingHeightDp);
    painter.drawImage(QPoint((screen.width() - branding.Width) / 2,
                             screen.height() - PhonePixels(BrandingMarginDp) - branding.Height),
                      ToImage(RenderSplashFile(branding, Sources, Setting)));
  }
  return screen;
}

// The screens in light and night mode as devices show them once Write has
// written Written: its own set has the dialog's colours; the other comes
// from the project's values file of that set, and where there is none, a
// night screen falls back on the day's colours as Android does, and a light
// one shows the colour a day set is made with. Note says which.
struct TScreens {
  TSplashSetting Light;
  TSplashSetting Night;
  std::string Note;
};

TScreens LightAndNight(const TSplashSetting& Written, const std::string& Resources)
{
  TScreens screens{Written, Written, {}};
  const bool night = !Written.Qualifiers.Empty();
  TQualifiers other;
  if (!night)
    other.Before = {"night"};
  const TSplashColours colours =
      Resources.empty() ? TSplashColours{} : ReadSplashColours(Resources, Written.Name, other);
  TSplashSetting& shown = night ? screens.Light : screens.Night;
  const std::string mode = night ? "Light" : "Night";
  const std::string file = QualifiedFolderName("values", other) + "/" + Written.Name + "_colors.xml";
  if (colours.Background || colours.IconBackground)
    screens.Note = mode + ": the colours of " + file + " in the project.";
  else if (night)
    screens.Note = "Light: the day set's default colour; the project has no " + file + " yet.";
  else
    screens.Note = "Night: the day's colours; the project has no " + file + ".";
  if (colours.Background)
    shown.Background = *colours.Background;
  else if (night)
    shown.Background = TSplashSetting{}.Background;
  if (shown.IconBackground && colours.IconBackground)
    shown.IconBackground = colours.IconBackground;
  return screens;
}

}  // namespace

TSplashScreenDialog::TSplashScreenDialog(std::string Logo, std::string Project, QWidget* Parent)
    : QDialog(Parent), FLogo(std::move(Logo)), FProject(std::move(Project))
{
  setWindowTitle("Splash screen");
  std::vector<std::string> modules;
  FResources = FindResourceFolder(FProject, {}, modules);
  BuildControls();
  ConnectControls();
  SettingChanged();
}

TSplashScreenDialog::~TSplashScreenDialog() = default;

void TSplashScreenDialog::BuildControls()
{
  auto* form = new QFormLayout;
  NameEdit = Named(new QLineEdit("splash", this), "NameEdit");
  form->addRow("Name:", NameEdit);
  ColourButton = Named(new QPushButton(this), "ColourButton");
  // A colour button as wide as its colour's name: the whole row would make it look like a text field.
  form->addRow("Background:", ControlRow({ColourButton}, nullptr));
  IconBackgroundBox = Named(new QCheckBox("Circle behind the logo", this), "IconBackgroundBox");
  IconColourButton = Named(new QPushButton(this), "IconColourButton");
  form->addRow("Icon background:", ControlRow({IconBackgroundBox, IconColourButton}, nullptr));
  FitBox = Named(new QCheckBox("Fit the circle", this), "FitBox");
  FitBox->setChecked(true);
  FitBox->setToolTip("As large as the circle the system keeps holds the logo");
  SizeSpin = Named(new QSpinBox(this), "SizeSpin");
  SizeSpin->setRange(1, SplashIconDp);
  SizeSpin->setSuffix(" dp");
  SizeSpin->setValue(SplashCircleDp);
  form->addRow("Logo size:", ControlRow({FitBox, SizeSpin}, nullptr));
  TrimBox = Named(new QCheckBox("Trim the logo's transparent margin", this), "TrimBox");
  form->addRow("", TrimBox);
  BrandingEdit = Named(new QLineEdit(this), "BrandingEdit");
  BrandingEdit->setPlaceholderText("none: an image shown at the bottom");
  BrandingButton = Named(new QToolButton(this), "BrandingButton");
  BrandingButton->setText("...");
  BrandingButton->setToolTip("Choose a branding image");
  form->addRow("Branding:", ControlRow({BrandingEdit, BrandingButton}, BrandingEdit));
  NightBox = Named(new QCheckBox("Night variant (drawable-night, values-night)", this), "NightBox");
  form->addRow("", NightBox);
  FormatBox = Named(new QComboBox(this), "FormatBox");
  FormatBox->addItems({"PNG", "WebP (lossless)", "Vector drawable (from an SVG)"});
  form->addRow("Format:", FormatBox);

  // Light and night side by side, Android 12 above the older window
  // background, the logo file beside them: the dialog fits a 1024 x 768 screen.
  Preview = Named(new TIconPreview(this, 3), "Preview");
  NoteLabel = Named(new QLabel(this), "NoteLabel");
  NoteLabel->setWordWrap(true);
  auto* previewColumn = new QVBoxLayout;
  previewColumn->addWidget(Preview, 1);
  previewColumn->addWidget(NoteLabel);
  auto* top = new QHBoxLayout;
  top->addLayout(form);
  top->addLayout(previewColumn, 1);

  const TWriteControls lower = LayOutWriteControls(*this, top);
  FilesView = lower.FilesView;
  StatusLabel = lower.StatusLabel;
  WriteButton = lower.WriteButton;

  ImageDialog = new TOpenPictureDialog(this);
  ImageDialog->SetFilter(SetImageFilter);
  MakeWriteTheDefault(*this, *WriteButton);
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
  return CaptionedPictures(*Preview);
}

void TSplashScreenDialog::SetBackgroundColour(const std::string& Colour)
{
  TakeColour(FColour, *ColourButton, Colour);
}

void TSplashScreenDialog::SetIconBackgroundColour(const std::string& Colour)
{
  TakeColour(FIconColour, *IconColourButton, Colour);
}

void TSplashScreenDialog::TakeColour(std::string& Field, QPushButton& Button, const std::string& Colour)
{
  if (!IsIconColour(Colour))
    return;
  Field = Colour;
  PaintColourButton(Button, Colour);
  SettingChanged();
}

void TSplashScreenDialog::ChooseColour(std::string& Colour, QPushButton& Button, const char* Title)
{
  const QColor colour = QColorDialog::getColor(QColor(QString::fromStdString(Colour)), this, Title);
  if (colour.isValid())
    TakeColour(Colour, Button, colour.name(QColor::HexRgb).toUpper().toStdString());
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
  QString note;
  if (FFailure.empty()) {
    const TSplashSetting setting = Request().Setting;
    const TScreens screens = LightAndNight(setting, FResources);
    pictures.push_back({"Android 12 and later, light", PhoneScreen(FSources, screens.Light, true)});
    pictures.push_back({"Android 12 and later, night", PhoneScreen(FSources, screens.Night, true)});
    TSplashFile logo;
    logo.Width = logo.Height = PreviewSide;
    logo.Density = dpiMedium;
    // The logo file as written, at the preview's scale, with the circle it must keep inside.
    TSplashSetting scaled = setting;
    scaled.LogoDp = setting.LogoDp * PreviewSide / SplashCanvasDp(setting);
    pictures.push_back(
        {"Logo and circle", WithCircle(ToImage(OnChecks(RenderSplashFile(logo, FSources, scaled))), setting)});
    pictures.push_back({"Before Android 12, light", PhoneScreen(FSources, screens.Light, false)});
    pictures.push_back({"Before Android 12, night", PhoneScreen(FSources, screens.Night, false)});
    note = QString::fromStdString(screens.Note);
    status = LogoOutsideWarning(FSources.Logo, setting);
  }
  Preview->SetPictures(std::move(pictures));
  NoteLabel->setText(note);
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
  FilesView->setPlainText(PlannedFilesText(
      FProject, [&](IRunFrontEnd& frontEnd) { return RunSplash(request, FSources, frontEnd); },
      [](const TSplashFile& file) { return QString("%1 x %2").arg(file.Width).arg(file.Height); }));
}

bool TSplashScreenDialog::WriteSplash()
{
  TDialogFrontEnd frontEnd("the splash screen");
  const std::optional<TSplashOutcome> outcome = WriteWithQuestion(
      frontEnd, [this](IRunFrontEnd& asked) { return RunSplash(Request(), FSources, asked); });
  if (!outcome)
    return false;
  FilesView->setPlainText(WrittenText(FProject, frontEnd));
  RenderPreviews();  // the project's colours are now the ones written
  ShowInformation(WrittenSummary("The splash screen is written", outcome->Files.size(), outcome->Resources,
                                 outcome->Warnings) +
                  "\n\n" + outcome->ThemeAdvice);
  return true;
}

}  // namespace quillfen
