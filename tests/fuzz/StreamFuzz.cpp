// Fuzz target: the command's streaming run. Any bytes as the source PNG of
// StreamDensityCopies into a project with the four density folders; every
// copy it writes must be the file that the whole-bitmap path makes (the
// source decoded whole, ResampleBitmap, EncodePng), and a source that it
// refuses must be one that the whole decode refuses too.
//
// Input: one byte for the size (in hundredths of an inch, 1 to 64, so that
// the copies stay small and the search fast), then the source's bytes.
#include "core/DensityRun.h"
#include "files/SafeFile.h"
#include "graphics/PngCodec.h"
#include "graphics/Resample.h"
#include "tests/fuzz/FuzzInput.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/mman.h>
#include <unistd.h>

using namespace quillfen;
using quillfen::fuzz::Check;
using quillfen::fuzz::TFuzzInput;

namespace {

// The project, made once and removed at exit.
struct TProject {
  TProject()
  {
    std::string pattern = (std::filesystem::temp_directory_path() / "quillfen-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
      std::abort();
    Root = pattern;
    for (TDotsPerInch d : AllDensities) {
      Folders[d] = Root + "/drawable-" + std::string(DensityFolderNames[d]);
      std::filesystem::create_directory(Folders[d]);
    }
    // The source lives in memory but has a file name, as the reader wants.
    Source = ::memfd_create("source", MFD_CLOEXEC);
    if (Source < 0)
      std::abort();
    SourceName = "/proc/self/fd/" + std::to_string(Source);
    // Syncing to disk would only slow the search down.
    FileWriteCalls().Sync = [](int) { return 0; };
    FileWriteCalls().SyncFolder = [](int) { return 0; };
  }
  ~TProject() { std::filesystem::remove_all(Root); }

  std::string Root;
  TDpiFolders Folders;
  int Source = -1;
  std::string SourceName;
};

TProject& Project()
{
  static TProject project;
  return project;
}

std::string ReadAll(const std::string& path)
{
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
  TProject& project = Project();
  TFuzzInput input(Data, Size);
  const float size = static_cast<float>(input.Byte() % 64 + 1) / 100.0f;
  const std::string_view bytes = input.Rest();
  if (::ftruncate(project.Source, 0) != 0 ||
      ::pwrite(project.Source, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size()))
    std::abort();
  for (TDotsPerInch d : AllDensities)
    std::filesystem::remove(project.Folders[d] + "/icon.png");

  std::istringstream whole(std::string{bytes});
  TAlphaBitmap decoded;
  bool decodes = true;
  try {
    TPngFileReader reader(project.SourceName);
    // Large images come from a few compressed bytes; they would only slow
    // the search down.
    if (std::int64_t{reader.Width()} * reader.Height() > (1 << 16))
      return 0;
    TImageDetails details;
    details.Valid = true;
    details.Width = reader.Width();
    details.Height = reader.Height();
    details.Size = size;
    ComputeSizes(details);
    if (!SizesValid(details))
      return 0;
    StreamDensityCopies(reader, details, project.Folders, "icon.png", [](const std::string&) {});
    decoded = DecodePng(whole);
    for (TDotsPerInch d : AllDensities) {
      const TAlphaBitmap expected = ResampleBitmap(decoded, details.Sizes[d].Width, details.Sizes[d].Height);
      Check(ReadAll(project.Folders[d] + "/icon.png") == EncodePng(expected),
            "the streamed copy is the whole-bitmap copy's file");
    }
  } catch (const EImageError& error) {
    // The one refusal of the streaming run's own: the whole decode holds
    // such an image in the bitmap's larger limit.
    if (std::string_view(error.what()).find("Interlaced image too large") != std::string_view::npos)
      return 0;
    decodes = false;
  }
  if (!decodes) {
    for (TDotsPerInch d : AllDensities)
      Check(!std::filesystem::exists(project.Folders[d] + "/icon.png"), "a refused source writes no copy");
    std::istringstream again(std::string{bytes});
    try {
      (void)DecodePng(again);
      Check(false, "a source the streaming run refuses is refused whole too");
    } catch (const EImageError&) {
    }
  }
  return 0;
}
