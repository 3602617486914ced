// The file and folder dialogs, as components of a window, with a seam that
// lets tests answer them instead of a person.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace quillfen {

struct TFileDialogRequest {
  bool Folder = false;  // a folder rather than a file
  QString Filter;       // "PNG Image Files (*.png)|*.png"
  QString InitialDir;
};

// The chosen path, or none when the user cancelled.
using TFileDialogHandler = std::function<std::optional<QString>(const TFileDialogRequest&)>;

// Replaces the handler; an empty one restores the real dialogs. Returns the previous one.
TFileDialogHandler SetFileDialogHandler(TFileDialogHandler Handler);

// A file or folder dialog; Execute shows it modally.
class TFileDialog : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString Filter READ Filter WRITE SetFilter)

public:
  TFileDialog(QWidget* Parent, bool Folder);

  [[nodiscard]] QString Filter() const { return FFilter; }
  void SetFilter(const QString& Value) { FFilter = Value; }
  // The folder the dialog opens in; empty for the toolkit's default.
  QString InitialDir;
  // The path chosen by the last confirmed Execute.
  QString FileName;

  // True when the user confirmed a choice.
  bool Execute();

private:
  bool FFolder;
  QString FFilter;
};

class TOpenPictureDialog : public TFileDialog {
  Q_OBJECT

public:
  explicit TOpenPictureDialog(QWidget* Parent = nullptr) : TFileDialog(Parent, false) {}
};

class TSelectDirectoryDialog : public TFileDialog {
  Q_OBJECT

public:
  explicit TSelectDirectoryDialog(QWidget* Parent = nullptr) : TFileDialog(Parent, true) {}
};

}  // namespace quillfen
