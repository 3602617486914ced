/*
 * Runs the window where a user sets up an Android launcher or notification icon, sees it drawn
 * under various masks and platforms, and writes it into the project. SettingChanged is the centre:
 * it enables the controls, loads and checks the sources, draws the previews and lists the files,
 * in that order, because the later steps read the FFailure, FSources and FVectorPlan that loading
 * leaves behind. A change of size or colour redraws the previews alone. Request builds a new
 * request from the widgets whenever one is needed, so they hold the settings between calls. The
 * list and the writing go through the same run functions, the list with DryRun set, and a
 * non-empty FFailure disables Write.
 */
#include "app/LauncherIconDialog.h"

#include "app/SetDialogParts.h"
#include "app/SplashScreenDialog.h"
#include "android/ProjectFolders.h"
#include "android/Qualifiers.h"
#include "platforms/WebManifest.h"
#include "vector/VectorImage.h"
#include "vector/VectorPath.h"

#include "toolkit/Dialogs.h"
#include "toolkit/WindowHelpers.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>

namespace quillfen {
namespace {

constexpr int PreviewSide = 96;  // pixels: an icon at xxhdpi, large enough to judge
constexpr TBGRAPixel Dark{0x30, 0x2A, 0x26, 255};
constexpr TBGRAPixel Light{0xF4, 0xEE, 0xE8, 255};
constexpr TBGRAPixel DarkInk{0xF4, 0xDE, 0xC8, 255};
constexpr TBGRAPixel LightInk{0x4A, 0x38, 0x2A, 255};
// iOS's home screen in the dark: the backdrop behind a dark or tinted icon,
// and a tint a user might choose.
constexpr QRgb IosBackdrop = qRgb(0x1C, 0x1C, 0x1E);
constexpr QRgb IosTint = qRgb(0xFF, 0xB8, 0x4D);
// iOS's icon shape as a rounded rect: a continuous-corner square's radius is
// close to this share of its side.
constexpr double IosCornerShare = 0.2237;
constexpr int MaxPercent = 100;
constexpr int VectorFormatIndex = 2;  // the format box's item after PNG and WebP

// A file of the set at Side pixels: a canvas of LayerDp of which VisibleDp
// shows, the foreground fitted into BoxDp, as PlanIconFiles lays it out.
TIconFile PreviewFile(TIconFileRole Role, int Side, int LayerDp, int VisibleDp, int BoxDp)
{
  // With 108 dp of layer, 72 dp visible and 96 pixels, Layer is 96 * 108 / 72 = 144 and a 66 dp
  // box becomes 88 pixels. When LayerDp equals VisibleDp, Layer is just Side and nothing is
  // cropped.
  TIconFile file;
  file.Role = Role;
  file.Side = Side;
  file.Layer = Side * LayerDp / VisibleDp;
  file.Box = int(std::nearbyint(float(BoxDp) * float(Side) / float(VisibleDp)));
  return file;
}

// The whole 108 dp square of background and foreground, as no mask shows it.
TAlphaBitmap FullBleedLayers(const TIconSources& Sources, const TIconSetting& Setting, int Side)
{
  // The layer size is passed as the visible size too, so all of it lands in Side pixels: a 66 dp
  // foreground takes 59 of 96 here, against 88 in the masked previews. The background goes first
  // because the foreground is drawn over it.
  TAlphaBitmap layers = RenderIconFile(PreviewFile(irBackground, Side, IconLayerDp, IconLayerDp, 0), Sources, Setting);
  DrawOver(layers, RenderIconFile(PreviewFile(irForeground, Side, IconLayerDp, IconLayerDp, Setting.ForegroundDp),
                                  Sources, Setting));
  return layers;
}

// The vector notification icon on the status bar's dark square, as wide as
// the square shows 24 dp: the file's own drawing, not the source's.
QImage VectorOnBar(const TVectorDrawable& Vector, int Side)
{
  QImage bar = ToImage(FilledBitmap(Side, Side, Dark));
  // The longer side sets the scale, so the drawing keeps its proportions: 24 x 12 dp on 96 pixels
  // gives a scale of 4, a 96 x 48 picture and 24 pixels free above and below. The 1.0 keeps a
  // drawing without a size from dividing by zero, and the clamps below keep each side at 1 pixel
  // or more.
  const double scale = double(Side) / std::max({Vector.WidthDp, Vector.HeightDp, 1.0});
  const int width = std::clamp(int(std::lround(Vector.WidthDp * scale)), 1, Side);
  const int height = std::clamp(int(std::lround(Vector.HeightDp * scale)), 1, Side);
  const QImage drawn = ToImage(TVectorImage(Vector.Xml).Image().Render(width, height));
  QPainter painter(&bar);
  painter.drawImage(QPoint((Side - width) / 2, (Side - height) / 2), drawn);
  return bar;
}

// Picture cut to Shape (in its own pixels), antialiased; clear outside it.
QImage CutTo(const QImage& Picture, const QPainterPath& Shape)
{
  QImage cut(Picture.size(), QImage::Format_ARGB32_Premultiplied);
  cut.fill(Qt::transparent);
  QPainter painter(&cut);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  // Painting the shape with the picture as its brush lets the antialiasing hint soften the edge.
  // The brush starts at the image's origin, so each pixel stays where it was in Picture.
  painter.setBrush(QBrush(Picture));
  painter.drawPath(Shape);
  // Drawing ends before the pixels are read for the conversion.
  painter.end();
  return cut.convertToFormat(QImage::Format_ARGB32);
}

QImage IosShape(const QImage& Picture)
{
  // The width serves as both sides, so Picture has to be square. At 96 pixels the corner radius is
  // about 21.5.
  const double side = Picture.width();
  QPainterPath shape;
  shape.addRoundedRect(QRectF(0, 0, side, side), side * IosCornerShare, side * IosCornerShare);
  return CutTo(Picture, shape);
}

// Icon over iOS's dark backdrop.
QImage OnIosBackdrop(const QImage& Icon)
{
  // The backdrop is opaque and laid first, so it shows through wherever Icon is clear.
  QImage dark(Icon.size(), QImage::Format_ARGB32_Premultiplied);
  dark.fill(IosBackdrop);
  QPainter painter(&dark);
  painter.drawImage(0, 0, Icon);
  painter.end();
  return dark;
}

// The tinted icon as iOS shows it: each grey level the tint's share over
// the dark backdrop, black the backdrop itself.
QImage Tinted(const QImage& Grey)
{
  // ARGB32 keeps colour and alpha apart, so the level below can multiply them; in a premultiplied
  // format the alpha would count twice. Grey itself stays as it was, since scanLine detaches the
  // copy before it is changed.
  QImage tinted = Grey.convertToFormat(QImage::Format_ARGB32);
  // Adding 127 rounds to the nearest value. For red, level 128 gives (28 * 127 + 255 * 128 + 127)
  // / 255 = 142, about halfway between backdrop and tint.
  const auto mix = [](int backdrop, int tint, int level) { return (backdrop * (255 - level) + tint * level + 127) / 255; };
  for (int y = 0; y < tinted.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(tinted.scanLine(y));
    for (int x = 0; x < tinted.width(); ++x) {
      // A clear pixel gets level 0 whatever its colour, and so becomes plain backdrop.
      const int level = qGray(row[x]) * qAlpha(row[x]) / 255;
      row[x] = qRgb(mix(qRed(IosBackdrop), qRed(IosTint), level), mix(qGreen(IosBackdrop), qGreen(IosTint), level),
                    mix(qBlue(IosBackdrop), qBlue(IosTint), level));
    }
  }
  return tinted;
}

// The maskable icon as the smallest mask shows it: the circle of its safe
// zone, drawn as large as the other previews.
QImage MaskableInCircle(const TIconSources& Sources, const TIconSetting& Setting, int Side)
{
  // The icon is drawn larger, so that its safe zone alone fills Side. With a fraction of 0.8, a
  // side of 96 needs a 120 pixel icon, and a margin of 12 is cut from each edge.
  const int whole = int(std::lround(Side / MaskableSafeFraction));
  const QImage icon = ToImage(RenderWebIcon(true, Sources, Setting, whole));
  const int margin = (whole - Side) / 2;
  QPainterPath circle;
  circle.addEllipse(QRectF(0, 0, Side, Side));
  return CutTo(icon.copy(margin, margin, Side, Side), circle);
}

// Only the first URL of a drag counts. An empty result stands for no file at all as well as for a
// web address, and the callers treat both as nothing to take.
QString LocalFile(const QMimeData& Data)
{
  const QList<QUrl> urls = Data.urls();
  return !urls.isEmpty() && urls.front().isLocalFile() ? urls.front().toLocalFile() : QString();
}

// A field wide enough for its whole placeholder, which says what it takes.
void FitPlaceholder(QLineEdit& Field)
{
  constexpr int Margins = 16;  // the frame and the text's margins
  // The placeholder is measured in the field's current font, so it must be set before this is
  // called.
  Field.setMinimumWidth(Field.fontMetrics().horizontalAdvance(Field.placeholderText()) + Margins);
}

QToolButton* BrowseButton(QWidget* Parent, const char* Name, const char* Tip)
{
  auto* button = new QToolButton(Parent);
  button->setObjectName(Name);
  button->setText("...");
  button->setToolTip(Tip);
  return button;
}

}  // namespace

// FPlatforms is worked out from the member FProject because the parameter has been moved from by
// then. FProject must therefore be declared ahead of FPlatforms in the class.
TLauncherIconDialog::TLauncherIconDialog(std::string Source, std::string Project, QWidget* Parent)
    : QDialog(Parent), FSource(std::move(Source)), FProject(std::move(Project)),
      FPlatforms(FindAppPlatforms(FProject))
{
  setWindowTitle("Launcher icon");
  setAcceptDrops(true);
  BuildControls();
  // Connected after the controls have their defaults, so that filling them sets off no handler.
  // The SettingChanged that follows then brings previews, list and buttons to their first state in
  // one go.
  ConnectControls();
  SettingChanged();
}

TLauncherIconDialog::~TLauncherIconDialog() = default;

void TLauncherIconDialog::BuildControls()
{
  auto* form = new QFormLayout;
  KindBox = Named(new QComboBox(this), "KindBox");
  // The items stand in the order of TIconKind, because Request casts the index to it.
  KindBox->addItems({"Launcher icon", "Notification icon"});
  form->addRow("Kind:", KindBox);
  NameEdit = Named(new QLineEdit("ic_launcher", this), "NameEdit");
  form->addRow("Name:", NameEdit);
  SizeSlider = Named(new QSlider(Qt::Horizontal, this), "SizeSlider");
  SizeSpin = Named(new QSpinBox(this), "SizeSpin");
  // The ranges come before the values: both widgets start at 0 to 99, and a value outside the
  // range in force would be clamped.
  SizeSlider->setRange(MinForegroundDp, MaxForegroundDp);
  SizeSpin->setRange(MinForegroundDp, MaxForegroundDp);
  SizeSlider->setValue(DefaultForegroundDp);
  SizeSpin->setValue(DefaultForegroundDp);
  SizeUnitBox = Named(new QComboBox(this), "SizeUnitBox");
  SizeUnitBox->addItems({"dp", "% of the layer"});
  form->addRow("Foreground size:", ControlRow({SizeSlider, SizeSpin, SizeUnitBox}, SizeSlider));
  TrimBox = Named(new QCheckBox("Trim the source's transparent margin", this), "TrimBox");
  form->addRow("", TrimBox);
  ColourButton = Named(new QPushButton(this), "ColourButton");
  BackgroundEdit = Named(new QLineEdit(this), "BackgroundEdit");
  BackgroundEdit->setPlaceholderText("or an image file");
  BackgroundButton = BrowseButton(this, "BackgroundButton", "Choose a background image");
  form->addRow("Background:", ControlRow({ColourButton, BackgroundEdit, BackgroundButton}, BackgroundEdit));
  MonochromeBox = Named(new QComboBox(this), "MonochromeBox");
  // Request maps these items through an array of its own, but TakeImage and EnableControls compare
  // the index with mkImage directly. Moving "Image" means changing all three.
  MonochromeBox->addItems({"From the foreground", "None", "Image"});
  MonochromeEdit = Named(new QLineEdit(this), "MonochromeEdit");
  MonochromeEdit->setPlaceholderText("monochrome image file");
  FitPlaceholder(*MonochromeEdit);
  MonochromeButton = BrowseButton(this, "MonochromeButton", "Choose a monochrome image");
  form->addRow("Monochrome:", ControlRow({MonochromeBox, MonochromeEdit, MonochromeButton}, MonochromeEdit));
  LegacyShapeBox = Named(new QComboBox(this), "LegacyShapeBox");
  // Request casts this index to TLegacyShape, so the items must follow that enum's order.
  LegacyShapeBox->addItems({"Square", "Rounded square", "Circle", "None"});
  LegacyShapeBox->setCurrentIndex(lsRoundedSquare);
  LegacyBackgroundEdit = Named(new QLineEdit(this), "LegacyBackgroundEdit");
  LegacyBackgroundEdit->setPlaceholderText("#RRGGBB, or the layers'");
  LegacyBackgroundEdit->setToolTip("The colour #RRGGBB behind the legacy icons; empty: the layers' background");
  FitPlaceholder(*LegacyBackgroundEdit);
  form->addRow("Legacy icon:", ControlRow({LegacyShapeBox, LegacyBackgroundEdit}, LegacyBackgroundEdit));
  LegacyBox = Named(new QCheckBox("Legacy", this), "LegacyBox");
  LegacyBox->setToolTip("The legacy icons for devices before Android 8.0, when the module's minimum SDK is below 26");
  RoundBox = Named(new QCheckBox("Round", this), "RoundBox");
  PlayStoreBox = Named(new QCheckBox("Play Store", this), "PlayStoreBox");
  for (QCheckBox* box : {LegacyBox, RoundBox, PlayStoreBox})
    box->setChecked(true);
  form->addRow("Icons:", ControlRow({LegacyBox, RoundBox, PlayStoreBox}, nullptr));
  FormatBox = Named(new QComboBox(this), "FormatBox");
  // Code elsewhere goes by position: index 1 is WebP, and VectorFormatIndex is the third item. A
  // format put in between would shift both.
  FormatBox->addItem("PNG");
  FormatBox->addItem("WebP (lossless)");
  // Its text follows the kind: a launcher icon's layers, or the whole notification icon.
  FormatBox->addItem("Vector layers");
  form->addRow("Format:", FormatBox);
  NightBox = Named(new QCheckBox("Night", this), "NightBox");
  NightBox->setToolTip("The set for night mode: folders with -night, over the plain set");
  QualifierEdit = Named(new QLineEdit(this), "QualifierEdit");
  QualifierEdit->setPlaceholderText("qualifiers: ldrtl, land...");
  QualifierEdit->setToolTip("Other qualifiers of the set's folders, separated by spaces or commas");
  FitPlaceholder(*QualifierEdit);
  form->addRow("Variant:", ControlRow({NightBox, QualifierEdit}, QualifierEdit));
  SourceSetBox = Named(new QComboBox(this), "SourceSetBox");
  SourceSetBox->setToolTip("The module's source set that gets the files: main, or a product flavour's or build "
                           "type's (src/<name>/res, made when missing)");
  {
    std::vector<std::string> modules;
    // The list of modules is filled by the call but not used here. With no resource folder or no
    // source set found, the box still offers "main", so it has an entry at index 0, which Request
    // takes as the module's own set.
    const std::string resources = FindResourceFolder(FProject, {}, modules);
    std::vector<std::string> names = resources.empty() ? std::vector<std::string>{} : SourceSetNames(resources);
    if (names.empty())
      names.emplace_back("main");
    for (const std::string& name : names)
      SourceSetBox->addItem(QString::fromStdString(name));
  }
  form->addRow("Source set:", SourceSetBox);
  GuidesBox = Named(new QCheckBox("Safe zone and grid", this), "GuidesBox");
  // This has to agree with the preview's own starting value, which is also on: the connection
  // passes on later toggles, not the state at the start.
  GuidesBox->setChecked(true);
  FullBleedBox = Named(new QCheckBox("Full-bleed layers", this), "FullBleedBox");
  form->addRow("Preview:", ControlRow({GuidesBox, FullBleedBox}, nullptr));

  // Four to a row: beside the form, the dialog fits a 1024 x 768 screen.
  Preview = Named(new TIconPreview(this, 4), "Preview");
  NoteLabel = Named(new QLabel(this), "NoteLabel");
  NoteLabel->setWordWrap(true);
  NoteLabel->hide();
  auto* previewColumn = new QVBoxLayout;
  previewColumn->addWidget(Preview);
  previewColumn->addWidget(NoteLabel);
  previewColumn->addStretch(1);
  auto* top = new QHBoxLayout;
  top->addLayout(form);
  top->addLayout(previewColumn, 1);

  const TWriteControls lower = LayOutWriteControls(*this, top);
  FilesView = lower.FilesView;
  StatusLabel = lower.StatusLabel;
  WriteButton = lower.WriteButton;
  // The splash screen shows the same logo at an app's start.
  auto* splashButton = Named(new QPushButton("Splash screen...", this), "SplashButton");
  // The dialog can live on the stack because exec returns only when it is closed. It gets the same
  // source and project, but none of the settings made here.
  connect(splashButton, &QPushButton::clicked, this, [this] {
    TSplashScreenDialog dialog(FSource, FProject, this);
    dialog.exec();
  });
  lower.Buttons->insertWidget(0, splashButton);
  // Tab follows the row from the left: the list, then this button, then Write and Close.
  setTabOrder(FilesView, splashButton);
  setTabOrder(splashButton, WriteButton);

  // The image fields take files only through the dialog's own drop, never as text.
  BackgroundEdit->setAcceptDrops(false);
  MonochromeEdit->setAcceptDrops(false);
  ImageDialog = new TOpenPictureDialog(this);
  ImageDialog->SetFilter(SetImageFilter);
  MakeWriteTheDefault(*this, *WriteButton);
  // Comes last because it also draws the previews, which use the preview, both labels and the
  // Write button made above.
  SetBackgroundColour(FColour);
}

void TLauncherIconDialog::ConnectControls()
{
  const auto changed = [this] { SettingChanged(); };
  // Slider and spin box drive each other without looping, because setting a value that is already
  // there emits nothing. Only the spin box starts a redraw, so moving either one draws once.
  connect(SizeSlider, &QSlider::valueChanged, SizeSpin, &QSpinBox::setValue);
  connect(SizeSpin, &QSpinBox::valueChanged, SizeSlider, &QSlider::setValue);
  connect(SizeSpin, &QSpinBox::valueChanged, this, [this] { RenderPreviews(); });
  connect(SizeUnitBox, &QComboBox::currentIndexChanged, this, [this] { SizeUnitChanged(); });
  // Changing the kind replaces the name, even one the user typed. setText does not emit
  // editingFinished, so the refresh is called here.
  connect(KindBox, &QComboBox::currentIndexChanged, this, [this](int kind) {
    NameEdit->setText(kind == ikLauncher ? "ic_launcher" : "ic_stat_notify");
    SettingChanged();
  });
  for (QComboBox* box : {MonochromeBox, LegacyShapeBox, FormatBox, SourceSetBox})
    connect(box, &QComboBox::currentIndexChanged, this, changed);
  for (QCheckBox* box : {TrimBox, LegacyBox, RoundBox, PlayStoreBox, FullBleedBox, NightBox})
    connect(box, &QCheckBox::toggled, this, changed);
  // The guides are painted over finished pictures, so a toggle needs a repaint but no new
  // rendering.
  connect(GuidesBox, &QCheckBox::toggled, Preview, &TIconPreview::SetGuides);
  // editingFinished comes on Enter or when the field loses focus. Acting on each keystroke would
  // reload the image files and plan the run again for half-typed names and paths.
  for (QLineEdit* field : {NameEdit, BackgroundEdit, MonochromeEdit, LegacyBackgroundEdit, QualifierEdit})
    connect(field, &QLineEdit::editingFinished, this, changed);
  connect(ColourButton, &QPushButton::clicked, this, [this] { ChooseColour(); });
  connect(BackgroundButton, &QToolButton::clicked, this, [this] { ChooseImage(*BackgroundEdit); });
  connect(MonochromeButton, &QToolButton::clicked, this, [this] { ChooseImage(*MonochromeEdit); });
  connect(WriteButton, &QPushButton::clicked, this, [this] { WriteIcon(); });
}

TIconRequest TLauncherIconDialog::Request() const
{
  TIconRequest request;
  TIconSetting& setting = request.Setting;
  setting.Kind = TIconKind(KindBox->currentIndex());
  setting.Name = NameEdit->text().trimmed().toStdString();
  // FPercent is the unit the number is in now, and it can differ from the box for a moment:
  // SizeUnitChanged calls this after the box has switched but before the number has been
  // converted.
  setting.ForegroundDp = FPercent ? ForegroundDpFromPercent(float(SizeSpin->value())) : SizeSpin->value();
  // Trimming cuts pixels: a vector is converted as it is, as the command has it.
  setting.Trim = TrimBox->isChecked() && FormatBox->currentIndex() != VectorFormatIndex;
  setting.BackgroundColour = FColour;
  request.BackgroundImage = BackgroundEdit->text().trimmed().toStdString();
  // The colour is passed on even when an image is given; this flag tells the run that there is an
  // image.
  setting.BackgroundImage = !request.BackgroundImage.empty();
  setting.Monochrome = std::array{mkAuto, mkNone, mkImage}[std::size_t(MonochromeBox->currentIndex())];
  setting.LegacyShape = TLegacyShape(LegacyShapeBox->currentIndex());
  setting.LegacyBackground = LegacyBackgroundEdit->text().trimmed().toStdString();
  setting.Legacy = LegacyBox->isChecked();
  setting.Round = RoundBox->isChecked();
  setting.PlayStore = PlayStoreBox->isChecked();
  // The vector format falls to PNG here too, for those files of the set that remain bitmaps.
  setting.Extension = CopyFormatExtensions[FormatBox->currentIndex() == 1 ? ifWebp : ifPng];
  // Set for a launcher icon's layers only. A vector notification icon takes another path, through
  // VectorRequest.
  setting.Vector = setting.Kind == ikLauncher && FormatBox->currentIndex() == VectorFormatIndex;
  request.MonochromeImage = MonochromeEdit->text().trimmed().toStdString();
  // Vector drawables go into main's drawable/ alone, where every device finds them.
  if (FormatBox->currentIndex() != VectorFormatIndex)
    setting.Qualifiers = GivenQualifiers(nullptr);
  // The first entry is the module's own set (main).
  if (SourceSetBox->currentIndex() > 0 && FormatBox->currentIndex() != VectorFormatIndex)
    request.SourceSet = SourceSetBox->currentText().toStdString();
  request.Source = FSource;
  request.Project = FProject;
  return request;
}

bool TLauncherIconDialog::VectorNotification() const
{
  // Loading, preview, list and writing all ask this to choose between the vector run and the icon
  // set's run, so the four stay in step.
  return KindBox->currentIndex() == ikNotification && FormatBox->currentIndex() == VectorFormatIndex;
}

// What --notification --format vector asks of the vector run: 24 dp, every colour white.
TVectorRequest TLauncherIconDialog::VectorRequest() const
{
  TVectorRequest request;
  request.Source = FSource;
  request.Project = FProject;
  // A notification icon has a fixed size, so the foreground size set in the dialog plays no part.
  request.Size = NotificationIconDp;
  request.Units = ukDp;
  request.White = true;
  // An empty name is the source's, as without --name.
  if (const QString name = NameEdit->text().trimmed(); !name.isEmpty())
    request.Name = name.toStdString();
  return request;
}

TQualifiers TLauncherIconDialog::GivenQualifiers(std::string* Error) const
{
  // With Night ticked and "ldrtl, land" typed, the words collected are night, ldrtl and land.
  // OrderQualifiers then arranges them or throws if it cannot accept them.
  std::vector<std::string> given;
  if (NightBox->isChecked())
    given.emplace_back("night");
  for (const QString& word : QualifierEdit->text().split(QRegularExpression("[\\s,]+"), Qt::SkipEmptyParts))
    given.push_back(word.toStdString());
  try {
    return OrderQualifiers(given);
  } catch (const std::invalid_argument& error) {
    if (Error != nullptr)
      *Error = std::string("The qualifiers: ") + error.what();
    // An empty result can mean that nothing was given or that something was wrong. Only a caller
    // that passes Error can tell the two apart.
    return {};
  }
}

std::vector<std::pair<QString, QImage>> TLauncherIconDialog::Previews() const
{
  return CaptionedPictures(*Preview);
}

void TLauncherIconDialog::SetBackgroundColour(const std::string& Colour)
{
  // Text that is not a colour is ignored and the former colour stays, so FColour is fit for a
  // request without another test.
  if (!IsIconColour(Colour))
    return;
  FColour = Colour;
  PaintColourButton(*ColourButton, Colour);
  RenderPreviews();
}

void TLauncherIconDialog::ChooseColour()
{
  const QColor colour = QColorDialog::getColor(QColor(QString::fromStdString(FColour)), this, "Background colour");
  // A cancelled dialog gives an invalid colour, which changes nothing. Otherwise the name is put
  // in capitals, as in #1A2B3C.
  if (colour.isValid())
    SetBackgroundColour(colour.name(QColor::HexRgb).toUpper().toStdString());
}

void TLauncherIconDialog::ChooseImage(QLineEdit& Field)
{
  const QString current = Field.text().trimmed();
  // The picker opens beside the image already named in the field; an empty string leaves the
  // choice of folder to it.
  ImageDialog->InitialDir = current.isEmpty() ? QString() : QFileInfo(current).absolutePath();
  if (ImageDialog->Execute())
    TakeImage(Field, ImageDialog->FileName);
}

// A monochrome image chosen means "Image" is chosen too.
void TLauncherIconDialog::TakeImage(QLineEdit& Field, const QString& Path)
{
  Field.setText(Path);
  // setText alone refreshes nothing, so one of the two branches must. With "Image" already chosen,
  // setting the same index would emit no signal, hence the direct call.
  if (&Field == MonochromeEdit && MonochromeBox->currentIndex() != mkImage)
    MonochromeBox->setCurrentIndex(mkImage);  // which refreshes
  else
    SettingChanged();
}

// The number keeps the size it stands for, in the new unit.
void TLauncherIconDialog::SizeUnitChanged()
{
  // The size is read in dp while FPercent still names the old unit. Were the flag changed first,
  // 66 dp would be taken as 66 percent.
  const int dp = Request().Setting.ForegroundDp;
  FPercent = SizeUnitBox->currentIndex() == 1;
  const int maximum = FPercent ? MaxPercent : MaxForegroundDp;
  // For a layer of 108 dp, 66 dp is 61.1 percent, shown as 61.
  const int value = FPercent ? int(std::nearbyint(float(dp) * 100.0f / float(IconLayerDp))) : dp;
  // Changing a range can clamp the value and emit a signal, which would pass between slider and
  // spin box and redraw with a half-changed pair. Both stay silent until their values are set, and
  // the previews are drawn once at the end.
  const QSignalBlocker sliderQuiet(SizeSlider);
  const QSignalBlocker spinQuiet(SizeSpin);
  SizeSlider->setRange(MinForegroundDp, maximum);
  SizeSpin->setRange(MinForegroundDp, maximum);
  SizeSlider->setValue(value);
  SizeSpin->setValue(value);
  RenderPreviews();
}

void TLauncherIconDialog::SettingChanged()
{
  // The order matters: LoadImages decides FFailure, RenderPreviews shows it and sets the Write
  // button, and ListPlannedFiles leaves the list empty when there is one.
  EnableControls();
  LoadImages();
  RenderPreviews();
  ListPlannedFiles();
}

// A disabled field takes no focus, so what it holds cannot look as if it counted.
void TLauncherIconDialog::EnableControls()
{
  const bool launcher = KindBox->currentIndex() == ikLauncher;
  // These belong to a launcher icon alone. Turning them off leaves their contents in place, so
  // they are back when the user returns to that kind.
  for (QWidget* control : std::initializer_list<QWidget*>{
           SizeSlider, SizeSpin, SizeUnitBox, ColourButton, BackgroundEdit, BackgroundButton, MonochromeBox, LegacyBox, RoundBox, PlayStoreBox, FullBleedBox})
    control->setEnabled(launcher);
  FormatBox->setItemText(VectorFormatIndex, launcher ? "Vector layers" : "Vector drawable");
  FormatBox->setItemData(VectorFormatIndex,
                         launcher ? "The foreground and monochrome layers as vector drawables; the rest stays PNG"
                                  : "One white 24 dp drawable/NAME.xml from an SVG or a vector drawable",
                         Qt::ToolTipRole);
  // What a vector leaves out: it is converted as it is, into main's drawable/.
  const bool vector = FormatBox->currentIndex() == VectorFormatIndex;
  // Disabled controls keep their values, so Request must leave out trimming, qualifiers and source
  // set for a vector by itself. A change to this list needs the matching change there.
  for (QWidget* control : std::initializer_list<QWidget*>{TrimBox, NightBox, QualifierEdit, SourceSetBox})
    control->setEnabled(!vector);
  // The field and its button go together: a button that opens a file for a disabled field would mislead.
  MonochromeEdit->setEnabled(launcher && MonochromeBox->currentIndex() == mkImage);
  MonochromeButton->setEnabled(MonochromeEdit->isEnabled());
  const bool legacy = launcher && LegacyBox->isChecked();
  LegacyShapeBox->setEnabled(legacy);
  // The legacy background shows on the round icon too, whatever the shape.
  LegacyBackgroundEdit->setEnabled(legacy && (LegacyShapeBox->currentIndex() != lsNone || RoundBox->isChecked()));
}

void TLauncherIconDialog::LoadImages()
{
  // Both are cleared first, so that a fault or a plan from the last settings cannot outlive them.
  FFailure.clear();
  FVectorPlan.reset();
  const TIconRequest request = Request();
  if (QString::fromStdString(request.Source).trimmed().isEmpty()) {
    FSources = {};
    FFailure = "Choose a source image first";
    return;
  }
  // If loading throws, FSources keeps its previous images. They are not drawn, because FFailure is
  // set and RenderPreviews then shows no pictures.
  try {
    FSources = LoadIconSources(request);
  } catch (const std::exception& error) {
    FFailure = error.what();
    return;
  }
  // The vector run makes its own checks in PlanVector, so the icon set's checks below are left
  // out.
  if (VectorNotification()) {
    if (FSources.Foreground.IsSvg())
      PlanVector();
    else
      FFailure = "A vector notification icon is made from an SVG or a vector drawable source";
    return;
  }
  const std::string& legacy = request.Setting.LegacyBackground;
  std::string qualifierError;
  // A vector goes out without qualifiers, so what the disabled field holds must not stop it.
  if (!request.Setting.Vector)
    (void)GivenQualifiers(&qualifierError);
  // The first fault found is the one shown. The checks of what was typed or chosen come before
  // CheckIconSources, which looks at the loaded images.
  if (!qualifierError.empty())
    FFailure = qualifierError;
  else if (request.Setting.Kind == ikLauncher && !legacy.empty() && !IsIconColour(legacy))
    FFailure = "The legacy icon's background \"" + legacy + "\" is not a colour #RRGGBB";
  else if (request.Setting.Vector && !FSources.Foreground.IsSvg())
    FFailure = "Vector layers are made from an SVG or a vector drawable source";
  // The run would refuse it: say why now, rather than after Write.
  else if (const std::optional<TCheckFailure> fault = CheckIconSources(request, FSources))
    FFailure = fault->Message + ": " + fault->Cause + ".";
}

// A source the run cannot convert, or whose vector draws unlike it, stops
// Write now; a stop the project causes shows in the list, as for the sets.
void TLauncherIconDialog::PlanVector()
{
  // A trial run with the settings that WriteVector will use. Its outcome is kept in FVectorPlan,
  // from which both the preview and the list are made.
  TVectorRequest request = VectorRequest();
  request.DryRun = true;
  TPlanFrontEnd frontEnd;
  try {
    FVectorPlan = RunSvgToVector(request, frontEnd);
  } catch (const std::exception& error) {
    FFailure = error.what();
    return;
  }
  // fault refers into FVectorPlan, so the message must be put together before the plan is dropped.
  // A failure of another check stays in the plan for ListPlannedFiles to show.
  if (const std::optional<TCheckFailure>& fault = FVectorPlan->Failure; fault && fault->Check == TRunCheck::Source) {
    FFailure = fault->Message + ": " + fault->Cause + ".";
    FVectorPlan.reset();
  }
}

void TLauncherIconDialog::RenderPreviews()
{
  if (!Preview || !NoteLabel)
    return;
  std::vector<TIconPreview::TPicture> pictures;
  // Set on each call, so an empty FFailure also removes the message of an earlier fault.
  StatusLabel->setText(QString::fromStdString(FFailure));
  QString note;
  if (FFailure.empty()) {
    const TIconRequest request = Request();
    const TIconSetting& setting = request.Setting;
    const auto add = [&pictures](const char* caption, const TAlphaBitmap& bitmap,
                                 TIconPreview::TGuide guide = TIconPreview::gNone) {
      pictures.push_back({caption, ToImage(bitmap), guide});
    };
    if (VectorNotification()) {
      if (FVectorPlan)
        pictures.push_back({"Status bar", VectorOnBar(FVectorPlan->Plan.Vector, PreviewSide)});
    } else if (setting.Kind == ikNotification) {
      // The icon is laid on a dark square because a notification icon is white and would not show
      // on a light one. The layer and visible sizes are equal, so nothing is cropped.
      TAlphaBitmap bar = FilledBitmap(PreviewSide, PreviewSide, Dark);
      DrawOver(bar, RenderIconFile(PreviewFile(irNotification, PreviewSide, NotificationIconDp, NotificationIconDp,
                                               NotificationPictureDp),
                                   FSources, setting));
      add("Status bar", bar);
    } else {
      const std::pair<const char*, TIconMask> masks[] = {
          {"Circle", imCircle}, {"Squircle", imSquircle}, {"Rounded square", imRoundedSquare}, {"Square", imSquare}};
      for (const auto& [caption, mask] : masks)
        add(caption, RenderMaskedIcon(FSources, setting, mask, PreviewSide), TIconPreview::gSafeZone);
      if (setting.PlayStore)
        add("Play Store",
            RenderIconFile(PreviewFile(irPlayStore, PreviewSide, IconLayerDp, IconVisibleDp, setting.ForegroundDp),
                           FSources, setting));
      // The same circle is drawn twice here, as there is no layer to tint. On the light side it
      // gets an outline, like the themed icon it stands in for.
      if (setting.Monochrome == mkNone) {
        // Without a monochrome layer a theming launcher shows the icon in its own colours.
        add("Themed, dark", RenderMaskedIcon(FSources, setting, imCircle, PreviewSide));
        add("Themed, light", RenderMaskedIcon(FSources, setting, imCircle, PreviewSide), TIconPreview::gOutline);
        note = "No monochrome layer: launchers that theme icons show this one in its own colours.";
      } else {
        add("Themed, dark", RenderThemedIcon(FSources, setting, DarkInk, Dark, PreviewSide));
        add("Themed, light", RenderThemedIcon(FSources, setting, LightInk, Light, PreviewSide), TIconPreview::gOutline);
      }
      if (setting.Legacy)
        add("Legacy", RenderIconFile(PreviewFile(irLegacy, PreviewSide, IconLayerDp, IconVisibleDp,
                                                 setting.ForegroundDp),
                                     FSources, setting));
      // The round icon is one of the legacy icons, so ticking Round shows nothing while Legacy is
      // off.
      if (setting.Legacy && setting.Round)
        add("Legacy round", RenderIconFile(PreviewFile(irLegacyRound, PreviewSide, IconLayerDp, IconVisibleDp,
                                                       setting.ForegroundDp),
                                           FSources, setting));
      if (FullBleedBox->isChecked())
        add("Full bleed", FullBleedLayers(FSources, setting, PreviewSide), TIconPreview::gFullBleed);
      // The other platforms' icons from the run's own drawing, cut as their devices cut them.
      if (FPlatforms.Has(apIos)) {
        // Each look is rendered as a full square; the corners are cut afterwards by IosShape.
        const auto ios = [&](TIosLook look) { return ToImage(RenderIosIcon(look, FSources, setting, PreviewSide)); };
        pictures.push_back({"iOS", IosShape(ios(ilLight))});
        // The backdrop goes under the icon before the cut. The other way round, it would fill the
        // corners that the cut had just cleared.
        pictures.push_back({"iOS dark", IosShape(OnIosBackdrop(ios(ilDark)))});
        pictures.push_back({"iOS tinted", IosShape(Tinted(ios(ilTinted)))});
      }
      if (FPlatforms.Has(apWeb)) {
        pictures.push_back({"Web maskable", MaskableInCircle(FSources, setting, PreviewSide)});
        add("Web", RenderWebIcon(false, FSources, setting, PreviewSide));
      }
    }
  }
  // After a fault the list is empty, and passing it on clears the old pictures.
  Preview->SetPictures(std::move(pictures));
  NoteLabel->setText(note);
  NoteLabel->setVisible(!note.isEmpty());
  // Write depends on FFailure alone. A stop caused by the project appears in the list and leaves
  // the button enabled.
  WriteButton->setEnabled(FFailure.empty());
}

// What Write would do, from the run's own plan: every file with its size,
// whether it replaces one, and the files in the way that go.
void TLauncherIconDialog::ListPlannedFiles()
{
  if (!FFailure.empty()) {
    FilesView->clear();
    return;
  }
  if (VectorNotification() && FVectorPlan) {
    const TVectorOutcome& outcome = *FVectorPlan;
    // The run would refuse to go on, so the list gives its reason in place of the files.
    if (outcome.Failure) {
      FilesView->setPlainText(WriteWouldStop(*outcome.Failure));
      return;
    }
    const TVectorDrawable& vector = outcome.Plan.Vector;
    std::vector<TListedFile> files(1);
    files[0].Path = outcome.Plan.Path();
    // The size is in dp with up to two decimals, since a vector has no pixel size of its own.
    files[0].Size =
        QString::fromStdString(PlainNumber(vector.WidthDp, 2) + " x " + PlainNumber(vector.HeightDp, 2) + " dp");
    FilesView->setPlainText(PlanText(FProject, files, outcome.Plan.Replaces, outcome.Plan.Notes));
    return;
  }
  // A project with iOS or web parts has more files to list than RunIconSet plans, so those are
  // gathered by a method of their own.
  if (OtherPlatforms()) {
    ListPlatformFiles();
    return;
  }
  TIconRequest request = Request();
  // With DryRun set the run plans and checks but writes nothing. The list thus follows the same
  // decisions as Write.
  request.DryRun = true;
  FilesView->setPlainText(PlannedFilesText(
      FProject, [&](IRunFrontEnd& frontEnd) { return RunIconSet(request, FSources, frontEnd); },
      [](const TIconFile& file) { return QString("%1 x %1").arg(file.Side); }));
}

bool TLauncherIconDialog::OtherPlatforms() const
{
  // iOS and web icons are made from a launcher icon only; a notification icon stays with Android
  // whatever the project holds.
  return KindBox->currentIndex() == ikLauncher && (FPlatforms.Has(apIos) || FPlatforms.Has(apWeb));
}

TPlatformIconRequest TLauncherIconDialog::PlatformRequest() const
{
  return {Request().Setting, FPlatforms, false};
}

// Android's files as for the set alone, then each other platform's, with
// the size its plan gives.
void TLauncherIconDialog::ListPlatformFiles()
{
  TIconRequest request = Request();
  request.DryRun = true;
  TPlanFrontEnd frontEnd;
  TPlatformSetsOutcome outcome;
  try {
    outcome = RunPlatformIconSets(request, FSources, PlatformRequest(), EveryPlatform(FPlatforms), frontEnd);
  } catch (const std::exception& error) {
    // The error goes into the list and not into FFailure, so the previews stay and Write remains
    // enabled.
    FilesView->setPlainText(WriteWouldFail(error));
    return;
  }
  if (outcome.Failure) {
    FilesView->setPlainText(WriteWouldStop(*outcome.Failure));
    return;
  }
  const TIconOutcome& android = outcome.Android;
  std::vector<TListedFile> files;
  for (const TIconFile& file : android.Files)
    files.push_back({file.Path, file.Bitmap() ? QString("%1 x %1").arg(file.Side) : QString("XML")});
  // Copied because the other platforms' replaced files and notes are added to Android's, making
  // one list of each.
  std::vector<TResourceFile> replaced = android.Replaced;
  std::vector<std::string> notes = android.Warnings;
  for (const TPlatformIconPlan& plan : outcome.Plans) {
    for (const TPlannedFile& file : plan.Plan.Files) {
      // The plan's listing line: "PATH (SIZE)", or the path alone.
      QString size = file.Path.ends_with(".json") ? "JSON" : "";
      // The 2 skips the space and bracket after the path, and the 3 takes off the closing bracket
      // as well. For "AppIcon.png (1024 x 1024)", a path of 11 in a line of 25, substr(13, 11)
      // gives "1024 x 1024". Without a matching line the size stays "JSON" or empty.
      for (const std::string& line : plan.Listing)
        if (line.starts_with(file.Path + " (") && line.ends_with(")"))
          size = QString::fromStdString(line.substr(file.Path.size() + 2, line.size() - file.Path.size() - 3));
      files.push_back({file.Path, size});
    }
    replaced.insert(replaced.end(), plan.Replaced.begin(), plan.Replaced.end());
    notes.insert(notes.end(), plan.Notes.begin(), plan.Notes.end());
  }
  FilesView->setPlainText(PlanText(FProject, files, replaced, notes, android.Foreign));
}

// As the command writes every platform: all checked and planned, then written.
bool TLauncherIconDialog::WritePlatforms()
{
  TDialogFrontEnd frontEnd("the icon");
  const std::optional<TPlatformSetsOutcome> outcome = WriteWithQuestion(frontEnd, [this](IRunFrontEnd& asked) {
    return RunPlatformIconSets(Request(), FSources, PlatformRequest(), EveryPlatform(FPlatforms), asked);
  });
  // Without an outcome there is nothing to report, so the list keeps showing the plan.
  if (!outcome)
    return false;
  const TIconOutcome& android = outcome->Android;
  FilesView->setPlainText(WrittenText(FProject, frontEnd, android.Overwritten));
  // The count is taken from the front end, which has seen the files of every platform. Android's
  // own outcome would count only its part.
  std::string text = WrittenSummary("The icon is written", frontEnd.Written.size(), FProject, android.Warnings);
  if (!android.ManifestAdvice.empty())
    text += "\n\n" + android.ManifestAdvice + ".";
  // The heading goes before the first name only, so nothing is added when no file was removed.
  for (std::size_t i = 0; i < frontEnd.Removed.size(); ++i)
    text += (i == 0 ? "\n\nRemoved, as the icon replaces them:\n" : "\n") + frontEnd.Removed[i];
  for (const TPlatformIconPlan& plan : outcome->Plans)
    for (const std::string& note : plan.Notes)
      text += "\n\n" + note + ".";
  ShowInformation(text);
  return true;
}

bool TLauncherIconDialog::WriteIcon()
{
  // The same choice as in ListPlannedFiles, so the run that writes is the one whose plan was
  // shown. The first two cases cannot both hold: one needs a notification icon, the other a
  // launcher icon.
  if (VectorNotification())
    return WriteVector();
  if (OtherPlatforms())
    return WritePlatforms();
  TDialogFrontEnd frontEnd("the icon");
  // The request is built when the run starts, without DryRun, but the images are those already
  // loaded into FSources for the previews.
  const std::optional<TIconOutcome> outcome =
      WriteWithQuestion(frontEnd, [this](IRunFrontEnd& asked) { return RunIconSet(Request(), FSources, asked); });
  if (!outcome)
    return false;
  FilesView->setPlainText(WrittenText(FProject, frontEnd, outcome->Overwritten));
  std::string text =
      WrittenSummary("The icon is written", outcome->Files.size(), outcome->Resources, outcome->Warnings);
  if (!outcome->ManifestAdvice.empty())
    text += "\n\n" + outcome->ManifestAdvice + ".";
  // These files come from the front end, which notes removals as they happen, and not from the
  // outcome.
  for (std::size_t i = 0; i < frontEnd.Removed.size(); ++i)
    text += (i == 0 ? "\n\nRemoved, as the icon replaces them:\n" : "\n") + frontEnd.Removed[i];
  ShowInformation(text);
  return true;
}

// The vector run as --notification --format vector --replace makes it: the
// file, then the bitmaps of its name that it replaces, once the user agrees.
bool TLauncherIconDialog::WriteVector()
{
  TDialogFrontEnd frontEnd("the icon");
  // VectorRequest leaves DryRun unset, unlike PlanVector. This run takes the request alone and not
  // FSources, so the source is given by its path.
  const std::optional<TVectorOutcome> outcome = WriteWithQuestion(
      frontEnd, [this](IRunFrontEnd& asked) { return RunSvgToVector(VectorRequest(), asked); });
  if (!outcome)
    return false;
  FilesView->setPlainText(WrittenText(FProject, frontEnd));
  std::string text = "The icon is written:\n" + outcome->Plan.Path();
  for (std::size_t i = 0; i < frontEnd.Removed.size(); ++i)
    text += (i == 0 ? "\n\nRemoved, as the icon replaces them:\n" : "\n") + frontEnd.Removed[i];
  // A blank line sets the notes apart from the text above; after the first, each takes just a new
  // line.
  for (std::size_t i = 0; i < outcome->Plan.Notes.size(); ++i)
    text += (i == 0 ? "\n\n" : "\n") + outcome->Plan.Notes[i];
  ShowInformation(text);
  return true;
}

// --- Drops: an image file on the background or monochrome row goes into its field ---

QLineEdit* TLauncherIconDialog::DropField(const QPoint& Position) const
{
  // childAt gives the innermost widget, which may be a part inside a combo box, so the search
  // climbs through the parents until a known control or the dialog is reached. It finds disabled
  // widgets too, so a file can be dropped on the monochrome row before "Image" is chosen.
  for (QWidget* at = childAt(Position); at != nullptr && at != this; at = at->parentWidget()) {
    if (at == BackgroundEdit || at == BackgroundButton || at == ColourButton)
      return BackgroundEdit;
    if (at == MonochromeEdit || at == MonochromeButton || at == MonochromeBox)
      return MonochromeEdit;
  }
  return nullptr;
}

void TLauncherIconDialog::dragEnterEvent(QDragEnterEvent* Event)
{
  // Any local file is accepted at the dialog's edge, wherever it enters: Qt sends no move events
  // for a drag that was refused on entry. dragMoveEvent then decides by position.
  if (!LocalFile(*Event->mimeData()).isEmpty())
    Event->acceptProposedAction();
}

void TLauncherIconDialog::dragMoveEvent(QDragMoveEvent* Event)
{
  QLineEdit* field = DropField(Event->position().toPoint());
  // The answer changes as the pointer moves, so the cursor shows which rows take the file. For a
  // notification icon no row does, as both fields are disabled.
  if (field && KindBox->currentIndex() == ikLauncher &&
      !LocalFile(*Event->mimeData()).isEmpty())
    Event->acceptProposedAction();
  else
    Event->ignore();
}

void TLauncherIconDialog::dropEvent(QDropEvent* Event)
{
  QLineEdit* field = DropField(Event->position().toPoint());
  const QString path = LocalFile(*Event->mimeData());
  // The conditions are tested again because the drop acts on its own position. A drop that fails
  // them changes no field.
  if (!field || path.isEmpty() || KindBox->currentIndex() != ikLauncher)
    return;
  // TakeImage also switches the monochrome box to "Image" when needed and refreshes everything, so
  // a drop ends in the same state as a file picked with the button.
  TakeImage(*field, path);
  Event->acceptProposedAction();
}

}  // namespace quillfen
