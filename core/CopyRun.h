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
#include "files/InputFile.h"
#include "graphics/AlphaBitmap.h"
#include "vector/ImageFile.h"
#include "graphics/PngFileReader.h"
#include "graphics/SvgImage.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillfen {

// The checks, in the order the run makes them.
enum class TRunCheck : std::uint8_t { Source, Project, Size, Name, Conflict };

inline constexpr std::string_view NameGivenInvalidMessage = "The name given is not a valid Android resource name";
inline constexpr std::string_view ConflictMessage = "Other files already hold the copies' resource under another name";
// The same, when one of those files really lies outside the project (its
// folder a link to elsewhere): the run never removes it, so it cannot go on.
inline constexpr std::string_view OutsideConflictMessage =
    "Another file of the copies' resource lies outside the project";
// The size check's other failure: a copy larger than a bitmap or its format holds.
inline constexpr std::string_view SizeTooLargeMessage = "The desired size is too large";
// The project check's other failures: a module whose minimum SDK is below
// WebpMinSdk cannot show WebP copies with transparency or lossless ones, and
// one whose build file cannot be read might not.
inline constexpr std::string_view WebpMinSdkMessage = "The project's minimum SDK is too low for WebP copies";
inline constexpr std::string_view WebpMinSdkUnknownMessage = "The project's minimum SDK is unknown: no WebP copies";

// A failed check: its message exactly as it stands, and the cause (what was
// wrong, where the run looked), which a report puts below the message.
struct TCheckFailure {
  TRunCheck Check;
  std::string Message;
  std::string Cause;
};

// The project check's failure for WebP files in a module of MinSdk, or none.
[[nodiscard]] std::optional<TCheckFailure> WebpFailure(const TMinSdk& MinSdk);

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
  void Open(bool Whole);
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

// What the run asks of the window or the command, and tells it.
class IRunFrontEnd {
public:
  virtual ~IRunFrontEnd() = default;
  // The project's resources folder has no density folder of Kind: true to
  // make them (CreatedDensities) once every check has passed.
  [[nodiscard]] virtual bool MakeFolders(const TProjectFolders& Project, const TFolderSet& Kind) = 0;
  // The copies' name breaks the resource-name rule (NameFault's text): true
  // to write them under Suggested instead, false to fail the name check.
  [[nodiscard]] virtual bool UseSuggestedName(const std::string& Fault, const std::string& Suggested) = 0;
  // Files is every file that would be a second value of a copy's resource
  // (none outside the project: those fail the check unasked): true to write
  // the copies and remove them, false to fail the conflict check.
  [[nodiscard]] virtual bool ReplaceFiles(const std::vector<TResourceFile>& Files) = 0;
  // The run starts (true) or ends (false) reading pixels and writing files.
  virtual void Working(bool /*Busy*/) {}
  virtual void CopyWritten(const std::string& /*Path*/) {}
  // A file that ReplaceFiles agreed to is removed, every copy being in place.
  virtual void FileRemoved(const std::string& /*Path*/) {}
  // A copy replaced a symbolic link at Path; LinkText is where it pointed.
  virtual void LinkReplaced(const std::string& /*Path*/, const std::string& /*LinkText*/) {}
};

// The commit step for a run with a front end: told that the run is working
// until the step ends, however it ends, and told of each file written,
// removed or put in a link's place.
void CommitPlan(const TFilePlan& Plan, IRunFrontEnd& FrontEnd);

// The resources folder of Project's Set for a run of icons or screens
// (Module and SourceSet as the user gave them), into Resources; the project
// check's failure when there is none.
[[nodiscard]] std::optional<TCheckFailure> FindSetResources(const std::string& Project, const TFolderSet& Set,
                                                            const std::string& Module, const std::string& SourceSet,
                                                            std::string& Resources);

// The name check of a set of files named Name and more: Name and
// LongestFileName, the longest of them, must be valid resource names.
[[nodiscard]] std::optional<TCheckFailure> SetNameFailure(const std::string& Name,
                                                          const std::string& LongestFileName);

// The end of a set's conflict check: Replaced without the set's own files
// (Paths), refused when any lies outside Resources, else put to FrontEnd;
// refused with Message when it keeps them ("...: another value of a
// resource " + Writer + " writes").
[[nodiscard]] std::optional<TCheckFailure> ConfirmReplaced(const std::string& Resources,
                                                           const std::vector<std::string>& Paths,
                                                           std::vector<TResourceFile>& Replaced,
                                                           IRunFrontEnd& FrontEnd, std::string_view Message,
                                                           std::string_view Writer);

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

// "drawable-hdpi/ic_star.webp" and the rest, one a line.
[[nodiscard]] std::string ConflictList(const std::vector<TResourceFile>& Files);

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
