// Density folders of an Android project and the copies written into them.
#include "app/DensityRun.h"

#include "graphics/Resample.h"
#include "graphics/RowResampler.h"
#include "xml/FileUtils.h"

#include <memory>
#include <vector>

namespace quillfen {

std::string ResourceFolder(const std::string& Project)
{
  std::string res = PathCombine(Project, "res");
  return DirExists(res) ? res : Project;
}

bool FindDpiFolders(const std::string& Project, TDpiFolders& Folders)
{
  const std::string res = ResourceFolder(Project);
  bool found = false;
  for (TDotsPerInch d : AllDensities) {
    const std::string candidate = PathCombine(res, "drawable-" + std::string(DensityFolderNames[d]));
    const bool exists = DirExists(candidate);
    Folders[d] = exists ? candidate : std::string();
    found = found || exists;
  }
  return found;
}

bool SizesValid(const TImageDetails& Details)
{
  for (TDotsPerInch d : AllDensities)
    if (Details.Sizes[d].Width < 1 || Details.Sizes[d].Height < 1)
      return false;
  return true;
}

std::string TrimSourceName(const std::string& Name)
{
  const auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  std::size_t first = 0;
  std::size_t last = Name.size();
  while (first < last && isBlank(Name[first]))
    ++first;
  while (last > first && isBlank(Name[last - 1]))
    --last;
  return Name.substr(first, last - first);
}

std::string OutputFileName(const std::string& Source)
{
  return ExtractFileName(Source);
}

void WriteDensityCopies(const TAlphaBitmap& Source, const TImageDetails& Details,
                        const TDpiFolders& Folders, const std::string& FileName,
                        const std::function<void(const std::string& Path)>& OnWritten)
{
  for (TDotsPerInch d : AllDensities) {
    if (Folders[d].empty())
      continue;
    const TImageSize size = Details.Sizes[d];
    const TAlphaBitmap copy = ResampleBitmap(Source, size.Width, size.Height);
    const std::string path = PathCombine(Folders[d], FileName);
    copy.SaveToFile(path);
    OnWritten(path);
  }
}

void StreamDensityCopies(TPngFileReader& Source, const TImageDetails& Details, const TDpiFolders& Folders,
                         const std::string& FileName,
                         const std::function<void(const std::string& Path)>& OnWritten)
{
  TDensityArray<TAlphaBitmap> copies;
  std::vector<std::unique_ptr<TRowResampler>> resamplers;
  for (TDotsPerInch d : AllDensities) {
    if (Folders[d].empty())
      continue;
    copies[d] = TAlphaBitmap::ForOverwrite(Details.Sizes[d].Width, Details.Sizes[d].Height);
    if (!copies[d].Empty())
      resamplers.push_back(std::make_unique<TRowResampler>(Source.Width(), Source.Height(), copies[d]));
  }

  // One row in, converted once for all densities that still read it.
  TSourceRow converted;
  const auto push = [&](int y, const TBGRAPixel* row) {
    bool needed = false;
    for (const auto& resampler : resamplers)
      needed = needed || resampler->Needs(y);
    if (!needed)
      return;
    converted.Assign(row, Source.Width());
    for (const auto& resampler : resamplers)
      resampler->Push(y, converted);
  };
  if (Source.Interlaced()) {
    const TAlphaBitmap whole = Source.ReadImage();
    for (int y = 0; y < whole.Height(); ++y)
      push(y, whole.ScanLine(y));
  } else {
    std::vector<TBGRAPixel> row(static_cast<std::size_t>(Source.Width()));
    for (int y = 0; y < Source.Height(); ++y) {
      Source.ReadRow(row.data());
      push(y, row.data());
    }
    Source.ReadEnd();
  }

  for (TDotsPerInch d : AllDensities) {
    if (Folders[d].empty())
      continue;
    const std::string path = PathCombine(Folders[d], FileName);
    copies[d].SaveToFile(path);
    OnWritten(path);
  }
}

}  // namespace quillfen
