/*
 * Runs a window's life around handlers stored by name. They must be defined before
 * CreateFromResource, which checks the names that controls use. Show, paint and destroy events
 * then go through RunHandler, which looks the name up each time and does nothing if it is absent.
 */
#include "toolkit/Form.h"

#include "toolkit/Application.h"
#include "toolkit/FormReader.h"

#include <QScreen>

namespace quillfen {

void RunEventHandler(const std::function<void()>& Handler)
{
  try {
    Handler();
  } catch (const std::exception& error) {
    HandleException(error);
  }
}

TForm::TForm(QWidget* Parent) : QWidget(Parent) {}

TForm::~TForm()
{
  DisconnectHandlers();
}

void TForm::DisconnectHandlers()
{
  // Cuts only connections that have this form as receiver, from children at any depth; their links
  // to other objects stay.
  for (QObject* child : findChildren<QObject*>())
    child->disconnect(this);
  FHandlers.clear();
}

std::vector<QObject*> TForm::Components() const
{
  std::vector<QObject*> components;
  // A QPointer turns null when its object is destroyed, so dead components are skipped.
  for (const QPointer<QObject>& component : FComponents)
    if (component)
      components.push_back(component.data());
  return components;
}

void TForm::AddComponent(QObject* Component)
{
  FComponents.emplace_back(Component);
}

void TForm::SetClientSize(int Width, int Height)
{
  // Top-level geometry in Qt excludes the frame, so this is the client area.
  if (FFixedDialog)
    setFixedSize(Width, Height);
  else
    resize(Width, Height);
}

void TForm::SetFixedDialog(bool Value)
{
  FFixedDialog = Value;
  if (Value) {
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    // Pins the current size; from now on SetClientSize must fix the size too, since a plain resize
    // could not change it.
    setFixedSize(size());
  }
}

void TForm::DefineHandler(const std::string& Name, THandler Handler)
{
  FHandlers[Name] = std::move(Handler);
}

const TForm::THandler* TForm::FindHandler(std::string_view Name) const
{
  const auto found = FHandlers.find(Name);
  return found == FHandlers.end() ? nullptr : &found->second;
}

void TForm::RunHandler(const QString& Name) const
{
  if (const THandler* handler = FindHandler(Name.toStdString()))
    RunEventHandler(*handler);
}

void TForm::CreateFromResource(std::string_view Stream)
{
  ReadComponentResource(*this, Stream);
  if (const THandler* handler = FindHandler(FOnCreate.toStdString()))
    (*handler)();  // errors while creating the window reach the caller
}

void TForm::Destroying()
{
  const QString handler = FOnDestroy;
  // Must come before DisconnectHandlers, which empties the table the handler is found in.
  RunHandler(handler);
  DisconnectHandlers();
}

void TForm::showEvent(QShowEvent* Event)
{
  QWidget::showEvent(Event);
  // Happens once, so a window shown again stays where the user left it. On an available area of
  // 1920 by 1040 at the origin, a 400 by 300 window moves to (760, 370).
  if (!FCentred && isWindow()) {
    FCentred = true;  // centred on the screen when first shown
    if (const QScreen* screen = this->screen())
      move(screen->availableGeometry().center() - rect().center());
  }
  RunHandler(FOnShow);
}

void TForm::paintEvent(QPaintEvent* Event)
{
  QWidget::paintEvent(Event);
  RunHandler(FOnPaint);
}

}  // namespace quillfen
