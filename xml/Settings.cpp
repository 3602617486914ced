// Opening and storing the settings file. Storing serialises to memory and
// replaces the file through SaveFileSafely, so a full disk or a failing write
// cannot leave a truncated settings file behind.
#include "xml/Settings.h"

#include "xml/Document.h"
#include "xml/FileUtils.h"
#include "xml/SafeFile.h"

namespace quillfen {

namespace {

std::string SettingsFile(const std::string& Name) { return PathCombine(ConfigDir(Name, true), "settings.xml"); }

}  // namespace

TRef<IFiler> OpenSettings(const std::string& Name)
{
  const std::string file = SettingsFile(Name);
  const TRef<IDocument> document = NewDocument();
  document->LoadFromFile(file);
  // "settings" always names an element, so ForceNode cannot fail here.
  return document->ForceNode("settings")->GetFiler();
}

void StoreSettings(const std::string& Name, const TRef<IFiler>& Filer)
{
  const TRef<IDocument> document = Filer ? Filer->GetDocument() : nullptr;
  if (!document)
    return;
  const std::string file = SettingsFile(Name);
  const std::string text = DocumentFileText(document);
  if (text.empty())
    return;
  try {
    SaveFileSafely(file, text);
  } catch (const EInOutError&) {
    // Not keeping the settings is the whole of the failure.
  }
}

}  // namespace quillfen
