// Reading a whole resources folder once and judging its files by the rules
// the build and devices apply.
#include "android/ProjectAudit.h"

#include "android/MinSdk.h"
#include "android/NinePatch.h"
#include "android/ResourceFiles.h"
#include "android/ResourceName.h"
#include "files/FileUtils.h"
#include "files/InputFile.h"
#include "graphics/PngCodec.h"
#include "graphics/PngFileReader.h"
#include "strings/StringUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace quillfen {
namespace {

struct TEntry {
  TResourceFolderName Folder;
  std::string FolderName;
  std::string FolderPath;
  std::string FileName;
  std::string Shown;
  std::string ReadPath;  // empty when the content is not read
  std::string Head;  // an XML file's first bytes
  TImageHeader Header;
  bool NotRegular = false;  // a device, a named pipe or a socket
  bool MoreThanHead = false;  // the file goes on past the bytes read
};

// The format that a file's extension names; Unknown for an extension that
// names none the build reads as an image or XML.
TImageFormat NamedFormat(std::string_view fileName)
{
  const std::size_t dot = fileName.rfind('.');
  if (dot == std::string_view::npos)
    return TImageFormat::Unknown;
  const std::string extension = StrLowerAscii(fileName.substr(dot + 1));
  if (extension == "png")
    return TImageFormat::Png;
  if (extension == "jpg" || extension == "jpeg")
    return TImageFormat::Jpeg;
  if (extension == "webp")
    return TImageFormat::WebP;
  if (extension == "gif")
    return TImageFormat::Gif;
  if (extension == "xml")
    return TImageFormat::Xml;
  return TImageFormat::Unknown;
}

bool IsBitmap(TImageFormat format)
{
  return format == TImageFormat::Png || format == TImageFormat::Jpeg || format == TImageFormat::WebP ||
         format == TImageFormat::Gif;
}

std::optional<TDotsPerInch> DensityOf(std::string_view qualifier)
{
  const auto at = std::find(DensityFolderNames.begin(), DensityFolderNames.end(), qualifier);
  if (at == DensityFolderNames.end())
    return std::nullopt;
  return static_cast<TDotsPerInch>(at - DensityFolderNames.begin());
}

// The density of a folder that the build takes as plain "<type>-<density>"
// (with or without the implied "-v4").
std::optional<TDotsPerInch> PlainDensity(const TResourceFolderName& folder)
{
  if (folder.Qualifiers.size() != 1 || EffectiveVersion(folder) != EffectiveVersion({folder.Type, folder.Qualifiers, 0}))
    return std::nullopt;
  return DensityOf(folder.Qualifiers[0]);
}

bool HasDensityQualifier(const TResourceFolderName& folder)
{
  return std::any_of(folder.Qualifiers.begin(), folder.Qualifiers.end(), [](const std::string& qualifier) {
    return qualifier.size() > 3 && qualifier.compare(qualifier.size() - 3, 3, "dpi") == 0;
  });
}

struct TDescriptor {
  explicit TDescriptor(int fd) : Fd(fd) {}
  TDescriptor(const TDescriptor&) = delete;
  TDescriptor& operator=(const TDescriptor&) = delete;
  ~TDescriptor()
  {
    if (Fd >= 0)
      ::close(Fd);
  }
  int Fd;
};

// Reads up to Buffer's size of a regular file into Buffer, never through a
// link and never blocking on a pipe; the bytes read, or nullopt when it is
// not a readable regular file. Truncated tells whether the file holds more.
std::optional<std::string_view> ReadHead(const std::string& path, std::vector<char>& buffer, bool& truncated)
{
  const TDescriptor file(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  const int fd = file.Fd;
  if (fd < 0)
    return std::nullopt;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
    return std::nullopt;
  // A regular file's size says when its end is reached: no read to find it.
  const std::size_t wanted = std::min(buffer.size(), static_cast<std::size_t>(std::max<off_t>(info.st_size, 0)));
  std::size_t filled = 0;
  while (filled < wanted) {
    const ssize_t got = ::read(fd, buffer.data() + filled, wanted - filled);
    if (got < 0)
      return std::nullopt;
    if (got == 0)
      break;
    filled += static_cast<std::size_t>(got);
  }
  truncated = filled < static_cast<std::size_t>(std::max<off_t>(info.st_size, 0));
  return std::string_view(buffer.data(), filled);
}

// Where a link inside the resources folder leads, when that is inside Root
// (the resources folder's real path); empty when it leads out or nowhere.
std::string TargetInside(const std::string& path, const std::string& root)
{
  const std::unique_ptr<char, void (*)(void*)> real(::realpath(path.c_str(), nullptr), std::free);
  if (!real)
    return {};
  const std::string target = real.get();
  return target.size() > root.size() && target.compare(0, root.size(), root) == 0 && target[root.size()] == '/'
             ? target
             : std::string();
}

struct TListed {
  std::string Name;
  std::string Path;  // where to read it: the entry itself, or a link's target inside Root
  mode_t Type = 0;   // S_IFDIR, S_IFREG, or another type of the entry (a link out: S_IFLNK)
};

// The entries of Folder, hidden ones left out as the build leaves them out;
// links are resolved only to targets inside Root.
std::vector<TListed> ListFolder(const std::string& folder, const std::string& root)
{
  std::vector<TListed> listed;
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
  if (!dir)
    return listed;
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string name = entry->d_name;
    if (name.empty() || name[0] == '.')
      continue;
    TListed item{name, PathCombine(folder, name), 0};
    struct stat info {};
    // The entry's type as the folder gives it saves a system call per file.
    if (entry->d_type == DT_REG || entry->d_type == DT_DIR)
      info.st_mode = entry->d_type == DT_REG ? S_IFREG : S_IFDIR;
    else if (::fstatat(::dirfd(dir.get()), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
      continue;
    item.Type = info.st_mode & S_IFMT;
    if (S_ISLNK(info.st_mode)) {
      item.Path = TargetInside(item.Path, root);
      if (!item.Path.empty() && ::stat(item.Path.c_str(), &info) == 0 && (S_ISDIR(info.st_mode) || S_ISREG(info.st_mode)))
        item.Type = info.st_mode & S_IFMT;
      else
        item.Path.clear();
    }
    listed.push_back(std::move(item));
  }
  std::sort(listed.begin(), listed.end(), [](const auto& a, const auto& b) { return a.Name < b.Name; });
  return listed;
}

std::vector<TEntry> ReadResourceFiles(const std::string& resources)
{
  std::vector<TEntry> entries;
  const std::unique_ptr<char, void (*)(void*)> real(::realpath(resources.c_str(), nullptr), std::free);
  if (!real)
    return entries;
  const std::string root = real.get();
  std::vector<char> buffer(ImageHeadBytes);
  for (const TListed& folder : ListFolder(resources, root)) {
    const TResourceFolderName parsed = ParseResourceFolderName(folder.Name);
    if (folder.Type != S_IFDIR || folder.Path.empty() || (parsed.Type != "drawable" && parsed.Type != "mipmap"))
      continue;
    for (const TListed& file : ListFolder(folder.Path, root)) {
      if (file.Type == S_IFDIR)
        continue;
      TEntry entry;
      entry.Folder = parsed;
      entry.FolderName = folder.Name;
      entry.FolderPath = PathCombine(resources, folder.Name);
      entry.FileName = file.Name;
      entry.Shown = folder.Name + "/" + file.Name;
      entry.NotRegular = file.Type != S_IFREG && file.Type != S_IFLNK;
      if (file.Type == S_IFREG && !file.Path.empty())
        if (const std::optional<std::string_view> head = ReadHead(file.Path, buffer, entry.MoreThanHead)) {
          entry.ReadPath = file.Path;
          entry.Header = IdentifyImage(*head);
          if (entry.Header.Format == TImageFormat::Xml)
            entry.Head = *head;  // kept for the XML rules; images need only their header
        }
      entries.push_back(std::move(entry));
    }
  }
  return entries;
}

// The names of an XML text's start tags in order, past its declaration,
// comments and doctype.
std::vector<std::string_view> ElementNames(std::string_view text)
{
  std::vector<std::string_view> names;
  for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
    if (text.substr(at, 4) == "<!--")
      at = text.find("-->", at);
    else if (at + 1 < text.size() && text[at + 1] != '?' && text[at + 1] != '!' && text[at + 1] != '/')
      names.push_back(text.substr(at + 1, text.find_first_of(" \t\r\n/>", at + 1) - at - 1));
    if (at == std::string_view::npos)
      break;
  }
  return names;
}

// An adaptive icon (its root element) without a <monochrome> layer.
bool LacksMonochrome(std::string_view xml)
{
  const std::vector<std::string_view> names = ElementNames(xml);
  return !names.empty() && names.front() == "adaptive-icon" &&
         std::find(names.begin(), names.end(), "monochrome") == names.end();
}

std::string SizeText(int width, int height)
{
  return std::to_string(width) + " x " + std::to_string(height);
}

class TAuditor {
public:
  explicit TAuditor(std::string resources) : Resources(std::move(resources)), Entries(ReadResourceFiles(Resources)) {}

  TProjectAudit Run()
  {
    for (const TEntry& entry : Entries)
      JudgeFile(entry);
    FindConflicts();
    FindHidden();
    JudgeDensities();
    std::sort(Audit.Findings.begin(), Audit.Findings.end(), [](const auto& a, const auto& b) {
      return a.Path != b.Path ? a.Path < b.Path : a.Rule < b.Rule;
    });
    std::sort(Audit.Missing.begin(), Audit.Missing.end(), [](const auto& a, const auto& b) { return a.Shown < b.Shown; });
    return std::move(Audit);
  }

private:
  void Add(std::string_view rule, const std::string& path, std::string message)
  {
    Audit.Findings.push_back({std::string(rule), path, std::move(message)});
  }

  void JudgeFile(const TEntry& entry)
  {
    if (const std::string fault = ResourceNameFault(ResourceNameOf(entry.FileName)); !fault.empty())
      Add("invalid-name", entry.Shown, fault);
    const TImageFormat named = NamedFormat(entry.FileName);
    if (IsBitmap(named) && !HasDensityQualifier(entry.Folder))
      Add("bitmap-in-default", entry.Shown,
          "a bitmap in a folder without density, which Android scales as mdpi: move it to a density folder, or to " +
              entry.Folder.Type + "-nodpi to keep it unscaled");
    if (entry.NotRegular) {
      Add("wrong-format", entry.Shown, "not a regular file: the build cannot read it");
      return;
    }
    if (entry.ReadPath.empty() || named == TImageFormat::Unknown)
      return;
    const TImageFormat found = entry.Header.Format;
    if (found != named) {
      Add("wrong-format", entry.Shown,
          found == TImageFormat::Unknown
              ? "the content is not " + std::string(ImageFormatName(named)) + ": damaged, or no image at all"
              : "the content is " + std::string(ImageFormatName(found)) + ", not " +
                    std::string(ImageFormatName(named)) + " as the extension says");
      return;
    }
    // A JPEG's size may stand past the bytes read, after large EXIF data.
    const bool sizeFurtherIn = named == TImageFormat::Jpeg && entry.MoreThanHead;
    if (IsBitmap(named) && (entry.Header.Width <= 0 || entry.Header.Height <= 0) && !sizeFurtherIn) {
      Add("wrong-format", entry.Shown,
          "a damaged " + std::string(ImageFormatName(named)) + ": its header gives no pixel size");
      return;
    }
    if (named == TImageFormat::Png && IsNinePatchName(entry.FileName))
      JudgeNinePatch(entry);
    if (named == TImageFormat::Xml && LacksMonochrome(entry.Head))
      Add("no-monochrome", entry.Shown,
          "an adaptive icon without a <monochrome> layer: no themed icon on Android 13 and later");
  }

  void JudgeNinePatch(const TEntry& entry)
  {
    // Decoded whole to judge its frame: no real nine-patch comes near the project's limit.
    if (std::int64_t{entry.Header.Width} * entry.Header.Height > ProjectLimits.Pixels)
      return;
    TAlphaBitmap image;
    try {
      TInputFile file;
      OpenImageFile(entry.ReadPath, file);
      image = DecodePng(file, TPngDecoder::Own, ProjectLimits);
    } catch (const std::exception& error) {
      Add("wrong-format", entry.Shown, std::string("a damaged PNG: ") + error.what());
      return;
    }
    if (const std::optional<std::string> fault = NinePatchFault(image))
      Add("nine-patch", entry.Shown, *fault);
  }

  // Files of one resource name in folders of one configuration.
  void FindConflicts()
  {
    std::map<std::string, std::vector<const TEntry*>> groups;
    for (const TEntry& entry : Entries) {
      std::string key = entry.Folder.Type + '\0' + std::to_string(EffectiveVersion(entry.Folder));
      for (const std::string& qualifier : entry.Folder.Qualifiers)
        key += '\0' + qualifier;
      groups[key + '\1' + ResourceNameOf(entry.FileName)].push_back(&entry);
    }
    for (auto& [key, group] : groups) {
      if (group.size() < 2)
        continue;
      std::sort(group.begin(), group.end(), [](const TEntry* a, const TEntry* b) { return a->Shown < b->Shown; });
      std::string others;
      for (std::size_t i = 1; i < group.size(); ++i)
        others += (i == 1 ? "" : i + 1 == group.size() ? " and " : ", ") + group[i]->Shown;
      Add("conflict", group.front()->Shown,
          "\"" + ResourceNameOf(group.front()->FileName) + "\" is also defined by " + others +
              ": the build refuses a second value of one resource");
    }
  }

  // Copies in density folders that a file of the same type and name in an
  // -anydpi folder hides.
  void FindHidden()
  {
    std::map<std::string, std::string> densityCopies;  // type and resource name: the copies' shown paths
    for (const TEntry& copy : Entries)
      if (PlainDensity(copy.Folder)) {
        std::string& shown = densityCopies[copy.Folder.Type + '/' + ResourceNameOf(copy.FileName)];
        shown += (shown.empty() ? "" : ", ") + copy.Shown;
      }
    std::optional<int> minSdk;
    for (const TEntry& anyDpi : Entries) {
      const TResourceFolderName& folder = anyDpi.Folder;
      if (folder.Qualifiers.size() != 1 || folder.Qualifiers[0] != "anydpi")
        continue;
      const auto copies = densityCopies.find(folder.Type + '/' + ResourceNameOf(anyDpi.FileName));
      if (copies == densityCopies.end())
        continue;
      const std::string& hidden = copies->second;
      if (!minSdk)
        minSdk = ReadMinSdk(Resources).Value;
      Add("hidden", anyDpi.Shown, "hides " + hidden + " " + HidingDevices(EffectiveVersion(folder), *minSdk));
    }
  }

  TDensityCopy CopyOf(const TEntry& entry, TDotsPerInch density) const
  {
    return {density, entry.FolderPath, entry.FileName, entry.Shown, entry.ReadPath, entry.Header,
            IsNinePatchName(entry.FileName)};
  }

  // missing-density and size-mismatch, per resource of each kind.
  void JudgeDensities()
  {
    for (TFolderKind kind : {fkDrawable, fkMipmap}) {
      const std::string_view type = FolderKindNames[kind];
      TDensityArray<std::string> folderNames;
      std::map<std::string, TDensityArray<std::vector<const TEntry*>>> resources;
      for (const TEntry& entry : Entries)
        if (const std::optional<TDotsPerInch> density = PlainDensity(entry.Folder); density && entry.Folder.Type == type)
          resources[ResourceNameOf(entry.FileName)][*density].push_back(&entry);
      for (TDotsPerInch d : AllDensities)
        folderNames[d] = DensityFolderPath(type, d);
      for (const auto& [name, copies] : resources)
        JudgeResource(kind, name, copies, folderNames);
    }
  }

  // The folder of a density that the build takes as plain "<type>-<density>",
  // the plain name first; empty when there is none.
  std::string DensityFolderPath(std::string_view type, TDotsPerInch density) const
  {
    std::string found;
    for (const std::string& name : FolderNames()) {
      const TResourceFolderName folder = ParseResourceFolderName(name);
      if (folder.Type == type && PlainDensity(folder) == density && (found.empty() || folder.Version == 0))
        found = name;
    }
    return found;
  }

  const std::vector<std::string>& FolderNames() const
  {
    if (!Folders) {
      Folders.emplace();
      const std::unique_ptr<char, void (*)(void*)> real(::realpath(Resources.c_str(), nullptr), std::free);
      for (const TListed& folder : ListFolder(Resources, real ? real.get() : std::string()))
        if (folder.Type == S_IFDIR && !folder.Path.empty())
          Folders->push_back(folder.Name);
    }
    return *Folders;
  }

  void JudgeResource(TFolderKind kind, const std::string& name,
                     const TDensityArray<std::vector<const TEntry*>>& copies, const TDensityArray<std::string>& folders)
  {
    const TEntry* highest = nullptr;
    TDotsPerInch highestDensity = dpiLow;
    std::string present;
    for (TDotsPerInch d : AllDensities)
      for (const TEntry* entry : copies[d])
        if (IsBitmap(NamedFormat(entry->FileName))) {
          highest = entry;
          highestDensity = d;
          present += (present.empty() ? "" : ", ") + entry->FolderName;
          break;
        }
    // No bitmap (vectors and other XML need no density copies), or only an
    // ldpi one, which no device needs any more.
    if (!highest || highestDensity == dpiLow)
      return;
    const TDensityCopy source = CopyOf(*highest, highestDensity);
    for (TDotsPerInch d : AllDensities) {
      if (d == dpiLow || folders[d].empty() || !copies[d].empty())
        continue;
      const std::string shown = folders[d] + "/" + name;
      Add("missing-density", shown, "no copy of \"" + name + "\" here; it has copies in " + present);
      Audit.Missing.push_back({kind, d, PathCombine(Resources, folders[d]), shown, source});
    }
    if (source.Header.Width <= 0 || source.ReadPath.empty())
      return;
    for (TDotsPerInch d : AllDensities)
      for (const TEntry* entry : copies[d]) {
        if (entry == highest || !IsBitmap(NamedFormat(entry->FileName)) || entry->Header.Width <= 0 ||
            entry->ReadPath.empty())
          continue;
        const TCopySize expected = ScaledCopySize(source, d);
        if (std::abs(entry->Header.Width - expected.Width) > 1 || std::abs(entry->Header.Height - expected.Height) > 1)
          Add("size-mismatch", entry->Shown,
              SizeText(entry->Header.Width, entry->Header.Height) + " pixels, where " + source.Shown + " (" +
                  SizeText(source.Header.Width, source.Header.Height) + ") implies " +
                  SizeText(expected.Width, expected.Height));
      }
  }

  std::string Resources;
  std::vector<TEntry> Entries;
  mutable std::optional<std::vector<std::string>> Folders;
  TProjectAudit Audit;
};

}  // namespace

const TAuditRule* FindAuditRule(std::string_view Id)
{
  const auto at = std::find_if(AuditRules.begin(), AuditRules.end(), [Id](const TAuditRule& rule) { return rule.Id == Id; });
  return at == AuditRules.end() ? nullptr : &*at;
}

TProjectAudit AuditProject(const std::string& Resources)
{
  return TAuditor(Resources).Run();
}

int ScaledPixels(int Pixels, TDotsPerInch From, TDotsPerInch To)
{
  return static_cast<int>(std::nearbyint(static_cast<double>(Pixels) * DensityDpi[To] / DensityDpi[From]));
}

TCopySize ScaledCopySize(const TDensityCopy& Source, TDotsPerInch To)
{
  const int frame = Source.NinePatch ? 2 : 0;
  return {ScaledPixels(Source.Header.Width - frame, Source.Density, To) + frame,
          ScaledPixels(Source.Header.Height - frame, Source.Density, To) + frame};
}

}  // namespace quillfen
