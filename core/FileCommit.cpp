// The one commit step. Removals wait until every file is written, so that a
// run that fails part way has lost nothing: at worst the project holds both
// the new file and the one it was to replace.
#include "core/FileCommit.h"

#include "android/ResourceFiles.h"
#include "files/FileUtils.h"
#include "files/FolderList.h"
#include "files/SafeFile.h"
#include "graphics/PngCodec.h"
#include "graphics/WebpEncoder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <system_error>
#include <utility>

namespace quillfen {
namespace {

using TFileId = std::pair<dev_t, ino_t>;

// The folders a commit made, removed again (when still empty) unless kept.
class TMadeFolders {
public:
  TMadeFolders() = default;
  TMadeFolders(const TMadeFolders&) = delete;
  TMadeFolders& operator=(const TMadeFolders&) = delete;
  ~TMadeFolders()
  {
    if (!FKept)
      for (auto folder = FMade.rbegin(); folder != FMade.rend(); ++folder)
        ::rmdir(folder->c_str());  // fails, as it should, on a folder that holds a file
  }

  void Make(std::string folder)
  {
    while (folder.size() > 1 && folder.back() == '/')
      folder.pop_back();
    if (folder.empty() || DirExists(folder))
      return;
    if (const std::size_t slash = folder.rfind('/'); slash != std::string::npos && slash > 0)
      Make(folder.substr(0, slash));
    if (DirCreate(folder))
      FMade.push_back(folder);
    else if (const int error = errno; !(error == EEXIST && DirExists(folder)))
      throw EInOutError("Cannot create folder \"" + folder + "\": " + std::generic_category().message(error));
  }

  void Keep() { FKept = true; }

private:
  std::vector<std::string> FMade;
  bool FKept = false;
};

// A file strictly inside a folder, both real paths: the one rule for
// "inside" with the folder itself left out, as no file is the folder.
bool Inside(const std::string& realFolder, const std::string& realPath)
{
  return !realFolder.empty() && realPath != realFolder && PathInside(realPath, realFolder);
}

// Where removing File takes a name away: its folder's real path and its own
// name (a link in the file's own place is removed, not followed).
std::string RealPlace(const TResourceFile& file)
{
  const std::string folder = RealPath(file.Folder);
  return folder.empty() ? std::string() : PathCombine(folder, file.FileName);
}

std::optional<TFileId> FileId(const std::string& path, bool followLink)
{
  struct stat info {};
  if ((followLink ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info)) != 0)
    return std::nullopt;
  return TFileId{info.st_dev, info.st_ino};
}

void Tell(const std::function<void(const std::string&)>& report, const std::string& path)
{
  if (report)
    report(path);
}

// Bytes made whole, written under Path and told.
void WriteWhole(const std::string& path, const std::string& bytes, const TCommitReport& report,
                const TLinkReplaced& linkReplaced)
{
  TSafeFile safe(path, TLinkPolicy::Replace);
  safe.Write(bytes);
  safe.Commit();
  if (!safe.LinkText().empty())
    linkReplaced(path, safe.LinkText());
  Tell(report.Written, path);
}

// The files drawn in rows as copies of the plan's row source: all of them
// from one reading of it.
void WriteRows(const TFilePlan& plan, const TCopyWritten& written, const TLinkReplaced& linkReplaced)
{
  std::vector<TPlannedCopy> copies;
  for (const TPlannedFile& file : plan.Files)
    if (const TDrawRows* rows = std::get_if<TDrawRows>(&file.Content)) {
      const std::size_t slash = file.Path.rfind('/');
      TPlannedCopy& copy = copies.emplace_back();
      copy.Folder = slash == std::string::npos ? std::string() : file.Path.substr(0, slash);
      copy.FileName = slash == std::string::npos ? file.Path : file.Path.substr(slash + 1);
      copy.Size = rows->Size;
      copy.Format = file.Format;
    }
  if (copies.empty())
    return;
  const TRowOrigin& origin = plan.Rows;
  if (origin.Pixels)
    WriteCopies(*origin.Pixels, origin.NinePatch, copies, written, linkReplaced);
  else if (origin.Svg)
    DrawCopies(*origin.Svg, copies, written, linkReplaced);
  else if (origin.Reader)
    StreamCopies(*origin.Reader, copies, written, linkReplaced);
  else
    throw EInOutError("Cannot write \"" + copies.front().Path() + "\": nothing to draw it from");
}

void WriteFiles(const TFilePlan& plan, const TCommitReport& report)
{
  const TLinkReplaced linkReplaced = [&report](const std::string& path, const std::string& link) {
    if (report.LinkReplaced)
      report.LinkReplaced(path, link);
  };
  for (const TPlannedFile& file : plan.Files)
    if (const std::string* bytes = std::get_if<std::string>(&file.Content))
      WriteWhole(file.Path, *bytes, report, linkReplaced);
  for (const TPlannedFile& file : plan.Files)
    if (const TDrawBitmap* draw = std::get_if<TDrawBitmap>(&file.Content))
      WriteWhole(file.Path, EncodeBitmap((*draw)(), file.Format), report, linkReplaced);
  WriteRows(plan, [&report](const std::string& path) { Tell(report.Written, path); }, linkReplaced);
}

// Removes what the plan's files replace, now that they are all in place.
void RemoveReplaced(const TFilePlan& plan, const TCommitReport& report)
{
  std::set<TFileId> written;
  for (const TPlannedFile& file : plan.Files)
    if (const std::optional<TFileId> id = FileId(file.Path, true))
      written.insert(*id);
  const std::string resources = RealPath(plan.Resources);
  std::string failures;
  for (const TPlannedFile& file : plan.Files)
    for (const TResourceFile& replaced : file.Replaces) {
      const std::string path = PathCombine(replaced.Folder, replaced.FileName);
      const std::optional<TFileId> id = FileId(path, false);
      if (!id || written.count(*id) != 0)
        continue;  // gone already, or the very file just written under another name
      const std::string place = RealPlace(replaced);
      if (!Inside(resources, place)) {
        failures += (failures.empty() ? "" : "\n") + std::string("Cannot remove file \"") + path + "\": it is \"" +
                    place + "\", outside the resources folder \"" + plan.Resources + "\"";
        continue;
      }
      if (::unlink(path.c_str()) != 0) {
        if (errno != ENOENT)
          failures += (failures.empty() ? "" : "\n") + FileErrorText("remove", path, errno);
        continue;
      }
      Tell(report.Removed, path);
    }
  if (!failures.empty())
    throw EInOutError(failures);
}

// A folder that is a link to a sibling folder of another configuration
// (drawable-night-hdpi to drawable-hdpi): writing into it would replace
// that configuration's files. Refused before anything is written.
void RefuseLinksToOtherConfigurations(const TFilePlan& plan)
{
  for (const TPlannedFile& file : plan.Files) {
    const std::string folder = std::filesystem::path(file.Path).parent_path().string();
    const std::string real = RealPath(folder);
    if (real.empty())
      continue;
    const std::string name = ExtractFileName(folder);
    const std::string target = ExtractFileName(real);
    const bool sibling =
        std::filesystem::path(real).parent_path() == RealPath(std::filesystem::path(folder).parent_path().string());
    if (sibling && name != target &&
        !SameConfiguration(ParseResourceFolderName(name), ParseResourceFolderName(target)))
      throw EInOutError("Cannot write \"" + file.Path + "\": its folder " + name + " is a link to " + target +
                        ", another configuration, whose files it would replace");
  }
}

}  // namespace

void CommitPlan(const TFilePlan& Plan, const TCommitReport& Report)
{
  RefuseLinksToOtherConfigurations(Plan);
  TMadeFolders folders;
  for (const std::string& folder : Plan.Folders)
    folders.Make(folder);
  WriteFiles(Plan, Report);
  folders.Keep();
  RemoveReplaced(Plan, Report);
}

std::vector<TResourceFile> OtherFiles(const std::string& Target, std::vector<TResourceFile> Replaces)
{
  const std::optional<TFileId> target = FileId(Target, true);
  if (!target)
    return Replaces;
  std::erase_if(Replaces, [&target](const TResourceFile& file) {
    return FileId(PathCombine(file.Folder, file.FileName), false) == target;
  });
  return Replaces;
}

std::vector<TResourceFile> FilesOutside(const std::string& Resources, const std::vector<TResourceFile>& Files)
{
  const std::string resources = RealPath(Resources);
  std::vector<TResourceFile> outside;
  for (const TResourceFile& file : Files)
    if (const std::string place = RealPlace(file); !place.empty() && !Inside(resources, place))
      outside.push_back(file);  // a folder gone since is no one's: the commit passes over it
  return outside;
}

std::vector<TResourceFile> WrittenOutside(const TFilePlan& Plan)
{
  std::vector<TResourceFile> planned;
  for (const TPlannedFile& file : Plan.Files) {
    // A folder still to be made is where its nearest existing parent is.
    std::filesystem::path folder = std::filesystem::path(file.Path).parent_path();
    std::string existing = folder.string();
    while (RealPath(existing).empty() && folder.has_parent_path() && folder != folder.parent_path()) {
      folder = folder.parent_path();
      existing = folder.string();
    }
    const std::string name = std::filesystem::relative(file.Path, existing).string();
    planned.push_back({existing, name, file.Path});
  }
  return FilesOutside(Plan.Resources, planned);
}

std::string OutsideFilesText(const std::vector<TResourceFile>& Outside, std::string_view Verb)
{
  std::string text;
  for (const TResourceFile& file : Outside) {
    const std::string place = RealPlace(file);
    text += (text.empty() ? "" : ", ") + file.Shown + (place.empty() ? "" : " is " + place);
  }
  return text + ": the tool will not " + std::string(Verb) + " a file outside the project";
}

std::string ShownList(const std::vector<TResourceFile>& Files)
{
  std::string list;
  for (const TResourceFile& file : Files)
    list += (list.empty() ? "" : ", ") + file.Shown;
  return list;
}

void SortUniqueFiles(std::vector<TResourceFile>& Files)
{
  std::sort(Files.begin(), Files.end(), [](const TResourceFile& a, const TResourceFile& b) { return a.Shown < b.Shown; });
  Files.erase(std::unique(Files.begin(), Files.end(),
                          [](const TResourceFile& a, const TResourceFile& b) { return a.Shown == b.Shown; }),
              Files.end());
}

std::string EncodeBitmap(const TAlphaBitmap& Bitmap, const TOutputFormat& Format)
{
  return Format.Format == ifWebp ? EncodeWebp(Bitmap, Format.Quality) : EncodePng(Bitmap);
}

}  // namespace quillfen
