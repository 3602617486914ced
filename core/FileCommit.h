// A run's files planned as data and committed in one step, the same way for
// every kind of output: the folders made, each file drawn, encoded in its
// format and written whole or not at all, and only then the files they
// replace removed, under one rule. A run fills a TFilePlan and calls
// CommitPlan; nothing else writes into a project or removes from it, and
// nothing else chooses an encoder.
//
//   TFilePlan plan;
//   plan.Resources = resources;
//   plan.Folders = {resources + "/drawable"};
//   plan.Files.push_back({resources + "/drawable/ic_logo.xml", {}, vectorXml, replaced});
//   plan.Files.push_back({resources + "/mipmap-hdpi/ic_logo.webp", {ifWebp, 90}, TDrawBitmap(draw), {}});
//   CommitPlan(plan, report);
#pragma once

#include "android/ResourceFiles.h"
#include "core/DensityRun.h"
#include "graphics/AlphaBitmap.h"
#include "graphics/ImageFileWriter.h"
#include "graphics/RowSource.h"
#include "graphics/SvgImage.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quillfen {

// What draws a bitmap file whole, when its turn comes.
using TDrawBitmap = std::function<TAlphaBitmap()>;

// A bitmap file of Size pixels drawn a few rows at a time from the plan's
// row source, together with the plan's other such files: one reading of the
// source feeds them all.
struct TDrawRows {
  TImageSize Size;
};

// One file a run writes.
struct TPlannedFile {
  std::string Path;
  TOutputFormat Format;  // a bitmap's encoding; not used for ready bytes
  // What draws it: its ready bytes (an XML text), a bitmap drawn whole, or
  // rows from the plan's row source.
  std::variant<std::string, TDrawBitmap, TDrawRows> Content;
  // Files that must go once it is in place (other files of its resource).
  std::vector<TResourceFile> Replaces;
};

// Where a plan's row-drawn files take their pixels; one of the three is set.
struct TRowOrigin {
  // Read whole: resampled to each file's size (a nine-patch's picture
  // inside its rebuilt frame, when NinePatch).
  const TAlphaBitmap* Pixels = nullptr;
  bool NinePatch = false;
  const TSvgImage* Svg = nullptr;  // drawn at exactly each file's size
  IRowSource* Reader = nullptr;    // decoded while it is resampled, never held whole
};

struct TFilePlan {
  std::string Resources;             // the resources folder: nothing outside it is removed
  std::vector<std::string> Folders;  // made first when missing (their parents too)
  std::vector<TPlannedFile> Files;   // in the order they are written
  TRowOrigin Rows;                   // for the files drawn in rows
};

// What the commit step tells its caller; any may be empty.
struct TCommitReport {
  std::function<void(const std::string& Path)> Written;
  std::function<void(const std::string& Path)> Removed;
  std::function<void(const std::string& Path, const std::string& LinkText)> LinkReplaced;
};

// Makes Plan's missing folders, writes its files (those with ready bytes
// first, then the bitmaps drawn whole, then those drawn in rows, each in
// order), and only once every file is in place removes what they replace.
// A replaced file is never removed when it is the same file as one just
// written (the same device and inode: a linked folder, or a file system that
// ignores case), nor when its real place lies outside Resources; one already
// gone is passed over. Errors throw (EInOutError, or the drawing's own:
// EImageError, ECopyTooLarge) after the folders made and still empty are
// removed again; files written before stay, and then nothing is removed. A
// removal refused or failed throws EInOutError naming each file, after the
// others.
void CommitPlan(const TFilePlan& Plan, const TCommitReport& Report);

// Replaces without the files that are Target itself under another name.
[[nodiscard]] std::vector<TResourceFile> OtherFiles(const std::string& Target, std::vector<TResourceFile> Replaces);

// The files of Files whose real place lies outside the resources folder
// Resources (a folder linked from elsewhere): a run must not remove them.
[[nodiscard]] std::vector<TResourceFile> FilesOutside(const std::string& Resources,
                                                      const std::vector<TResourceFile>& Files);

// The files of Plan that would be written outside its Resources folder: a
// folder on their way is a link out of it. Shown as their planned paths.
[[nodiscard]] std::vector<TResourceFile> WrittenOutside(const TFilePlan& Plan);

// "drawable-hdpi/ic.png, drawable/ic.xml": files as the user is shown them.
[[nodiscard]] std::string ShownList(const std::vector<TResourceFile>& Files);

// Files sorted by what is shown of them, each once.
void SortUniqueFiles(std::vector<TResourceFile>& Files);

// Bitmap's file in Format: PNG, or WebP at its quality.
[[nodiscard]] std::string EncodeBitmap(const TAlphaBitmap& Bitmap, const TOutputFormat& Format);

// Why the files Outside stay: "drawable-hdpi-v4/ic.webp is /elsewhere/ic.webp:
// the tool will not remove a file outside the project".
[[nodiscard]] std::string OutsideFilesText(const std::vector<TResourceFile>& Outside,
                                           std::string_view Verb = "remove");

}  // namespace quillfen
