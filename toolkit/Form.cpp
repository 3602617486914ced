#include "toolkit/Form.h"

namespace quillfen {

TForm::TForm(QWidget* Parent) : QWidget(Parent) {}

std::vector<QObject*> TForm::Components() const
{
  std::vector<QObject*> components;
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
  if (maximumSize() == minimumSize())
    setFixedSize(Width, Height);
  else
    resize(Width, Height);
}

}  // namespace quillfen
