/*
 * Keeps one table from class names to the functions that create them; modules fill it by
 * registration, and the resource reader looks names up in it.
 */
#include "toolkit/ComponentClasses.h"

#include <QMetaObject>
#include <map>

namespace quillfen {
namespace {

std::map<std::string, TComponentFactory, std::less<>>& Registry()
{
  // Built on first use, so it exists however early a module registers.
  static std::map<std::string, TComponentFactory, std::less<>> registry;
  return registry;
}

}  // namespace

void RegisterComponentClass(const std::string& ClassName, TComponentFactory Factory)
{
  // Registering a name again replaces its factory.
  Registry()[ClassName] = std::move(Factory);
}

const TComponentFactory* FindComponentClass(const std::string& ClassName)
{
  const auto found = Registry().find(ClassName);
  return found == Registry().end() ? nullptr : &found->second;
}

std::string ComponentClassName(const QObject& Component)
{
  const std::string name = Component.metaObject()->className();
  // "quillfen::TLabel" gives "TLabel"; a name without a colon is returned whole.
  const auto colon = name.rfind(':');
  return colon == std::string::npos ? name : name.substr(colon + 1);
}

}  // namespace quillfen
