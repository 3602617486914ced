// QMessageBox behind the seam.
#include "toolkit/MessageBoxes.h"

#include <QApplication>
#include <QMessageBox>
#include <utility>

namespace quillfen {
namespace {

// Leaving the dialog in any way other than Yes counts as mrNo.
TModalResult ShowQtQuestion(const TMessageBox& box)
{
  QMessageBox dialog(QMessageBox::Question, box.Title, box.Text, QMessageBox::Yes | QMessageBox::No,
                     QApplication::activeWindow());
  dialog.setDefaultButton(QMessageBox::Yes);
  return dialog.exec() == QMessageBox::Yes ? mrYes : mrNo;
}

// Questions branch off first, so WithCancel has no effect on them. Any result but Cancel is
// reported as mrOK.
TModalResult ShowQtMessageBox(const TMessageBox& box)
{
  if (box.Type == mtConfirmation)
    return ShowQtQuestion(box);
  const auto icon = box.Type == mtError ? QMessageBox::Critical : QMessageBox::Information;
  const auto buttons = box.WithCancel ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok;
  QMessageBox dialog(icon, box.Title, box.Text, buttons, QApplication::activeWindow());
  dialog.setDefaultButton(QMessageBox::Ok);
  return dialog.exec() == QMessageBox::Cancel ? mrCancel : mrOK;
}

// The static is built on first use, so a handler can be installed even during static
// initialisation. It starts empty, which ShowMessageBox takes to mean the real box.
TMessageBoxHandler& Handler()
{
  static TMessageBoxHandler handler;
  return handler;
}

}  // namespace

TModalResult ShowMessageBox(const TMessageBox& Box)
{
  return Handler() ? Handler()(Box) : ShowQtMessageBox(Box);
}

TMessageBoxHandler SetMessageBoxHandler(TMessageBoxHandler Handler_)
{
  return std::exchange(Handler(), std::move(Handler_));
}

}  // namespace quillfen
