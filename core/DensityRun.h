// Writing the copies: whether every density gets a drawable size, the name
// the copies carry, and each planned copy resampled into its file, from a
// source read whole or streamed a few rows at a time.
#pragma once

#include "android/ProjectFolders.h"
#include "android/ResourceFiles.h"
#include "core/ImageDetails.h"
#include "graphics/AlphaBitmap.h"
#include "graphics/ImageFileWriter.h"
#include "graphics/PngFileReader.h"
#include "graphics/RowSource.h"
#include "graphics/SvgImage.h"

#include <functional>
#include <string>
#include <vector>

namespace quillfen {

// True when every density's width and height are at least 1 pixel (inside
// the frame, for a nine-patch).
[[nodiscard]] bool SizesValid(const TImageDetails& Details);

// Why a source that loaded cannot be written as Details describes it: for a
// nine-patch whose frame breaks the rules, "Cannot read image \"<file>\": "
// and the fault; empty otherwise.
[[nodiscard]] std::string SourceFault(const TAlphaBitmap& Source, const TImageDetails& Details);

// One file that a run writes: which density, where, at what pixel size (a
// nine-patch's frame included) and in which format.
struct TPlannedCopy {
  TDotsPerInch Density = dpiLow;
  std::string Folder;
  std::string FileName;
  TImageSize Size;
  // Files of the copy's resource under other names, which the build would
  // take for a second value: removed once the copy is in place.
  std::vector<TResourceFile> Replaces;
  TOutputFormat Format;

  [[nodiscard]] std::string Path() const;
};

// A copy of FileName, at its density's size in Details, for each density
// with a folder, in density order, in Format (a nine-patch's in PNG, which
// the build needs for its frame).
[[nodiscard]] std::vector<TPlannedCopy> PlanDensityCopies(const TImageDetails& Details, const TDpiFolders& Folders,
                                                          const std::string& FileName,
                                                          const TOutputFormat& Format = {});

// Told of each copy written, with its path.
using TCopyWritten = std::function<void(const std::string& Path)>;
// Told of a copy that replaced a symbolic link, with the copy's path and the
// link's text. A project comes from outside, so a copy never writes through
// a link: the link itself is replaced and what it pointed to stays as it was.
using TLinkReplaced = std::function<void(const std::string& Path, const std::string& LinkText)>;

// For each copy, in order: resamples Source to the copy's size (when
// NinePatch, the picture inside its rebuilt frame), each row going to the
// copy's encoder as soon as it is done, saves the file, then tells OnWritten
// the path. An empty Source gives empty files. The first error ends the run
// with the error; copies already written stay. A copy over MaxBitmapPixels
// (a tall source at a large size) or beyond what its format holds throws
// ECopyTooLarge naming its file before any is written; so does a place that
// holds a device, a named pipe or a socket (EInOutError).
void WriteCopies(const TAlphaBitmap& Source, bool NinePatch, const std::vector<TPlannedCopy>& Copies,
                 const TCopyWritten& OnWritten, const TLinkReplaced& OnLinkReplaced = nullptr);

// The same copies, the same files, from a source that is decoded while it
// is resampled: each source row goes to every copy as it comes, and each
// copy's rows go to its file as they are done, so only the rows' sums still
// needed are held, never a whole image (an interlaced source is read whole
// first). The files take their names only once the source has been read to
// its end: an error before that (the source's or a file's) writes no copy;
// one while naming them keeps the copies already named. Not for a
// nine-patch, whose frame is read whole: WriteCopies serves it.
void StreamCopies(IRowSource& Source, const std::vector<TPlannedCopy>& Copies, const TCopyWritten& OnWritten,
                  const TLinkReplaced& OnLinkReplaced = nullptr);

// The same copies, the same files, each drawn from the SVG at exactly its
// size instead of resampled, and written as it is drawn, a band of rows at a
// time. As with StreamCopies, the files take their names only once every
// copy is drawn: a drawing error (EImageError) writes no copy.
void DrawCopies(const TSvgImage& Source, const std::vector<TPlannedCopy>& Copies, const TCopyWritten& OnWritten,
                const TLinkReplaced& OnLinkReplaced = nullptr);

// WriteCopies of PlanDensityCopies.
void WriteDensityCopies(const TAlphaBitmap& Source, const TImageDetails& Details,
                        const TDpiFolders& Folders, const std::string& FileName, const TCopyWritten& OnWritten,
                        const TLinkReplaced& OnLinkReplaced = nullptr);

// StreamCopies of PlanDensityCopies.
void StreamDensityCopies(TPngFileReader& Source, const TImageDetails& Details, const TDpiFolders& Folders,
                         const std::string& FileName, const TCopyWritten& OnWritten,
                         const TLinkReplaced& OnLinkReplaced = nullptr);

}  // namespace quillfen
