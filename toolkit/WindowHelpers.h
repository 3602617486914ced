// Free functions that finish the window's look and report to the user:
// colours, aligning controls, the band behind the button row, message boxes
// and the input check that stops an action.
#pragma once

#include "toolkit/Colors.h"

#include <string>

class QWidget;

namespace quillfen {

// The colour the control's background is painted with (its palette's).
[[nodiscard]] TColor DefaultColor(const QWidget& Control);

// Red, green and blue each multiplied by Factor (its exact float value, the
// product in double) and rounded with halves to even; the top byte is 0.
// A system colour reference is resolved first.
[[nodiscard]] TColor ScaleColor(TColor Color, float Factor);

// Moves Control vertically so that its middle lines up with Anchor's.
void CenterVertically(const QWidget& Anchor, QWidget& Control);

// Makes Form's client area end 8 pixels right of and below Control, and puts
// a tinted band (a TShape owned by Form) behind the bottom row of the window,
// below Form's other controls.
void FitToButtons(QWidget& Form, const QWidget& Control);

void ShowError(const std::string& Message);
void ShowInformation(const std::string& Message);
// A question with Yes and No; true for Yes.
[[nodiscard]] bool ShowQuestion(const std::string& Message);

// Nothing when Condition holds, or when Control is disabled or hidden by its
// own flags. Otherwise focuses Control, shows Message as an error and throws
// EAbort, which ends the event handler silently.
void CheckInput(QWidget& Control, const std::string& Message, bool Condition);

// Asks Question with Yes and No. Yes returns; No abandons the action as a
// failed CheckInput does: focuses Control and throws EAbort.
void ConfirmInput(QWidget& Control, const std::string& Question);

}  // namespace quillfen
