/*
 * Supplies the base DefineProperties, which declares nothing to the filer.
 */
#include "toolkit/Persistent.h"

namespace quillfen {

void TPersistent::DefineProperties(TFiler&) {}

}  // namespace quillfen
