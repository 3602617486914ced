// Property names are the window resource's; the few that name a geometry or
// text differently in Qt are mapped here, the rest go through Qt's property
// system. "Object.Property" paths reach persistent objects, such as a
// control's "Image.Data".
#include "toolkit/FormReader.h"

#include "files/Persistent.h"
#include "toolkit/Colors.h"
#include "toolkit/ComponentClasses.h"
#include "toolkit/Form.h"
#include "toolkit/StdControls.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QScrollArea>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <optional>
#include <sstream>

namespace quillfen {
namespace {

[[noreturn]] void Unknown(const QObject& component, const std::string& name)
{
  throw EResourceError("Window resource: " + ComponentClassName(component) + " \"" +
                       component.objectName().toStdString() + "\" has no property " + name);
}

// Accepts any of the four integer types and narrows the value to int.
int IntegerOf(const TStreamProperty& property)
{
  if (!property.Value.IsInteger())
    throw EResourceError("Window resource: " + property.Name + " needs a whole number");
  return static_cast<int>(property.Value.Integer);
}

// Takes short and long strings alike, but not identifiers.
QString TextOf(const TStreamProperty& property)
{
  if (!property.Value.IsString())
    throw EResourceError("Window resource: " + property.Name + " needs a string");
  return QString::fromStdString(property.Value.Text);
}

// Gives Qt a variant it can convert to the property's own type. An identifier travels as its name,
// which is how "OnCreate" reaches the form's string property. Lists, sets, byte blocks and nil
// give an invalid variant.
QVariant VariantOf(const TStreamValue& value)
{
  if (value.IsInteger())
    return QVariant::fromValue(static_cast<qlonglong>(value.Integer));
  if (value.IsBoolean())
    return value.Type == vaTrue;
  if (value.IsString() || value.Type == vaIdent)
    return QString::fromStdString(value.Text);
  if (value.Type == vaSingle)
    return double(value.Single);
  return {};
}

// Reads a byte block into the persistent object that declares it.
class TPropertyReader : public TStreamFiler {
public:
  // Only a reference to the value is kept, so it must outlive this reader.
  TPropertyReader(std::string name, const TStreamValue& value) : Name(std::move(name)), Value(value) {}

  void DefineBinaryProperty(const std::string& Name_, const TReadProc& ReadData, const TWriteProc&, bool) override
  {
    // The object may declare several binary properties; all but the one asked for are passed over.
    // Found stays false if the name never comes up or the value is not a byte block.
    if (Name_ != Name || Value.Type != vaBinary)
      return;
    std::istringstream bytes(Value.Text);
    ReadData(bytes);
    Found = true;
  }

  bool Found = false;

private:
  std::string Name;
  const TStreamValue& Value;
};

bool SetPersistentProperty(QObject& component, const TStreamProperty& property)
{
  // Splits at the first dot: "Image.Data" asks the host for "Image" and then looks for "Data" in
  // it. The caller passes only names that contain a dot.
  const auto dot = property.Name.find('.');
  auto* host = dynamic_cast<IPersistentHost*>(&component);
  TPersistent* persistent = host ? host->FindPersistent(property.Name.substr(0, dot)) : nullptr;
  if (persistent == nullptr)
    return false;
  TPropertyReader reader(property.Name.substr(dot + 1), property.Value);
  persistent->DefineProperties(reader);
  // False is not yet an error: SetStreamedProperty goes on to try the list and font forms.
  return reader.Found;
}

// "X.Strings" = ( 'line' ... ): a combo box's items, or a string-list property X.
bool SetListProperty(QObject& component, const TStreamProperty& property)
{
  const std::string suffix = ".Strings";
  if (property.Value.Type != vaList || !property.Name.ends_with(suffix))
    return false;
  QStringList lines;
  for (const TStreamValue& item : property.Value.Items)
    lines.append(QString::fromStdString(item.Text));
  // "Items.Strings" loses its last 8 characters and becomes "Items".
  const std::string name = property.Name.substr(0, property.Name.size() - suffix.size());
  if (auto* box = qobject_cast<QComboBox*>(&component); box && name == "Items") {
    box->addItems(lines);
    return true;
  }
  // The property must be declared, because setProperty would otherwise attach a dynamic property
  // of that name to the object.
  return component.metaObject()->indexOfProperty(name.c_str()) >= 0 && component.setProperty(name.c_str(), lines);
}

// "Font.Color = clBlack" (or a number): the colour of the control's text,
// kept whatever the application's palette becomes.
bool SetFontProperty(QObject& component, const TStreamProperty& property)
{
  auto* widget = qobject_cast<QWidget*>(&component);
  if (widget == nullptr || property.Name != "Font.Color")
    return false;
  // Remains empty for a value that is neither a number nor an identifier, and that raises the
  // error below.
  std::optional<TColor> color;
  if (property.Value.IsInteger())
    color = static_cast<TColor>(property.Value.Integer);
  else if (property.Value.Type == vaIdent)
    color = IdentToColor(property.Value.Text);
  if (!color)
    throw EResourceError("Window resource: " + property.Name + " needs a colour");
  QPalette palette = widget->palette();
  // Changes one role in a copy of the palette, for all its colour groups. The role is the one the
  // widget draws its text with, so it may differ between controls.
  palette.setColor(widget->foregroundRole(), ToQColor(*color));
  widget->setPalette(palette);
  return true;
}

// Returns false for a name it does not handle, which sends the property on to Qt's property
// system. The order of the tests matters: a window's Caption is its title, and only for other
// widgets is it the text of a label or button. Left, Top, Width and Height each keep the other
// coordinate, so they may come in any order. ItemIndex, however, must follow the items it selects
// from. TabOrder is only stored here, for ApplyTabOrder to use once all widgets exist.
bool SetWidgetProperty(QWidget& widget, const TStreamProperty& property)
{
  const std::string& name = property.Name;
  if (name == "Left")
    widget.move(IntegerOf(property), widget.y());
  else if (name == "Top")
    widget.move(widget.x(), IntegerOf(property));
  else if (name == "Width")
    widget.resize(IntegerOf(property), widget.height());
  else if (name == "Height")
    widget.resize(widget.width(), IntegerOf(property));
  else if (name == "ClientWidth" && widget.isWindow())
    widget.resize(IntegerOf(property), widget.height());
  else if (name == "ClientHeight" && widget.isWindow())
    widget.resize(widget.width(), IntegerOf(property));
  else if (name == "Hint")
    widget.setToolTip(TextOf(property));
  else if (name == "Visible")
    widget.setVisible(property.Value.Type == vaTrue);
  else if (name == "Enabled")
    widget.setEnabled(property.Value.Type == vaTrue);
  else if (name == "TabOrder")
    widget.setProperty("TabOrder", IntegerOf(property));
  else if (name == "Caption" && widget.isWindow())
    widget.setWindowTitle(TextOf(property));
  else if (auto* label = qobject_cast<TLabel*>(&widget); label && name == "Caption")
    label->SetCaption(TextOf(property));
  else if (auto* plainLabel = qobject_cast<QLabel*>(&widget); plainLabel && name == "Caption")
    plainLabel->setText(TextOf(property));
  else if (auto* button = qobject_cast<QAbstractButton*>(&widget); button && name == "Caption")
    button->setText(TextOf(property));
  else if (auto* edit = qobject_cast<QLineEdit*>(&widget); edit && name == "Text")
    edit->setText(TextOf(property));
  else if (auto* box = qobject_cast<QComboBox*>(&widget); box && name == "ItemIndex")
    box->setCurrentIndex(IntegerOf(property));
  else
    return false;
  return true;
}

// "OnClick = ResizeButtonClick": the control's event runs the owner's handler
// of that name. Handlers run through the form, which reports their errors.
bool ConnectEvent(QObject& component, const TStreamProperty& property, TForm* owner)
{
  const std::string& event = property.Name;
  // Other events, such as the form's own OnCreate, return false here and are then stored as
  // ordinary string properties.
  if (owner == nullptr || property.Value.Type != vaIdent || !(event == "OnClick" || event == "OnExit" || event == "OnChange"))
    return false;
  const QString handler = QString::fromStdString(property.Value.Text);
  // A missing handler is reported while the window is being read, not when the user first clicks.
  if (owner->FindHandler(property.Value.Text) == nullptr)
    throw EResourceError("Window resource: no event handler named " + property.Value.Text);
  // Keeps the handler's name, not the handler, so it is looked up at each event. With the form as
  // the connection's receiver, TForm::DisconnectHandlers can cut it, and Qt drops it when the form
  // is destroyed.
  const auto run = [owner, handler] { owner->RunHandler(handler); };
  // QComboBox::activated is emitted only for a choice by the user, so setting ItemIndex while
  // reading does not run OnChange. An event that the component's type does not offer ends in
  // Unknown.
  if (auto* button = qobject_cast<QAbstractButton*>(&component); button && event == "OnClick")
    QObject::connect(button, &QAbstractButton::clicked, owner, run);
  else if (auto* edit = qobject_cast<TEdit*>(&component); edit && event == "OnExit")
    QObject::connect(edit, &TEdit::Exit, owner, run);
  else if (auto* box = qobject_cast<QComboBox*>(&component); box && event == "OnChange")
    QObject::connect(box, &QComboBox::activated, owner, run);
  else
    Unknown(component, event);
  return true;
}

// Where a component's children go: a scroll box keeps them in its content.
QWidget* ChildParent(QObject& component)
{
  if (auto* scroll = qobject_cast<QScrollArea*>(&component)) {
    // The content widget is made on the first request and reused after that; the scroll area takes
    // ownership of it.
    if (scroll->widget() == nullptr) {
      scroll->setWidget(new QWidget);
      scroll->setWidgetResizable(true);
    }
    return scroll->widget();
  }
  // Null for a component that is not a widget; its children are then created without a parent.
  return qobject_cast<QWidget*>(&component);
}

// Walks the node tree, creating and filling components, and collects what has to wait until the
// whole tree exists. Call ReadInto or Create first, then Finish once. Owner may be null:
// components are then not listed in a form and no events are connected.
class TResourceReader {
public:
  explicit TResourceReader(TForm* owner) : Owner(owner) {}

  void ReadInto(QObject& component, const TComponentNode& node)
  {
    // Set before the properties, since the error for an unknown property quotes this name.
    component.setObjectName(QString::fromStdString(node.Name));
    if (auto* loadable = dynamic_cast<TLoadable*>(&component)) {
      // Must precede the first property, so that the component already knows it is loading when
      // its setters run. The list keeps the order in which Finish will call Loaded.
      loadable->BeginLoading();
      Loadables.push_back(loadable);
    }
    for (const TStreamProperty& property : node.Properties)
      if (!ConnectEvent(component, property, Owner))
        SetStreamedProperty(component, property);
    // Asked for after the component's own properties are set; for a scroll box this creates the
    // content widget.
    QWidget* parent = ChildParent(component);
    for (const TComponentNode& child : node.Children)
      Create(child, parent);
  }

  QObject* Create(const TComponentNode& node, QWidget* parent)
  {
    const TComponentFactory* factory = FindComponentClass(node.ClassName);
    if (factory == nullptr)
      throw EResourceError("Window resource: unknown component class " + node.ClassName);
    QObject* component = (*factory)(parent);
    // Added before its children are read, so a container comes ahead of its contents in
    // TForm::Components.
    if (Owner != nullptr)
      Owner->AddComponent(component);
    if (auto* widget = qobject_cast<QWidget*>(component))
      Widgets.push_back(widget);
    ReadInto(*component, node);
    return component;
  }

  void Finish()
  {
    // Tab order is settled before any Loaded runs. If reading throws, Finish is not reached and no
    // Loaded is called.
    ApplyTabOrder();
    for (TLoadable* loadable : Loadables)
      loadable->Loaded();
  }

private:
  // Within each parent, focus moves in the order of the TabOrder values.
  void ApplyTabOrder()
  {
    std::vector<QWidget*> ordered;
    // Widgets whose resource gave no TabOrder are left out and keep the place Qt gave them.
    for (QWidget* widget : Widgets)
      if (widget->property("TabOrder").isValid())
        ordered.push_back(widget);
    // Stable, so equal values keep creation order. A, B and C with values 2, 0 and 1 are sorted to
    // B, C, A, and the loop then links B to C and C to A.
    std::stable_sort(ordered.begin(), ordered.end(), [](QWidget* a, QWidget* b) {
      return a->property("TabOrder").toInt() < b->property("TabOrder").toInt();
    });
    for (std::size_t i = 1; i < ordered.size(); ++i)
      QWidget::setTabOrder(ordered[i - 1], ordered[i]);
  }

  TForm* Owner;
  std::vector<TLoadable*> Loadables;
  std::vector<QWidget*> Widgets;
};

}  // namespace

void SetStreamedProperty(QObject& Component, const TStreamProperty& Property)
{
  // A dotted name is offered to the three forms in turn and never reaches Qt's property system.
  if (Property.Name.find('.') != std::string::npos) {
    if (!SetPersistentProperty(Component, Property) && !SetListProperty(Component, Property) &&
        !SetFontProperty(Component, Property))
      Unknown(Component, Property.Name);
    return;
  }
  if (auto* widget = qobject_cast<QWidget*>(&Component); widget && SetWidgetProperty(*widget, Property))
    return;
  // Checked first because setProperty on an undeclared name would add a dynamic property. A
  // declared property that cannot take the value is reported in the same way as a missing one.
  const int index = Component.metaObject()->indexOfProperty(Property.Name.c_str());
  if (index < 0 || !Component.setProperty(Property.Name.c_str(), VariantOf(Property.Value)))
    Unknown(Component, Property.Name);
}

void ReadComponentResource(QWidget& Root, std::string_view Stream)
{
  // The whole stream is parsed before Root is touched, so a malformed stream leaves the window
  // unchanged.
  const TComponentNode node = ReadComponentStream(Stream);
  // Null when Root is not a TForm, in which case it is filled without an owner.
  TResourceReader reader(qobject_cast<TForm*>(&Root));
  reader.ReadInto(Root, node);
  reader.Finish();
}

QObject* CreateComponent(const TComponentNode& Node, QWidget* Parent)
{
  // Without an owner nothing is added to a form's list, even if Parent lies inside one.
  TResourceReader reader(nullptr);
  QObject* component = reader.Create(Node, Parent);
  reader.Finish();
  return component;
}

}  // namespace quillfen
