// The size check, the copies' name, and the copies written into the density folders.
#include "core/DensityRun.h"

#include "android/NinePatch.h"
#include "android/ResourceName.h"
#include "files/FileUtils.h"
#include "files/SafeFile.h"
#include "graphics/PngCodec.h"
#include "graphics/RowResampler.h"
#include "strings/ShellQuote.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace quillfen {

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
  return fault ? "Cannot read image " + QuotedName(Details.FileName) + ": " + *fault : std::string();
}

std::string TPlannedCopy::Path() const
{
  return PathCombine(Folder, FileName);
}

std::vector<TPlannedCopy> PlanDensityCopies(const TImageDetails& Details, const TDpiFolders& Folders,
                                            const std::string& FileName, const TOutputFormat& Format)
{
  const TOutputFormat format = Details.NinePatch ? TOutputFormat{} : Format;
  std::vector<TPlannedCopy> copies;
  for (TDotsPerInch d : AllDensities)
    if (!Folders[d].empty())
      copies.push_back({d, Folders[d], FileName, Details.Sizes[d], {}, format});
  return copies;
}

namespace {

// Checked for every copy before the first is written, so that a run that
// could not finish changes nothing.
void CheckCopySizes(const std::vector<TPlannedCopy>& copies)
{
  for (const TPlannedCopy& copy : copies) {
    if (std::int64_t{copy.Size.Width} * copy.Size.Height > MaxBitmapPixels)
      throw ECopyTooLarge("Cannot write file \"" + copy.Path() +
                          "\": " + ImageTooLargeText(copy.Size.Width, copy.Size.Height));
    if (const std::string fault = FormatSizeFault(copy.Format.Format, copy.Size.Width, copy.Size.Height);
        !fault.empty())
      throw ECopyTooLarge("Cannot write file \"" + copy.Path() + "\": " + fault);
  }
}

}  // namespace

namespace {

// One density's copy while it is made: its file and the resampler that
// feeds it. A copy of no pixels is a file of length 0, as an empty bitmap's.
// The resampler keeps an opaque source opaque, so such a copy is encoded
// once, without alpha.
class TCopyInProgress {
public:
  TCopyInProgress(const TPlannedCopy& planned, TImageSize size, int sourceWidth, int sourceHeight,
                  bool opaqueSource)
      : Path(planned.Path())
  {
    if (size.Width < 1 || size.Height < 1)
      return;
    File = NewImageFileWriter(planned.Format, Path, size.Width, size.Height, TLinkPolicy::Replace, opaqueSource);
    Resampler = std::make_unique<TRowResampler>(sourceWidth, sourceHeight, size.Width, size.Height,
                                                [file = File.get()](const TBGRAPixel* row) { file->WriteRow(row); });
  }

  // A copy whose rows the caller writes to File itself (an SVG's drawing).
  TCopyInProgress(const TPlannedCopy& planned, TImageSize size) : Path(planned.Path())
  {
    if (size.Width >= 1 && size.Height >= 1)
      File = NewImageFileWriter(planned.Format, Path, size.Width, size.Height, TLinkPolicy::Replace);
  }

  // A copy made whole beforehand (a nine-patch's): its rows go straight to the file.
  TCopyInProgress(const TPlannedCopy& planned, const TAlphaBitmap& image)
      : TCopyInProgress(planned, TImageSize{image.Width(), image.Height()})
  {
    if (!File)
      return;
    for (int y = 0; y < image.Height(); ++y)
      File->WriteRow(image.ScanLine(y));
  }

  // Names the file and tells the caller.
  void Commit(const TCopyWritten& onWritten, const TLinkReplaced& onLinkReplaced)
  {
    std::string link;
    if (File) {
      File->Commit();
      link = File->LinkText();
    } else {
      TSafeFile empty(Path, TLinkPolicy::Replace);
      empty.Commit();
      link = empty.LinkText();
    }
    if (!link.empty() && onLinkReplaced)
      onLinkReplaced(Path, link);
    onWritten(Path);
  }

  std::string Path;
  std::unique_ptr<TImageFileWriter> File;
  std::unique_ptr<TRowResampler> Resampler;  // null for a copy of no pixels
};

}  // namespace

void WriteCopies(const TAlphaBitmap& Source, bool NinePatch, const std::vector<TPlannedCopy>& Copies,
                 const TCopyWritten& OnWritten, const TLinkReplaced& OnLinkReplaced)
{
  CheckCopySizes(Copies);
  std::optional<TNinePatchFrame> frame;
  if (NinePatch)
    frame = ReadNinePatchFrame(Source);
  const bool opaque = !frame && !HasTransparency(Source);
  for (const TPlannedCopy& planned : Copies) {
    const TImageSize size = Source.Empty() ? TImageSize{} : planned.Size;
    if (frame) {
      TCopyInProgress copy(planned, ResampleNinePatch(Source, *frame, size.Width, size.Height));
      copy.Commit(OnWritten, OnLinkReplaced);
      continue;
    }
    TCopyInProgress copy(planned, size, Source.Width(), Source.Height(), opaque);
    if (copy.Resampler)
      PushBitmapRows(Source, *copy.Resampler);
    copy.Commit(OnWritten, OnLinkReplaced);
  }
}

void StreamCopies(IRowSource& Source, const std::vector<TPlannedCopy>& Copies, const TCopyWritten& OnWritten,
                  const TLinkReplaced& OnLinkReplaced)
{
  CheckCopySizes(Copies);
  std::vector<TCopyInProgress> copies;
  copies.reserve(Copies.size());
  for (const TPlannedCopy& planned : Copies)
    copies.emplace_back(planned, planned.Size, Source.Width(), Source.Height(), Source.Opaque());

  // Rows in groups, each converted once for all densities that still read it.
  constexpr int group = TRowResampler::RowGroup;
  const auto stride = static_cast<std::size_t>(Source.Width());
  TSourceRow converted[group];
  const auto push = [&](int y, int count, const TBGRAPixel* rows) {
    bool needed = false;
    for (const TCopyInProgress& copy : copies)
      needed = needed || (copy.Resampler && copy.Resampler->Needs(y + count - 1));
    if (!needed)
      return;
    for (int k = 0; k < count; ++k)
      converted[k].Assign(rows + static_cast<std::size_t>(k) * stride, Source.Width());
    for (const TCopyInProgress& copy : copies)
      if (copy.Resampler)
        copy.Resampler->Push(y, converted, count);
  };
  if (Source.Interlaced()) {
    const TAlphaBitmap whole = Source.ReadImage();
    for (int y = 0; y < whole.Height(); y += group)
      push(y, std::min(group, whole.Height() - y), whole.ScanLine(y));
  } else {
    std::vector<TBGRAPixel> pixels(stride * group);
    for (int y = 0; y < Source.Height(); y += group) {
      const int count = std::min(group, Source.Height() - y);
      for (int k = 0; k < count; ++k)
        Source.ReadRow(pixels.data() + static_cast<std::size_t>(k) * stride);
      push(y, count, pixels.data());
    }
    Source.ReadEnd();
  }

  for (TCopyInProgress& copy : copies)
    copy.Commit(OnWritten, OnLinkReplaced);
}

void DrawCopies(const TSvgImage& Source, const std::vector<TPlannedCopy>& Copies, const TCopyWritten& OnWritten,
                const TLinkReplaced& OnLinkReplaced)
{
  CheckCopySizes(Copies);
  // Every copy is drawn before the first is named: a drawing that fails
  // is the source's fault, and then no copy is written.
  std::vector<TCopyInProgress> copies;
  copies.reserve(Copies.size());
  for (const TPlannedCopy& planned : Copies) {
    TCopyInProgress& copy = copies.emplace_back(planned, planned.Size);
    if (copy.File)
      Source.Draw(planned.Size.Width, planned.Size.Height,
                  [&copy](const TBGRAPixel* row) { copy.File->WriteRow(row); });
  }
  for (TCopyInProgress& copy : copies)
    copy.Commit(OnWritten, OnLinkReplaced);
}

void WriteDensityCopies(const TAlphaBitmap& Source, const TImageDetails& Details, const TDpiFolders& Folders,
                        const std::string& FileName, const TCopyWritten& OnWritten,
                        const TLinkReplaced& OnLinkReplaced)
{
  WriteCopies(Source, Details.NinePatch, PlanDensityCopies(Details, Folders, FileName), OnWritten, OnLinkReplaced);
}

void StreamDensityCopies(TPngFileReader& Source, const TImageDetails& Details, const TDpiFolders& Folders,
                         const std::string& FileName, const TCopyWritten& OnWritten,
                         const TLinkReplaced& OnLinkReplaced)
{
  StreamCopies(Source, PlanDensityCopies(Details, Folders, FileName), OnWritten, OnLinkReplaced);
}

}  // namespace quillfen
