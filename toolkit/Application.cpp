// Exceptions must not unwind through Qt's event dispatch, so notify() is the
// one place that catches them, as the class library's application object did.
#include "toolkit/Application.h"

#include "toolkit/Abort.h"
#include "toolkit/MessageBoxes.h"

#include <cstdio>
#include <cstdlib>

namespace quillfen {

TApplication::TApplication(int& Argc, char** Argv) : QApplication(Argc, Argv) {}

bool TApplication::notify(QObject* Receiver, QEvent* Event)
{
  try {
    return QApplication::notify(Receiver, Event);
  } catch (const std::exception& error) {
    HandleException(error);
  }
  return true;
}

QString UnhandledErrorText(const QString& Message)
{
  return Message + "\n\nPress OK to ignore and risk data corruption.\nPress Cancel to kill the program.";
}

void HandleException(const std::exception& Error)
{
  if (dynamic_cast<const EAbort*>(&Error) != nullptr)
    return;
  const TMessageBox box{mtError, "Error", UnhandledErrorText(QString::fromUtf8(Error.what())), true};
  if (ShowMessageBox(box) == mrCancel) {
    std::fflush(nullptr);
    std::_Exit(EXIT_FAILURE);
  }
}

}  // namespace quillfen
