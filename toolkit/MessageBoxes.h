// Modal message boxes, with a seam: tests replace the handler and observe the
// boxes instead of hanging in a modal loop. The program itself never does.
#pragma once

#include <QString>
#include <functional>

namespace quillfen {

// mtConfirmation: a question with Yes and No.
enum TMsgDlgType { mtError, mtInformation, mtConfirmation };
enum TModalResult { mrOK, mrCancel, mrYes, mrNo };

struct TMessageBox {
  TMsgDlgType Type = mtError;
  QString Title;
  QString Text;
  bool WithCancel = false;  // OK and Cancel instead of OK alone (not for questions)
};

using TMessageBoxHandler = std::function<TModalResult(const TMessageBox&)>;

// Shows the box modally and returns the button pressed.
TModalResult ShowMessageBox(const TMessageBox& Box);

// Replaces the handler; an empty handler restores the real boxes. Returns the previous one.
TMessageBoxHandler SetMessageBoxHandler(TMessageBoxHandler Handler);

}  // namespace quillfen
