// The resize-and-copy run, as the window's "Resize and Copy" and the command
// both make it: the source, project, size and name checks in this order, the
// plan of copies, then the copies written. What only the user can decide
// (making a fresh project's folders, another name for the copies) is asked
// through IRunFrontEnd: the window asks with its boxes, the command answers
// from its options.
#pragma once

#include "android/MinSdk.h"
#include "android/ProjectFolders.h"
#include "core/DensityRun.h"
#include "core/FileCommit.h"
#include "core/ImageDetails.h"
#include "core/RunKit.h"
#include "files/InputFile.h"
#include "graphics/AlphaBitmap.h"
#include "vector/ImageFile.h"
#include "graphics/PngFileReader.h"
#include "graphics/SvgImage.h"

#include <optional>
#include <string>
#include <vector>

namespace quillfen {

// What a run will write once its checks have passed. Copies hold one entry
// per file, in density order.
struct TCopyPlan {
  TImageDetails Details;
  TProjectFolders Project;   // as the project check found it
  bool MakeFolders = false;  // a fresh project's density folders are made first
  std::string FileName;      // the copies' name
  TOutputFormat Format;      // as requested; a nine-patch's copies are PNG whatever it says
  std::optional<TMinSdk> MinSdk;  // the module's, once a rule has needed it
  std::vector<TPlannedCopy> Copies;
  // Files that a device prefers to the copies, as warnings: the copies are
  // written all the same.
  std::vector<std::string> HiddenWarnings;
};

struct TRunRequest {
  float Size = 1.0f;  // as the size field holds it: through NormalizeSize in Units
  TUnitKind Units = ukInch;
  std::string Project;  // as typed
  std::string Module;   // the Gradle module to write into, when not empty
  std::string SourceSet;  // the module's source set to write into, when not empty
  TFolderSet Folders;  // the kind of density folder, and its qualifiers
  std::optional<std::string> Name;  // the copies' file name, when not the source's
  TOutputFormat Format;             // how the copies are encoded
  bool DryRun = false;              // plan only: nothing is written and no folder made
};

// A run's source. Opened by the run, a PNG reads only the header first and
// its pixels while the copies are made, so that it never holds a whole image
// (a nine-patch is read whole: its frame is checked with the source); so
// does a JPEG, unless its orientation turns it or turns it upside down. A
// WebP is decoded whole; an SVG is drawn at each copy's size. The caller may
// instead hand over pixels it has read whole already.
class TRunSource {
public:
  // The file at Path (trimmed), opened by the run; Kinds says whether a pipe serves.
  TRunSource(std::string Path, TInputKinds Kinds);
  // Pixels that the caller read from Path (they must outlive the run), or,
  // when Pixels is null, Failure: why they could not be read.
  TRunSource(std::string Path, const TAlphaBitmap* Pixels, std::string Failure);
  TRunSource(const TRunSource&) = delete;
  TRunSource& operator=(const TRunSource&) = delete;

  [[nodiscard]] const std::string& Path() const { return FPath; }

  // Opens the file, unless the caller read it: the header only, or every
  // pixel when Whole. Afterwards Failure says why it could not be read.
  void Open(bool Whole, const TColoursOf& Colours);
  [[nodiscard]] const std::string& Failure() const { return FFailure; }
  // Whether the file could not even be opened (missing, unreadable): then
  // Failure is the whole story, not a fault of an image.
  [[nodiscard]] bool OpenFailed() const { return FOpenFailed; }
  [[nodiscard]] int Width() const;
  [[nodiscard]] int Height() const;
  // The pixels read whole, or null while they are still to be streamed.
  [[nodiscard]] const TAlphaBitmap* Pixels() const { return FBorrowed ? FBorrowed : FOwned ? &*FOwned : nullptr; }
  // An SVG to draw at each copy's size, when Pixels is null; else null.
  [[nodiscard]] const TSvgImage* Svg() const { return Pixels() || !FImage ? nullptr : FImage->Svg(); }
  // The open PNG or JPEG whose rows are still to be read, when Pixels and Svg are null.
  [[nodiscard]] IRowSource& Reader() { return *FImage; }

private:
  std::string FPath;
  TInputKinds FKinds = TInputKinds::RegularOnly;
  const TAlphaBitmap* FBorrowed = nullptr;
  std::optional<TImageFile> FImage;
  std::optional<TAlphaBitmap> FOwned;
  std::string FFailure;  // why the source could not be read; empty when it could
  bool FRead = false;    // opened already, by the run or by the caller
  bool FOpenFailed = false;
};

struct TRunOutcome {
  std::optional<TCheckFailure> Failure;  // the check that failed; then nothing was written
  TCopyPlan Plan;                        // as far as the checks got
};

// The copies' file name in Format: the source's file name without its
// extension, plus Format's (a source without one keeps its name in PNG); or
// Name, with Format's extension in place of its ".png" or ".webp", or added
// when it has none. A nine-patch source's copies end in ".9.png" whatever
// the format. Extensions come out in lower case: "icon.PNG" gives "icon.png".
[[nodiscard]] std::string RequestedFileName(const std::string& Source, const std::optional<std::string>& Name,
                                            TCopyFormat Format = ifPng);

// The details' lines about the copies' format when they are WebP: the
// format, and the module's minimum SDK with where it was read or why it is
// assumed; for a nine-patch, that its copies stay PNG. Empty for PNG.
[[nodiscard]] std::string FormatOutputDetails(const TOutputFormat& Format, const TImageDetails& Details,
                                              const std::optional<TMinSdk>& MinSdk);

// Every file that copies named FileName would give a second value of their
// resource, in the density folders that Request's project check finds (or
// would make): what the run asks about, found before a run starts.
[[nodiscard]] std::vector<TResourceFile> RequestConflicts(const TRunRequest& Request, const std::string& FileName);

// The conflicting files of all Copies, in their order.
[[nodiscard]] std::vector<TResourceFile> PlannedConflicts(const std::vector<TPlannedCopy>& Copies);

// Why some density gets less than 1 x 1 pixels (inside a nine-patch's frame);
// empty when none does.
[[nodiscard]] std::string SizeFailure(const TImageDetails& Details);

// The run. Its copies are written by CommitPlan. Errors while making folders
// or writing a copy (EInOutError, ECopyTooLarge) pass to the caller, after
// the folders that the run made and left empty are removed again; copies
// already written stay, and nothing is removed. A streamed
// source that turns out damaged past its header fails the source check, and
// then no copy is written.
[[nodiscard]] TRunOutcome RunResizeAndCopy(const TRunRequest& Request, TRunSource& Source, IRunFrontEnd& FrontEnd);

}  // namespace quillfen
