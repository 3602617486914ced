// The per-user settings store: "settings.xml" in the folder "~/.<name>",
// read into a document whose "settings" element a filer is handed out over.
// Failures never reach the caller: reads fall back to defaults, stores are lost.
#pragma once

#include "xml/XmlInterfaces.h"

#include <string>

namespace quillfen {

// Settings files larger than this are taken as damaged, without being read.
inline constexpr long MaxSettingsBytes = 1024 * 1024;

// A filer over the root "settings" element of the file, creating the folder
// now; a missing or damaged file, one that is not a regular file (a named
// pipe, a device, or a link to one) or one over MaxSettingsBytes, or another
// root, gives an empty element.
[[nodiscard]] TRef<IFiler> OpenSettings(const std::string& Name);

// Writes the filer's whole document to the file. The old file is replaced only
// by a complete new one; a failure leaves it as it was and is not reported.
void StoreSettings(const std::string& Name, const TRef<IFiler>& Filer);

}  // namespace quillfen
