// What every run shares, and nothing a run owns: the checks and their
// messages, the front end that answers a run's questions, and the name,
// conflict, minimum-SDK and WebP checks. The copies, icon sets, splash
// screens, vectors and fill each build on this and on the commit step
// (FileCommit.h), never on one another.
#pragma once

#include "android/MinSdk.h"
#include "android/ProjectFolders.h"
#include "android/Qualifiers.h"
#include "android/ResourceFiles.h"
#include "core/FileCommit.h"
#include "graphics/AlphaBitmap.h"
#include "graphics/ImageFileWriter.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillfen {

// The checks, in the order the runs make them.
enum class TRunCheck : std::uint8_t { Source, Project, Size, Name, Conflict };

// The checks' messages. The name check's: Android's build rejects a
// resource whose name breaks its rule, so a run offers the nearest valid
// name instead.
inline constexpr std::string_view SourceInvalidMessage = "The source is not a valid png image file";
inline constexpr std::string_view ProjectInvalidMessage = "The destination is not an Android project folder";
inline constexpr std::string_view SizeTooSmallMessage = "The desired size is too small";
inline constexpr std::string_view NameInvalidMessage = "The source's file name is not a valid Android resource name";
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

// The encoding of a set's bitmaps (icons, splash screens), which name their
// format by its file extension: WebP at Quality (0 lossless) for ".webp",
// else PNG.
[[nodiscard]] TOutputFormat SetFileFormat(std::string_view Extension, int Quality);

// Why FileName cannot name the copies, as "\"Ic Camera.png\": \"I\" is not
// allowed: ..."; empty when it is a valid resource name.
[[nodiscard]] std::string NameFault(const std::string& FileName);

// The source name as the run uses it: without leading and trailing
// characters of code 32 or less.
[[nodiscard]] std::string TrimSourceName(const std::string& Name);

// The copies carry the source's file name exactly: the part after its last
// "/" or "\".
[[nodiscard]] std::string OutputFileName(const std::string& Source);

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
  // A values file the run would read was skipped (a link out of the
  // project, a pipe or device, one over the limit): the warning naming it,
  // once a file.
  virtual void ValuesSkipped(const std::string& /*Warning*/) {}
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

// The conflict check of a run's own files in the way (Files, none of them
// the file written): refused unasked when any lies outside Resources, else
// put to FrontEnd. On a refusal the caller keeps the files.
[[nodiscard]] std::optional<TCheckFailure> ConfirmConflicts(const std::string& Resources,
                                                            const std::vector<TResourceFile>& Files,
                                                            IRunFrontEnd& FrontEnd);

// The end of a set's conflict check: Replaced without the set's own files
// (Paths), refused when any lies outside Resources, else put to FrontEnd;
// refused with Message when it keeps them ("...: another value of a
// resource " + Writer + " writes").
[[nodiscard]] std::optional<TCheckFailure> ConfirmReplaced(const std::string& Resources,
                                                           const std::vector<std::string>& Paths,
                                                           std::vector<TResourceFile>& Replaced,
                                                           IRunFrontEnd& FrontEnd, std::string_view Message,
                                                           std::string_view Writer);

// "drawable-hdpi/ic_star.webp" and the rest, one a line.
[[nodiscard]] std::string ConflictList(const std::vector<TResourceFile>& Files);

// A file of an icon set or a splash screen: its folder in the resources
// folder (empty for one outside it) and its name.
struct TSetFilePlace {
  std::string Folder;
  std::string FileName;
};

// Which of a qualified set's Files to write: a resource whose every file
// would be the plain set's (the file of its name in the folder without
// Qualifiers) byte for byte, Bytes(i) being what file i would hold, is left
// out whole, since devices of those qualifiers take the plain files; so a
// qualified device never scales a copy of another density past a plain one
// of its own. True for every file of a set without qualifiers.
[[nodiscard]] std::vector<bool> FilesOtherThanPlain(const std::string& Resources, const TQualifiers& Qualifiers,
                                                    const std::vector<TSetFilePlace>& Files,
                                                    const std::function<std::string(std::size_t)>& Bytes);

// Items without those whose Keep is false, in their order.
template <class T>
void KeepMarked(std::vector<T>& Items, const std::vector<bool>& Keep)
{
  std::vector<T> kept;
  for (std::size_t i = 0; i < Items.size(); ++i)
    if (Keep[i])
      kept.push_back(std::move(Items[i]));
  Items = std::move(kept);
}

// "#RRGGBB" as a pixel (opaque); see IsIconColour.
[[nodiscard]] TBGRAPixel IconColour(const std::string& Text);

// Why the values file at Path (Shown in messages) cannot be replaced by
// one that defines Colours: it holds more than those colours (or cannot be
// read to tell), and rewriting it would lose the user's other values.
// Empty when it does not exist or holds nothing but some of them.
[[nodiscard]] std::string OwnValuesFileFault(const std::string& Path, const std::string& Shown,
                                             const std::vector<std::string>& Colours);

}  // namespace quillfen
