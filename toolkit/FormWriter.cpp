/*
 * Turns a live QObject tree into a component stream. Each object becomes a node whose property
 * list is filled in a fixed order: geometry, published properties, then the byte blocks of
 * persistent objects. The helpers append to that one list, and child nodes are built by recursion
 * before the finished tree is encoded as bytes.
 */
#include "toolkit/FormWriter.h"

#include "files/Persistent.h"
#include "toolkit/ComponentClasses.h"

#include <QMetaProperty>
#include <optional>
#include <QWidget>
#include <sstream>

namespace quillfen {
namespace {

// Collects the byte blocks that a persistent object declares.
class TPropertyWriter : public TStreamFiler {
public:
  TPropertyWriter(std::string prefix, std::vector<TStreamProperty>& properties)
      : Prefix(std::move(prefix)), Properties(properties)
  {
  }

  // Runs WriteData at once and keeps its output as one property, so block Data of the persistent
  // object Picture becomes Picture.Data. The read callback plays no part when writing.
  void DefineBinaryProperty(const std::string& Name, const TReadProc&, const TWriteProc& WriteData,
                            bool HasData) override
  {
    if (!HasData)
      return;
    std::ostringstream bytes;
    WriteData(bytes);
    Properties.push_back({Prefix + "." + Name, TStreamValue::Binary(bytes.str())});
  }

private:
  std::string Prefix;
  std::vector<TStreamProperty>& Properties;
};

// Enums are tested first because an enum property's value carries its own type, not Int; an
// Alignment of taCenter is stored as the identifier taCenter. A type outside the switch gives
// nullopt, and WritePublished then leaves the property out.
std::optional<TStreamValue> StreamValueOf(const QMetaProperty& property, const QVariant& value)
{
  if (property.isEnumType())
    return TStreamValue::Ident(property.enumerator().valueToKey(value.toInt()));
  switch (value.typeId()) {
  case QMetaType::Bool: return TStreamValue::Bool(value.toBool());
  case QMetaType::Int:
  case QMetaType::UInt:
  case QMetaType::LongLong: return TStreamValue::Int(value.toLongLong());
  case QMetaType::QString: return TStreamValue::Str(value.toString().toStdString());
  default: return std::nullopt;
  }
}

// The properties that the component's own classes (not Qt's) declare.
void WritePublished(const QObject& component, std::vector<TStreamProperty>& properties)
{
  // The walk climbs from the most derived class and stops at the first one outside the namespace.
  // Inserting at the front puts base class properties first in the stream.
  std::vector<const QMetaObject*> classes;
  for (const QMetaObject* meta = component.metaObject();
       meta != nullptr && std::string_view(meta->className()).starts_with("quillfen::");
       meta = meta->superClass())
    classes.insert(classes.begin(), meta);
  // Starting at propertyOffset skips inherited properties, so none is written twice.
  for (const QMetaObject* meta : classes)
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
      const QMetaProperty property = meta->property(i);
      if (!property.isStored())
        continue;
      const QVariant value = property.read(&component);
      if (value.typeId() == QMetaType::QStringList) {
        TStreamValue list;
        list.Type = vaList;
        for (const QString& line : value.toStringList())
          list.Items.push_back(TStreamValue::Str(line.toStdString()));
        properties.push_back({std::string(property.name()) + ".Strings", list});
      } else if (auto streamed = StreamValueOf(property, value)) {
        properties.push_back({property.name(), *streamed});
      }
    }
}

}  // namespace

TComponentNode WriteComponentNode(const QObject& Component)
{
  TComponentNode node{ComponentClassName(Component), Component.objectName().toStdString(), {}, {}};
  if (const auto* widget = qobject_cast<const QWidget*>(&Component)) {
    node.Properties.push_back({"Left", TStreamValue::Int(widget->x())});
    node.Properties.push_back({"Top", TStreamValue::Int(widget->y())});
    node.Properties.push_back({"Width", TStreamValue::Int(widget->width())});
    node.Properties.push_back({"Height", TStreamValue::Int(widget->height())});
  }
  WritePublished(Component, node.Properties);
  // The host interface is a separate base beside the widget, which dynamic_cast can reach;
  // FindPersistent is not const, hence the const_cast. Every listed name must be one
  // FindPersistent knows, because its result is dereferenced directly.
  if (auto* host = dynamic_cast<IPersistentHost*>(const_cast<QObject*>(&Component)))
    for (const std::string& name : host->PersistentNames()) {
      TPropertyWriter writer(name, node.Properties);
      host->FindPersistent(name)->DefineProperties(writer);
    }
  // A child of an unregistered class is left out together with its whole subtree.
  for (const QObject* child : Component.children())
    if (FindComponentClass(ComponentClassName(*child)) != nullptr)
      node.Children.push_back(WriteComponentNode(*child));
  return node;
}

std::string WriteComponentResource(const QObject& Component)
{
  return WriteComponentStream(WriteComponentNode(Component));
}

}  // namespace quillfen
