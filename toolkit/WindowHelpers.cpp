/*
 * Places dialog buttons on a tinted band, derives colours, and reports messages and rejected
 * input. The Show functions all go through ShowMessageBox, so an installed handler receives them
 * too. The two input checks return normally when the input is accepted; otherwise they focus the
 * control and throw EAbort to stop the caller.
 */
#include "toolkit/WindowHelpers.h"

#include "toolkit/Abort.h"
#include "toolkit/Form.h"
#include "toolkit/MessageBoxes.h"
#include "toolkit/Shape.h"

#include <QPalette>
#include <QWidget>
#include <cmath>

namespace quillfen {

TColor DefaultColor(const QWidget& Control)
{
  return FromQColor(Control.palette().color(Control.backgroundRole()));
}

// Scales the three low bytes separately and leaves the top byte zero; a byte of 240 at 0.9 becomes
// 216.
TColor ScaleColor(TColor Color, float Factor)
{
  const TColor rgb = ColorToRGB(Color);
  TColor result = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const double scaled = std::nearbyint(double(rgb >> shift & 0xFF) * double(Factor));
    result |= (static_cast<TColor>(scaled) & 0xFF) << shift;
  }
  return result;
}

// Both widgets need the same parent, since y is relative to it. An anchor at 50 with height 20
// puts a control of height 25 at 48 and one of height 15 at 52.
void CenterVertically(const QWidget& Anchor, QWidget& Control)
{
  // Integer division truncates toward zero, as the layout expects.
  Control.move(Control.x(), Anchor.y() - (Control.height() - Anchor.height()) / 2);
}

void FitToButtons(QWidget& Form, const QWidget& Control)
{
  const int clientWidth = Control.x() + Control.width() + 8;
  const int clientHeight = Control.y() + Control.height() + 8;
  if (auto* form = qobject_cast<TForm*>(&Form))
    form->SetClientSize(clientWidth, clientHeight);
  else
    Form.resize(clientWidth, clientHeight);

  auto* band = new TShape;
  // The band overshoots the form at the left, right and bottom, so only the top line of its
  // outline shows. For a control at y 200 with height 25, the client height is 233 and the band
  // covers rows 192 to 234.
  band->setGeometry(-1, Control.y() - 8, Form.width() + 2, Control.height() + 18);
  const TColor colour = DefaultColor(Form);
  band->SetPenColor(ScaleColor(colour, 0.9f));
  band->SetBrushColor(ScaleColor(colour, 0.97f));
  band->setParent(&Form);
  // Measures margins against the parent, so setParent has to come first.
  band->SetAnchors(Qt::LeftEdge | Qt::RightEdge | Qt::BottomEdge);
  band->lower();  // behind the buttons
  band->show();
  if (auto* form = qobject_cast<TForm*>(&Form))
    form->AddComponent(band);
}

void ShowError(const std::string& Message)
{
  ShowMessageBox({mtError, "Error", QString::fromStdString(Message), false});
}

void ShowInformation(const std::string& Message)
{
  ShowMessageBox({mtInformation, "Information", QString::fromStdString(Message), false});
}

bool ShowQuestion(const std::string& Message)
{
  return ShowMessageBox({mtConfirmation, "Confirmation", QString::fromStdString(Message), false}) == mrYes;
}

void CheckInput(QWidget& Control, const std::string& Message, bool Condition)
{
  if (Condition)
    return;
  // The control's own flags, whatever its parents' state.
  const bool enabled = !Control.testAttribute(Qt::WA_ForceDisabled);
  const bool visible = Control.isWindow() ? !Control.isHidden() : Control.isVisibleTo(Control.parentWidget());
  // A control that is itself disabled or hidden passes, whatever Condition says.
  if (!enabled || !visible)
    return;
  Control.setFocus();
  ShowError(Message);
  throw EAbort();
}

void ConfirmInput(QWidget& Control, const std::string& Question)
{
  if (ShowQuestion(Question))
    return;
  Control.setFocus();
  throw EAbort();
}

}  // namespace quillfen
