// Reading a module's minimum SDK: a small scanner over the build file's text,
// not a Gradle interpreter. It knows the forms Android Studio writes and the
// version catalog; anything computed elsewhere is "not found".
#include "android/MinSdk.h"

#include "android/ResourceFiles.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace quillfen {
namespace {

namespace fs = std::filesystem;

// Build files are small; anything larger is not one.
constexpr std::uintmax_t MaxBuildFileBytes = 1 << 20;
// How far above the module the catalog's gradle/ folder may be.
constexpr int CatalogLevels = 3;

bool IsIdentifierChar(char c)
{
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The text of a regular file of reasonable size, or nothing. Links are
// followed: a build file is only read, never written.
std::string ReadSmallFile(const fs::path& path)
{
  std::error_code error;
  if (!fs::is_regular_file(path, error) || fs::file_size(path, error) > MaxBuildFileBytes || error)
    return {};
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Text without its // and /* */ comments. Quoted strings keep their length,
// quotes and digits, so that "https://..." is not a comment, "23" is still a
// number, and a name inside a string is not taken for a setting.
std::string WithoutComments(std::string_view text)
{
  std::string kept;
  char quote = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    const char next = at + 1 < text.size() ? text[at + 1] : '\0';
    if (quote != 0) {
      if (c == quote)
        quote = 0;
      kept += IsDigit(c) || c == '"' || c == '\'' ? c : ' ';
    } else if (c == '"' || c == '\'') {
      quote = c;
      kept += c;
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
  for (std::string_view name : {"minSdkVersion", "minSdk"}) {
    for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
      const std::size_t end = at + name.size();
      if ((at > 0 && IsIdentifierChar(text[at - 1])) || (end < text.size() && IsIdentifierChar(text[end])))
        continue;
      if (const int value = ValueAt(text, end, Catalog); value > 0)
        return value;
    }
  }
  return 0;
}

TMinSdk ReadMinSdk(const std::string& Resources)
{
  const fs::path resources(Resources);
  const fs::path module = resources.parent_path().parent_path().parent_path();
  const bool inModule = resources.filename() == "res" && resources.parent_path().filename() == "main" &&
                        resources.parent_path().parent_path().filename() == "src";
  if (inModule)
    for (const char* name : {"build.gradle.kts", "build.gradle"}) {
      const fs::path build = module / name;
      const std::string text = ReadSmallFile(build);
      if (text.empty())
        continue;
      std::string catalog;
      fs::path folder = module;
      for (int level = 0; level <= CatalogLevels && catalog.empty(); ++level, folder = folder.parent_path())
        catalog = ReadSmallFile(folder / "gradle" / "libs.versions.toml");
      if (const int value = MinSdkFromBuildText(text, catalog); value > 0)
        return {value, true, build.string()};
      return {AssumedMinSdk, false, "no minSdk in " + build.string()};
    }
  return {AssumedMinSdk, false, inModule ? "no build.gradle.kts or build.gradle in " + module.string()
                                         : "not in a Gradle module"};
}

}  // namespace quillfen
