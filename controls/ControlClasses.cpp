/*
 * Ties two class names to factories that create the control under a given parent, so window
 * resources can build them by name.
 */
#include "controls/ControlClasses.h"

#include "controls/AlphaImage.h"
#include "controls/AlphaSpeedButton.h"
#include "toolkit/ComponentClasses.h"

namespace quillfen {

void RegisterControlClasses()
{
  RegisterComponentClass("TAlphaImage", [](QWidget* parent) { return new TAlphaImage(parent); });
  RegisterComponentClass("TAlphaSpeedButton", [](QWidget* parent) { return new TAlphaSpeedButton(parent); });
}

}  // namespace quillfen
