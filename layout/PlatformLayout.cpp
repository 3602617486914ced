// The layout text is one XML document, root "items", one "item" per named
// control of the owner (attribute "name"; children left, top, width, height),
// held as the lines of the document's text.
#include "layout/PlatformLayout.h"

#include "toolkit/ComponentClasses.h"
#include "toolkit/Form.h"
#include "xml/Document.h"

#include <QWidget>
#include <algorithm>

namespace quillfen {
namespace {

// The owner's controls that take part: widgets with a name, in the owner's order.
std::vector<QWidget*> NamedControls(const TForm& owner)
{
  std::vector<QWidget*> controls;
  for (QObject* component : owner.Components())
    if (auto* control = qobject_cast<QWidget*>(component); control && !control->objectName().isEmpty())
      controls.push_back(control);
  return controls;
}

// Text split as a string list takes it: at CR, LF or CR LF; a final line
// break starts no further line.
QStringList LinesOf(const std::string& text)
{
  QStringList lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
    lines.append(QString::fromStdString(text.substr(start, end - start)));
    const bool crlf = end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n';
    start = end + (crlf ? 2 : 1);
  }
  return lines;
}

// The whole text of a string list: every line followed by a line break.
std::string TextOf(const QStringList& lines)
{
  std::string text;
  for (const QString& line : lines) {
    text += line.toStdString();
    text += '\n';
  }
  return text;
}

}  // namespace

TPlatformLayout::TPlatformLayout(QObject* Parent) : QObject(Parent) {}

void TPlatformLayout::SetPlatform(TPlatform Value)
{
  if (Value == FPlatform)
    return;
  SaveLayout();
  FPlatform = Value;
  LoadLayout();
}

const QStringList& TPlatformLayout::GetLayout(int Index) const
{
  return FLayouts[static_cast<std::size_t>(std::clamp(Index, 0, 2))];
}

void TPlatformLayout::SetLayout(int Index, const QStringList& Value)
{
  FLayouts[static_cast<std::size_t>(std::clamp(Index, 0, 2))] = Value;
}

TForm* TPlatformLayout::Owner() const
{
  return qobject_cast<TForm*>(parent());
}

bool TPlatformLayout::CanStore() const
{
  return !Loading() && FPlatform != pfNone && Owner() != nullptr;
}

void TPlatformLayout::SaveLayout()
{
  if (!CanStore())
    return;
  const TRef<IDocument> document = NewDocument();
  const TRef<INode> root = document->ForceNode("items");
  if (!root)
    return;
  for (QWidget* control : NamedControls(*Owner())) {
    const TRef<INode> item = root->GetNodes()->Add("item");
    if (!item)
      continue;
    const TRef<IFiler> filer = item->GetFiler();
    filer->WriteStr("@name", control->objectName().toStdString());
    filer->WriteInt("left", control->x());
    filer->WriteInt("top", control->y());
    filer->WriteInt("width", control->width());
    filer->WriteInt("height", control->height());
  }
  SetLayout(static_cast<int>(FPlatform) - 1, LinesOf(document->GetXml()));
}

void TPlatformLayout::LoadLayout()
{
  if (!CanStore())
    return;
  const TRef<IDocument> document = NewDocument();
  document->SetXml(TextOf(GetLayout(static_cast<int>(FPlatform) - 1)));
  const TRef<INode> root = document->ForceNode("items");
  if (!root)
    return;
  for (QWidget* control : NamedControls(*Owner())) {
    const TRef<INode> item = root->FindNode("item[@name=\"" + control->objectName().toStdString() + "\"]");
    if (!item)
      continue;
    const TRef<IFiler> filer = item->GetFiler();
    // Each value through the control's own setter, in this order.
    control->move(filer->ReadInt("left", 0, false), control->y());
    control->move(control->x(), filer->ReadInt("top", 0, false));
    control->resize(filer->ReadInt("width", 0, false), control->height());
    control->resize(control->width(), filer->ReadInt("height", 0, false));
  }
}

void TPlatformLayout::Loaded()
{
  TLoadable::Loaded();
  // The resource's platform is only a starting value: the running system's
  // layout is applied once, with nothing saved before it.
  FPlatform = pfNone;
  SetPlatform(pfLinux);
}

void RegisterLayoutClasses()
{
  RegisterComponentClass("TPlatformLayout", [](QWidget* parent) { return new TPlatformLayout(parent); });
}

}  // namespace quillfen
