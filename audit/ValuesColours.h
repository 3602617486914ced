// The colours that values folders define, as files of the qualified-set
// rules: a colour only in values-night is missing on day devices just as a
// drawable only in drawable-night-hdpi is, and the icon and splash runs
// write their colours there.
#pragma once

#include "android/ResourceTable.h"
#include "audit/QualifiedSets.h"

#include <string>
#include <vector>

namespace quillfen {

// Each colour (<color name>, <item type="color">) of the values folders of
// Set of Module in Table once per folder, as type "color":
// "values-night/ic_launcher_background.xml" is shown for a colour it
// defines. Files the table's reader skips give none.
void AddValuesColours(const TResourceTable& Table, std::size_t Module, std::size_t Set, std::vector<TSetFile>& Files);

}  // namespace quillfen
