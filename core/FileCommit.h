// A run's files planned as data and committed in one step, the same way for
// every kind of output: the folders made, each file written whole or not at
// all, and only then the files they replace removed, under one rule. A run
// fills a TFilePlan and calls CommitPlan; nothing else writes into a project
// or removes from it.
//
//   TFilePlan plan;
//   plan.Resources = resources;
//   plan.Folders = {resources + "/drawable"};
//   plan.Files.push_back({resources + "/drawable/ic_logo.xml", {}, vectorXml, replaced});
//   CommitPlan(plan, report);
#pragma once

#include "android/ResourceFiles.h"
#include "core/DensityRun.h"
#include "graphics/ImageFileWriter.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillfen {

// One file a run writes.
struct TPlannedFile {
  std::string Path;
  TOutputFormat Format;  // a bitmap's encoding; not used for ready bytes
  // What makes its bytes: the ready content (an XML text) when set, else
  // the plan's Producer (bitmap rows resampled, streamed or drawn).
  std::optional<std::string> Bytes;
  // Files that must go once it is in place (other files of its resource).
  std::vector<TResourceFile> Replaces;
};

// Writes each file of a plan that has no ready bytes under its path, never
// half-written, and tells Written of each as it takes its name.
using TFileProducer = std::function<void(const TCopyWritten& Written, const TLinkReplaced& LinkReplaced)>;

struct TFilePlan {
  std::string Resources;             // the resources folder: nothing outside it is removed
  std::vector<std::string> Folders;  // made first when missing (their parents too)
  std::vector<TPlannedFile> Files;   // in the order they are written
  TFileProducer Producer;            // for the files without Bytes
};

// What the commit step tells its caller; any may be empty.
struct TCommitReport {
  std::function<void(const std::string& Path)> Written;
  std::function<void(const std::string& Path)> Removed;
  std::function<void(const std::string& Path, const std::string& LinkText)> LinkReplaced;
};

// Makes Plan's missing folders, writes its files (those with Bytes first,
// then the Producer's), and only once every file is in place removes what
// they replace. A replaced file is never removed when it is the same file as
// one just written (the same device and inode: a linked folder, or a file
// system that ignores case), nor when its real place lies outside
// Resources; one already gone is passed over. Errors throw (EInOutError,
// or the producer's own) after the folders made and still empty are removed
// again; files written before stay, and then nothing is removed. A removal
// refused or failed throws EInOutError naming each file, after the others.
void CommitPlan(const TFilePlan& Plan, const TCommitReport& Report);

// Replaces without the files that are Target itself under another name.
[[nodiscard]] std::vector<TResourceFile> OtherFiles(const std::string& Target, std::vector<TResourceFile> Replaces);

// The files of Files whose real place lies outside the resources folder
// Resources (a folder linked from elsewhere): a run must not remove them.
[[nodiscard]] std::vector<TResourceFile> FilesOutside(const std::string& Resources,
                                                      const std::vector<TResourceFile>& Files);

// "drawable-hdpi/ic.png, drawable/ic.xml": files as the user is shown them.
[[nodiscard]] std::string ShownList(const std::vector<TResourceFile>& Files);

// Files sorted by what is shown of them, each once.
void SortUniqueFiles(std::vector<TResourceFile>& Files);

// A bitmap made whole, for a plan's Producer: encoded by Extension (WebP
// at Quality, else PNG), written as Path, never half-written, and told.
void WriteWholeBitmap(const TAlphaBitmap& Bitmap, const std::string& Path, std::string_view Extension, int Quality,
                      const TCopyWritten& Written, const TLinkReplaced& LinkReplaced);

// Why the files Outside stay: "drawable-hdpi-v4/ic.webp is /elsewhere/ic.webp:
// the tool will not remove a file outside the project".
[[nodiscard]] std::string OutsideFilesText(const std::vector<TResourceFile>& Outside);

}  // namespace quillfen
