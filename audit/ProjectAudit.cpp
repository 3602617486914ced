// Reading a whole resources folder once and judging its files by the rules
// the build and devices apply.
#include "audit/ProjectAudit.h"

#include "android/IconSet.h"
#include "android/MinSdk.h"
#include "android/NinePatch.h"
#include "audit/QualifiedSets.h"
#include "audit/ValuesColours.h"
#include "android/ResourceFiles.h"
#include "android/ProjectFolders.h"
#include "android/ResourceName.h"
#include "android/XmlScan.h"
#include "files/FileHead.h"
#include "files/FileUtils.h"
#include "files/FolderList.h"
#include "files/SmallFile.h"
#include "files/InputFile.h"
#include "graphics/IconImage.h"
#include "vector/ImageFile.h"
#include "graphics/PngCodec.h"
#include "graphics/PngFileReader.h"
#include "vector/VectorImage.h"
#include "strings/StringUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>

namespace quillfen {
namespace {

struct TEntry {
  TResourceFolderName Folder;
  std::string FolderName;
  std::string FolderPath;
  std::string FileName;
  std::string Shown;
  std::string ReadPath;  // empty when the content is not read
  std::string ReadError;  // why a regular file could not be read
  std::string Head;  // an XML file's first bytes
  TImageHeader Header;
  bool NotRegular = false;  // a device, a named pipe or a socket
  bool MoreThanHead = false;  // the file goes on past the bytes read
  std::int64_t Size = 0;      // bytes, when read
  std::size_t HeadHash = 0;   // of the bytes read, to find identical files
  int WebpApi = 0;            // a WebP's: the API level that decodes it
};

// The API level from which devices decode a WebP file of this head: lossy
// opaque WebP from 14, lossless or with transparency from 18.
int WebpApiLevel(std::string_view head)
{
  if (head.size() < 21 || head.substr(0, 4) != "RIFF" || head.substr(8, 4) != "WEBP")
    return 0;
  const std::string_view chunk = head.substr(12, 4);
  if (chunk == "VP8L")
    return WebpMinSdk;
  if (chunk == "VP8X")
    return (static_cast<unsigned char>(head[20]) & 0x10) != 0 ? WebpMinSdk : WebpLossyMinSdk;
  return WebpLossyMinSdk;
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

// The audit's view of a set's drawable and mipmap files: each regular
// file's head read once into one reused buffer, kept only for XML files.
std::vector<TEntry> ReadEntries(std::span<const TResourceEntry> files, const std::string& resources)
{
  std::vector<TEntry> entries;
  std::vector<char> buffer(ImageHeadBytes);
  for (const TResourceEntry& file : files) {
    if (file.Type != "drawable" && file.Type != "mipmap")
      continue;
    TEntry entry;
    entry.Folder = file.Folder;
    entry.FolderName = file.FolderName;
    entry.FolderPath = PathCombine(resources, file.FolderName);
    entry.FileName = file.FileName;
    entry.Shown = file.FolderName + "/" + file.FileName;
    entry.NotRegular = file.Kind == TEntryKind::Other;
    if (!file.ReadPath.empty()) {
      TFileHead head;
      if (const std::optional<std::string_view> bytes = ReadFileHead(file.ReadPath, buffer, head)) {
        entry.ReadPath = file.ReadPath;
        entry.MoreThanHead = head.MoreThanHead;
        entry.Size = head.Size;
        entry.Header = IdentifyImage(*bytes);
        entry.HeadHash = std::hash<std::string_view>()(*bytes);
        if (entry.Header.Format == TImageFormat::WebP)
          entry.WebpApi = WebpApiLevel(*bytes);
        if (entry.Header.Format == TImageFormat::Xml)
          entry.Head = *bytes;  // kept for the XML rules; images need only their header
      }
      entry.ReadError = head.Failure;
    }
    entries.push_back(std::move(entry));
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

// "a, b and c".
std::string JoinList(const std::vector<std::string>& items)
{
  std::string list;
  for (std::size_t i = 0; i < items.size(); ++i)
    list += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
  return list;
}

std::string SizeText(int width, int height)
{
  return std::to_string(width) + " x " + std::to_string(height);
}

class TAuditor {
public:
  TAuditor(const TResourceTable& table, std::size_t module, std::size_t set)
      : Table(table), Module(module), Set(set), Resources(table.Modules().at(module).Sets.at(set).Resources),
        Entries(ReadEntries(table.SetEntries(module, set), Resources))
  {
    Audit.Unread = table.Modules()[module].Sets[set].Unread;
    Audit.MinSdk = ReadMinSdk(Resources);
  }

  TProjectAudit Run()
  {
    for (const TEntry& entry : Entries)
      JudgeFile(entry);
    FindConflicts();
    FindUnused();
    JudgeDensities();
    FindMissingFolders();
    FindVectorAndBitmap();
    FindNoDpiAndDensity();
    FindDuplicates();
    FindClippedForegrounds();
    FindQualifiedSets();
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
    if (IsBitmapFormat(named) && !HasDensityQualifier(entry.Folder))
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
    if (IsBitmapFormat(named) && (entry.Header.Width <= 0 || entry.Header.Height <= 0) && !sizeFurtherIn) {
      Add("wrong-format", entry.Shown,
          "a damaged " + std::string(ImageFormatName(named)) + ": its header gives no pixel size");
      return;
    }
    if (named == TImageFormat::Png && IsNinePatchName(entry.FileName))
      JudgeNinePatch(entry);
    if (named == TImageFormat::WebP)
      JudgeWebp(entry);
    if (named == TImageFormat::Xml)
      JudgeVectorPaths(entry);
    if (IsBitmapFormat(named) && entry.Folder.Type == "drawable" && entry.FileName.starts_with("ic_stat_"))
      JudgeNotificationIcon(entry);
    if (named == TImageFormat::Xml && entry.Folder.Type == "drawable" && entry.FileName.starts_with("ic_stat_") &&
        IsVectorDrawable(entry.Head))
      JudgeNotificationVector(entry);
    if (named == TImageFormat::Xml && LacksMonochrome(entry.Head))
      Add("no-monochrome", entry.Shown,
          "an adaptive icon without a <monochrome> layer: no themed icon on Android 13 and later");
  }

  // The API level from which a file in Folder is read on the module's devices.
  int LowestApi(const TResourceFolderName& folder) const
  {
    return std::max(Audit.MinSdk.Value, EffectiveVersion(folder));
  }

  std::string MinSdkText() const
  {
    const TMinSdk& minSdk = Audit.MinSdk;
    return "the module's minimum SDK is " + std::to_string(minSdk.Value) + (minSdk.Found ? " (from " : " (assumed: ") +
           minSdk.Where + ")";
  }

  void JudgeWebp(const TEntry& entry)
  {
    if (entry.WebpApi == 0)
      return;
    if (!Audit.MinSdk.Known()) {
      Add("webp-unsupported", entry.Shown, WebpUnsupportedCause(Audit.MinSdk));
      return;
    }
    if (LowestApi(entry.Folder) >= entry.WebpApi)
      return;
    Add("webp-unsupported", entry.Shown,
        std::string(entry.WebpApi == WebpMinSdk ? "lossless or transparent WebP" : "WebP") + " needs API level " +
            std::to_string(entry.WebpApi) + " (Android " + AndroidVersionName(entry.WebpApi) + "); " + MinSdkText());
  }

  // Numbers in exponent form ("1e-5") or without a leading digit (".5")
  // make the path parser of devices before Android 7.0 fail.
  void JudgeVectorPaths(const TEntry& entry)
  {
    constexpr int ParsesAnyNumber = 24;
    if (entry.Head.empty() || LowestApi(entry.Folder) >= ParsesAnyNumber)
      return;
    std::string fault;
    ScanStartTags(entry.Head, [&](std::string_view, const TXmlAttributes& attributes) {
      const std::string* path = FindAttribute(attributes, "android:pathData");
      if (path && fault.empty())
        fault = PathNumberFault(*path);
    });
    if (!fault.empty())
      Add("invalid-vector-path", entry.Shown,
          "pathData holds " + fault + ", which devices before Android 7.0 cannot parse; " + MinSdkText());
  }

  static std::string PathNumberFault(std::string_view path)
  {
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    for (std::size_t at = 0; at < path.size(); ++at) {
      const char c = path[at];
      const bool afterDigit = at > 0 && digit(path[at - 1]);
      const bool beforeDigit = at + 1 < path.size() && (digit(path[at + 1]) || path[at + 1] == '-' || path[at + 1] == '+');
      if ((c == 'e' || c == 'E') && afterDigit && beforeDigit)
        return "the exponent in \"" + std::string(NumberAround(path, at)) + "\"";
      if (c == '.' && !afterDigit && at + 1 < path.size() && digit(path[at + 1]))
        return "\"" + std::string(NumberAround(path, at)) + "\" without a digit before its point";
    }
    return {};
  }

  static std::string_view NumberAround(std::string_view path, std::size_t at)
  {
    const auto part = [](char c) { return (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '-' || c == '+'; };
    std::size_t first = at;
    while (first > 0 && part(path[first - 1]) && path[first - 1] != '-')
      --first;
    std::size_t end = at + 1;
    while (end < path.size() && part(path[end]) && end - first < 24)
      ++end;
    return path.substr(first, end - first);
  }

  // A bitmap of the project read whole, under the project's limits; none when
  // it is larger or damaged (wrong-format speaks of damage).
  static std::optional<TAlphaBitmap> ReadWhole(const TEntry& entry)
  {
    if (entry.ReadPath.empty() || entry.Header.Width <= 0 ||
        std::int64_t{entry.Header.Width} * entry.Header.Height > ProjectLimits.Pixels)
      return std::nullopt;
    try {
      return TImageFile(entry.ReadPath, TInputKinds::RegularOnly, ProjectLimits).ReadImage();
    } catch (const std::exception&) {
      return std::nullopt;
    }
  }

  // Android draws a notification icon from its alpha alone, white: colours
  // are lost, and an icon without transparency is a white square.
  void JudgeNotificationIcon(const TEntry& entry)
  {
    const std::optional<TAlphaBitmap> read = ReadWhole(entry);
    if (!read)
      return;
    const TAlphaBitmap& image = *read;
    constexpr int Tolerance = 16;
    bool coloured = false;
    bool transparent = false;
    for (int y = 0; y < image.Height(); ++y)
      for (int x = 0; x < image.Width(); ++x) {
        const auto& pixel = image.ScanLine(y)[x];
        transparent = transparent || pixel.alpha < 255;
        if (pixel.alpha >= Tolerance &&
            (std::abs(pixel.red - pixel.green) > Tolerance || std::abs(pixel.green - pixel.blue) > Tolerance ||
             pixel.red < 255 - Tolerance))
          coloured = true;
      }
    JudgeEdges(entry, image);
    if (!transparent)
      Add("notification-colours", entry.Shown,
          "a notification icon without transparency: Android shows it as a white square; draw it white on transparent");
    else if (coloured)
      Add("notification-colours", entry.Shown,
          "a notification icon that is not white: Android keeps only its shape, so its colours are lost; draw it white "
          "on transparent");
  }

  // A vector notification icon is drawn at 4 px a dp, as the densest
  // screens show it. Its colours are not judged: a vector is tinted, and
  // drawn with any colour it shows the same shape.
  void JudgeNotificationVector(const TEntry& entry)
  {
    const std::optional<TAlphaBitmap> image = DrawVector(entry, 0, 0);
    if (!image)
      return;
    JudgeEdges(entry, *image);
    for (std::size_t i = 0; i < image->PixelCount(); ++i)
      if (image->Data()[i].alpha < 255)
        return;
    Add("notification-colours", entry.Shown,
        "a notification icon without transparency: Android shows it as a white square; draw its shape on a clear "
        "background");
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

  static std::vector<TSetFile> SetFiles(const std::vector<TEntry>& entries)
  {
    std::vector<TSetFile> files;
    files.reserve(entries.size());
    for (const TEntry& entry : entries) {
      const bool read = !entry.ReadPath.empty();
      files.push_back({entry.Folder, ResourceNameOf(entry.FileName), entry.Shown, IsBitmapFormat(NamedFormat(entry.FileName)),
                       read ? entry.Header.Width : 0, read ? entry.Header.Height : 0});
    }
    return files;
  }

  // Night and other qualified sets against the plain set; a flavour's
  // against main's beneath it, as the build merges them.
  void FindQualifiedSets()
  {
    std::vector<TSetFile> files = SetFiles(Entries);
    AddValuesColours(Resources, files);
    if (std::none_of(files.begin(), files.end(), [](const TSetFile& file) { return IsQualifiedFolder(file.Folder); }))
      return;
    std::optional<std::vector<TSetFile>> base;
    const auto baseFiles = [&]() -> const std::vector<TSetFile>& {
      if (!base) {
        const std::optional<std::size_t> main = Table.MainSet(Module);
        base = !main || *main == Set ? std::vector<TSetFile>{}
                                     : SetFiles(ReadEntries(Table.SetEntries(Module, *main),
                                                            Table.Modules()[Module].Sets[*main].Resources));
        if (main && *main != Set)
          AddValuesColours(Table.Modules()[Module].Sets[*main].Resources, *base);
      }
      return *base;
    };
    for (TAuditFinding& finding : JudgeQualifiedSets(files, baseFiles))
      Audit.Findings.push_back(std::move(finding));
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

  // Copies in density folders that a file of the same type and name in a
  // folder a device prefers (HidingFolder) hides on every device the module
  // supports. Hidden only on newer devices, a copy is the older ones'
  // fallback, and meant so.
  void FindUnused()
  {
    std::map<const TEntry*, const TEntry*> hiddenBy;  // each unused copy, and the first file that hides it
    for (const TEntry& copy : Entries)
      if (const std::optional<TDotsPerInch> density = PlainDensity(copy.Folder))
        if (const TEntry* preferred = HiddenEverywhere(copy.Folder.Type, ResourceNameOf(copy.FileName), *density))
          hiddenBy.emplace(&copy, preferred);
    for (const auto& [copy, preferred] : hiddenBy)
      Add("unused", copy->Shown,
          "no device uses it at minimum SDK " + std::to_string(Audit.MinSdk.Value) + ": " + preferred->Shown +
              " hides it on every device");
  }

  // The first file of Type/Name in a folder that a device prefers
  // (HidingFolder) to the resource's copy at Density, on every device the
  // module supports; null when some device would show that copy. What is
  // unused is never asked for as missing.
  const TEntry* HiddenEverywhere(const std::string& type, const std::string& name, TDotsPerInch density)
  {
    if (!Hiding) {
      Hiding.emplace();
      for (const TEntry& preferred : Entries)
        if (const std::optional<THidingFolder> hides = HidingFolder(preferred.Folder);
            hides && hides->Others.empty() && hides->FromVersion <= Audit.MinSdk.Value)
          (*Hiding)[preferred.Folder.Type + '/' + ResourceNameOf(preferred.FileName)].push_back({*hides, &preferred});
    }
    const auto found = Hiding->find(type + '/' + name);
    if (found == Hiding->end())
      return nullptr;
    for (const auto& [hides, preferred] : found->second)
      if (hides.AllDensities || hides.Density == density)
        return preferred;
    return nullptr;
  }

  // The box of an image's visible pixels; empty when it has none.
  struct TVisibleBox {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;  // Right and Bottom one past
    [[nodiscard]] bool Empty() const { return Right <= Left; }
  };

  static TVisibleBox VisibleBox(const TAlphaBitmap& image)
  {
    constexpr int Visible = 16;  // fainter than this is no content, only anti-aliasing
    TVisibleBox box{image.Width(), image.Height(), 0, 0};
    for (int y = 0; y < image.Height(); ++y)
      for (int x = 0; x < image.Width(); ++x)
        if (image.ScanLine(y)[x].alpha >= Visible) {
          box.Left = std::min(box.Left, x);
          box.Top = std::min(box.Top, y);
          box.Right = std::max(box.Right, x + 1);
          box.Bottom = std::max(box.Bottom, y + 1);
        }
    return box;
  }

  static std::string SideList(const std::vector<std::string>& sides)
  {
    std::string list;
    for (std::size_t i = 0; i < sides.size(); ++i)
      list += (i == 0 ? "" : i + 1 == sides.size() ? " and " : ", ") + sides[i];
    return list;
  }

  // A notification icon's content that touches its edge shows cut off.
  void JudgeEdges(const TEntry& entry, const TAlphaBitmap& image)
  {
    const TVisibleBox box = VisibleBox(image);
    if (box.Empty())
      return;
    std::vector<std::string> sides;
    if (box.Left == 0)
      sides.push_back("left");
    if (box.Top == 0)
      sides.push_back("top");
    if (box.Right == image.Width())
      sides.push_back("right");
    if (box.Bottom == image.Height())
      sides.push_back("bottom");
    if (!sides.empty())
      Add("clipped-by-mask", entry.Shown,
          "its content touches the " + SideList(sides) + " edge" + (sides.size() > 1 ? "s" : "") +
              ": the status bar shows it cut off; keep a margin of 1 dp or more");
  }

  static std::string DpText(double dp)
  {
    const double tenths = std::nearbyint(dp * 10);
    const long whole = static_cast<long>(tenths) / 10;
    const long tenth = static_cast<long>(tenths) % 10;
    return std::to_string(whole) + (tenth != 0 ? "." + std::to_string(tenth) : "");
  }

  // An adaptive icon's foreground bitmap with visible pixels outside the
  // middle 66 dp of its 108 dp layer, which launchers' masks may cut.
  void FindClippedForegrounds()
  {
    std::set<const TEntry*> judged;
    for (const TEntry& icon : Entries) {
      if (icon.Head.empty() || !IsAdaptiveIcon(icon))
        continue;
      std::string reference;
      ScanStartTags(icon.Head, [&](std::string_view tag, const TXmlAttributes& attributes) {
        if (const std::string* drawable = FindAttribute(attributes, "android:drawable"); tag == "foreground" && drawable)
          reference = *drawable;
      });
      const std::size_t slash = reference.find('/');
      if (reference.size() < 2 || reference[0] != '@' || slash == std::string::npos)
        continue;
      const std::string type = reference.substr(1, slash - 1);
      const std::string name = reference.substr(slash + 1);
      const TEntry* highest = nullptr;
      TDotsPerInch highestDensity = dpiLow;
      for (const TEntry& entry : Entries)
        if (const std::optional<TDotsPerInch> density = PlainDensity(entry.Folder);
            density && entry.Folder.Type == type && IsBitmapFormat(NamedFormat(entry.FileName)) && !entry.ReadPath.empty() &&
            ResourceNameOf(entry.FileName) == name && (!highest || *density > highestDensity)) {
          highest = &entry;
          highestDensity = *density;
        }
      if (highest) {
        if (judged.insert(highest).second)
          JudgeForeground(*highest, icon);
      } else if (const TEntry* vector = ForegroundVector(type, name); vector && judged.insert(vector).second) {
        JudgeVectorForeground(*vector, icon);
      }
    }
  }

  // The vector drawable of a foreground without density bitmaps, in the
  // folder that devices with adaptive icons take: of those without other
  // qualifiers than a version or anydpi, the highest version.
  const TEntry* ForegroundVector(const std::string& type, const std::string& name) const
  {
    const TEntry* found = nullptr;
    for (const TEntry& entry : Entries)
      if (entry.Folder.Type == type && NamedFormat(entry.FileName) == TImageFormat::Xml && !entry.ReadPath.empty() &&
          (entry.Folder.Qualifiers.empty() || entry.Folder.Qualifiers == std::vector<std::string>{"anydpi"}) &&
          ResourceNameOf(entry.FileName) == name && IsVectorDrawable(entry.Head) &&
          (!found || entry.Folder.Version > found->Folder.Version))
        found = &entry;
    return found;
  }

  // A vector drawable of the project drawn Width x Height (0 x 0: at 4 px a
  // dp of its own size), its colours from the module's values; none when it
  // cannot be read or drawn (a theme attribute, a colour from elsewhere):
  // the rules that need its pixels pass it over.
  std::optional<TAlphaBitmap> DrawVector(const TEntry& entry, int width, int height)
  {
    const TSmallFile text = ReadSmallFile(entry.ReadPath, static_cast<std::size_t>(ProjectLimits.EncodedBytes));
    if (!text.Read())
      return std::nullopt;
    if (!Colors)
      Colors = ValuesColors(Resources);
    try {
      const TVectorImage vector(text.Text, *Colors);
      constexpr double PixelsPerDp = 4;
      if (width <= 0 || height <= 0) {
        width = std::max(1, static_cast<int>(std::nearbyint(vector.WidthDp() * PixelsPerDp)));
        height = std::max(1, static_cast<int>(std::nearbyint(vector.HeightDp() * PixelsPerDp)));
      }
      // A few icon sizes at most: a huge declared size is not worth its memory here.
      constexpr int MaxSide = 1024;
      if (width > MaxSide || height > MaxSide)
        return std::nullopt;
      return vector.Image().Render(width, height);
    } catch (const std::exception&) {
      return std::nullopt;
    }
  }

  // A layer is drawn to the 108 dp bounds whatever the vector's own size: at
  // 4 px a dp, as the densest screens show it.
  void JudgeVectorForeground(const TEntry& entry, const TEntry& icon)
  {
    constexpr int Side = 432;
    if (const std::optional<TAlphaBitmap> image = DrawVector(entry, Side, Side))
      MeasureForeground(entry, icon, *image);
  }

  static bool IsAdaptiveIcon(const TEntry& entry)
  {
    const std::vector<std::string_view> names = ElementNames(entry.Head);
    return !names.empty() && names.front() == "adaptive-icon";
  }

  void JudgeForeground(const TEntry& entry, const TEntry& icon)
  {
    if (const std::optional<TAlphaBitmap> read = ReadWhole(entry))
      MeasureForeground(entry, icon, *read);
  }

  void MeasureForeground(const TEntry& entry, const TEntry& icon, const TAlphaBitmap& image)
  {
    constexpr double ToleranceDp = 0.5;
    const TZoneOvershoot overshoot = ClippedContent(image, IconLayerDp, IconSafeZoneDp);
    std::vector<std::string> sides;
    for (std::size_t side = 0; side < overshoot.Sides.size(); ++side)
      if (overshoot.Sides[side] > ToleranceDp)
        sides.push_back(ZoneSideNames[side]);
    const double most = overshoot.Most();
    if (!sides.empty())
      Add("clipped-by-mask", entry.Shown,
          "the foreground of " + icon.Shown + " shows " + DpText(most) + " dp of solid art past the 66 dp safe zone at the " +
              SideList(sides) + ": launcher masks may cut it");
  }

  // A module with bitmaps at several densities lacks a folder of one of
  // mdpi to xxxhdpi: every bitmap is scaled from another density there.
  void FindMissingFolders()
  {
    for (std::string_view type : {"drawable", "mipmap"}) {
      TDensityArray<bool> folders{};
      TDensityArray<bool> bitmaps{};
      for (const std::string& name : FolderNames()) {
        const TResourceFolderName folder = ParseResourceFolderName(name);
        if (const std::optional<TDotsPerInch> density = PlainDensity(folder); density && folder.Type == type)
          folders[*density] = true;
      }
      std::string having;
      for (const TEntry& entry : Entries)
        if (const std::optional<TDotsPerInch> density = PlainDensity(entry.Folder);
            density && entry.Folder.Type == type && IsBitmapFormat(NamedFormat(entry.FileName)) && !bitmaps[*density]) {
          bitmaps[*density] = true;
        }
      int count = 0;
      for (TDotsPerInch d : AllDensities)
        if (bitmaps[d]) {
          ++count;
          having += (having.empty() ? "" : ", ") + std::string(type) + "-" + std::string(DensityFolderNames[d]);
        }
      if (count < 2)
        continue;
      // mdpi to xxhdpi, as lint asks: xxxhdpi is for launcher icons, which
      // the launcher of an xxhdpi device shows a step larger.
      for (TDotsPerInch d : {dpiMedium, dpiHigh, dpiExtraHigh, dpiExtraExtraHigh})
        if (!folders[d]) {
          const std::string name = std::string(type) + "-" + std::string(DensityFolderNames[d]);
          Add("missing-density-folder", name,
              "no " + name + " folder: the bitmaps in " + having + " have no copy for " +
                  std::string(DensityFolderNames[d]) + " screens, where Android scales them from another density");
        }
    }
  }

  // "<type>/<resource name>" of an entry.
  static std::string KeyOf(const TEntry& entry) { return entry.Folder.Type + '/' + ResourceNameOf(entry.FileName); }

  // The plain density folders' bitmaps of the resources that also have a
  // file in a folder without density, shown: what vector-and-bitmap and
  // nodpi-and-density compare.
  const std::map<std::string, std::string>& DensityBitmaps()
  {
    if (Bitmaps)
      return *Bitmaps;
    Bitmaps.emplace();
    std::set<std::string> wanted;
    for (const TEntry& entry : Entries)
      if (!HasDensityQualifier(entry.Folder) || entry.Folder.Qualifiers == std::vector<std::string>{"nodpi"})
        wanted.insert(KeyOf(entry));
    for (const TEntry& entry : Entries)
      if (PlainDensity(entry.Folder) && IsBitmapFormat(NamedFormat(entry.FileName)))
        if (const std::string key = KeyOf(entry); wanted.count(key) != 0) {
          std::string& shown = (*Bitmaps)[key];
          shown += (shown.empty() ? "" : ", ") + entry.Shown;
        }
    return *Bitmaps;
  }

  // drawable/x.xml beside drawable-hdpi/x.png: a device takes the density's
  // bitmap, and the XML is never shown at that density.
  void FindVectorAndBitmap()
  {
    const std::map<std::string, std::string>& bitmaps = DensityBitmaps();
    for (const TEntry& entry : Entries) {
      if (NamedFormat(entry.FileName) != TImageFormat::Xml || HasDensityQualifier(entry.Folder))
        continue;
      if (const auto found = bitmaps.find(KeyOf(entry)); found != bitmaps.end())
        Add("vector-and-bitmap", entry.Shown,
            "bitmaps of this name win at their densities: " + found->second + "; this XML is never shown there");
    }
  }

  // drawable-nodpi/x.png beside drawable-hdpi/x.png: which one a device
  // shows depends on its density, rarely what was meant.
  void FindNoDpiAndDensity()
  {
    const std::map<std::string, std::string>& bitmaps = DensityBitmaps();
    for (const TEntry& entry : Entries) {
      if (entry.Folder.Qualifiers != std::vector<std::string>{"nodpi"} || !IsBitmapFormat(NamedFormat(entry.FileName)))
        continue;
      if (const auto found = bitmaps.find(KeyOf(entry)); found != bitmaps.end())
        Add("nodpi-and-density", entry.Shown,
            "also in density folders: " + found->second + "; devices of those densities show those, others this one");
    }
  }

  // The density qualifier of a folder, or "".
  static std::string DensityQualifier(const TResourceFolderName& folder)
  {
    for (const std::string& qualifier : folder.Qualifiers)
      if (qualifier.size() > 3 && qualifier.ends_with("dpi"))
        return qualifier;
    return {};
  }

  // The same bitmap under two configurations of one density
  // (drawable-hdpi and drawable-night-hdpi): one of them is likely a slip.
  // Across densities the same file is a size-mismatch.
  void FindDuplicates()
  {
    // Most projects have one configuration per density: nothing to compare.
    std::map<std::string, std::vector<TResourceFolderName>> configurations;  // by density qualifier
    for (const std::string& name : FolderNames()) {
      const TResourceFolderName folder = ParseResourceFolderName(name);
      std::vector<TResourceFolderName>& known = configurations[folder.Type + '-' + DensityQualifier(folder)];
      if (std::none_of(known.begin(), known.end(), [&](const auto& other) { return SameConfiguration(other, folder); }))
        known.push_back(folder);
    }
    std::map<std::string, std::vector<const TEntry*>> groups;
    for (const TEntry& entry : Entries) {
      if (!IsBitmapFormat(NamedFormat(entry.FileName)) || entry.ReadPath.empty() || entry.Size <= 0)
        continue;
      const std::string density = DensityQualifier(entry.Folder);
      if (configurations[entry.Folder.Type + '-' + density].size() > 1)
        groups[KeyOf(entry) + '\0' + density].push_back(&entry);
    }
    // The file with fewer qualifiers is the original (drawable-xhdpi before
    // drawable-night-xhdpi, whatever their names' order): the qualified one is named as its duplicate.
    for (auto& [key, group] : groups)
      std::stable_sort(group.begin(), group.end(), [](const TEntry* a, const TEntry* b) {
        return a->Folder.Qualifiers.size() < b->Folder.Qualifiers.size();
      });
    for (const auto& [key, group] : groups)
      for (std::size_t i = 1; i < group.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
          if (!SameConfiguration(group[j]->Folder, group[i]->Folder) && SameContent(*group[j], *group[i])) {
            Add("duplicate-config", group[i]->Shown,
                "the same image as " + group[j]->Shown + ": each configuration usually has its own");
            break;
          }
  }

  static bool SameContent(const TEntry& a, const TEntry& b)
  {
    if (a.Size != b.Size || a.HeadHash != b.HeadHash)
      return false;
    if (!a.MoreThanHead)
      return true;  // the whole file was hashed
    constexpr std::size_t MaxCompared = std::size_t{64} << 20;
    const TSmallFile first = ReadSmallFile(a.ReadPath, MaxCompared);
    const TSmallFile second = ReadSmallFile(b.ReadPath, MaxCompared);
    return first.Read() && second.Read() && first.Text == second.Text;
  }

  TDensityCopy CopyOf(const TEntry& entry, TDotsPerInch density) const
  {
    return {density,      entry.FolderPath, entry.FileName, entry.Shown, entry.ReadPath, entry.Header,
            IsNinePatchName(entry.FileName), entry.ReadError};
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

  const std::vector<std::string>& FolderNames() const { return Table.Modules()[Module].Sets[Set].Folders; }

  // What missing copies are drawn from: a vector drawable of the resource
  // in the folder without density, or else in the folder of a density above
  // the highest bitmap's, is sharp at any size; the copies keep the sizes
  // the bitmaps give. Else the highest-density bitmap.
  TDensityCopy SourceCopy(TFolderKind kind, const std::string& name,
                          const TDensityArray<std::vector<const TEntry*>>& copies, const TDensityCopy& bitmap)
  {
    if (bitmap.NinePatch)
      return bitmap;
    const TEntry* vector = nullptr;
    for (TDotsPerInch d : AllDensities)
      for (const TEntry* entry : copies[d])
        if (d > bitmap.Density && IsVectorDrawable(entry->Head))
          vector = entry;
    const auto plain = DefaultFolderXml().find(std::string(FolderKindNames[kind]) + '/' + name);
    if (plain != DefaultFolderXml().end() && IsVectorDrawable(plain->second->Head))
      vector = plain->second;
    if (!vector)
      return bitmap;
    TDensityCopy source = CopyOf(*vector, bitmap.Density);
    source.Header = {TImageFormat::Xml, bitmap.Header.Width, bitmap.Header.Height};
    return source;
  }

  // The XML files in folders without qualifiers, by "<type>/<resource name>".
  const std::map<std::string, const TEntry*>& DefaultFolderXml()
  {
    if (!PlainXml) {
      PlainXml.emplace();
      for (const TEntry& entry : Entries)
        if (entry.Folder.Qualifiers.empty() && !entry.Head.empty())
          PlainXml->emplace(KeyOf(entry), &entry);
    }
    return *PlainXml;
  }

  void JudgeResource(TFolderKind kind, const std::string& name,
                     const TDensityArray<std::vector<const TEntry*>>& copies, const TDensityArray<std::string>& folders)
  {
    const TEntry* highest = nullptr;
    TDotsPerInch highestDensity = dpiLow;
    std::string present;
    for (TDotsPerInch d : AllDensities)
      for (const TEntry* entry : copies[d])
        if (IsBitmapFormat(NamedFormat(entry->FileName))) {
          highest = entry;
          highestDensity = d;
          present += (present.empty() ? "" : ", ") + entry->FolderName;
          break;
        }
    // No bitmap (vectors and other XML need no density copies), or only an
    // ldpi one, which no device needs any more.
    if (!highest || highestDensity == dpiLow)
      return;
    // A resource at one density alone (a designer's xxxhdpi hand-off, a TV
    // banner) is scaled by devices and may be meant so: a note, and fill
    // makes its lower densities, never a copy larger than it.
    const bool alone = present.find(", ") == std::string::npos;
    const TDensityCopy source = CopyOf(*highest, highestDensity);
    std::vector<std::string> lower;
    for (TDotsPerInch d : AllDensities) {
      if (d == dpiLow || folders[d].empty() || !copies[d].empty() || (alone && d > highestDensity) ||
          HiddenEverywhere(std::string(FolderKindNames[kind]), name, d))
        continue;
      const std::string shown = folders[d] + "/" + name;
      if (alone)
        lower.emplace_back(DensityFolderNames[d]);
      else
        Add("missing-density", shown, "no copy of \"" + name + "\" here; it has copies in " + present);
      Audit.Missing.push_back({kind, d, PathCombine(Resources, folders[d]), shown, SourceCopy(kind, name, copies, source)});
    }
    if (alone) {
      if (!lower.empty())
        Add("one-density", highest->Shown,
            "\"" + name + "\" is only in " + present + ": devices at " + JoinList(lower) +
                " scale it down as they draw it; fill makes those copies");
      return;
    }
    // A nine-patch's frame and stretchable parts do not scale with density.
    if (source.Header.Width <= 0 || source.ReadPath.empty() || source.NinePatch)
      return;
    for (TDotsPerInch d : AllDensities)
      for (const TEntry* entry : copies[d]) {
        if (entry == highest || !IsBitmapFormat(NamedFormat(entry->FileName)) || entry->Header.Width <= 0 ||
            entry->ReadPath.empty() || IsNinePatchName(entry->FileName))
          continue;
        const TCopySize expected = ScaledCopySize(source, d);
        if (std::abs(entry->Header.Width - expected.Width) > 1 || std::abs(entry->Header.Height - expected.Height) > 1)
          Add("size-mismatch", entry->Shown,
              SizeText(entry->Header.Width, entry->Header.Height) + " pixels, where " + source.Shown + " (" +
                  SizeText(source.Header.Width, source.Header.Height) + ") implies " +
                  SizeText(expected.Width, expected.Height));
      }
  }

  const TResourceTable& Table;
  std::size_t Module = 0;
  std::size_t Set = 0;
  std::string Resources;
  TProjectAudit Audit;
  std::vector<TEntry> Entries;
  std::optional<std::map<std::string, std::string>> Bitmaps;
  std::optional<std::map<std::string, const TEntry*>> PlainXml;
  std::optional<TColorResolver> Colors;
  // Per "<type>/<name>", the files that hide its density copies on every supported device.
  std::optional<std::map<std::string, std::vector<std::pair<THidingFolder, const TEntry*>>>> Hiding;  // the module's colours, read when a vector is first drawn
};

}  // namespace

std::string_view SeverityName(TAuditSeverity Severity)
{
  switch (Severity) {
  case TAuditSeverity::Note:
    return "note";
  case TAuditSeverity::Warning:
    return "warning";
  case TAuditSeverity::Error:
    break;
  }
  return "error";
}

const TAuditRule* FindAuditRule(std::string_view Id)
{
  const auto at = std::find_if(AuditRules.begin(), AuditRules.end(), [Id](const TAuditRule& rule) { return rule.Id == Id; });
  return at == AuditRules.end() ? nullptr : &*at;
}

TProjectAudit AuditProject(const TResourceTable& Table, std::size_t Module, std::size_t Set)
{
  return TAuditor(Table, Module, Set).Run();
}

TProjectAudit AuditProject(const std::string& Resources)
{
  const TResourceTable table = TResourceTable::ReadResources(Resources);
  const auto [module, set] = table.FindSet(Resources);
  return AuditProject(table, module, set);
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
