// A look for the one setting in the build file's text, comments left out;
// like the minimum SDK, it is not a Gradle interpreter.
#include "android/VectorSupport.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace quillfen {

namespace {

namespace fs = std::filesystem;

constexpr std::uintmax_t MaxBuildFileBytes = 1 << 20;

std::string ReadBuildFile(const fs::path& path)
{
  std::error_code error;
  if (!fs::is_regular_file(path, error) || fs::file_size(path, error) > MaxBuildFileBytes || error)
    return {};
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::string WithoutComments(const std::string& text)
{
  static const std::regex Comments(R"(//[^\n]*|/\*[\s\S]*?\*/)");
  return std::regex_replace(text, Comments, " ");
}

}  // namespace

bool UsesVectorSupportLibrary(const std::string& Resources)
{
  const fs::path module = fs::path(Resources).parent_path().parent_path().parent_path();
  for (const char* name : {"build.gradle.kts", "build.gradle"}) {
    const std::string text = WithoutComments(ReadBuildFile(module / name));
    static const std::regex Setting(
        R"(vectorDrawables\s*(\.\s*useSupportLibrary|\{[^}]*useSupportLibrary)\s*(=\s*)?true\b)");
    if (std::regex_search(text, Setting))
      return true;
  }
  return false;
}

}  // namespace quillfen
