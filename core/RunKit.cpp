// The checks and questions every run makes the same way. A colour defined
// in another values file is named and never edited, since that file holds
// the user's other values too.
#include "core/RunKit.h"

#include "android/IconSet.h"
#include "android/ResourceName.h"
#include "android/XmlScan.h"
#include "files/FileUtils.h"
#include "files/SmallFile.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace quillfen {

std::optional<TCheckFailure> WebpFailure(const TMinSdk& MinSdk)
{
  // The cause doubles as the verdict: an empty string is the only sign that WebP is allowed, so
  // the check has no second flag to keep in step with it.
  std::string cause = WebpUnsupportedCause(MinSdk);
  if (cause.empty())
    return std::nullopt;
  return TCheckFailure{TRunCheck::Project,
                       std::string(MinSdk.Known() ? WebpMinSdkMessage : WebpMinSdkUnknownMessage), std::move(cause)};
}

TOutputFormat SetFileFormat(std::string_view Extension, int Quality)
{
  // The comparison is exact, dot included. Any other extension falls through to the default format
  // and Quality is ignored for it.
  if (Extension == CopyFormatExtensions[ifWebp])
    return {ifWebp, Quality};
  return {};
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
  // The cast matters where char is signed: bytes of 128 and up in a UTF-8 name would be negative,
  // count as blank and be cut off the ends.
  const auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  std::size_t first = 0;
  std::size_t last = Name.size();
  while (first < last && isBlank(Name[first]))
    ++first;
  // The bound is first, not 0, so a name of blanks alone ends with first == last and gives an
  // empty string. For "  a.png ", first is 2 and last is 7, which leaves the five characters
  // "a.png".
  while (last > first && isBlank(Name[last - 1]))
    --last;
  return Name.substr(first, last - first);
}

std::string OutputFileName(const std::string& Source)
{
  return ExtractFileName(Source);
}

namespace {

// Working(true) until the scope is left, however it is left.
class TWorking {
public:
  explicit TWorking(IRunFrontEnd& frontEnd) : FrontEnd(frontEnd) { FrontEnd.Working(true); }
  // A copy would send a second Working(false) when it is destroyed, so copying is ruled out.
  TWorking(const TWorking&) = delete;
  TWorking& operator=(const TWorking&) = delete;
  ~TWorking() { FrontEnd.Working(false); }

private:
  IRunFrontEnd& FrontEnd;
};

}  // namespace

void CommitPlan(const TFilePlan& Plan, IRunFrontEnd& FrontEnd)
{
  // This has to be a named variable: a temporary would be destroyed at the end of its own
  // statement and report the work as ended before the commit begins. Its destructor also runs when
  // the commit throws.
  const TWorking working(FrontEnd);
  TCommitReport report;
  report.Written = [&FrontEnd](const std::string& path) { FrontEnd.CopyWritten(path); };
  report.Removed = [&FrontEnd](const std::string& path) { FrontEnd.FileRemoved(path); };
  report.LinkReplaced = [&FrontEnd](const std::string& path, const std::string& link) {
    FrontEnd.LinkReplaced(path, link);
  };
  // The report's type picks the commit step's overload, not this function again. The callbacks
  // hold FrontEnd by reference, which is enough because the report does not outlive this call.
  CommitPlan(Plan, report);
}

std::optional<TCheckFailure> FindSetResources(const std::string& Project, const TFolderSet& Set,
                                              const std::string& Module, const std::string& SourceSet,
                                              std::string& Resources)
{
  const TProjectFolders folders = FindProjectFolders(Project, Set, Module, SourceSet);
  // Resources is overwritten on failure too, and is then empty. The same folders object feeds the
  // failure's cause, so the cause describes the search that was really made.
  Resources = folders.Resources;
  if (!Resources.empty())
    return std::nullopt;
  return TCheckFailure{TRunCheck::Project, std::string(ProjectInvalidMessage),
                       ProjectFailureCause(Project, Module, folders, Set)};
}

std::optional<TCheckFailure> SetNameFailure(const std::string& Name, const std::string& LongestFileName)
{
  // The name itself is a resource too (a splash screen's drawable/NAME.xml,
  // @drawable/NAME), so "class" fails even where "class_branding" passes.
  std::string fault = ResourceNameFault(Name + std::string(PngExtension));
  // The longer name is tested only when the name itself passes, so the message gives one fault,
  // the more basic one first.
  if (fault.empty())
    fault = ResourceNameFault(LongestFileName);
  if (fault.empty())
    return std::nullopt;
  // The suggestion is worked out for a file name, so ".png" is added for the call and
  // ResourceNameOf takes the extension off again before the user sees it.
  return TCheckFailure{TRunCheck::Name, std::string(NameGivenInvalidMessage),
                       "\"" + Name + "\": " + fault + " (try \"" +
                           ResourceNameOf(SuggestResourceFileName(Name + ".png")) + "\")"};
}

std::optional<TCheckFailure> ConfirmConflicts(const std::string& Resources, const std::vector<TResourceFile>& Files,
                                              IRunFrontEnd& FrontEnd)
{
  if (Files.empty())
    return std::nullopt;
  const std::vector<TResourceFile> outside = FilesOutside(Resources, Files);
  // The order of the two tests keeps the question unasked when a file lies outside: && stops at
  // the first false operand, so ReplaceFiles is called only when every file could be removed.
  if (outside.empty() && FrontEnd.ReplaceFiles(Files))
    return std::nullopt;
  if (!outside.empty())
    return TCheckFailure{TRunCheck::Conflict, std::string(OutsideConflictMessage), OutsideFilesText(outside)};
  return TCheckFailure{TRunCheck::Conflict, std::string(ConflictMessage), ConflictList(Files)};
}

std::optional<TCheckFailure> ConfirmReplaced(const std::string& Resources, const std::vector<std::string>& Paths,
                                             std::vector<TResourceFile>& Replaced, IRunFrontEnd& FrontEnd,
                                             std::string_view Message, std::string_view Writer)
{
  // Each pass drops what belongs to one path of the set. A file the run is about to overwrite is
  // no rival value, and the user must not be asked about removing it.
  for (const std::string& path : Paths)
    Replaced = OtherFiles(path, std::move(Replaced));
  if (Replaced.empty())
    return std::nullopt;
  if (const std::vector<TResourceFile> outside = FilesOutside(Resources, Replaced); !outside.empty()) {
    // The list is emptied here, so the caller holds nothing to remove after this failure. When the
    // front end refuses instead, the list stays filled and can still be shown.
    Replaced.clear();
    return TCheckFailure{TRunCheck::Project, std::string(Message), OutsideFilesText(outside)};
  }
  if (FrontEnd.ReplaceFiles(Replaced))
    return std::nullopt;
  return TCheckFailure{TRunCheck::Project, std::string(Message),
                       ShownList(Replaced) + ": another value of a resource " + std::string(Writer) + " writes"};
}

std::string ConflictList(const std::vector<TResourceFile>& Files)
{
  std::string list;
  // The line break goes before each entry but the first, so the text has no trailing break and an
  // empty list gives an empty string.
  for (const TResourceFile& file : Files)
    list += (list.empty() ? "" : "\n") + file.Shown;
  return list;
}

// Works in two passes, the cheap one first: a missing plain file settles a resource without making
// any bytes, and only the resources left are compared by content. Bytes may draw and encode an
// image, so it is called as late and as seldom as possible.
std::vector<bool> FilesOtherThanPlain(const std::string& Resources, const TQualifiers& Qualifiers,
                                      const std::vector<TSetFilePlace>& Files,
                                      const std::function<std::string(std::size_t)>& Bytes)
{
  std::vector<bool> write(Files.size(), true);
  if (Qualifiers.Empty())
    return write;
  // Files are grouped by resource type and name, without qualifiers or extension:
  // drawable-night-hdpi/logo.png and drawable-night-xhdpi/logo.png share the key "drawable/logo"
  // and are kept or dropped together.
  const auto key = [&](std::size_t i) {
    return ParseResourceFolderName(Files[i].Folder).Type + "/" + ResourceNameOf(Files[i].FileName);
  };
  const auto plainPath = [&](std::size_t i) {
    return PathCombine(PathCombine(Resources, PlainFolderName(Files[i].Folder, Qualifiers)), Files[i].FileName);
  };
  std::vector<std::string> differing;
  const auto differs = [&](const std::string& resource) {
    return std::find(differing.begin(), differing.end(), resource) != differing.end();
  };
  // A file with an empty folder has no plain counterpart to compare with, so its resource counts
  // as differing and is written.
  for (std::size_t i = 0; i < Files.size(); ++i)
    if (struct stat info {}; Files[i].Folder.empty() || ::stat(plainPath(i).c_str(), &info) != 0)
      differing.push_back(key(i));
  // The limit is 67,108,864 bytes. A plain file that cannot be read counts as different, which
  // errs towards writing the resource.
  constexpr std::size_t MostBytes = std::size_t{64} << 20;
  for (std::size_t i = 0; i < Files.size(); ++i) {
    // One difference decides for the whole resource, so its remaining files are not made or read.
    if (differs(key(i)))
      continue;
    const TSmallFile plain = ReadSmallFile(plainPath(i), MostBytes);
    if (!plain.Read() || plain.Text != Bytes(i))
      differing.push_back(key(i));
  }
  // The answers are set only after both passes, since a later file can decide for an earlier one:
  // if hdpi matches and xhdpi differs, both are written.
  for (std::size_t i = 0; i < Files.size(); ++i)
    write[i] = differs(key(i));
  return write;
}

TBGRAPixel IconColour(const std::string& Text)
{
  // Text in another form gives opaque white. The test also comes before std::stoi, which throws on
  // text that is not a number.
  if (!IsIconColour(Text))
    return {255, 255, 255, 255};
  const auto level = [&](std::size_t at) { return std::uint8_t(std::stoi(Text.substr(at, 2), nullptr, 16)); };
  // The pixel's order is blue, green, red, alpha, so the digit pairs are read from the back:
  // "#336699" gives {153, 102, 51, 255}.
  return {level(5), level(3), level(1), 255};
}

std::string OwnValuesFileFault(const std::string& Path, const std::string& Shown,
                               const std::vector<std::string>& Colours)
{
  struct stat info {};
  // lstat looks at the link itself, so a dangling link counts as a file that exists. Errors other
  // than ENOENT go on to the read below, which reports a file it cannot read.
  if (::lstat(Path.c_str(), &info) != 0 && errno == ENOENT)
    return {};
  const TSmallFile values = ReadSmallFile(Path);
  const std::string& text = values.Text;
  if (!values.Read())
    return Shown + " exists and cannot be read as a values file: move or remove it (the tool does not rewrite "
                   "that file)";
  // A document type can define entities that expand into resources the
  // scan below never sees: such a file is never the tool's own.
  if (text.find("<!DOCTYPE") != std::string::npos || text.find("<!ENTITY") != std::string::npos)
    return Shown + " holds a document type declaration, which may define resources of its own: move or remove it "
                   "(the tool does not rewrite that file)";
  std::vector<std::string> own;
  std::string others;
  ScanStartTags(text, [&](std::string_view tag, const TXmlAttributes& attributes) {
    if (tag == "resources")
      return;
    const std::string* name = FindAttribute(attributes, "name");
    // Each wanted colour is accepted once. A second definition of the same colour lands in others
    // and is reported like a foreign value.
    if (tag == "color" && name && std::find(Colours.begin(), Colours.end(), *name) != Colours.end() &&
        std::find(own.begin(), own.end(), *name) == own.end()) {
      own.push_back(*name);
      return;
    }
    others += (others.empty() ? "" : ", ") + std::string("<") + std::string(tag) +
              (name ? " name=\"" + *name + "\"" : std::string()) + ">";
  });
  // At least one of the colours must be present: a file with an empty resources element is not
  // taken for the tool's own and is refused with the "alone" message below.
  if (!own.empty() && others.empty())
    return {};
  std::string colours;
  for (const std::string& colour : Colours)
    colours += (colours.empty() ? "" : " and ") + colour;
  const std::string what = (Colours.size() == 1 ? "the colour " : "the colours ") + colours;
  if (others.empty())
    return Shown + " does not hold " + what + " alone: move or remove it (the tool does not rewrite that file)";
  return Shown + " holds " + others + " besides " + what + ": move or remove them (the tool does not rewrite that file)";
}

}  // namespace quillfen
