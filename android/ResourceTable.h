// One resource table of a project, read once: its modules (every module the
// Gradle settings include, nested ones too; Eclipse-era module folders; the
// Android build inside a Flutter, React Native, Capacitor or Cordova
// project), each module's source sets (every "src/<set>/res" that exists,
// main first) and every file of their drawable, mipmap and values folders,
// with its folder's configuration parsed once.
//
// It answers the two questions the runs and check's rules ask:
//   - which file a device of a given configuration and API level gets for a
//     resource (Android's selection: qualifiers in precedence order, then the
//     best density with its fallback, then the highest version not above the
//     device's), and
//   - what a module's build merges from its source sets (a build type's
//     files over a flavour's over main's).
//
// The walk is bounded like every reader of other people's projects: no link
// is followed out of the folder given, files that are not regular are listed
// as such and never opened, and folders that cannot be listed are named.
#pragma once

#include "android/Densities.h"
#include "android/ResourceFiles.h"
#include "files/FolderList.h"
#include "graphics/ImageHeader.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillfen {

// A folder's density as Android numbers it: 0 for none (taken as mdpi),
// the dots per inch of a density qualifier, or these two.
inline constexpr int AnyDensityDpi = 0xfffe;  // -anydpi: drawn at any density
inline constexpr int NoDensityDpi = 0xffff;   // -nodpi: never scaled

enum class TNightMode : std::uint8_t { Any, Night, NotNight };

// A resources folder's configuration, parsed once from its name.
struct TResourceConfig {
  int Dpi = 0;
  TNightMode Night = TNightMode::Any;
  int Version = 0;                  // its "-vNN", 0 when none
  std::vector<std::string> Others;  // the other qualifiers in order ("ldrtl", "land", "en")

  bool operator==(const TResourceConfig&) const = default;
};

// "drawable-night-xhdpi-v26" gives Dpi 320, Night, Version 26.
[[nodiscard]] TResourceConfig ParseResourceConfig(const TResourceFolderName& Folder);

// A device as resource selection sees it.
struct TDeviceConfig {
  int Dpi = 160;
  bool Night = false;
  std::vector<std::string> Others;  // qualifiers it matches, in Android's precedence order
  int Api = 21;
};

struct TResourceEntry {
  std::string Type;        // "drawable", "mipmap", "values"
  std::string Name;        // the resource name ("ic_star" of "ic_star.9.png")
  std::string FolderName;  // "drawable-night-hdpi"
  TResourceFolderName Folder;
  TResourceConfig Config;
  std::string FileName;
  std::string Path;       // the entry in its folder
  std::string ReadPath;   // where its content is read (a link's target); empty unless it is a regular file
  TEntryKind Kind = TEntryKind::File;
  TImageFormat Format = TImageFormat::Unknown;  // by its extension
  std::size_t Module = 0;
  std::size_t Set = 0;
};

// A values file as the table's one reader gives it: read whole (bounded by
// the small-file limit) on the first ask, or skipped with the cause: a link
// out of the project, a named pipe or device (which would block), a file
// over the limit, one that cannot be read.
struct TValuesFile {
  const TResourceEntry* Entry = nullptr;  // its row in the table
  std::string Text;     // the whole file, when read
  std::string Skipped;  // why it was not read: "larger than 1048576 bytes"; empty when read

  [[nodiscard]] bool Read() const { return Skipped.empty(); }
};

// Which values folders a reader of the table wants; every one when empty.
using TValuesFolders = std::function<bool(const TResourceFolderName& Folder)>;

struct TSourceSet {
  std::string Name;       // "main", "free", "debug"; empty for a resources folder read alone
  std::string Resources;  // the resources folder
  std::string Shown;      // it from the folder given, "" or ending in "/": "core/ui/src/main/res/"
  std::vector<std::string> Folders;  // the names of its drawable, mipmap and values folders, sorted
  // Folders that could not be listed: "drawable-hdpi: Permission denied"
  // ("" before the colon for the resources folder itself).
  std::vector<std::string> Unread;
  std::size_t First = 0;  // its files in the table's Entries
  std::size_t Count = 0;
};

struct TResourceModule {
  std::string Name;    // "core/ui", from the Gradle root; "" for the folder given itself
  std::string Folder;  // its path
  std::vector<TSourceSet> Sets;
};

class TResourceTable {
public:
  TResourceTable();
  // A copy reads its values files anew: the files read point into their own table.
  TResourceTable(const TResourceTable& Other);
  TResourceTable& operator=(const TResourceTable& Other);
  TResourceTable(TResourceTable&&) noexcept;
  TResourceTable& operator=(TResourceTable&&) noexcept;
  ~TResourceTable();

  // The table of Folder: a resources folder or a module is a table of one
  // module; a project is every module of its build.
  [[nodiscard]] static TResourceTable Read(const std::string& Folder);

  // The table of the resources folder Resources alone: with the module's
  // other source sets when it is a source set's ("app/src/free/res"), so
  // that the sets the build merges beneath it can be asked for.
  [[nodiscard]] static TResourceTable ReadResources(const std::string& Resources);

  // The set whose resources folder is Resources, as {module, set}; {0, 0} when none is.
  [[nodiscard]] std::pair<std::size_t, std::size_t> FindSet(const std::string& Resources) const;

  // The main set of Module ("main", or Kotlin Multiplatform's "androidMain"), or none.
  [[nodiscard]] std::optional<std::size_t> MainSet(std::size_t Module) const;

  // The table of just the module named Name (its folder from the Gradle root,
  // "core/ui", or its Gradle path, ":core:ui"); no module when there is none.
  [[nodiscard]] static TResourceTable ReadModule(const std::string& Project, const std::string& Name);

  [[nodiscard]] const std::vector<TResourceModule>& Modules() const { return FModules; }
  [[nodiscard]] const std::vector<TResourceEntry>& Entries() const { return FEntries; }
  [[nodiscard]] std::span<const TResourceEntry> SetEntries(std::size_t Module, std::size_t Set) const;

  // The sets of Module that a variant merges, lowest first: main, the
  // flavour's, the build type's, the variant's ("freeDebug"), those that exist.
  [[nodiscard]] std::vector<std::size_t> VariantSets(std::size_t Module, std::string_view Flavour,
                                                     std::string_view BuildType) const;

  // The files of Module that the build merges from Sets (lowest first): of
  // files in one folder configuration with one type and name, the highest
  // set's. Sorted by folder name, then file name.
  [[nodiscard]] std::vector<const TResourceEntry*> Merged(std::size_t Module, const std::vector<std::size_t>& Sets) const;

  // The file a device of configuration Device gets for Type/Name among the
  // files Sets of Module merge; null when none matches it.
  [[nodiscard]] const TResourceEntry* Select(std::size_t Module, const std::vector<std::size_t>& Sets,
                                             std::string_view Type, std::string_view Name,
                                             const TDeviceConfig& Device) const;

  // The XML files of Set's values folders that Folders picks, in the
  // table's order, each read once for the life of the table however often
  // it is asked (from any thread) and kept. Skipped, when given, is told the
  // warning (as ValuesWarnings words it) of each file skipped on this ask
  // for the first time.
  [[nodiscard]] std::vector<const TValuesFile*> ValuesFiles(
      std::size_t Module, std::size_t Set, const TValuesFolders& Folders = {},
      const std::function<void(const std::string& Warning)>& Skipped = {}) const;

  // A warning for each values file skipped so far, once each, in the
  // table's order: "warning: values file \"res/values/x.xml\" not read: Is a
  // named pipe (FIFO), not a regular file".
  [[nodiscard]] std::vector<std::string> ValuesWarnings() const;

private:
  struct TValuesCache;

  void AddModule(const std::string& Name, const std::string& Folder, const std::string& Given,
                 const std::string& Root);
  void AddSet(TResourceModule& Module, std::size_t ModuleIndex, const std::string& Name,
              const std::string& Resources, const std::string& Given, const std::string& Root);

  std::vector<TResourceModule> FModules;
  std::vector<TResourceEntry> FEntries;
  std::unique_ptr<TValuesCache> FValues;  // the values files read so far
};

// The one selection among files of one resource: of Candidates, the one a
// device of configuration Device gets; null when none matches it.
[[nodiscard]] const TResourceEntry* SelectResource(std::span<const TResourceEntry* const> Candidates,
                                                   const TDeviceConfig& Device);

// The module paths that settings.gradle(.kts) text includes, as folders from
// the settings' folder: include(":core:ui") gives "core/ui"; a
// project(":x").projectDir = file("libs/x") gives "libs/x" for ":x".
[[nodiscard]] std::vector<std::string> SettingsModules(std::string_view SettingsText);

}  // namespace quillfen
