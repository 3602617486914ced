#include "app/LauncherIconDialog.h"

#include "toolkit/WindowHelpers.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>
#include <exception>

namespace quillfen {
namespace {

constexpr int PreviewSide = 96;  // pixels: an icon at xxhdpi, large enough to judge
constexpr TBGRAPixel Dark{0x30, 0x2A, 0x26, 255};
constexpr TBGRAPixel Light{0xF4, 0xEE, 0xE8, 255};
constexpr TBGRAPixel DarkInk{0xF4, 0xDE, 0xC8, 255};
constexpr TBGRAPixel LightInk{0x4A, 0x38, 0x2A, 255};

QImage ToImage(const TAlphaBitmap& Bitmap)
{
  QImage image(reinterpret_cast<const uchar*>(Bitmap.Data()), Bitmap.Width(), Bitmap.Height(), Bitmap.Width() * 4,
               QImage::Format_ARGB32);
  return image.copy();  // the bitmap goes when the preview is drawn again
}

// A file of the set at Side pixels: a canvas of LayerDp of which VisibleDp
// shows, the foreground fitted into BoxDp, as PlanIconFiles lays it out.
TIconFile PreviewFile(TIconFileRole Role, int Side, int LayerDp, int VisibleDp, int BoxDp)
{
  TIconFile file;
  file.Role = Role;
  file.Side = Side;
  file.Layer = Side * LayerDp / VisibleDp;
  file.Box = int(std::nearbyint(float(BoxDp) * float(Side) / float(VisibleDp)));
  return file;
}

// The run's question asked with a box that names the files in the way.
class TDialogFrontEnd : public IRunFrontEnd {
public:
  bool MakeFolders(const TProjectFolders&, TFolderKind) override { return true; }
  bool UseSuggestedName(const std::string&, const std::string&) override { return false; }
  bool ReplaceFiles(const std::vector<TResourceFile>& files) override
  {
    return ShowQuestion("These files would be a second value of the icon's resources:\n\n" + ConflictList(files) +
                        "\n\nWrite the icon and remove them?");
  }
  void FileRemoved(const std::string& path) override { Removed.push_back(path); }

  std::vector<std::string> Removed;  // told with the icon's completion
};

}  // namespace

// The previews in a grid, captions below, the safe zone outlined on the
// masked icons.
class TIconPreview : public QWidget {
public:
  explicit TIconPreview(QWidget* Parent) : QWidget(Parent) { setMinimumSize(5 * 120, 2 * 130); }
  std::vector<std::pair<QString, QImage>> Images;
  int SafeZoneOutlines = 0;  // the first ones carry the outline

protected:
  void paintEvent(QPaintEvent*) override
  {
    QPainter canvas(this);
    for (std::size_t i = 0; i < Images.size(); ++i) {
      const int x = int(i % 5) * 120 + 12;
      const int y = int(i / 5) * 130 + 4;
      canvas.drawImage(x, y, Images[i].second);
      if (int(i) < SafeZoneOutlines) {
        const double safe = double(PreviewSide) * IconSafeZoneDp / IconVisibleDp;
        canvas.setPen(QPen(QColor(0, 150, 255), 1, Qt::DashLine));
        canvas.drawEllipse(QRectF(x + (PreviewSide - safe) / 2, y + (PreviewSide - safe) / 2, safe, safe));
      }
      canvas.setPen(palette().color(QPalette::WindowText));
      canvas.drawText(QRect(x - 10, y + PreviewSide + 2, PreviewSide + 20, 20), Qt::AlignCenter, Images[i].first);
    }
  }
};

TLauncherIconDialog::TLauncherIconDialog(std::string Source, std::string Project, QWidget* Parent)
    : QDialog(Parent), FSource(std::move(Source)), FProject(std::move(Project))
{
  setWindowTitle("Launcher icon");
  BuildControls();
  LoadImages();
  RenderPreviews();
}

TLauncherIconDialog::~TLauncherIconDialog() = default;

void TLauncherIconDialog::BuildControls()
{
  auto* form = new QFormLayout;
  KindBox = new QComboBox(this);
  KindBox->setObjectName("KindBox");
  KindBox->addItems({"Launcher icon", "Notification icon"});
  form->addRow("Kind:", KindBox);
  NameEdit = new QLineEdit("ic_launcher", this);
  NameEdit->setObjectName("NameEdit");
  form->addRow("Name:", NameEdit);
  SizeSlider = new QSlider(Qt::Horizontal, this);
  SizeSlider->setObjectName("SizeSlider");
  SizeSpin = new QSpinBox(this);
  SizeSpin->setObjectName("SizeSpin");
  SizeSlider->setRange(MinForegroundDp, MaxForegroundDp);
  SizeSpin->setRange(MinForegroundDp, MaxForegroundDp);
  SizeSpin->setSuffix(" dp");
  SizeSlider->setValue(DefaultForegroundDp);
  SizeSpin->setValue(DefaultForegroundDp);
  auto* sizeRow = new QHBoxLayout;
  sizeRow->addWidget(SizeSlider, 1);
  sizeRow->addWidget(SizeSpin);
  form->addRow("Foreground size:", sizeRow);
  ColourButton = new QPushButton(this);
  ColourButton->setObjectName("ColourButton");
  BackgroundEdit = new QLineEdit(this);
  BackgroundEdit->setObjectName("BackgroundEdit");
  BackgroundEdit->setPlaceholderText("or an image file");
  auto* backgroundRow = new QHBoxLayout;
  backgroundRow->addWidget(ColourButton);
  backgroundRow->addWidget(BackgroundEdit, 1);
  form->addRow("Background:", backgroundRow);
  MonochromeBox = new QComboBox(this);
  MonochromeBox->setObjectName("MonochromeBox");
  MonochromeBox->addItems({"From the foreground", "None", "Image"});
  MonochromeEdit = new QLineEdit(this);
  MonochromeEdit->setObjectName("MonochromeEdit");
  MonochromeEdit->setPlaceholderText("monochrome image file");
  auto* monochromeRow = new QHBoxLayout;
  monochromeRow->addWidget(MonochromeBox);
  monochromeRow->addWidget(MonochromeEdit, 1);
  form->addRow("Monochrome:", monochromeRow);
  FormatBox = new QComboBox(this);
  FormatBox->setObjectName("FormatBox");
  FormatBox->addItem("PNG");
  FormatBox->addItem("WebP (lossless)");
  form->addRow("Format:", FormatBox);

  Preview = new TIconPreview(this);
  StatusLabel = new QLabel(this);
  StatusLabel->setObjectName("StatusLabel");
  StatusLabel->setWordWrap(true);
  WriteButton = new QPushButton("Write", this);
  WriteButton->setObjectName("WriteButton");
  auto* closeButton = new QPushButton("Close", this);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(StatusLabel, 1);
  buttons->addWidget(WriteButton);
  buttons->addWidget(closeButton);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(Preview);
  layout->addLayout(buttons);

  connect(SizeSlider, &QSlider::valueChanged, SizeSpin, &QSpinBox::setValue);
  connect(SizeSpin, &QSpinBox::valueChanged, SizeSlider, &QSlider::setValue);
  connect(SizeSpin, &QSpinBox::valueChanged, this, [this] { RenderPreviews(); });
  connect(KindBox, &QComboBox::currentIndexChanged, this, [this](int kind) {
    NameEdit->setText(kind == ikLauncher ? "ic_launcher" : "ic_stat_notify");
    SettingChanged();
  });
  connect(MonochromeBox, &QComboBox::currentIndexChanged, this, [this] { SettingChanged(); });
  connect(BackgroundEdit, &QLineEdit::editingFinished, this, [this] { SettingChanged(); });
  connect(MonochromeEdit, &QLineEdit::editingFinished, this, [this] { SettingChanged(); });
  connect(ColourButton, &QPushButton::clicked, this, [this] { ChooseColour(); });
  connect(WriteButton, &QPushButton::clicked, this, [this] { WriteIcon(); });
  connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
  SetBackgroundColour(FColour);
}

TIconRequest TLauncherIconDialog::Request() const
{
  TIconRequest request;
  TIconSetting& setting = request.Setting;
  setting.Kind = TIconKind(KindBox->currentIndex());
  setting.Name = NameEdit->text().trimmed().toStdString();
  setting.ForegroundDp = SizeSpin->value();
  setting.BackgroundColour = FColour;
  request.BackgroundImage = BackgroundEdit->text().trimmed().toStdString();
  setting.BackgroundImage = !request.BackgroundImage.empty();
  setting.Monochrome = std::array{mkAuto, mkNone, mkImage}[std::size_t(MonochromeBox->currentIndex())];
  setting.Extension = CopyFormatExtensions[FormatBox->currentIndex() == 1 ? ifWebp : ifPng];
  request.MonochromeImage = MonochromeEdit->text().trimmed().toStdString();
  request.Source = FSource;
  request.Project = FProject;
  return request;
}

const std::vector<std::pair<QString, QImage>>& TLauncherIconDialog::Previews() const { return Preview->Images; }

void TLauncherIconDialog::SetBackgroundColour(const std::string& Colour)
{
  if (!IsIconColour(Colour))
    return;
  FColour = Colour;
  ColourButton->setText(QString::fromStdString(Colour));
  ColourButton->setStyleSheet(QString("background-color: %1").arg(QString::fromStdString(Colour)));
  RenderPreviews();
}

void TLauncherIconDialog::ChooseColour()
{
  const QColor colour = QColorDialog::getColor(QColor(QString::fromStdString(FColour)), this, "Background colour");
  if (colour.isValid())
    SetBackgroundColour(colour.name(QColor::HexRgb).toUpper().toStdString());
}

void TLauncherIconDialog::SettingChanged()
{
  const bool launcher = KindBox->currentIndex() == ikLauncher;
  for (QWidget* control : std::initializer_list<QWidget*>{SizeSlider, SizeSpin, ColourButton, BackgroundEdit,
                                                          MonochromeBox, MonochromeEdit, FormatBox})
    control->setEnabled(launcher);
  MonochromeEdit->setEnabled(launcher && MonochromeBox->currentIndex() == mkImage);
  LoadImages();
  RenderPreviews();
}

void TLauncherIconDialog::LoadImages()
{
  FFailure.clear();
  try {
    FSources = LoadIconSources(Request());
  } catch (const std::exception& error) {
    FFailure = error.what();
  }
}

void TLauncherIconDialog::RenderPreviews()
{
  if (!Preview)
    return;
  Preview->Images.clear();
  Preview->SafeZoneOutlines = 0;
  StatusLabel->setText(QString::fromStdString(FFailure));
  if (FFailure.empty()) {
    const TIconRequest request = Request();
    const TIconSetting& setting = request.Setting;
    const auto add = [this](const char* caption, const TAlphaBitmap& bitmap) {
      Preview->Images.emplace_back(caption, ToImage(bitmap));
    };
    if (setting.Kind == ikNotification) {
      TAlphaBitmap bar = FilledBitmap(PreviewSide, PreviewSide, Dark);
      DrawOver(bar, RenderIconFile(PreviewFile(irNotification, PreviewSide, NotificationIconDp, NotificationIconDp,
                                               NotificationPictureDp),
                                   FSources, setting));
      add("Status bar", bar);
    } else {
      const std::pair<const char*, TIconMask> masks[] = {
          {"Circle", imCircle}, {"Squircle", imSquircle}, {"Rounded square", imRoundedSquare}, {"Square", imSquare}};
      for (const auto& [caption, mask] : masks)
        add(caption, RenderMaskedIcon(FSources, setting, mask, PreviewSide));
      Preview->SafeZoneOutlines = 4;
      add("Play Store",
          RenderIconFile(PreviewFile(irPlayStore, PreviewSide, IconLayerDp, IconVisibleDp, setting.ForegroundDp),
                         FSources, setting));
      add("Themed, dark", RenderThemedIcon(FSources, setting, DarkInk, Dark, PreviewSide));
      add("Themed, light", RenderThemedIcon(FSources, setting, LightInk, Light, PreviewSide));
      for (const auto& [caption, role] : {std::pair{"Legacy", irLegacy}, std::pair{"Legacy round", irLegacyRound}})
        add(caption, RenderIconFile(PreviewFile(role, PreviewSide, IconLayerDp, IconVisibleDp, setting.ForegroundDp),
                                    FSources, setting));
    }
  }
  WriteButton->setEnabled(FFailure.empty());
  Preview->update();
}

bool TLauncherIconDialog::WriteIcon()
{
  TDialogFrontEnd frontEnd;
  TIconOutcome outcome;
  try {
    outcome = RunIconSet(Request(), FSources, frontEnd);
  } catch (const std::exception& error) {
    ShowError(error.what());
    return false;
  }
  if (outcome.Failure) {
    ShowError(outcome.Failure->Message + ":\n" + outcome.Failure->Cause);
    return false;
  }
  std::string text = "The icon is written: " + std::to_string(outcome.Files.size()) + " files in \"" +
                     outcome.Resources + "\".";
  for (const std::string& warning : outcome.Warnings)
    text += "\n\n" + warning + ".";
  if (!outcome.ManifestAdvice.empty())
    text += "\n\n" + outcome.ManifestAdvice + ".";
  for (std::size_t i = 0; i < frontEnd.Removed.size(); ++i)
    text += (i == 0 ? "\n\nRemoved, as the icon replaces them:\n" : "\n") + frontEnd.Removed[i];
  ShowInformation(text);
  return true;
}

}  // namespace quillfen
