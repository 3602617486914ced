// Files already in an icon set's place. A reference is found in the text
// the way the existing rule for layers found it ("@drawable/NAME" not
// followed by another character of a name), in every XML file of the
// resources folder, values included (a style may name a drawable).
#include "core/IconOverwrites.h"

#include "android/XmlScan.h"
#include "core/FileCommit.h"
#include "core/VectorChecks.h"
#include "files/FileUtils.h"
#include "files/FolderList.h"
#include "files/SmallFile.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <sys/stat.h>

namespace quillfen {
namespace {

bool IsNameChar(char c)
{
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
}

struct TReference {
  std::string Type;  // "drawable" or "mipmap"
  std::string Name;
  bool operator==(const TReference&) const = default;
};

bool Names(std::string_view text, const TReference& reference)
{
  const std::string pattern = "@" + reference.Type + "/" + reference.Name;
  for (std::size_t at = text.find(pattern); at != std::string_view::npos; at = text.find(pattern, at + 1))
    if (const std::size_t end = at + pattern.size(); end == text.size() || !IsNameChar(text[end]))
      return true;
  return false;
}

// The drawables and mipmaps Text names, each once.
std::vector<TReference> References(std::string_view text)
{
  std::vector<TReference> found;
  for (const char* type : {"drawable", "mipmap"}) {
    const std::string pattern = "@" + std::string(type) + "/";
    for (std::size_t at = text.find(pattern); at != std::string_view::npos; at = text.find(pattern, at + 1)) {
      std::size_t end = at + pattern.size();
      while (end < text.size() && IsNameChar(text[end]))
        ++end;
      TReference reference{type, std::string(text.substr(at + pattern.size(), end - at - pattern.size()))};
      if (!reference.Name.empty() && std::find(found.begin(), found.end(), reference) == found.end())
        found.push_back(std::move(reference));
    }
  }
  return found;
}

// The set's files that an XML drawable or adaptive icon is: in a drawable or mipmap folder.
bool DrawableXml(const TIconFile& file)
{
  return !file.Bitmap() && (file.Role == irForeground || file.Role == irMonochrome || file.Role == irAdaptive ||
                            file.Role == irAdaptiveRound);
}

// Every adaptive icon the tool writes for Setting's name, whatever the
// user's choices of background, layers and monochrome.
std::vector<std::string> OwnAdaptiveIcons(const TIconSetting& setting)
{
  std::vector<std::string> texts;
  for (const bool plain : {false, true})
    for (const bool image : {false, true})
      for (const bool vector : {false, true})
        for (const TMonochromeKind monochrome : {mkAuto, mkNone}) {
          TIconSetting variant = setting;
          if (plain)
            variant.Plain = {};
          variant.BackgroundImage = image;
          variant.Vector = vector;
          variant.Monochrome = monochrome;
          texts.push_back(AdaptiveIconXml(variant));
        }
  return texts;
}

// Whether Text is an adaptive icon that only names the set's own layers
// (NAME_background, NAME_foreground, NAME_monochrome), one resource a layer (Android Studio's template, Now in Android's): writing
// the set's adaptive icon over it loses nothing, since the set names its own
// layers in their place. Comments, entities and any other element (an
// <inset>, a second attribute) are a person's work.
bool NamesOnlyOwnLayers(std::string_view text, const std::string& name)
{
  if (text.find("<!") != std::string_view::npos || text.find('&') != std::string_view::npos)
    return false;
  std::vector<std::string> own{"@color/" + name + "_background"};
  for (const char* type : {"@drawable/", "@mipmap/"})
    for (const char* layer : {"_background", "_foreground", "_monochrome"})
      own.push_back(type + name + layer);
  bool root = true;
  bool plain = true;
  ScanStartTags(text, [&](std::string_view tag, const TXmlAttributes& attributes) {
    if (root) {
      plain = plain && tag == "adaptive-icon";
      root = false;
      return;
    }
    const bool layer = tag == "background" || tag == "foreground" || tag == "monochrome";
    const std::string* drawable = FindAttribute(attributes, "android:drawable");
    const std::size_t named = std::count_if(attributes.begin(), attributes.end(),
                                            [](const auto& attribute) { return !attribute.first.starts_with("xmlns"); });
    plain = plain && layer && drawable && named == 1 && std::find(own.begin(), own.end(), *drawable) != own.end();
  });
  return plain && !root;
}

TResourceFile FileOf(const std::string& resources, const std::string& folder, const std::string& name)
{
  return {PathCombine(resources, folder), name, folder + "/" + name};
}

std::string PathOf(const TResourceFile& file)
{
  return PathCombine(file.Folder, file.FileName);
}

}  // namespace

std::vector<std::string> ExistingPaths(const std::vector<TIconFile>& Files)
{
  std::vector<std::string> paths;
  for (const TIconFile& file : Files)
    if (struct stat info {}; ::lstat(file.Path.c_str(), &info) == 0)
      paths.push_back(file.Path);
  return paths;
}

std::vector<TResourceFile> ForeignXmlFiles(const std::vector<TIconFile>& Files, const TIconSetting& Setting,
                                           const TIconFileBytes& Bytes)
{
  std::vector<TResourceFile> foreign;
  std::vector<std::string> adaptive;
  for (const TIconFile& file : Files) {
    struct stat info {};
    // A link in the file's place is replaced, and what it points to stays.
    if (!DrawableXml(file) || ::lstat(file.Path.c_str(), &info) != 0 || S_ISLNK(info.st_mode))
      continue;
    const TSmallFile text = ReadSmallFile(file.Path);
    if (text.Read() && text.Text == Bytes(file))
      continue;
    if (text.Read() && (file.Role == irAdaptive || file.Role == irAdaptiveRound)) {
      if (adaptive.empty())
        adaptive = OwnAdaptiveIcons(Setting);
      if (std::find(adaptive.begin(), adaptive.end(), text.Text) != adaptive.end() ||
          NamesOnlyOwnLayers(text.Text, Setting.Name))
        continue;
    }
    foreign.push_back({file.Path.substr(0, file.Path.size() - file.FileName.size() - 1), file.FileName,
                       file.Folder + "/" + file.FileName});
  }
  SortUniqueFiles(foreign);
  return foreign;
}

TLeftResources LeftResources(const std::string& Resources, const TIconSetting& Setting,
                             const std::vector<TIconFile>& Files, const std::vector<TResourceFile>& Removed,
                             const TIconFileBytes& Bytes)
{
  TLeftResources left;
  if (Setting.Kind != ikLauncher)
    return left;
  std::vector<std::string> gone;  // the set's paths and the removed files: not there as they are now
  for (const TIconFile& file : Files)
    gone.push_back(file.Path);
  for (const TResourceFile& file : Removed)
    gone.push_back(PathOf(file));
  const auto isGone = [&](const std::string& path) { return std::find(gone.begin(), gone.end(), path) != gone.end(); };

  // What names resources once the set is written, and what named them before.
  std::vector<std::string> after;
  std::vector<TReference> before;
  for (const TIconFile& file : Files)
    if (DrawableXml(file)) {
      after.push_back(Bytes(file));
      if (const TSmallFile old = ReadSmallFile(file.Path); old.Read())
        for (TReference& reference : References(old.Text))
          before.push_back(std::move(reference));
    }
  for (const TResourceFile& file : Removed)
    if (file.FileName.ends_with(".xml"))
      if (const TSmallFile old = ReadSmallFile(PathOf(file)); old.Read())
        for (TReference& reference : References(old.Text))
          before.push_back(std::move(reference));
  const std::string root = RealPath(Resources);
  const std::vector<TFolderEntry> folders = ListFolder(Resources, root);
  for (const TFolderEntry& folder : folders) {
    if (folder.Kind != TEntryKind::Folder)
      continue;
    for (const TFolderEntry& found : ListFolder(folder.Path, root))
      if (found.Kind == TEntryKind::File && found.Name.ends_with(".xml") &&
          !isGone(PathCombine(PathCombine(Resources, folder.Name), found.Name)))
        if (TSmallFile text = ReadSmallFile(found.Path); text.Read())
          after.push_back(std::move(text.Text));
  }
  const auto named = [&](const TReference& reference) {
    return std::any_of(after.begin(), after.end(), [&](const std::string& text) { return Names(text, reference); });
  };
  // The files of Reference's resource in the folders Take accepts.
  const auto filesOf = [&](const TReference& reference, const auto& take, std::vector<TResourceFile>& into) {
    for (const TFolderEntry& folder : folders) {
      const TResourceFolderName parsed = ParseResourceFolderName(folder.Name);
      if (folder.Kind != TEntryKind::Folder || parsed.Type != reference.Type || !take(folder.Name, parsed))
        continue;
      for (const TFolderEntry& found : ListFolder(folder.Path, root))
        if (found.Kind != TEntryKind::Folder && ResourceNameOf(found.Name) == reference.Name)
          if (TResourceFile file = FileOf(Resources, folder.Name, found.Name); !isGone(PathOf(file)))
            into.push_back(std::move(file));
    }
  };

  std::vector<TReference> layers;
  if (Setting.Qualifiers.Empty())
    for (const char* suffix : {"_foreground", "_monochrome", "_background"}) {
      TReference layer{"drawable", Setting.Name + suffix};
      const bool written = std::any_of(Files.begin(), Files.end(), [&](const TIconFile& file) {
        return ParseResourceFolderName(file.Folder).Type == "drawable" && ResourceNameOf(file.FileName) == layer.Name;
      });
      if (!written)
        layers.push_back(std::move(layer));
    }
  for (const TReference& layer : layers)
    if (!named(layer))
      filesOf(layer,
              [](const std::string& name, const TResourceFolderName& parsed) {
                return name == "drawable" || VectorLayerFolder(parsed);
              },
              left.Layers);
  SortUniqueFiles(left.Layers);

  std::vector<TReference> others;
  for (const TReference& reference : before)
    if (std::find(layers.begin(), layers.end(), reference) == layers.end() &&
        std::find(others.begin(), others.end(), reference) == others.end() && !named(reference))
      others.push_back(reference);
  for (const TReference& reference : others)
    filesOf(reference, [](const std::string&, const TResourceFolderName&) { return true; }, left.Others);
  std::erase_if(left.Others, [&](const TResourceFile& file) {
    return std::any_of(left.Layers.begin(), left.Layers.end(),
                       [&](const TResourceFile& layer) { return layer.Shown == file.Shown; });
  });
  SortUniqueFiles(left.Others);
  return left;
}

}  // namespace quillfen
