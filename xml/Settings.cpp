// Opening and storing the settings file. Storing serialises to memory and
// replaces the file through SaveFileSafely, so a full disk or a failing write
// cannot leave a truncated settings file behind.
#include "xml/Settings.h"

#include "files/FileUtils.h"
#include "files/SmallFile.h"
#include "files/SafeFile.h"
#include "xml/Document.h"

namespace quillfen {

namespace {

std::string SettingsFile(const std::string& Name) { return PathCombine(ConfigDir(Name, true), "settings.xml"); }

// The settings file is read only when it is a regular file of at most
// MaxSettingsBytes: a named pipe or a device would block or never end, and a
// huge file of small elements would take gigabytes to parse. Anything else
// reads as an empty document, as a damaged file does.
TRef<IDocument> ReadSettingsFile(const std::string& file)
{
  const TSmallFile read = ReadSmallFile(file, MaxSettingsBytes);
  // A missing file is the first start, not a fault: nothing to say.
  if (!read.Read())
    return NewDocument();
  const std::string& bytes = read.Text;
  xmlDocPtr parsed = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), file.c_str(), nullptr, 0);
  return parsed ? TRef<IDocument>(MakeRef<TDocument>(parsed)) : NewDocument();
}

}  // namespace

TRef<IFiler> OpenSettings(const std::string& Name)
{
  const std::string file = SettingsFile(Name);
  const TRef<IDocument> document = ReadSettingsFile(file);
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
