// What every rule of check reads: one source set's drawable and mipmap files
// from the resource table, each regular file's head read once, and the
// questions several rules ask of them (which file a device gets, a bitmap's
// pixels, the module's minimum SDK), answered once and kept. A rule is a
// function of this context (audit/Rules.h); it adds findings and never
// reads the project by itself.
#pragma once

#include "audit/ProjectAudit.h"
#include "graphics/AlphaBitmap.h"
#include "vector/VectorImage.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quillfen {

// A drawable or mipmap file as the rules see it.
struct TAuditFile {
  const TResourceEntry* Entry = nullptr;  // its row in the resource table
  std::string FolderPath;
  std::string Shown;      // "drawable-xxxhdpi/ic_star.png"
  std::string ReadPath;   // empty when the content is not read
  std::string ReadError;  // why a regular file could not be read
  std::string Head;       // an XML file's first bytes
  TImageHeader Header;
  TImageFormat Named = TImageFormat::Unknown;  // by its extension
  bool NotRegular = false;    // a device, a named pipe or a socket
  bool MoreThanHead = false;  // the file goes on past the bytes read
  std::int64_t Size = 0;      // bytes, when read
  std::size_t HeadHash = 0;   // of the bytes read, to find identical files
  int WebpApi = 0;            // a WebP's: the API level that decodes it

  [[nodiscard]] const TResourceFolderName& Folder() const { return Entry->Folder; }
  [[nodiscard]] const std::string& Type() const { return Entry->Type; }
  [[nodiscard]] const std::string& Name() const { return Entry->Name; }
  [[nodiscard]] const std::string& FileName() const { return Entry->FileName; }
  [[nodiscard]] const std::string& FolderName() const { return Entry->FolderName; }
  [[nodiscard]] bool Bitmap() const { return IsBitmapFormat(Named); }
};

// The rules' view of a set's drawable and mipmap files in Table: each
// regular file's head read once into one reused buffer, kept only for XML
// files.
[[nodiscard]] std::vector<TAuditFile> ReadAuditFiles(const TResourceTable& Table, std::size_t Module, std::size_t Set);

// The density of a folder that the build takes as plain "<type>-<density>"
// (with or without the implied "-v4"); none for any other folder.
[[nodiscard]] std::optional<TDotsPerInch> PlainDensity(const TResourceFolderName& Folder);

// Whether Folder has a density qualifier (hdpi, 280dpi, anydpi, nodpi).
[[nodiscard]] bool HasDensityQualifier(const TResourceFolderName& Folder);

// The names of an XML text's start tags in order, past its declaration,
// comments and doctype.
[[nodiscard]] std::vector<std::string_view> ElementNames(std::string_view Text);

// Whether Xml's root element is an <adaptive-icon>.
[[nodiscard]] bool IsAdaptiveIcon(std::string_view Xml);

// "a, b and c".
[[nodiscard]] std::string JoinList(const std::vector<std::string>& Items);

class TAuditContext {
public:
  TAuditContext(const TResourceTable& Table, std::size_t Module, std::size_t Set);
  TAuditContext(const TAuditContext&) = delete;
  TAuditContext& operator=(const TAuditContext&) = delete;

  const TResourceTable& Table;
  const std::size_t Module;
  const std::size_t Set;
  const std::string Resources;  // the set's resources folder

  [[nodiscard]] const std::vector<TAuditFile>& Files() const { return FFiles; }
  // The names of the set's drawable, mipmap and values folders, sorted.
  [[nodiscard]] const std::vector<std::string>& FolderNames() const;
  [[nodiscard]] const TMinSdk& MinSdk() const { return FAudit.MinSdk; }

  void Add(std::string_view Rule, const std::string& Path, std::string Message);
  // A copy that fill makes, with the finding that asks for it.
  void AddMissing(TMissingCopy Missing) { FAudit.Missing.push_back(std::move(Missing)); }

  // The API level from which a file in Folder is read on the module's devices.
  [[nodiscard]] int LowestApi(const TResourceFolderName& Folder) const;
  // "the module's minimum SDK is 21 (from app/build.gradle.kts)".
  [[nodiscard]] std::string MinSdkText() const;

  // Why File's content is not what its name says, or is damaged; empty
  // when it is sound. Rules that read a file's content judge sound files only.
  [[nodiscard]] std::string FormatFault(const TAuditFile& File);
  [[nodiscard]] bool Sound(const TAuditFile& File) { return File.ReadPath.size() > 0 && FormatFault(File).empty(); }

  // The files of Type/Name in the set.
  [[nodiscard]] const std::vector<const TAuditFile*>& ResourceFiles(const std::string& Type, const std::string& Name);

  // The file that a device at Density gets for Type/Name on every device
  // the module supports, when that is not the plain copy at Density (one
  // standing there, or one that would be put there): the file that hides
  // that copy everywhere; null when some device would show the copy.
  [[nodiscard]] const TAuditFile* HiddenEverywhere(const std::string& Type, const std::string& Name,
                                                   TDotsPerInch Density);

  // A bitmap of the project read whole under the project's limits, kept for
  // the next rule; null when it is larger or damaged.
  [[nodiscard]] const TAlphaBitmap* Pixels(const TAuditFile& File);
  // A vector drawable drawn Width x Height (0 x 0: at 4 px a dp of its own
  // size), its colours from the module's values, kept; null when it cannot
  // be read or drawn (a theme attribute, a colour from elsewhere).
  [[nodiscard]] const TAlphaBitmap* Drawn(const TAuditFile& File, int Width, int Height);
  // A nine-patch decoded whole; the decoder's error in Error when it fails.
  [[nodiscard]] const TAlphaBitmap* NinePatchPixels(const TAuditFile& File, std::string& Error);

  // An answer that several rules share (the density copies of every
  // resource, the qualified sets' findings): made by Make on the first ask
  // of Key, kept for the next.
  template <typename T>
  [[nodiscard]] const T& Shared(const std::string& Key, const std::function<T()>& Make)
  {
    std::shared_ptr<void>& kept = FShared[Key];
    if (!kept)
      kept = std::make_shared<T>(Make());
    return *static_cast<const T*>(kept.get());
  }

  // The findings sorted by path, then rule; the copies by where they go.
  [[nodiscard]] TProjectAudit Finish();

private:
  TProjectAudit FAudit;
  std::vector<TAuditFile> FFiles;
  std::optional<std::unordered_map<std::string, std::vector<const TAuditFile*>>> FByResource;
  std::map<std::pair<const TAuditFile*, int>, std::optional<TAlphaBitmap>> FPixels;
  std::map<const TAuditFile*, std::pair<std::optional<TAlphaBitmap>, std::string>> FNinePatches;
  std::optional<TColorResolver> FColors;
  std::map<std::string, std::shared_ptr<void>> FShared;  // the module's colours, read when a vector is first drawn
};

}  // namespace quillfen
