// The project's resource table: one bounded walk, then selection and merge
// as the Android build and devices do them.
#include "android/ResourceTable.h"

#include "android/ProjectFolders.h"
#include "files/FileUtils.h"
#include "files/SmallFile.h"

#include <algorithm>
#include <array>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sys/stat.h>

namespace quillfen {
namespace {

// AddSet passes over folders of other types, such as "layout", so they leave neither a folder name
// nor entries in the table.
constexpr std::array<std::string_view, 3> TableTypes{"drawable", "mipmap", "values"};

// A project of other people's making could name any number of modules.
constexpr std::size_t MaxModules = 4096;

// The order matters: Read gathers modules with emplace, so when both files name a module, the
// folder found through the first one is kept.
constexpr std::array<const char*, 2> SettingsFiles{"settings.gradle.kts", "settings.gradle"};

// Where a project's Gradle build lives: the project itself, or the "android"
// folder of a Flutter, React Native or Capacitor project, or Cordova's
// "platforms/android".
constexpr std::array<const char*, 3> GradlePlaces{"", "android", "platforms/android"};

// The source sets that come first in a module: the plain one, and Kotlin
// Multiplatform's Android one.
constexpr std::array<std::string_view, 2> MainSets{"main", "androidMain"};

// Zero means that the qualifier is no density, which lets ParseResourceConfig go on to its night
// and other tests.
int DensityDpiOf(std::string_view qualifier)
{
  for (TDotsPerInch d : AllDensities)
    if (qualifier == DensityFolderNames[d])
      return DensityDpi[d];
  if (qualifier == "tvdpi")
    return 213;
  if (qualifier == "anydpi")
    return AnyDensityDpi;
  if (qualifier == "nodpi")
    return NoDensityDpi;
  return 0;
}

bool IsTableType(std::string_view type)
{
  return std::find(TableTypes.begin(), TableTypes.end(), type) != TableTypes.end();
}

// Path from Given, "" when it is Given itself; Path as it is when it lies elsewhere.
std::string FromGiven(const std::string& given, const std::string& path)
{
  // The slash at the end of prefix stops "/p/app" from matching "/p/application/res". With "/p"
  // given, "/p/app/res" becomes "app/res".
  std::string prefix = given;
  if (!prefix.empty() && prefix.back() != '/')
    prefix += '/';
  if (path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0)
    return path.substr(prefix.size());
  return path == given ? std::string() : path;
}

bool HasModuleResources(const std::string& folder)
{
  return std::any_of(MainSets.begin(), MainSets.end(), [&](std::string_view set) {
    return DirExists(PathCombine(folder, "src/" + std::string(set) + "/res"));
  });
}

bool IsFile(const std::string& path)
{
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool IsEclipseModule(const std::string& folder)
{
  return IsFile(PathCombine(folder, "AndroidManifest.xml")) && DirExists(PathCombine(folder, "res"));
}

bool HoldsResourceFolders(const std::string& folder)
{
  TDpiFolders unused;
  return FindDpiFolders(folder, fkDrawable, unused) || FindDpiFolders(folder, fkMipmap, unused) ||
         IsComposeResources(folder);
}

// Text without // and /* */ comments; strings are kept, as module paths are strings.
std::string WithoutCodeComments(std::string_view text)
{
  std::string code;
  code.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    // A string is copied whole before the comment tests are reached, so the "//" of a URL inside
    // it survives. A string left open ends at the end of its line and cannot swallow the lines
    // below.
    if (c == '"' || c == '\'') {
      const std::size_t start = at;
      for (++at; at < text.size() && text[at] != c && text[at] != '\n'; ++at)
        if (text[at] == '\\')
          ++at;
      // A backslash as the very last character moves at past the end of the text, hence the min.
      code.append(text.substr(start, std::min(at + 1, text.size()) - start));
    } else if (text.substr(at, 2) == "//") {
      // Stepping back by one lets the loop's own ++at land on the newline, which is then copied,
      // so the next line stays apart from this one.
      at = std::min(text.find('\n', at), text.size()) - 1;
    } else if (text.substr(at, 2) == "/*") {
      const std::size_t end = text.find("*/", at + 2);
      at = end == std::string_view::npos ? text.size() : end + 1;
      // The space keeps the words on both sides of a block comment from joining into one. A
      // comment that is never closed drops the rest of the text.
      code += ' ';
    } else {
      code += c;
    }
  }
  return code;
}

bool IsWordChar(char c)
{
  // The dot counts as part of a word, so WordsAt does not take the end of "settings.include" for
  // the word "include".
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
}

void SkipSpace(std::string_view text, std::size_t& at)
{
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\r' || text[at] == '\n'))
    ++at;
}

// The string literal at At, moving past it; nullopt when none stands there.
std::optional<std::string> Literal(std::string_view text, std::size_t& at)
{
  // On every nullopt at stays where it was, so a caller can go on testing from the same place.
  // Only a complete literal moves it, to just after the closing quote.
  if (at >= text.size() || (text[at] != '"' && text[at] != '\''))
    return std::nullopt;
  const char quote = text[at];
  const std::size_t end = text.find(quote, at + 1);
  if (end == std::string_view::npos)
    return std::nullopt;
  std::string value(text.substr(at + 1, end - at - 1));
  at = end + 1;
  return value;
}

// ":core:ui" gives "core/ui".
std::string GradlePathFolder(std::string path)
{
  while (!path.empty() && path.front() == ':')
    path.erase(0, 1);
  std::replace(path.begin(), path.end(), ':', '/');
  return path;
}

// The occurrences of the word Word in Code, each followed by what comes after it.
std::vector<std::size_t> WordsAt(std::string_view code, std::string_view word)
{
  // In "includeBuild(x) include(y)" the first hit fails because "B" continues the word. The second
  // gives the position of its "(", where the caller starts parsing.
  std::vector<std::size_t> found;
  for (std::size_t at = code.find(word); at != std::string_view::npos; at = code.find(word, at + 1))
    if ((at == 0 || !IsWordChar(code[at - 1])) &&
        (at + word.size() >= code.size() || !IsWordChar(code[at + word.size()])))
      found.push_back(at + word.size());
  return found;
}

// The first set named one of Names in Module, or none.
std::optional<std::size_t> SetNamed(const TResourceModule& module, std::string_view name)
{
  for (std::size_t i = 0; i < module.Sets.size(); ++i)
    if (module.Sets[i].Name == name)
      return i;
  return std::nullopt;
}

// Files of one configuration and resource, across sets: what a higher set replaces.
std::string MergeKey(const TResourceEntry& entry)
{
  // The version is the effective one, so folders that differ only in how they state it can share a
  // key. The '\0' and '\1' separators keep neighbouring parts from running together. FileName is
  // left out: what is compared is the resource name, not the file's extension.
  std::string key = entry.Type + '\0' + std::to_string(EffectiveVersion(entry.Folder));
  for (const std::string& qualifier : entry.Folder.Qualifiers)
    key += '\0' + qualifier;
  return key + '\1' + entry.Name;
}

bool Matches(const TResourceEntry& file, const TDeviceConfig& device)
{
  // Density is not tested here, because a file of any density can be scaled to the device; it only
  // ranks files in Better. A file without a night qualifier passes both the day and the night
  // test.
  const TResourceConfig& config = file.Config;
  if (EffectiveVersion(file.Folder) > device.Api)
    return false;
  if ((config.Night == TNightMode::Night && !device.Night) || (config.Night == TNightMode::NotNight && device.Night))
    return false;
  return std::all_of(config.Others.begin(), config.Others.end(), [&](const std::string& qualifier) {
    return std::find(device.Others.begin(), device.Others.end(), qualifier) != device.Others.end();
  });
}

// Android's density preference between two files' densities for a device:
// anydpi first; else the bucket at or just above the device's, scaling
// down being better than scaling up.
bool DensityBetter(int a, int b, int requested)
{
  // A file without a density is weighed as 160, the mdpi baseline. The 64-bit type leaves room for
  // the products at the end, which large density values could push beyond an int.
  const std::int64_t mine = a != 0 ? a : 160;
  const std::int64_t other = b != 0 ? b : 160;
  if (mine == AnyDensityDpi)
    return true;
  if (other == AnyDensityDpi)
    return false;
  // A device that states no density, or anydpi, is treated as a 160 dpi one, so that the
  // comparison below has a real target.
  const std::int64_t wanted = requested != 0 && requested != AnyDensityDpi ? requested : 160;
  std::int64_t high = mine;
  std::int64_t low = other;
  bool mineHigher = true;
  if (low > high) {
    std::swap(low, high);
    mineHigher = false;
  }
  // When both files are too small or just right, the larger loses least: for 480, a 320 beats a
  // 160.
  if (wanted >= high)
    return mineHigher;
  // When both are large enough, the smaller is nearer: for 160, a 240 beats a 480. What remains is
  // a target between the two. For 240 with 160 and 320, (320 - 240) * 320 = 25600 is not above
  // 57600, so 320 wins; for 170 with 160 and 640, 96000 is above 28900, so 160 wins.
  if (low >= wanted)
    return !mineHigher;
  // Scaling down counts as twice as good as scaling up.
  return ((2 * low) - wanted) * high > wanted * wanted ? !mineHigher : mineHigher;
}

// Whether A is better than B for Device, both matching it, in Android's
// order: the other qualifiers, night, density, version.
bool Better(const TResourceEntry& a, const TResourceEntry& b, const TDeviceConfig& device)
{
  // The order of device.Others is the ranking: the first qualifier that only one of the two files
  // has decides, and later ones are not looked at.
  for (const std::string& qualifier : device.Others) {
    const bool inA = std::find(a.Config.Others.begin(), a.Config.Others.end(), qualifier) != a.Config.Others.end();
    const bool inB = std::find(b.Config.Others.begin(), b.Config.Others.end(), qualifier) != b.Config.Others.end();
    if (inA != inB)
      return inA;
  }
  // Both files match the device, so a night qualifier on one of them is the right one and beats a
  // file that says nothing about night.
  if ((a.Config.Night != TNightMode::Any) != (b.Config.Night != TNightMode::Any))
    return a.Config.Night != TNightMode::Any;
  // A folder without density counts as mdpi; of the two, mdpi's own matches it exactly.
  if ((a.Config.Dpi == 0 && b.Config.Dpi == 160) || (a.Config.Dpi == 160 && b.Config.Dpi == 0))
    return a.Config.Dpi != 0;
  if (a.Config.Dpi != b.Config.Dpi)
    return DensityBetter(a.Config.Dpi, b.Config.Dpi, device.Dpi);
  // Equal versions give false both ways, which makes SelectResource keep the candidate it met
  // first.
  return EffectiveVersion(a.Folder) > EffectiveVersion(b.Folder);
}

// Why the values file Entry is not read, or empty when it can be.
std::string SkipCause(const TResourceEntry& entry)
{
  if (entry.Kind == TEntryKind::Outside)
    return "a link that leads out of the project";
  struct stat info {};
  if (entry.Kind == TEntryKind::Other)  // stat opens nothing: a pipe cannot block it
    return ::stat(entry.Path.c_str(), &info) == 0 ? NotRegularFileText(info.st_mode) : "not a regular file";
  return {};
}

// The cause in a reader's error "Cannot read file \"x\": cause".
std::string CauseOf(const std::string& error)
{
  // The three characters skipped are the closing quote, the colon and the space, so 'Cannot read
  // file "x": Permission denied' gives "Permission denied". An error of another shape is passed on
  // whole.
  const std::size_t at = error.find("\": ");
  return at == std::string::npos ? error : error.substr(at + 3);
}

std::string SkippedWarning(const TValuesFile& file)
{
  return "warning: values file \"" + file.Entry->Path + "\" not read: " + file.Skipped;
}

}  // namespace

// The cache behind the const method ValuesFiles, which fills it on demand under Lock. Its keys are
// indexes into FEntries, so they hold only as long as the entries keep their places.
struct TResourceTable::TValuesCache {
  std::mutex Lock;
  std::map<std::size_t, TValuesFile> Files;  // by entry; a map keeps each file where it is
};

TResourceTable::TResourceTable() : FValues(std::make_unique<TValuesCache>()) {}

// The copy starts with an empty cache, because the Entry pointers in a cached file point into the
// other table's FEntries. Values files are read again when the copy is asked for them.
TResourceTable::TResourceTable(const TResourceTable& Other)
    : FModules(Other.FModules), FEntries(Other.FEntries), FValues(std::make_unique<TValuesCache>())
{
}

TResourceTable& TResourceTable::operator=(const TResourceTable& Other)
{
  if (this != &Other) {
    FModules = Other.FModules;
    FEntries = Other.FEntries;
    // Replacing the cache also ends the life of every TValuesFile that ValuesFiles handed out from
    // this table before, so callers must not keep those pointers across an assignment.
    FValues = std::make_unique<TValuesCache>();
  }
  return *this;
}

// A move takes over the buffer of FEntries together with the cache, so the Entry pointers inside
// stay good. The table moved from is left without a cache and needs an assignment before
// ValuesFiles or ValuesWarnings is called on it. These members are defaulted here because
// TValuesCache has to be a complete type for them.
TResourceTable::TResourceTable(TResourceTable&&) noexcept = default;
TResourceTable& TResourceTable::operator=(TResourceTable&&) noexcept = default;
TResourceTable::~TResourceTable() = default;

std::vector<const TValuesFile*> TResourceTable::ValuesFiles(
    std::size_t Module, std::size_t Set, const TValuesFolders& Folders,
    const std::function<void(const std::string& Warning)>& Skipped) const
{
  std::vector<const TValuesFile*> files;
  const std::span<const TResourceEntry> entries = SetEntries(Module, Set);
  // The lock is held through the reading and through the calls to Skipped. That callback must
  // therefore not call ValuesFiles or ValuesWarnings on the same table, as the mutex cannot be
  // locked twice by one thread.
  const std::scoped_lock lock(FValues->Lock);
  for (const TResourceEntry& entry : entries) {
    if (entry.Type != "values" || !entry.FileName.ends_with(".xml") || (Folders && !Folders(entry.Folder)))
      continue;
    // The entry is a reference into FEntries, so the distance from its start is the index; a copy
    // of the entry would not do here.
    const std::size_t index = static_cast<std::size_t>(&entry - FEntries.data());
    auto [kept, fresh] = FValues->Files.try_emplace(index);
    TValuesFile& file = kept->second;
    // Only the first request for an entry reads its file. Failures are kept as well, so a file
    // that could not be read is neither tried nor reported through Skipped a second time.
    if (fresh) {
      file.Entry = &entry;
      file.Skipped = SkipCause(entry);
      if (file.Skipped.empty()) {
        TSmallFile text = ReadSmallFile(entry.ReadPath);
        if (text.Read())
          file.Text = std::move(text.Text);
        else
          file.Skipped = text.Exists ? CauseOf(text.Error) : "No such file or directory";
      }
      if (!file.Read() && Skipped)
        Skipped(SkippedWarning(file));
    }
    // Files that were not read are returned too, with their cause in Skipped, so callers have to
    // test Read() before they use Text.
    files.push_back(&file);
  }
  return files;
}

std::vector<std::string> TResourceTable::ValuesWarnings() const
{
  // Covers the files that ValuesFiles has been asked for up to now, in the order of their entries.
  // A values file that nobody requested gives no warning.
  std::vector<std::string> warnings;
  const std::scoped_lock lock(FValues->Lock);
  for (const auto& [index, file] : FValues->Files)
    if (!file.Read())
      warnings.push_back(SkippedWarning(file));
  return warnings;
}

TResourceConfig ParseResourceConfig(const TResourceFolderName& Folder)
{
  TResourceConfig config;
  config.Version = Folder.Version;
  // The qualifiers "fr", "night" and "tvdpi" give Others {"fr"}, Night and a Dpi of 213. If two
  // qualifiers name a density, the later one stays; without any, Dpi keeps its default.
  for (const std::string& qualifier : Folder.Qualifiers) {
    if (const int dpi = DensityDpiOf(qualifier); dpi != 0)
      config.Dpi = dpi;
    else if (qualifier == "night")
      config.Night = TNightMode::Night;
    else if (qualifier == "notnight")
      config.Night = TNightMode::NotNight;
    else
      config.Others.push_back(qualifier);
  }
  return config;
}

std::vector<std::string> SettingsModules(std::string_view SettingsText)
{
  const std::string code = WithoutCodeComments(SettingsText);
  std::vector<std::string> gradlePaths;
  // Handles both include(":app", ":core") and Groovy's include ':app', ':core', since the
  // parenthesis is optional and either quote will do. WordsAt returns a list of its own, so moving
  // at here does not disturb the search.
  for (std::size_t at : WordsAt(code, "include")) {
    SkipSpace(code, at);
    if (at < code.size() && code[at] == '(')
      ++at;
    // The list goes on only while a comma follows a literal. A trailing comma, or an argument that
    // is not a literal, ends it with the paths collected so far.
    for (;;) {
      SkipSpace(code, at);
      const std::optional<std::string> path = Literal(code, at);
      if (!path)
        break;
      gradlePaths.push_back(*path);
      SkipSpace(code, at);
      if (at >= code.size() || code[at] != ',')
        break;
      ++at;
    }
  }
  // project(":x").projectDir = file("libs/x"), or File(rootDir, "libs/x").
  std::map<std::string, std::string> folders;
  for (std::size_t at : WordsAt(code, "project")) {
    SkipSpace(code, at);
    if (at >= code.size() || code[at] != '(')
      continue;
    ++at;
    SkipSpace(code, at);
    const std::optional<std::string> path = Literal(code, at);
    SkipSpace(code, at);
    // When the text stops here, at equals code.size(), which compare accepts; it then sees an
    // empty piece, finds a difference, and the occurrence is passed over.
    if (!path || code.compare(at, 1, ")") != 0)
      continue;
    ++at;
    SkipSpace(code, at);
    if (code.compare(at, 11, ".projectDir") != 0)
      continue;
    at += 11;
    SkipSpace(code, at);
    if (code.compare(at, 1, "=") != 0)
      continue;
    const std::size_t open = code.find('(', at);
    const std::size_t close = code.find(')', at);
    if (open == std::string::npos || close == std::string::npos || open > close)
      continue;
    std::optional<std::string> folder;
    // The last literal between the parentheses wins, which skips rootDir in File(rootDir,
    // "libs/x"). Setting in to from - 1 makes the loop's ++in continue just after the literal, so
    // its closing quote is not taken for the opening of another.
    for (std::size_t in = open + 1; in < close; ++in)
      if (std::size_t from = in; code[in] == '"' || code[in] == '\'')
        if (std::optional<std::string> literal = Literal(code, from); literal) {
          folder = literal;
          in = from - 1;
        }
    // The key goes through GradlePathFolder just like the included paths below, so ":core:ui" and
    // "core:ui" meet in one entry. A later assignment for the same project replaces an earlier
    // one.
    if (folder)
      folders[GradlePathFolder(*path)] = *folder;
  }
  std::vector<std::string> modules;
  for (const std::string& path : gradlePaths) {
    std::string folder = GradlePathFolder(path);
    if (const auto moved = folders.find(folder); moved != folders.end())
      folder = moved->second;
    while (folder.starts_with("./"))
      folder.erase(0, 2);
    // Modules stay in the order in which they are included. The comparison comes after the move
    // and the "./" are dealt with, so two paths that lead to one folder text count once.
    if (!folder.empty() && std::find(modules.begin(), modules.end(), folder) == modules.end())
      modules.push_back(folder);
  }
  return modules;
}

TResourceTable TResourceTable::Read(const std::string& Folder)
{
  TResourceTable table;
  // Root is the resolved path that links are checked against, while Folder keeps the spelling
  // given, which the paths in the table are built from. A folder that cannot be resolved gives an
  // empty table.
  const std::string root = RealPath(Folder);
  if (root.empty())
    return table;
  if (DirExists(PathCombine(Folder, "res"))) {
    // An Eclipse-era project, or a source set's folder ("app/src/main").
    table.FModules.push_back({"", Folder, {}});
    table.AddSet(table.FModules.back(), 0, "", PathCombine(Folder, "res"), Folder, root);
    return table;
  }
  if (HoldsResourceFolders(Folder) || ExtractFileName(Folder) == "res") {
    table.FModules.push_back({"", Folder, {}});
    table.AddSet(table.FModules.back(), 0, "", Folder, Folder, root);
    return table;
  }
  if (HasModuleResources(Folder)) {
    table.AddModule("", Folder, Folder, root);
    return table;
  }
  // Modules by name from the Gradle root, with their folders.
  std::map<std::string, std::string> modules;
  // The first place that yields a module ends the search, so "platforms/android" is not looked at
  // when "android" already gave some.
  for (const char* place : GradlePlaces) {
    const std::string gradle = *place ? PathCombine(Folder, place) : Folder;
    for (const char* settings : SettingsFiles)
      if (const TSmallFile text = ReadSmallFile(PathCombine(gradle, settings)); text.Read())
        for (const std::string& module : SettingsModules(text.Text))
          modules.emplace(module, PathCombine(gradle, module));
    // This adds modules that the settings files do not name as plain literals. For a name already
    // present, emplace keeps the folder that came from the settings.
    for (const TFolderEntry& entry : ListFolder(gradle, root))
      if (entry.Kind == TEntryKind::Folder && HasModuleResources(entry.Path))
        modules.emplace(entry.Name, PathCombine(gradle, entry.Name));
    if (!modules.empty())
      break;
  }
  // Eclipse-era modules stand directly in the folder given.
  for (const TFolderEntry& entry : ListFolder(Folder, root))
    if (entry.Kind == TEntryKind::Folder && IsEclipseModule(entry.Path))
      modules.emplace(entry.Name, PathCombine(Folder, entry.Name));
  for (const auto& [name, folder] : modules) {
    // The count is of modules kept, since one without source sets is taken out again at the end of
    // each round. The map makes the order, and so the choice at the limit, follow the names.
    if (table.FModules.size() >= MaxModules)
      break;
    // A module outside the project (a path up and out, a link) is not read.
    if (const std::string real = RealPath(folder); real.empty() || !PathInside(real, root))
      continue;
    // An Eclipse module gets a single unnamed set over its "res". A folder that has both layouts
    // is read as a Gradle module.
    if (IsEclipseModule(folder) && !HasModuleResources(folder)) {
      table.FModules.push_back({name, folder, {}});
      table.AddSet(table.FModules.back(), table.FModules.size() - 1, "", PathCombine(folder, "res"), Folder, root);
    } else {
      table.AddModule(name, folder, Folder, root);
    }
    // Taking the module out leaves no stray entries behind: AddSet is the only step here that adds
    // entries, and it always adds a set with them. The next module then reuses the index.
    if (table.FModules.back().Sets.empty())
      table.FModules.pop_back();  // included, but without resources
  }
  return table;
}

TResourceTable TResourceTable::ReadResources(const std::string& Resources)
{
  TResourceTable table;
  const std::string main = SourceSetResources(Resources, "main");
  // Resources is one set of a module when a "main" set stands beside it; the whole module is then
  // read, so that its other sets can be merged. Cutting off "/src/main/res" turns
  // "/p/app/src/main/res" into "/p/app".
  if (!main.empty() && main != Resources) {
    const std::string module = main.substr(0, main.size() - std::string_view("/src/main/res").size());
    if (const std::string root = RealPath(module); !root.empty()) {
      table.AddModule("", module, module, root);
      // FindSet answers {0, 0} both for the first set and for none, so that case is checked by
      // hand. If the module turns out not to hold Resources, the table is emptied and the folder
      // is read alone below.
      if (table.FindSet(Resources) != std::pair<std::size_t, std::size_t>{} ||
          (!table.FModules[0].Sets.empty() && table.FModules[0].Sets[0].Resources == Resources))
        return table;
    }
    table = {};
  }
  const std::string root = RealPath(Resources);
  table.FModules.push_back({"", Resources, {}});
  if (!root.empty())
    table.AddSet(table.FModules.back(), 0, "", Resources, Resources, root);
  return table;
}

std::pair<std::size_t, std::size_t> TResourceTable::FindSet(const std::string& Resources) const
{
  // Paths are compared as text, so Resources must be spelled as the table spells it. No match
  // gives {0, 0}, the same as a match on the very first set, and a caller that needs the
  // difference has to check that set itself.
  for (std::size_t module = 0; module < FModules.size(); ++module)
    for (std::size_t set = 0; set < FModules[module].Sets.size(); ++set)
      if (FModules[module].Sets[set].Resources == Resources)
        return {module, set};
  return {};
}

std::optional<std::size_t> TResourceTable::MainSet(std::size_t Module) const
{
  // "main" is preferred to "androidMain" when a module has both. As in the other methods that take
  // a module index, at() throws when it is out of range.
  for (std::string_view main : MainSets)
    if (const std::optional<std::size_t> set = SetNamed(FModules.at(Module), main))
      return set;
  return std::nullopt;
}

TResourceTable TResourceTable::ReadModule(const std::string& Project, const std::string& Name)
{
  const std::string wanted = GradlePathFolder(Name);
  TResourceTable table = Read(Project);
  const auto found = std::find_if(table.FModules.begin(), table.FModules.end(),
                                  [&](const TResourceModule& module) { return module.Name == wanted; });
  TResourceTable one;
  const std::string root = RealPath(Project);
  if (found != table.FModules.end()) {
    // The sets are read again into a new table instead of being copied, because the Module, Set
    // and First indexes of the old one count across the whole project. Here the module has index 0
    // and its entries start at 0.
    one.FModules.push_back({found->Name, found->Folder, {}});
    for (const TSourceSet& set : found->Sets)
      one.AddSet(one.FModules.back(), 0, set.Name, set.Resources, Project, root);
  } else if (const std::string folder = PathCombine(GradleRoot(Project), wanted);
             !root.empty() && !wanted.empty() && HasModuleResources(folder)) {
    if (const std::string real = RealPath(folder); PathInside(real, root))
      one.AddModule(wanted, folder, Project, root);
  }
  return one;
}

void TResourceTable::AddModule(const std::string& Name, const std::string& Folder, const std::string& Given,
                               const std::string& Root)
{
  // The module goes in before its sets, as AddSet needs the place it will have in FModules. It
  // stays even when no set is found; Read removes it in that case.
  FModules.push_back({Name, Folder, {}});
  const std::size_t index = FModules.size() - 1;
  const std::string src = PathCombine(Folder, "src");
  std::vector<std::string> sets;
  for (const TFolderEntry& entry : ListFolder(src, Root))
    if (entry.Kind == TEntryKind::Folder && DirExists(PathCombine(entry.Path, "res")))
      sets.push_back(entry.Name);
  // The second partition puts "main" ahead of what the first brought forward: "androidMain",
  // "debug", "main" end up as "main", "androidMain", "debug". Being stable, both leave the other
  // sets in the order listed.
  std::stable_partition(sets.begin(), sets.end(), [](const std::string& set) { return set == "androidMain"; });
  std::stable_partition(sets.begin(), sets.end(), [](const std::string& set) { return set == "main"; });
  for (const std::string& set : sets)
    AddSet(FModules[index], index, set, PathCombine(PathCombine(src, set), "res"), Given, Root);
}

void TResourceTable::AddSet(TResourceModule& Module, std::size_t ModuleIndex, const std::string& Name,
                            const std::string& Resources, const std::string& Given, const std::string& Root)
{
  TSourceSet set;
  set.Name = Name;
  set.Resources = Resources;
  const std::string shown = FromGiven(Given, Resources);
  set.Shown = shown.empty() ? shown : shown + "/";
  // A set's entries are one unbroken run in FEntries, from First for Count entries, and SetEntries
  // depends on it. Nothing else may add entries until Count is taken at the end.
  set.First = FEntries.size();
  std::string failure;
  const std::vector<TFolderEntry> folders = ListFolder(Resources, Root, &failure);
  if (!failure.empty())
    set.Unread.push_back(": " + failure);
  for (const TFolderEntry& folder : folders) {
    if (folder.Kind != TEntryKind::Folder)
      continue;
    const TResourceFolderName parsed = ParseResourceFolderName(folder.Name);
    if (!IsTableType(parsed.Type))
      continue;
    set.Folders.push_back(folder.Name);
    const TResourceConfig config = ParseResourceConfig(parsed);
    const std::string folderPath = PathCombine(Resources, folder.Name);
    // The text is used again for each folder, so without the clear one failure would be reported
    // for the folders after it as well.
    failure.clear();
    const std::vector<TFolderEntry> files = ListFolder(folder.Path, Root, &failure);
    if (!failure.empty())
      set.Unread.push_back(folder.Name + ": " + failure);
    for (const TFolderEntry& file : files) {
      if (file.Kind == TEntryKind::Folder)
        continue;
      TResourceEntry entry;
      entry.Type = parsed.Type;
      entry.Name = ResourceNameOf(file.Name);
      entry.FolderName = folder.Name;
      entry.Folder = parsed;
      entry.Config = config;
      entry.FileName = file.Name;
      entry.Path = PathCombine(folderPath, file.Name);
      // Only a regular file gets a path to read from. For links that lead outside and for special
      // files it stays empty, and SkipCause turns them away before ValuesFiles would read them.
      entry.ReadPath = file.Kind == TEntryKind::File ? file.Path : std::string();
      entry.Kind = file.Kind;
      entry.Format = NamedFormat(file.Name);
      entry.Module = ModuleIndex;
      // The set itself is added only after its files, so the present number of sets is the index
      // it will get.
      entry.Set = Module.Sets.size();
      FEntries.push_back(std::move(entry));
    }
  }
  set.Count = FEntries.size() - set.First;
  Module.Sets.push_back(std::move(set));
}

std::span<const TResourceEntry> TResourceTable::SetEntries(std::size_t Module, std::size_t Set) const
{
  // The span points into FEntries and is good only while this table keeps its entries; assigning
  // to the table or destroying it ends that.
  const TSourceSet& set = FModules.at(Module).Sets.at(Set);
  return {FEntries.data() + set.First, set.Count};
}

std::vector<std::size_t> TResourceTable::VariantSets(std::size_t Module, std::string_view Flavour,
                                                     std::string_view BuildType) const
{
  const TResourceModule& module = FModules.at(Module);
  // The sets come in rising priority, as Merged lets later ones replace earlier ones: the main
  // sets, then flavour, build type and the two combined. Names the module has no set for are left
  // out.
  std::vector<std::size_t> sets;
  for (std::string_view main : MainSets)
    if (const std::optional<std::size_t> set = SetNamed(module, main))
      sets.push_back(*set);
  // "free" and "debug" give "freeDebug". If one of them is empty, the variant equals the other,
  // and the search in sets below keeps it from being added twice.
  std::string variant(Flavour);
  if (!BuildType.empty())
    variant += variant.empty() ? std::string(BuildType)
                               : static_cast<char>(BuildType[0] >= 'a' && BuildType[0] <= 'z' ? BuildType[0] - 'a' + 'A'
                                                                                               : BuildType[0]) +
                                     std::string(BuildType.substr(1));
  for (std::string_view name : {Flavour, BuildType, std::string_view(variant)})
    if (const std::optional<std::size_t> set = name.empty() ? std::nullopt : SetNamed(module, name);
        set && std::find(sets.begin(), sets.end(), *set) == sets.end())
      sets.push_back(*set);
  return sets;
}

std::vector<const TResourceEntry*> TResourceTable::Merged(std::size_t Module, const std::vector<std::size_t>& Sets) const
{
  std::map<std::string, const TResourceEntry*> merged;
  // A later set overwrites the entry of an earlier one under the same key, so with {main, debug} a
  // drawable "a" found in both comes from debug.
  for (std::size_t set : Sets) {
    // Within a set, files of one key are a conflict the build refuses; the first stands for them.
    std::set<std::string> seen;
    for (const TResourceEntry& entry : SetEntries(Module, set))
      if (std::string key = MergeKey(entry); seen.insert(key).second)
        merged[std::move(key)] = &entry;
  }
  std::vector<const TResourceEntry*> files;
  files.reserve(merged.size());
  for (const auto& [key, entry] : merged)
    files.push_back(entry);
  // The map is ordered by merge key, which has the version ahead of the qualifiers; sorting by
  // folder and file name gives callers an order that follows the names on disk.
  std::sort(files.begin(), files.end(), [](const TResourceEntry* a, const TResourceEntry* b) {
    return a->FolderName != b->FolderName ? a->FolderName < b->FolderName : a->FileName < b->FileName;
  });
  return files;
}

const TResourceEntry* TResourceTable::Select(std::size_t Module, const std::vector<std::size_t>& Sets,
                                             std::string_view Type, std::string_view Name,
                                             const TDeviceConfig& Device) const
{
  std::vector<const TResourceEntry*> candidates;
  // Merging comes before the filter, so a file that a higher set replaces is no longer a
  // candidate, even if it would suit the device just as well.
  for (const TResourceEntry* entry : Merged(Module, Sets))
    if (entry->Type == Type && entry->Name == Name)
      candidates.push_back(entry);
  return SelectResource(candidates, Device);
}

const TResourceEntry* SelectResource(std::span<const TResourceEntry* const> Candidates, const TDeviceConfig& Device)
{
  // Stays null when no candidate matches, which callers have to expect. The pointer returned is
  // one of the candidates, and of two equally good ones the earlier is kept.
  const TResourceEntry* best = nullptr;
  for (const TResourceEntry* candidate : Candidates)
    if (Matches(*candidate, Device) && (!best || Better(*candidate, *best, Device)))
      best = candidate;
  return best;
}

}  // namespace quillfen
