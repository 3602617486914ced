// The application object: the event loop, and the report of errors that
// escape an event handler.
#pragma once

#include <QApplication>
#include <exception>

namespace quillfen {

class TApplication : public QApplication {
public:
  TApplication(int& Argc, char** Argv);

  // Delivers the event; an exception that escapes a handler is reported
  // here instead of tearing down the event loop.
  bool notify(QObject* Receiver, QEvent* Event) override;
};

// The report of an unhandled error: EAbort is dropped silently; anything else
// shows an error box with the message and OK / Cancel, and Cancel ends the
// program at once.
void HandleException(const std::exception& Error);

// The text of that box.
[[nodiscard]] QString UnhandledErrorText(const QString& Message);

}  // namespace quillfen
