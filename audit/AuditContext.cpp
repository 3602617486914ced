// One source set's files read once for every rule, and the answers that
// several rules share.
#include "audit/AuditContext.h"

#include "android/MinSdk.h"
#include "android/ProjectValues.h"
#include "android/ResourceFiles.h"
#include "android/ResourceName.h"
#include "files/FileHead.h"
#include "files/FileUtils.h"
#include "files/InputFile.h"
#include "files/SmallFile.h"
#include "graphics/IconImage.h"
#include "graphics/PngCodec.h"
#include "graphics/PngFileReader.h"
#include "vector/ImageFile.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace quillfen {
namespace {

// The API level from which devices decode a WebP file of this head: lossy
// opaque WebP from 14, lossless or with transparency from 18.
int WebpApiLevel(std::string_view head)
{
  // Twenty-one bytes are the least that hold the byte at index 20, the first one after the 12-byte
  // RIFF header and the 8-byte chunk header. A shorter head, or one that is not WebP, gives 0.
  if (head.size() < 21 || head.substr(0, 4) != "RIFF" || head.substr(8, 4) != "WEBP")
    return 0;
  const std::string_view chunk = head.substr(12, 4);
  if (chunk == "VP8L")
    return WebpMinSdk;
  // In the extended header, bit 0x10 of the flags byte says that the picture has transparency.
  if (chunk == "VP8X")
    return (static_cast<unsigned char>(head[20]) & 0x10) != 0 ? WebpMinSdk : WebpLossyMinSdk;
  return WebpLossyMinSdk;
}

std::optional<TDotsPerInch> DensityOf(std::string_view qualifier)
{
  const auto at = std::find(DensityFolderNames.begin(), DensityFolderNames.end(), qualifier);
  if (at == DensityFolderNames.end())
    return std::nullopt;
  // The position in the array becomes the enum value, so DensityFolderNames must stay in the order
  // of TDotsPerInch.
  return static_cast<TDotsPerInch>(at - DensityFolderNames.begin());
}

}  // namespace

std::vector<TAuditFile> ReadAuditFiles(const TResourceTable& Table, std::size_t Module, std::size_t Set)
{
  const std::span<const TResourceEntry> entries = Table.SetEntries(Module, Set);
  const std::string& resources = Table.Modules().at(Module).Sets.at(Set).Resources;
  std::vector<TAuditFile> files;
  // One buffer serves the files in turn, so the header, the hash and the WebP level are taken from
  // the bytes before the next file is read.
  std::vector<char> buffer(ImageHeadBytes);
  for (const TResourceEntry& entry : entries) {
    if (entry.Type != "drawable" && entry.Type != "mipmap")
      continue;
    TAuditFile file;
    // The audit file points at the table's own entry, so the table must outlive the list returned
    // here.
    file.Entry = &entry;
    file.FolderPath = PathCombine(resources, entry.FolderName);
    file.Shown = entry.FolderName + "/" + entry.FileName;
    file.Named = NamedFormat(entry.FileName);
    file.NotRegular = entry.Kind == TEntryKind::Other;
    if (!entry.ReadPath.empty()) {
      TFileHead head;
      if (const std::optional<std::string_view> bytes = ReadFileHead(entry.ReadPath, buffer, head)) {
        // Set only once the head has been read: FormatFault, Pixels and NinePatchPixels take an
        // empty ReadPath as a file with no content to judge.
        file.ReadPath = entry.ReadPath;
        file.MoreThanHead = head.MoreThanHead;
        file.Size = head.Size;
        file.Header = IdentifyImage(*bytes);
        // The hash covers the head alone, so for a file with MoreThanHead equal hashes do not
        // prove equal files.
        file.HeadHash = std::hash<std::string_view>()(*bytes);
        if (file.Header.Format == TImageFormat::WebP)
          file.WebpApi = WebpApiLevel(*bytes);
        if (file.Header.Format == TImageFormat::Xml)
          file.Head = *bytes;  // kept for the XML rules; images need only their header
      }
      file.ReadError = head.Failure;
    }
    files.push_back(std::move(file));
  }
  return files;
}

std::optional<TDotsPerInch> PlainDensity(const TResourceFolderName& Folder)
{
  // The folder is compared with itself at version 0: a version that raises the effective one makes
  // the folder more than a plain density. A second qualifier does so too, so "drawable-night-hdpi"
  // gives none.
  if (Folder.Qualifiers.size() != 1 || EffectiveVersion(Folder) != EffectiveVersion({Folder.Type, Folder.Qualifiers, 0}))
    return std::nullopt;
  return DensityOf(Folder.Qualifiers[0]);
}

bool HasDensityQualifier(const TResourceFolderName& Folder)
{
  return std::any_of(Folder.Qualifiers.begin(), Folder.Qualifiers.end(), [](const std::string& qualifier) {
    // Wider than PlainDensity: the ending is enough, so "nodpi" and "anydpi" count as well, beside
    // other qualifiers or not. A bare "dpi" does not.
    return qualifier.size() > 3 && qualifier.compare(qualifier.size() - 3, 3, "dpi") == 0;
  });
}

std::string JoinList(const std::vector<std::string>& Items)
{
  std::string list;
  // Three items give "a, b and c", two give "a and b", one stands alone, and an empty list gives
  // an empty string.
  for (std::size_t i = 0; i < Items.size(); ++i)
    list += (i == 0 ? "" : i + 1 == Items.size() ? " and " : ", ") + Items[i];
  return list;
}

TAuditContext::TAuditContext(const TResourceTable& Table_, std::size_t Module_, std::size_t Set_)
    : Table(Table_), Module(Module_), Set(Set_), Resources(Table_.Modules().at(Module_).Sets.at(Set_).Resources),
      FFiles(ReadAuditFiles(Table_, Module_, Set_))
{
  // The initializers above looked Module and Set up with at(), which throws on a bad index, so
  // plain indexing is enough from here on.
  FAudit.Unread = Table.Modules()[Module].Sets[Set].Unread;
  FAudit.MinSdk = ReadMinSdk(Resources);
}

const std::vector<std::string>& TAuditContext::FolderNames() const
{
  return Table.Modules()[Module].Sets[Set].Folders;
}

void TAuditContext::Add(std::string_view Rule, const std::string& Path, std::string Message)
{
  FAudit.Findings.push_back({std::string(Rule), Path, std::move(Message)});
}

int TAuditContext::LowestApi(const TResourceFolderName& Folder) const
{
  // With a minimum SDK of 21, a folder of effective version 26 gives 26 and one of version 4 gives
  // 21.
  return std::max(FAudit.MinSdk.Value, EffectiveVersion(Folder));
}

std::string TAuditContext::MinSdkText() const
{
  const TMinSdk& minSdk = FAudit.MinSdk;
  return "the module's minimum SDK is " + std::to_string(minSdk.Value) + (minSdk.Found ? " (from " : " (assumed: ") +
         minSdk.Where + ")";
}

// The checks run from the coarsest to the finest and the first fault found is the answer; an empty
// string means none was found. The later checks rely on the content being of the named format.
std::string TAuditContext::FormatFault(const TAuditFile& File)
{
  if (File.NotRegular)
    return "not a regular file: the build cannot read it";
  const TImageFormat named = File.Named;
  if (File.ReadPath.empty() || named == TImageFormat::Unknown)
    return {};
  const TImageFormat found = File.Header.Format;
  if (found != named)
    return found == TImageFormat::Unknown
               ? "the content is not " + std::string(ImageFormatName(named)) + ": damaged, or no image at all"
               : "the content is " + std::string(ImageFormatName(found)) + ", not " +
                     std::string(ImageFormatName(named)) + " as the extension says";
  // A JPEG's size may stand past the bytes read, after large EXIF data.
  const bool sizeFurtherIn = named == TImageFormat::Jpeg && File.MoreThanHead;
  if (IsBitmapFormat(named) && (File.Header.Width <= 0 || File.Header.Height <= 0) && !sizeFurtherIn)
    return "a damaged " + std::string(ImageFormatName(named)) + ": its header gives no pixel size";
  if (named == TImageFormat::Png && IsNinePatchName(File.FileName())) {
    std::string error;
    // No pixels and no error means that the file was not decoded, for instance because it is over
    // the pixel limit; that is not reported as damage.
    if (!NinePatchPixels(File, error) && !error.empty())
      return "a damaged PNG: " + error;
  }
  return {};
}

const std::vector<const TAuditFile*>& TAuditContext::ResourceFiles(const std::string& Type, const std::string& Name)
{
  // Built at the first question and kept. It holds pointers into FFiles, so that list must not
  // grow or be reordered afterwards.
  if (!FByResource) {
    FByResource.emplace();
    for (const TAuditFile& file : FFiles)
      (*FByResource)[file.Type() + '/' + file.Name()].push_back(&file);
  }
  // An empty list that outlives the call, so that an unknown name can be answered by reference
  // without adding a key to the index.
  static const std::vector<const TAuditFile*> none;
  const auto found = FByResource->find(Type + '/' + Name);
  return found == FByResource->end() ? none : found->second;
}

const TAuditFile* TAuditContext::HiddenEverywhere(const std::string& Type, const std::string& Name,
                                                  TDotsPerInch Density)
{
  const std::vector<const TAuditFile*>& files = ResourceFiles(Type, Name);
  // With no files, or with a single one already at Density, no other file could be chosen over the
  // copy. A single file elsewhere is still tested against an imagined copy.
  if (files.size() < 2 && (files.empty() || PlainDensity(files.front()->Folder()) == Density))
    return nullptr;
  // The copy at Density as it stands, or as a plain one would stand there.
  TResourceEntry placed;
  const TResourceEntry* copy = nullptr;
  std::vector<const TResourceEntry*> candidates;
  for (const TAuditFile* file : files) {
    candidates.push_back(file->Entry);
    if (!copy && PlainDensity(file->Folder()) == Density)
      copy = file->Entry;
  }
  if (!copy) {
    placed.Type = Type;
    placed.Name = Name;
    // For "drawable" and the hdpi entry this parses "drawable-hdpi", so the imagined copy competes
    // under the same rules as real folders.
    placed.Folder = ParseResourceFolderName(Type + "-" + std::string(DensityFolderNames[Density]));
    placed.Config = ParseResourceConfig(placed.Folder);
    candidates.push_back(&placed);
    copy = &placed;
  }
  // The oldest device the module supports: a newer one matches more
  // versioned folders, so it shows the copy only if the oldest does.
  TDeviceConfig device;
  device.Dpi = DensityDpi[Density];
  device.Api = FAudit.MinSdk.Value;
  const TResourceEntry* chosen = SelectResource(candidates, device);
  // Nothing hides the copy when it wins itself, or when the winner's folder has the same
  // configuration. The imagined entry can win only as the copy, so it never reaches the search
  // below.
  if (!chosen || chosen == copy || SameConfiguration(chosen->Folder, copy->Folder))
    return nullptr;
  for (const TAuditFile* file : files)
    if (file->Entry == chosen)
      return file;
  return nullptr;
}

const TAlphaBitmap* TAuditContext::Pixels(const TAuditFile& File)
{
  // Pixels and Drawn share one cache; -1 stands for the picture at its own size.
  const auto key = std::pair(&File, -1);
  if (const auto kept = FPixels.find(key); kept != FPixels.end())
    return kept->second ? &*kept->second : nullptr;
  // The empty entry is made before decoding, so a file that fails or is too large is remembered as
  // such and not tried again.
  std::optional<TAlphaBitmap>& image = FPixels[key];
  // The product is taken in 64 bits: 65536 x 65536 would not fit a 32-bit int.
  if (!File.ReadPath.empty() && File.Header.Width > 0 &&
      std::int64_t{File.Header.Width} * File.Header.Height <= ProjectLimits.Pixels) {
    try {
      image = TImageFile(File.ReadPath, TInputKinds::RegularOnly, ProjectLimits).ReadImage();
    } catch (const std::exception&) {
      image.reset();  // wrong-format speaks of damage
    }
  }
  return image ? &*image : nullptr;
}

const TAlphaBitmap* TAuditContext::Drawn(const TAuditFile& File, int Width, int Height)
{
  // The size asked for is part of the key: 48 x 48 gives 48 * 65536 + 48 = 3145776. Heights from 0
  // to 65535 keep the keys of different sizes apart.
  const auto key = std::pair(&File, Width * 65536 + Height);
  if (const auto kept = FPixels.find(key); kept != FPixels.end())
    return kept->second ? &*kept->second : nullptr;
  std::optional<TAlphaBitmap>& image = FPixels[key];
  const TSmallFile text = ReadSmallFile(File.ReadPath, static_cast<std::size_t>(ProjectLimits.EncodedBytes));
  if (!text.Read())
    return nullptr;
  // The colours of the set's plain values folder are read for the first vector drawn and reused
  // for the later ones.
  if (!FColors)
    FColors = ValuesFileColours(Table.ValuesFiles(Module, Set, PlainValuesFolder));
  try {
    const TVectorImage vector(text.Text, *FColors, ProjectLimits);
    constexpr double PixelsPerDp = 4;
    int width = Width;
    int height = Height;
    // Without a full size the vector's own is used, at 4 pixels a dp: 24 x 24 dp is drawn at 96 x
    // 96. The lower bound of 1 keeps a tiny vector from rounding to nothing.
    if (width <= 0 || height <= 0) {
      width = std::max(1, static_cast<int>(std::nearbyint(vector.WidthDp() * PixelsPerDp)));
      height = std::max(1, static_cast<int>(std::nearbyint(vector.HeightDp() * PixelsPerDp)));
    }
    // A few icon sizes at most: a huge declared size is not worth its memory here.
    constexpr int MaxSide = 1024;
    if (width > MaxSide || height > MaxSide)
      return nullptr;
    image = vector.Image().Render(width, height);
  } catch (const std::exception&) {
    image.reset();
  }
  return image ? &*image : nullptr;
}

const TAlphaBitmap* TAuditContext::NinePatchPixels(const TAuditFile& File, std::string& Error)
{
  // The error is kept beside the image, so a later call for the same file reports the same failure
  // without decoding again.
  auto [kept, fresh] = FNinePatches.try_emplace(&File);
  auto& [image, error] = kept->second;
  // Decoded whole to judge its frame: no real nine-patch comes near the project's limit.
  if (fresh && !File.ReadPath.empty() && File.Header.Width > 0 &&
      std::int64_t{File.Header.Width} * File.Header.Height <= ProjectLimits.Pixels) {
    try {
      TInputFile file;
      OpenImageFile(File.ReadPath, file);
      image = DecodePng(file, TPngDecoder::Own, ProjectLimits);
    } catch (const std::exception& failure) {
      error = failure.what();
    }
  }
  Error = error;
  return image ? &*image : nullptr;
}

TProjectAudit TAuditContext::Finish()
{
  // Ordered by path, then by rule, so the report does not follow the order in which the rules ran.
  std::sort(FAudit.Findings.begin(), FAudit.Findings.end(), [](const auto& a, const auto& b) {
    return a.Path != b.Path ? a.Path < b.Path : a.Rule < b.Rule;
  });
  std::sort(FAudit.Missing.begin(), FAudit.Missing.end(), [](const auto& a, const auto& b) { return a.Shown < b.Shown; });
  // The audit is moved out, so this must be the last call, after every rule has added its
  // findings.
  return std::move(FAudit);
}

}  // namespace quillfen
