/*
 * Asks for a file or folder through a replaceable handler, or through Qt's own dialogs when none
 * is set. The handler is one setting shared by the whole program.
 */
#include "toolkit/Dialogs.h"

#include <QFileDialog>
#include <QWidget>
#include <utility>

namespace quillfen {
namespace {

TFileDialogHandler& Handler()
{
  static TFileDialogHandler handler;
  return handler;
}

// "Description|*.png" as the class library writes filters, to Qt's "Description (*.png)".
QString QtFilter(const QString& filter)
{
  // Pieces are taken in pairs: "PNG|*.png|All|*" becomes "PNG (*.png);;All (*)". A description
  // that already has a bracket is kept as it is, and an unpaired last piece is dropped.
  const QStringList parts = filter.split('|');
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
    filters.append(parts[i].contains('(') ? parts[i] : parts[i] + " (" + parts[i + 1] + ")");
  return filters.join(";;");
}

std::optional<QString> ShowQtDialog(const TFileDialogRequest& request, QWidget* parent)
{
  const QString path = request.Folder
                           ? QFileDialog::getExistingDirectory(parent, {}, request.InitialDir)
                           : QFileDialog::getOpenFileName(parent, {}, request.InitialDir, QtFilter(request.Filter));
  if (path.isEmpty())
    return std::nullopt;
  return path;
}

}  // namespace

TFileDialogHandler SetFileDialogHandler(TFileDialogHandler Handler_)
{
  // The caller can pass the returned handler back in to restore it.
  return std::exchange(Handler(), std::move(Handler_));
}

TFileDialog::TFileDialog(QWidget* Parent, bool Folder) : QObject(Parent), FFolder(Folder) {}

bool TFileDialog::Execute()
{
  const TFileDialogRequest request{FFolder, FFilter, InitialDir};
  const std::optional<QString> chosen =
      Handler() ? Handler()(request) : ShowQtDialog(request, qobject_cast<QWidget*>(parent()));
  // Cancelling leaves the FileName of an earlier choice untouched.
  if (!chosen)
    return false;
  FileName = *chosen;
  return true;
}

}  // namespace quillfen
