/*
 * Base version for persistent objects without byte blocks; the filer is left untouched.
 */
#include "files/Persistent.h"

namespace quillfen {

void TPersistent::DefineProperties(TStreamFiler&) {}

}  // namespace quillfen
