// The iOS icon set's rules, as Xcode and App Store review judge a set: every
// file Contents.json names is there at its entry's size times its scale, the
// light icons have no alpha channel, and there is a 1024 x 1024 icon for the
// store.
#include "audit/IosRules.h"

#include "files/FileUtils.h"
#include "files/FolderList.h"
#include "graphics/PngCodec.h"
#include "platforms/IosIconSet.h"

#include <algorithm>
#include <exception>
#include <fstream>
#include <set>

namespace quillfen {
namespace {

class TIosFindings {
public:
  explicit TIosFindings(TProjectAudit& audit) : FAudit(audit) {}

  // A finding once for each rule and file, however many entries name it.
  void Add(std::string_view rule, const std::string& path, std::string message)
  {
    if (FSeen.insert({std::string(rule), path}).second)
      FAudit.Findings.push_back({std::string(rule), path, std::move(message)});
  }

private:
  TProjectAudit& FAudit;
  std::set<std::pair<std::string, std::string>> FSeen;
};

// "iphone 20x20 @2x", "universal 1024x1024 (ios, dark)": an entry as Xcode's editor names its slot.
std::string EntryName(const TOrderedJson& entry)
{
  std::string name = EntryText(entry, "idiom") + " " + EntryText(entry, "size");
  if (const std::string scale = EntryText(entry, "scale"); !scale.empty())
    name += " @" + scale;
  const std::string platform = EntryText(entry, "platform");
  const std::string appearance = EntryAppearance(entry);
  if (!platform.empty() || !appearance.empty())
    name += " (" + platform + (!platform.empty() && !appearance.empty() ? ", " : "") + appearance + ")";
  return name;
}

struct TPngFacts {
  int Width = 0;
  int Height = 0;
  bool Opaque = false;
  std::string Error;
};

// A PNG's size and whether its colour type holds alpha, from the chunks
// before its image data.
TPngFacts ReadPngFacts(const std::string& path)
{
  TPngFacts facts;
  std::ifstream stream(path, std::ios::binary);
  if (!stream) {
    facts.Error = "cannot be opened";
    return facts;
  }
  try {
    const TPngRowReader reader(stream);
    facts.Width = reader.Width();
    facts.Height = reader.Height();
    facts.Opaque = reader.Opaque();
  } catch (const std::exception& error) {
    facts.Error = std::string("is not a PNG image Xcode reads: ") + error.what();
  }
  return facts;
}

void AskEntry(const std::string& iconSet, const std::string& realSet, const TOrderedJson& entry,
              TIosFindings& findings, bool& storeIcon)
{
  const std::string name = EntryText(entry, "filename");
  if (name.empty())
    return;  // a slot left empty: Xcode leaves it to the other entries
  const std::optional<int> side = EntryPixels(entry);
  const bool light = IsIosEntry(entry) && EntryAppearance(entry).empty();
  // A store icon whose file is missing or damaged has its own finding below.
  storeIcon = storeIcon || (light && side == 1024);
  const std::string path = PathCombine(iconSet, name);
  const std::string real = RealPath(path);
  if (name.find('/') != std::string::npos || real.empty() || !PathInside(real, realSet)) {
    findings.Add("ios-icon-missing-file", name,
                 "Contents.json names it for the " + EntryName(entry) + " icon, but the icon set holds no such file");
    return;
  }
  const TPngFacts facts = ReadPngFacts(path);
  if (!facts.Error.empty()) {
    findings.Add("ios-icon-size", name, "the " + EntryName(entry) + " icon " + facts.Error);
    return;
  }
  if (side && (facts.Width != *side || facts.Height != *side))
    findings.Add("ios-icon-size", name,
                 std::to_string(facts.Width) + " x " + std::to_string(facts.Height) + " pixels, but the " +
                     EntryName(entry) + " icon is " + std::to_string(*side) + " x " + std::to_string(*side));
  if (light && !facts.Opaque)
    findings.Add("ios-icon-alpha", name,
                 "the " + EntryName(entry) +
                     " icon has an alpha channel, which App Store review refuses: it must be opaque RGB");
}

}  // namespace

TProjectAudit AuditIosIconSet(const std::string& IconSet)
{
  TProjectAudit audit;
  TIosFindings findings(audit);
  const TIosContents contents = ReadIosContents(IconSet);
  const std::string contentsName(IosContentsName);
  if (!contents.Error.empty()) {
    findings.Add("ios-contents-invalid", contentsName, contents.Error);
    return audit;
  }
  bool storeIcon = false;
  const std::string realSet = RealPath(IconSet);
  if (const auto images = contents.Json.find("images"); images != contents.Json.end())
    for (const TOrderedJson& entry : *images)
      AskEntry(IconSet, realSet, entry, findings, storeIcon);
  if (!storeIcon)
    findings.Add("ios-icon-missing-1024", contentsName,
                 contents.Exists ? "no iOS entry names a 1024 x 1024 light icon, which the App Store requires"
                                 : "the iOS app icon set has no Contents.json, so no icon");
  std::sort(audit.Findings.begin(), audit.Findings.end(), [](const TAuditFinding& a, const TAuditFinding& b) {
    return std::tie(a.Path, a.Rule) < std::tie(b.Path, b.Rule);
  });
  return audit;
}

}  // namespace quillfen
