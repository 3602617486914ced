/*
 * Adapts Qt widgets to the properties that window resources set, passing each value on to the Qt
 * widget as it is set. The scroll box has the longest path: its event filter watches the content
 * widget for new children, then watches those children, and a change in their geometry or
 * visibility recomputes the content's minimum size. RegisterToolkitClasses ties the class names to
 * factories.
 */
#include "toolkit/StdControls.h"

#include "toolkit/ComponentClasses.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Form.h"
#include "toolkit/Image.h"
#include "toolkit/Shape.h"

#include <QChildEvent>
#include <QEvent>
#include <QScrollBar>

namespace quillfen {

TLabel::TLabel(QWidget* Parent) : QLabel(Parent) {}

void TLabel::SetAutoSize(bool Value)
{
  FAutoSize = Value;
  if (FAutoSize)
    adjustSize();
}

void TLabel::SetAlignment(TAlignment Value)
{
  FAlignment = Value;
  ApplyAlignment();
}

void TLabel::SetLayout(TTextLayout Value)
{
  FLayout = Value;
  ApplyAlignment();
}

void TLabel::SetCaption(const QString& Caption)
{
  setText(Caption);
  if (FAutoSize)
    adjustSize();
}

// The tables are indexed by the enum values, so their order must follow TAlignment and
// TTextLayout: taCenter is 2 and selects AlignHCenter.
void TLabel::ApplyAlignment()
{
  static constexpr Qt::Alignment horizontal[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
  static constexpr Qt::Alignment vertical[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
  setAlignment(horizontal[FAlignment] | vertical[FLayout]);
}

TEdit::TEdit(QWidget* Parent) : QLineEdit(Parent) {}

void TEdit::focusOutEvent(QFocusEvent* Event)
{
  // Qt finishes its own focus handling before the slots connected to Exit run.
  QLineEdit::focusOutEvent(Event);
  emit Exit();
}

TButton::TButton(QWidget* Parent) : QPushButton(Parent) {}

TComboBox::TComboBox(QWidget* Parent) : QComboBox(Parent)
{
  setEditable(false);
}

TScrollBox::TScrollBox(QWidget* Parent) : QScrollArea(Parent)
{
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  auto* content = new QWidget;
  // Must be in place before a child is added, since children are noticed only through ChildAdded.
  content->installEventFilter(this);
  setWidget(content);
  // The content fills the viewport but does not shrink below the minimum that FitContent sets;
  // past that point the scroll bars appear.
  setWidgetResizable(true);
  // Uses the content widget, so it has to follow setWidget.
  SetColor(FColor);
}

void TScrollBox::SetColor(TColor Value)
{
  FColor = Value;
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, ToQColor(Value));
  setPalette(palette);
  viewport()->setAutoFillBackground(true);
  // setWidget turns this on; with it off, the viewport's colour shows through the content.
  widget()->setAutoFillBackground(false);
}

int TScrollBox::VertScrollStep() const
{
  return verticalScrollBar()->singleStep();
}

void TScrollBox::SetVertScrollStep(int Value)
{
  verticalScrollBar()->setSingleStep(Value);
}

bool TScrollBox::eventFilter(QObject* Watched, QEvent* Event)
{
  const auto type = Event->type();
  if (Watched == widget() && type == QEvent::ChildAdded) {
    if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(Event)->child()))
      child->installEventFilter(this);
  } else if (Watched != widget() && (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show ||
                                     type == QEvent::Hide)) {
    FitContent();
  }
  return QScrollArea::eventFilter(Watched, Event);
}

// The content is at least as large as the children reach, so that the box
// scrolls to any of them.
void TScrollBox::FitContent()
{
  // A child at 10, 20 sized 100 by 30 has its right at 109 and its bottom at 49, which gives a
  // minimum of 110 by 50. With no shown child the null rectangle ends at -1, which gives 0.
  QRect reach;
  for (QObject* object : widget()->children())
    if (auto* child = qobject_cast<QWidget*>(object); child && !child->isHidden())
      reach = reach.united(child->geometry());
  widget()->setMinimumSize(std::max(reach.right() + 1, 0), std::max(reach.bottom() + 1, 0));
}

void RegisterToolkitClasses()
{
  RegisterComponentClass("TLabel", [](QWidget* parent) { return new TLabel(parent); });
  RegisterComponentClass("TEdit", [](QWidget* parent) { return new TEdit(parent); });
  RegisterComponentClass("TButton", [](QWidget* parent) { return new TButton(parent); });
  RegisterComponentClass("TComboBox", [](QWidget* parent) { return new TComboBox(parent); });
  RegisterComponentClass("TScrollBox", [](QWidget* parent) { return new TScrollBox(parent); });
  RegisterComponentClass("TShape", [](QWidget* parent) { return new TShape(parent); });
  RegisterComponentClass("TImage", [](QWidget* parent) { return new TImage(parent); });
  RegisterComponentClass("TOpenPictureDialog", [](QWidget* parent) { return new TOpenPictureDialog(parent); });
  RegisterComponentClass("TSelectDirectoryDialog",
                         [](QWidget* parent) { return new TSelectDirectoryDialog(parent); });
}

}  // namespace quillfen
