/*
 * Holds the pieces that dialogs which write resource files share: the layout of the controls, the
 * questions put before files are lost, and the texts shown before and after a write. PlanText
 * lists what a write would make, overwrite and remove. During the write, TDialogFrontEnd asks for
 * consent and keeps the answer in Declined. WrittenText then reports from the front end's Written
 * and Removed lists, so it belongs after the write. Paths under the project are shortened through
 * ShownPath in both texts.
 */
#include "app/SetDialogParts.h"

#include "files/FileUtils.h"

#include <QDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>
#include <algorithm>

namespace quillfen {

// Labels and patterns alternate, parted by bars, with semicolons between patterns. QFileDialog's
// own filters are parted by ";;" instead, so this string does not suit it as it stands.
const char* const SetImageFilter = "Image Files (*.png *.webp *.jpg *.jpeg *.svg)|*.png;*.webp;*.jpg;*.jpeg;*.svg|"
                                   "PNG Image Files (*.png)|*.png";

QImage ToImage(const TAlphaBitmap& Bitmap)
{
  // This QImage only borrows the bitmap's memory, with rows of exactly Width * 4 bytes and no
  // padding.
  QImage image(reinterpret_cast<const uchar*>(Bitmap.Data()), Bitmap.Width(), Bitmap.Height(), Bitmap.Width() * 4,
               QImage::Format_ARGB32);
  // The deep copy lets the result outlive Bitmap; returning the borrowing image would leave it
  // pointing at freed pixels.
  return image.copy();
}

// With project "/work/app/", "/work/app/src/a.png" becomes "src/a.png". The slash is part of the
// comparison, so "/work/app2/a.png" is shown whole, as is every path when the project is empty.
QString ShownPath(const std::string& Project, const std::string& Path)
{
  std::string project = Project;
  while (project.size() > 1 && project.back() == '/')
    project.pop_back();
  if (!project.empty() && Path.starts_with(project + "/"))
    return QString::fromStdString(Path.substr(project.size() + 1));
  return QString::fromStdString(Path);
}

std::vector<std::pair<QString, QImage>> CaptionedPictures(const TIconPreview& Preview)
{
  std::vector<std::pair<QString, QImage>> previews;
  for (const TIconPreview::TPicture& picture : Preview.Pictures())
    previews.emplace_back(picture.Caption, picture.Image);
  return previews;
}

QHBoxLayout* ControlRow(std::initializer_list<QWidget*> Controls, QWidget* Stretched)
{
  // The row has no parent yet: the caller must add it to a layout, which then owns it.
  auto* line = new QHBoxLayout;
  for (QWidget* control : Controls)
    line->addWidget(control, control == Stretched ? 1 : 0);
  // Nothing to stretch: the controls keep their own widths, packed left.
  if (Stretched == nullptr)
    line->addStretch(1);
  return line;
}

// Dialog must not have a layout yet, since a widget takes only one; that layout takes ownership of
// Top. Close is connected here, but Write's click is left to the caller.
TWriteControls LayOutWriteControls(QDialog& Dialog, QLayout* Top)
{
  TWriteControls controls;
  controls.FilesView = Named(new QPlainTextEdit(&Dialog), "FilesView");
  controls.FilesView->setReadOnly(true);
  controls.FilesView->setLineWrapMode(QPlainTextEdit::NoWrap);
  controls.FilesView->setMinimumHeight(7 * Dialog.fontMetrics().lineSpacing());
  // Without this the text view would keep the Tab key, and the keyboard could not move on to the
  // buttons.
  controls.FilesView->setTabChangesFocus(true);
  controls.StatusLabel = Named(new QLabel(&Dialog), "StatusLabel");
  controls.StatusLabel->setWordWrap(true);
  controls.WriteButton = Named(new QPushButton("Write", &Dialog), "WriteButton");
  auto* closeButton = Named(new QPushButton("Close", &Dialog), "CloseButton");
  controls.Buttons = new QHBoxLayout;
  controls.Buttons->addWidget(controls.StatusLabel, 1);
  controls.Buttons->addWidget(controls.WriteButton);
  controls.Buttons->addWidget(closeButton);
  auto* layout = new QVBoxLayout(&Dialog);
  layout->addLayout(Top);
  layout->addWidget(controls.FilesView, 1);
  layout->addLayout(controls.Buttons);
  QObject::connect(closeButton, &QPushButton::clicked, &Dialog, &QDialog::reject);
  return controls;
}

// Colour serves as both label and style sheet value, so it must be in a form Qt style sheets
// accept, such as "#336699".
void PaintColourButton(QPushButton& Button, const std::string& Colour)
{
  Button.setText(QString::fromStdString(Colour));
  Button.setStyleSheet(QString("background-color: %1").arg(QString::fromStdString(Colour)));
}

void MakeWriteTheDefault(QDialog& Dialog, QPushButton& Write)
{
  // Buttons in a QDialog are auto-default, so Enter would press whichever has the focus. Only
  // buttons that exist by now are found, so call this once all are made.
  for (QPushButton* button : Dialog.findChildren<QPushButton*>())
    button->setAutoDefault(false);
  Write.setDefault(true);
}

bool TDialogFrontEnd::ReplaceFiles(const std::vector<TResourceFile>& Files)
{
  // Declined is set on either answer, so a later yes clears an earlier no.
  Declined = !ShowQuestion("These files would be a second value of " + FSubject + "'s resources:\n\n" +
                           ConflictList(Files) + "\n\nWrite " + FSubject + " and remove them?");
  return !Declined;
}

bool TDialogFrontEnd::OverwriteFiles(const std::vector<TResourceFile>& Replaced,
                                     const std::vector<TResourceFile>& Overwritten)
{
  if (Overwritten.empty())
    return ReplaceFiles(Replaced);
  std::string text = "The tool did not write these files, and " + FSubject + " would be written over them:\n\n" +
                     ConflictList(Overwritten);
  if (!Replaced.empty())
    text += "\n\nThese files would be a second value of " + FSubject + "'s resources, or no device would use them:\n\n" +
            ConflictList(Replaced);
  // The ending follows Replaced: when it is empty there is one list and the question ends "over
  // them?", otherwise "the first" means the overwritten files and "the others" the replaced ones.
  text += "\n\nWrite " + FSubject + (Replaced.empty() ? " over them?" : " over the first and remove the others?");
  Declined = !ShowQuestion(text);
  return !Declined;
}

QString PlanText(const std::string& Project, const std::vector<TListedFile>& Files,
                 const std::vector<TResourceFile>& Replaced, const std::vector<std::string>& Warnings,
                 const std::vector<TResourceFile>& Foreign)
{
  QStringList lines{"Write makes these files:"};
  for (const TListedFile& file : Files) {
    QString line = "  " + ShownPath(Project, file.Path) + "  " + file.Size;
    // Paths are compared as plain text, so both sides must spell the same file alike.
    const bool foreign = std::any_of(Foreign.begin(), Foreign.end(), [&](const TResourceFile& other) {
      return PathCombine(other.Folder, other.FileName) == file.Path;
    });
    // Foreign is tested first because such a file may also exist on disk, and the plainer note
    // would then hide that the tool did not write it.
    if (foreign)
      line += ", overwriting a file the tool did not write";
    else if (QFileInfo::exists(QString::fromStdString(file.Path)))
      line += ", overwriting the file there";
    lines.append(line);
  }
  for (const TResourceFile& file : Replaced)
    lines.append("  and removes " + ShownPath(Project, PathCombine(file.Folder, file.FileName)));
  // Warnings come without a closing full stop; it is added here, as in WrittenSummary.
  for (const std::string& warning : Warnings)
    lines.append(QString::fromStdString("Note: " + warning + "."));
  return lines.join('\n');
}

QString WriteWouldFail(const std::exception& Error)
{
  return QString("Write would fail: ") + Error.what();
}

QString WriteWouldStop(const TCheckFailure& Failure)
{
  return QString::fromStdString("Write would stop: " + Failure.Message + ":\n" + Failure.Cause);
}

QString WrittenText(const std::string& Project, const TDialogFrontEnd& FrontEnd,
                    const std::vector<std::string>& Overwritten)
{
  QStringList lines{"Written:"};
  for (const std::string& path : FrontEnd.Written) {
    // Overwritten has to be gathered before the write, since afterwards every written file exists.
    const bool over = std::find(Overwritten.begin(), Overwritten.end(), path) != Overwritten.end();
    lines.append("  " + ShownPath(Project, path) + (over ? "  (overwrote the file there)" : ""));
  }
  if (!FrontEnd.Removed.empty())
    lines.append("Removed:");
  for (const std::string& path : FrontEnd.Removed)
    lines.append("  " + ShownPath(Project, path));
  return lines.join('\n');
}

// Done "Made", 5 files and Resources "res" give: Made: 5 files in "res". Each warning follows as a
// paragraph of its own.
std::string WrittenSummary(const std::string& Done, std::size_t Files, const std::string& Resources,
                           const std::vector<std::string>& Warnings)
{
  std::string text = Done + ": " + std::to_string(Files) + " files in \"" + Resources + "\".";
  for (const std::string& warning : Warnings)
    text += "\n\n" + warning + ".";
  return text;
}

}  // namespace quillfen
