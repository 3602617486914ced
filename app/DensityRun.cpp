// The size check, the copies' name, and the copies written into the density folders.
#include "app/DensityRun.h"

#include "android/NinePatch.h"
#include "android/ResourceName.h"
#include "graphics/Resample.h"
#include "graphics/RowResampler.h"
#include "xml/FileUtils.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace quillfen {

// FramePixels adds what a nine-patch's frame takes, so at least one pixel of picture must remain
// inside it. Every density is checked, even one that has no folder to write to.
bool SizesValid(const TImageDetails& Details)
{
  const int least = 1 + FramePixels(Details);
  for (TDotsPerInch d : AllDensities)
    if (Details.Sizes[d].Width < least || Details.Sizes[d].Height < least)
      return false;
  return true;
}

std::string SourceFault(const TAlphaBitmap& Source, const TImageDetails& Details)
{
  if (!Details.NinePatch)
    return {};
  const std::optional<std::string> fault = NinePatchFault(Source);
  return fault ? "Cannot read image \"" + Details.FileName + "\": " + *fault : std::string();
}

std::string NameFault(const std::string& FileName)
{
  const std::string fault = ResourceNameFault(FileName);
  if (fault.empty())
    return {};
  return "\"" + FileName + "\": " + fault;
}

std::string TrimSourceName(const std::string& Name)
{
  // Where char is signed, a UTF-8 byte such as 0xC3 is negative and would count as blank. The cast
  // makes it 195, so accented letters at either end of a name stay.
  const auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  std::size_t first = 0;
  std::size_t last = Name.size();
  while (first < last && isBlank(Name[first]))
    ++first;
  // The test against first stops an all-blank name there, which gives an empty result. For "  a "
  // first is 2 and last ends at 3, leaving "a".
  while (last > first && isBlank(Name[last - 1]))
    --last;
  return Name.substr(first, last - first);
}

std::string OutputFileName(const std::string& Source)
{
  return ExtractFileName(Source);
}

namespace {

// Checked for every copy before the first is written, so that a run that
// could not finish changes nothing.
void CheckCopySizes(const TImageDetails& Details, const TDpiFolders& Folders, const std::string& FileName)
{
  for (TDotsPerInch d : AllDensities) {
    // The width is widened before the product is taken: 50000 x 50000 is 2.5 billion, more than a
    // 32-bit int holds. A density without a folder is passed over, as it gets no copy.
    const TImageSize size = Details.Sizes[d];
    if (!Folders[d].empty() && std::int64_t{size.Width} * size.Height > MaxBitmapPixels)
      throw ECopyTooLarge("Cannot write file \"" + PathCombine(Folders[d], FileName) +
                        "\": " + ImageTooLargeText(size.Width, size.Height));
  }
}

}  // namespace

void WriteDensityCopies(const TAlphaBitmap& Source, const TImageDetails& Details,
                        const TDpiFolders& Folders, const std::string& FileName,
                        const std::function<void(const std::string& Path)>& OnWritten)
{
  CheckCopySizes(Details, Folders, FileName);
  // Read once, ahead of the loop, as each density rebuilds its frame from the same one. It stays
  // empty for a plain image, and that picks ResampleBitmap below.
  std::optional<TNinePatchFrame> frame;
  if (Details.NinePatch)
    frame = ReadNinePatchFrame(Source);
  for (TDotsPerInch d : AllDensities) {
    if (Folders[d].empty())
      continue;
    const TImageSize size = Details.Sizes[d];
    const TAlphaBitmap copy = frame ? ResampleNinePatch(Source, *frame, size.Width, size.Height)
                                    : ResampleBitmap(Source, size.Width, size.Height);
    const std::string path = PathCombine(Folders[d], FileName);
    copy.SaveToFile(path);
    OnWritten(path);
  }
}

void StreamDensityCopies(TPngFileReader& Source, const TImageDetails& Details, const TDpiFolders& Folders,
                         const std::string& FileName,
                         const std::function<void(const std::string& Path)>& OnWritten)
{
  CheckCopySizes(Details, Folders, FileName);
  // The resamplers fill these bitmaps while rows are pushed, so the array is declared before them
  // and outlives them.
  TDensityArray<TAlphaBitmap> copies;
  std::vector<std::unique_ptr<TRowResampler>> resamplers;
  for (TDotsPerInch d : AllDensities) {
    if (Folders[d].empty())
      continue;
    copies[d] = TAlphaBitmap::ForOverwrite(Details.Sizes[d].Width, Details.Sizes[d].Height);
    if (!copies[d].Empty())
      resamplers.push_back(std::make_unique<TRowResampler>(Source.Width(), Source.Height(), copies[d]));
  }

  // Rows in groups, each converted once for all densities that still read it.
  constexpr int group = TRowResampler::RowGroup;
  const auto stride = static_cast<std::size_t>(Source.Width());
  TSourceRow converted[group];
  // Takes count rows that lie one after another, stride pixels apart, the first being row y of the
  // source. When no resampler needs the group's last row, the whole group is dropped before the
  // costly conversion.
  const auto push = [&](int y, int count, const TBGRAPixel* rows) {
    bool needed = false;
    for (const auto& resampler : resamplers)
      needed = needed || resampler->Needs(y + count - 1);
    if (!needed)
      return;
    for (int k = 0; k < count; ++k)
      converted[k].Assign(rows + static_cast<std::size_t>(k) * stride, Source.Width());
    for (const auto& resampler : resamplers)
      resampler->Push(y, converted, count);
  };
  // An interlaced image has its rows complete only after the last pass, so it cannot be streamed.
  // The pointer from ScanLine is used for the whole group, which relies on the bitmap's rows being
  // contiguous.
  if (Source.Interlaced()) {
    const TAlphaBitmap whole = Source.ReadImage();
    for (int y = 0; y < whole.Height(); y += group)
      push(y, std::min(group, whole.Height() - y), whole.ScanLine(y));
  } else {
    std::vector<TBGRAPixel> pixels(stride * group);
    for (int y = 0; y < Source.Height(); y += group) {
      // The last group may be shorter: were the group 8, 20 rows would come as 8, 8 and 4. Rows
      // are read even if push then drops them, since the decoder moves forward one row at a time.
      const int count = std::min(group, Source.Height() - y);
      for (int k = 0; k < count; ++k)
        Source.ReadRow(pixels.data() + static_cast<std::size_t>(k) * stride);
      push(y, count, pixels.data());
    }
    // Finishing the file before the loop that saves lets an error in its tail stop the run while
    // the folders are still untouched.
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
