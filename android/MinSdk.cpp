// Reading a module's minimum SDK: a small scanner over the build file's text,
// not a Gradle interpreter. It knows the forms Android Studio writes and the
// version catalog; anything computed elsewhere is "not found".
#include "android/MinSdk.h"

#include "android/ResourceFiles.h"
#include "android/XmlScan.h"
#include "files/FolderList.h"
#include "files/SmallFile.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <sstream>

namespace quillfen {
namespace {

namespace fs = std::filesystem;

// How far above the module the catalog's gradle/ folder may be.
constexpr int CatalogLevels = 3;

bool IsIdentifierChar(char c)
{
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Where the string literal that opens at At ends (one past its closing
// quote): "...", '...' (Groovy strings, Kotlin characters) with backslash
// escapes, or """...""" and '''...''' without. A one-line literal that never
// closes ends with its line, so that a stray quote cannot swallow the file.
std::size_t StringEnd(std::string_view text, std::size_t at)
{
  const char quote = text[at];
  const std::string triple(3, quote);
  if (text.substr(at, 3) == triple) {
    const std::size_t end = text.find(triple, at + 3);
    return end == std::string_view::npos ? text.size() : end + 3;
  }
  for (std::size_t i = at + 1; i < text.size(); ++i) {
    if (text[i] == '\\')
      ++i;
    else if (text[i] == quote)
      return i + 1;
    else if (text[i] == '\n')
      return i;
  }
  return text.size();
}

// Text without its // and /* */ comments. A string literal keeps its length,
// its delimiting quotes and its digits, so that "https://..." is not a
// comment, "23" is still a number, and a name inside a string is not taken
// for a setting.
std::string WithoutComments(std::string_view text)
{
  std::string kept;
  kept.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    const char next = at + 1 < text.size() ? text[at + 1] : '\0';
    if (c == '"' || c == '\'') {
      const std::size_t end = StringEnd(text, at);
      for (std::size_t i = at; i < end; ++i)
        kept += IsDigit(text[i]) ? text[i] : i == at || (i + 1 == end && text[i] == c) ? c : ' ';
      at = end - 1;
    } else if (c == '/' && next == '/') {
      at = std::min(text.find('\n', at), text.size()) - 1;
    } else if (c == '/' && next == '*') {
      const std::size_t end = text.find("*/", at + 2);
      at = end == std::string_view::npos ? text.size() : end + 1;
    } else {
      kept += c;
    }
  }
  return kept;
}

int ParseNumber(std::string_view text)
{
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end != text.data() ? value : 0;
}

// TOML comments start with "#" outside strings.
std::string WithoutHashComments(std::string_view text)
{
  std::string kept;
  bool comment = false;
  char quote = 0;
  for (char c : text) {
    if (c == '\n')
      comment = false;
    else if (comment)
      continue;
    else if (quote != 0 && c == quote)
      quote = 0;
    else if (quote == 0 && (c == '"' || c == '\''))
      quote = c;
    else if (quote == 0 && c == '#') {
      comment = true;
      continue;
    }
    kept += c;
  }
  return kept;
}

// "min-sdk", "min_sdk" and "min.sdk" are one catalog key, as Gradle's
// accessors make them.
std::string CatalogKey(std::string_view key)
{
  std::string normal(key);
  std::replace_if(normal.begin(), normal.end(), [](char c) { return c == '-' || c == '_'; }, '.');
  return normal;
}

// The [versions] entry Key of a libs.versions.toml, or 0.
int CatalogVersion(std::string_view catalog, std::string_view key)
{
  const std::string wanted = CatalogKey(key);
  bool inVersions = false;
  std::istringstream lines{std::string(WithoutHashComments(catalog))};
  for (std::string line; std::getline(lines, line);) {
    const auto first = line.find_first_not_of(" \t");
    if (first == std::string::npos)
      continue;
    if (line[first] == '[') {
      inVersions = line.compare(first, 10, "[versions]") == 0;
      continue;
    }
    const auto equals = line.find('=');
    if (!inVersions || equals == std::string::npos)
      continue;
    std::string name = line.substr(first, equals - first);
    name.erase(name.find_last_not_of(" \t\"") + 1);
    name.erase(0, name.find_first_not_of('"'));
    if (CatalogKey(name) != wanted)
      continue;
    const auto value = line.find_first_of("0123456789", equals);
    return value == std::string::npos ? 0 : ParseNumber(std::string_view(line).substr(value));
  }
  return 0;
}

// The value after a minSdk name at At: a number, a quoted number, or a
// catalog reference "libs.versions.<key>".
int ValueAt(std::string_view text, std::size_t at, std::string_view catalog)
{
  at = text.find_first_not_of(" \t=(\"'", at);
  if (at == std::string_view::npos)
    return 0;
  if (IsDigit(text[at]))
    return ParseNumber(text.substr(at));
  const std::size_t lineEnd = std::min(text.find('\n', at), text.size());
  const std::string_view statement = text.substr(at, lineEnd - at);
  constexpr std::string_view Versions = "versions.";
  const std::size_t reference = statement.find(Versions);
  if (reference == std::string_view::npos)
    return 0;
  std::size_t end = reference + Versions.size();
  while (end < statement.size() && (IsIdentifierChar(statement[end]) || statement[end] == '.'))
    ++end;
  std::string_view key = statement.substr(reference + Versions.size(), end - reference - Versions.size());
  if (const std::size_t get = key.rfind(".get"); get != std::string_view::npos && get + 4 == key.size())
    key.remove_suffix(4);
  return CatalogVersion(catalog, key);
}

}  // namespace

int MinSdkFromBuildText(std::string_view BuildText, std::string_view Catalog)
{
  const std::string text = WithoutComments(BuildText);
  int lowest = 0;
  for (std::string_view name : {"minSdkVersion", "minSdk"}) {
    for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
      const std::size_t end = at + name.size();
      if ((at > 0 && IsIdentifierChar(text[at - 1])) || (end < text.size() && IsIdentifierChar(text[end])))
        continue;
      if (const int value = ValueAt(text, end, Catalog); value > 0 && (lowest == 0 || value < lowest))
        lowest = value;
    }
  }
  return lowest;
}

std::string SourceSetBlock(std::string_view BuildText, std::string_view Set)
{
  // Read as written: the name may stand in quotes, which WithoutComments blanks.
  const std::string_view text = BuildText;
  for (std::size_t at = text.find(Set); at != std::string::npos; at = text.find(Set, at + 1)) {
    const std::size_t end = at + Set.size();
    if ((at > 0 && IsIdentifierChar(text[at - 1])) || (end < text.size() && IsIdentifierChar(text[end])))
      continue;
    // free {, create("free") {, register("free") {, getByName("free") {
    const std::size_t open = text.find_first_not_of(" \t\r\n\"')", end);
    if (open == std::string::npos || text[open] != '{')
      continue;
    int depth = 0;
    for (std::size_t i = open; i < text.size(); ++i) {
      depth += text[i] == '{' ? 1 : text[i] == '}' ? -1 : 0;
      if (depth == 0)
        return std::string(text.substr(open + 1, i - open - 1));
    }
    return std::string(text.substr(open + 1));
  }
  return {};
}

int MinSdkFromManifest(std::string_view ManifestText)
{
  int value = 0;
  ScanStartTags(ManifestText, [&](std::string_view tag, const TXmlAttributes& attributes) {
    if (tag != "uses-sdk" || value != 0)
      return;
    if (const std::string* version = FindAttribute(attributes, "android:minSdkVersion"))
      value = ParseNumber(*version);
  });
  return value;
}

namespace {

// The folder of the module that Resources belongs to, from its real path,
// and the manifests that may speak for it; Module empty when it is in none.
struct TModuleFiles {
  fs::path Module;
  std::string Set;  // the source set, "main" or a flavour's or build type's name
  std::vector<fs::path> Manifests;
};

TModuleFiles ModuleOf(const std::string& resources)
{
  std::string real = RealPath(resources);
  if (real.empty())
    real = fs::absolute(fs::path(resources)).lexically_normal().string();
  fs::path res(real);
  if (!res.has_filename())
    res = res.parent_path();  // a trailing "/"
  TModuleFiles files;
  if (res.filename() != "res")
    return files;
  const fs::path set = res.parent_path();
  files.Manifests.push_back(set / "AndroidManifest.xml");
  if (set.parent_path().filename() == "src") {
    files.Module = set.parent_path().parent_path();
    files.Set = set.filename().string();
    if (set.filename() != "main")
      files.Manifests.push_back(set.parent_path() / "main" / "AndroidManifest.xml");
  } else {
    std::error_code error;
    for (const char* name : {"build.gradle.kts", "build.gradle", "AndroidManifest.xml"})
      if (fs::exists(set / name, error))
        files.Module = set;
  }
  return files;
}

TMinSdk Unreadable(const std::string& where, const std::string& error)
{
  return {AssumedMinSdk, false, where, error};
}

// The catalog's text, or the error of one that exists and cannot be read.
TSmallFile FindCatalog(fs::path folder)
{
  for (int level = 0; level <= CatalogLevels; ++level, folder = folder.parent_path()) {
    TSmallFile catalog = ReadSmallFile((folder / "gradle" / "libs.versions.toml").string());
    if (catalog.Exists)
      return catalog;
  }
  return {};
}

// The folder of the Gradle build the module belongs to: the nearest one at
// or above it holding a settings file, within a few levels; else the
// module's parent.
fs::path GradleRootOf(const fs::path& module)
{
  constexpr int RootLevels = 4;
  std::error_code error;
  fs::path folder = module;
  for (int level = 0; level <= RootLevels && !folder.empty(); ++level, folder = folder.parent_path()) {
    for (const char* name : {"settings.gradle.kts", "settings.gradle"})
      if (fs::exists(folder / name, error))
        return folder;
    if (folder == folder.parent_path())
      break;
  }
  return module.parent_path();
}

// A minSdk set for every module elsewhere than the module's build file: in
// the root build file ("ext { minSdkVersion = 24 }", read by modules as
// rootProject.ext.minSdkVersion) or in convention plugins
// (build-logic/**/*.kt, buildSrc/**/*.kt), as large projects keep it.
struct TSharedMinSdk {
  int Value = 0;
  std::string Where;
};

void TakeLowest(TSharedMinSdk& found, int value, const std::string& where)
{
  if (value > 0 && (found.Value == 0 || value < found.Value))
    found = {value, where};
}

// The Kotlin and Gradle files of a plugin folder, a bounded walk that keeps
// inside it: no links out, no more files or levels than a real one has.
std::vector<std::string> PluginSources(const std::string& folder)
{
  constexpr std::size_t MaxFiles = 500;
  constexpr int MaxDepth = 12;
  std::vector<std::string> sources;
  const std::string root = RealPath(folder);
  if (root.empty())
    return sources;
  std::vector<std::pair<std::string, int>> pending{{root, 0}};
  while (!pending.empty() && sources.size() < MaxFiles) {
    const auto [path, depth] = pending.back();
    pending.pop_back();
    for (const TFolderEntry& entry : ListFolder(path, root)) {
      if (entry.Kind == TEntryKind::Folder && depth < MaxDepth && entry.Name != "build")
        pending.emplace_back(entry.Path, depth + 1);
      else if (entry.Kind == TEntryKind::File &&
               (entry.Name.ends_with(".kt") || entry.Name.ends_with(".kts") || entry.Name.ends_with(".gradle")))
        sources.push_back(entry.Path);
    }
  }
  std::sort(sources.begin(), sources.end());
  return sources;
}

TSharedMinSdk SharedMinSdk(const fs::path& module, std::string_view catalog)
{
  TSharedMinSdk found;
  const fs::path root = GradleRootOf(module);
  if (root != module)
    for (const char* name : {"build.gradle.kts", "build.gradle"})
      if (const TSmallFile text = ReadSmallFile((root / name).string()); text.Read())
        TakeLowest(found, MinSdkFromBuildText(text.Text, catalog), (root / name).string());
  for (const char* plugins : {"build-logic", "buildSrc"})
    for (const std::string& source : PluginSources((root / plugins).string()))
      if (const TSmallFile text = ReadSmallFile(source); text.Read())
        TakeLowest(found, MinSdkFromBuildText(text.Text, catalog), source);
  return found;
}

}  // namespace

TMinSdk ReadMinSdk(const std::string& Resources)
{
  const TModuleFiles files = ModuleOf(Resources);
  if (files.Module.empty())
    return {AssumedMinSdk, false, "not in a Gradle module", {}};
  std::string notFound = "no build.gradle.kts or build.gradle in " + files.Module.string();
  for (const char* name : {"build.gradle.kts", "build.gradle"}) {
    const std::string build = (files.Module / name).string();
    const TSmallFile text = ReadSmallFile(build);
    if (!text.Exists)
      continue;
    if (!text.Read())
      return Unreadable(build, text.Error);
    const TSmallFile catalog = FindCatalog(files.Module);
    if (!files.Set.empty() && files.Set != "main")
      if (const int value = MinSdkFromBuildText(SourceSetBlock(text.Text, files.Set), catalog.Text); value > 0)
        return {value, true, build, {}};
    if (const int value = MinSdkFromBuildText(text.Text, catalog.Text); value > 0)
      return {value, true, build, {}};
    if (!catalog.Error.empty())
      return Unreadable(build, catalog.Error);
    if (const TSharedMinSdk shared = SharedMinSdk(files.Module, catalog.Text); shared.Value > 0)
      return {shared.Value, true, shared.Where, {}};
    notFound = "no minSdk in " + build;
    break;
  }
  for (const fs::path& path : files.Manifests) {
    const TSmallFile manifest = ReadSmallFile(path.string());
    if (!manifest.Exists)
      continue;
    if (!manifest.Read())
      return Unreadable(path.string(), manifest.Error);
    if (const int value = MinSdkFromManifest(manifest.Text); value > 0)
      return {value, true, path.string(), {}};
  }
  return {AssumedMinSdk, false, notFound, {}};
}

std::string ModuleBuildCode(const std::string& Resources)
{
  const TModuleFiles files = ModuleOf(Resources);
  if (files.Module.empty())
    return {};
  for (const char* name : {"build.gradle.kts", "build.gradle"})
    if (const TSmallFile text = ReadSmallFile((files.Module / name).string()); text.Exists)
      return text.Read() ? WithoutComments(text.Text) : std::string();
  return {};
}

std::string WebpUnsupportedCause(const TMinSdk& MinSdk)
{
  if (!MinSdk.Known())
    return "cannot tell the minimum SDK: " + MinSdk.Error;
  if (MinSdk.Value >= WebpMinSdk)
    return {};
  return "minSdk " + std::to_string(MinSdk.Value) + " in " + MinSdk.Where +
         "; lossless WebP and WebP with transparency need API level " + std::to_string(WebpMinSdk) + " (Android " +
         AndroidVersionName(WebpMinSdk) + ") or above";
}

}  // namespace quillfen
