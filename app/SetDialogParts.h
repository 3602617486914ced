// What the launcher icon and splash screen dialogs share: both run a set of
// files through the run's front end, list the run's plan before Write, and
// report what Write did, with the project's paths shown from the project.
#pragma once

#include "app/IconPreview.h"
#include "core/CopyRun.h"
#include "graphics/AlphaBitmap.h"
#include "toolkit/WindowHelpers.h"

#include <QImage>
#include <QString>
#include <exception>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QDialog;
class QHBoxLayout;
class QLabel;
class QLayout;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace quillfen {

// The pictures the dialogs' image fields offer.
extern const char* const SetImageFilter;

// A copy of Bitmap's pixels: the bitmap goes when the preview is drawn again.
[[nodiscard]] QImage ToImage(const TAlphaBitmap& Bitmap);

// Path as the file lists show it: from Project when inside it.
[[nodiscard]] QString ShownPath(const std::string& Project, const std::string& Path);

// The pictures Preview shows, with their captions, in order.
[[nodiscard]] std::vector<std::pair<QString, QImage>> CaptionedPictures(const TIconPreview& Preview);

// --- Building the controls ---

template <typename TControl>
TControl* Named(TControl* Control, const char* Name)
{
  Control->setObjectName(Name);
  return Control;
}

// Controls side by side, Stretched (if any) taking the room left.
[[nodiscard]] QHBoxLayout* ControlRow(std::initializer_list<QWidget*> Controls, QWidget* Stretched);

// The dialog's lower part, under its Top: the list of the files Write makes
// (then of those it made), and a row of the status, Write and Close, which
// closes the dialog. Buttons is that row, for a dialog to add to.
struct TWriteControls {
  QPlainTextEdit* FilesView = nullptr;
  QLabel* StatusLabel = nullptr;
  QPushButton* WriteButton = nullptr;
  QHBoxLayout* Buttons = nullptr;
};
[[nodiscard]] TWriteControls LayOutWriteControls(QDialog& Dialog, QLayout* Top);

// Button showing Colour ("#RRGGBB") as its text and its face.
void PaintColourButton(QPushButton& Button, const std::string& Colour);

// Enter writes (when Write can) and nothing else: no other button is a default.
void MakeWriteTheDefault(QDialog& Dialog, QPushButton& Write);

// --- The run's front ends ---

// The run's question asked with a box that names the files in the way; what
// it writes and removes, noted for the list. Subject is what is written, as
// "the icon".
class TDialogFrontEnd : public IRunFrontEnd {
public:
  explicit TDialogFrontEnd(std::string Subject) : FSubject(std::move(Subject)) {}
  bool MakeFolders(const TProjectFolders&, const TFolderSet&) override { return true; }
  bool UseSuggestedName(const std::string&, const std::string&) override { return false; }
  bool ReplaceFiles(const std::vector<TResourceFile>& Files) override;
  bool OverwriteFiles(const std::vector<TResourceFile>& Replaced,
                      const std::vector<TResourceFile>& Overwritten) override;
  void CopyWritten(const std::string& Path) override { Written.push_back(Path); }
  void FileRemoved(const std::string& Path) override { Removed.push_back(Path); }

  bool Declined = false;  // the user answered No: the run ends quietly
  std::vector<std::string> Written;
  std::vector<std::string> Removed;

private:
  std::string FSubject;
};

// The plan only: files in the way are listed as removed, nobody is asked.
class TPlanFrontEnd : public IRunFrontEnd {
public:
  bool MakeFolders(const TProjectFolders&, const TFolderSet&) override { return true; }
  bool UseSuggestedName(const std::string&, const std::string&) override { return false; }
  bool ReplaceFiles(const std::vector<TResourceFile>&) override { return true; }
};

// --- The plan before Write, and the report after it ---

// A file of the plan: where it goes and its size ("48 x 48", or "XML").
struct TListedFile {
  std::string Path;
  QString Size;
};

// "Write makes these files:", each with its size and whether it overwrites
// one (Foreign: a file the tool did not write), the files in the way that
// go, and the run's warnings as notes.
[[nodiscard]] QString PlanText(const std::string& Project, const std::vector<TListedFile>& Files,
                               const std::vector<TResourceFile>& Replaced, const std::vector<std::string>& Warnings,
                               const std::vector<TResourceFile>& Foreign = {});

[[nodiscard]] QString WriteWouldFail(const std::exception& Error);
[[nodiscard]] QString WriteWouldStop(const TCheckFailure& Failure);

// What Write would do, from a dry run of Run (outcome Run(IRunFrontEnd&));
// SizeOf gives a bitmap file's size as the list shows it.
template <typename TRun, typename TSizeOf>
QString PlannedFilesText(const std::string& Project, TRun Run, TSizeOf SizeOf)
{
  TPlanFrontEnd frontEnd;
  decltype(Run(frontEnd)) outcome;
  try {
    outcome = Run(frontEnd);
  } catch (const std::exception& error) {
    return WriteWouldFail(error);
  }
  if (outcome.Failure)
    return WriteWouldStop(*outcome.Failure);
  std::vector<TListedFile> files;
  for (const auto& file : outcome.Files)
    files.push_back({file.Path, file.Bitmap() ? SizeOf(file) : QString("XML")});
  if constexpr (requires { outcome.Foreign; })
    return PlanText(Project, files, outcome.Replaced, outcome.Warnings, outcome.Foreign);
  else
    return PlanText(Project, files, outcome.Replaced, outcome.Warnings);
}

// Runs Run (outcome Run(IRunFrontEnd&)) with FrontEnd's question: the
// outcome of a run that wrote, or none when it failed (said in a box) or
// the user declined (said nowhere).
template <typename TRun>
auto WriteWithQuestion(TDialogFrontEnd& FrontEnd, TRun Run) -> std::optional<decltype(Run(FrontEnd))>
{
  decltype(Run(FrontEnd)) outcome;
  try {
    outcome = Run(FrontEnd);
  } catch (const std::exception& error) {
    ShowError(error.what());
    return std::nullopt;
  }
  if (outcome.Failure && FrontEnd.Declined)
    return std::nullopt;
  if (outcome.Failure) {
    ShowError(outcome.Failure->Message + ":\n" + outcome.Failure->Cause);
    return std::nullopt;
  }
  return outcome;
}

// "Written:" and "Removed:" with the files FrontEnd was told of; those of
// Overwritten marked as written over a file.
[[nodiscard]] QString WrittenText(const std::string& Project, const TDialogFrontEnd& FrontEnd,
                                  const std::vector<std::string>& Overwritten = {});

// "<Done>: N files in "<Resources>"." and each warning after it.
[[nodiscard]] std::string WrittenSummary(const std::string& Done, std::size_t Files, const std::string& Resources,
                                         const std::vector<std::string>& Warnings);

}  // namespace quillfen
