// check and fill: finding the resources folder as the run does, the audit,
// and its findings in the form a person, a script or a CI system reads.
#include "cli/ProjectCommands.h"

#include "audit/ProjectAudit.h"
#include "android/ProjectFolders.h"
#include "android/ProjectValues.h"
#include "android/ResourceTable.h"
#include "cli/CliRun.h"
#include "core/ProjectCheck.h"
#include "core/ProjectFill.h"
#include "core/RunKit.h"
#include "files/SafeFile.h"
#include "files/SmallFile.h"
#include "strings/JsonText.h"
#include "strings/ShellQuote.h"

#include <algorithm>
#include <functional>
#include <ostream>
#include <set>
#include <sstream>

#ifndef QUILLFEN_VERSION
#define QUILLFEN_VERSION "unknown"
#endif

namespace quillfen {
namespace {

// The resources folder, or empty after the reason went to Err.
std::string ResourcesOf(const TCliOptions& options, std::ostream& err)
{
  TProjectFolders folders;
  folders.Resources = FindResourceFolder(options.Project, options.Module, folders.Modules);
  if (folders.Resources.empty()) {
    err << ProjectInvalidMessage << '\n'
        << ProjectFailureCause(options.Project, options.Module, folders, fkDrawable)
        << (folders.Modules.empty() ? "" : "; choose one with --module NAME") << '\n';
  }
  return folders.Resources;
}

// One module's source set audited, its findings' paths from the folder given.
using TCheckedFolder = TCheckedSet;

// The resource table that check and fill read: the module --module names,
// or else everything in the folder given (a resources folder, a module with
// its source sets, or every module of a project). Without any source set
// after the reason went to Err.
TResourceTable TableOf(const TCliOptions& options, std::ostream& err)
{
  TResourceTable table = options.Module.empty() ? TResourceTable::Read(options.Project)
                                                : TResourceTable::ReadModule(options.Project, options.Module);
  for (const TResourceModule& module : table.Modules())
    if (!module.Sets.empty())
      return table;
  // Nothing in the table: the run's own finding says why, or finds what it can.
  const std::string resources = ResourcesOf(options, err);
  return resources.empty() ? TResourceTable() : TResourceTable::ReadResources(resources);
}

std::vector<TCheckedFolder> CheckedFolders(const TResourceTable& table, const TCliOptions& options)
{
  return CheckProjectSets(table, options.Project);
}

const TAuditRule& RuleOf(const TAuditFinding& finding)
{
  return *FindAuditRule(finding.Rule);
}

std::string MinSdkText(const TMinSdk& minSdk)
{
  if (!minSdk.Known())
    return "minimum SDK unknown: " + minSdk.Error;
  return "minimum SDK " + std::to_string(minSdk.Value) + (minSdk.Found ? ", from " : ", assumed: ") + minSdk.Where;
}

// Each folder read, with its minimum SDK, on Err: Out holds findings alone,
// one a line, for wc -l and grep.
void WriteSummary(std::ostream& err, const std::vector<TCheckedFolder>& folders, const std::string& project)
{
  for (const TCheckedFolder& folder : folders) {
    const std::string shown = folder.Shown.empty() ? project : folder.Shown.substr(0, folder.Shown.size() - 1);
    err << "checked " << ShellQuoted(shown) << " ("
        << (folder.Module == IosAppSet   ? "iOS app icon"
            : folder.Module == WebAppSet ? "web app"
                                         : ShellQuoted(MinSdkText(folder.Audit.MinSdk)))
        << ")\n";
  }
}

// Names reach the terminal quoted; a message that holds one is quoted whole.
void WriteText(std::ostream& out, const std::vector<TCheckedFolder>& folders)
{
  for (const TCheckedFolder& folder : folders)
    for (const TAuditFinding& finding : folder.Audit.Findings)
      out << ShellQuoted(folder.Shown + finding.Path) << ": " << SeverityName(RuleOf(finding).Severity) << ": "
          << finding.Rule << ": " << ShellQuoted(finding.Message) << '\n';
}

std::string LintIdJson(const TAuditRule& rule)
{
  return rule.LintId.empty() ? "null" : JsonQuoted(rule.LintId);
}

void WriteJson(std::ostream& out, const std::vector<TCheckedFolder>& folders)
{
  std::size_t count = 0;
  for (const TCheckedFolder& folder : folders)
    for (const TAuditFinding& finding : folder.Audit.Findings) {
      const TAuditRule& rule = RuleOf(finding);
      out << (count++ == 0 ? "[\n" : ",\n") << "  {\"rule\": " << JsonQuoted(finding.Rule)
          << ", \"lintId\": " << LintIdJson(rule) << ", \"severity\": \"" << SeverityName(rule.Severity)
          << "\", \"path\": " << JsonQuoted(folder.Shown + finding.Path)
          << ", \"message\": " << JsonQuoted(finding.Message) << "}";
    }
  out << (count == 0 ? "[]\n" : "\n]\n");
}

void WriteSarif(std::ostream& out, const std::vector<TCheckedFolder>& folders)
{
  out << "{\n"
      << "  \"$schema\": \"https://json.schemastore.org/sarif-2.1.0.json\",\n"
      << "  \"version\": \"2.1.0\",\n"
      << "  \"runs\": [\n    {\n      \"tool\": {\n        \"driver\": {\n"
      << "          \"name\": \"quillfen-cli\",\n"
      << "          \"version\": " << JsonQuoted(QUILLFEN_VERSION) << ",\n"
      << "          \"rules\": [\n";
  for (std::size_t i = 0; i < AuditRules.size(); ++i) {
    const TAuditRule& rule = AuditRules[i];
    out << "            {\"id\": " << JsonQuoted(rule.Id) << ", \"shortDescription\": {\"text\": "
        << JsonQuoted(rule.Description) << "}, \"defaultConfiguration\": {\"level\": \""
        << SeverityName(rule.Severity) << "\"}, \"properties\": {\"lintId\": " << LintIdJson(rule) << "}}"
        << (i + 1 < AuditRules.size() ? "," : "") << '\n';
  }
  out << "          ]\n        }\n      },\n      \"results\": [";
  std::size_t count = 0;
  for (const TCheckedFolder& folder : folders)
    for (const TAuditFinding& finding : folder.Audit.Findings) {
      const TAuditRule& rule = RuleOf(finding);
      out << (count++ == 0 ? "\n" : ",\n") << "        {\"ruleId\": " << JsonQuoted(finding.Rule)
          << ", \"ruleIndex\": " << (&rule - AuditRules.data()) << ", \"level\": \"" << SeverityName(rule.Severity)
          << "\", \"message\": {\"text\": " << JsonQuoted(finding.Message)
          << "}, \"locations\": [{\"physicalLocation\": {\"artifactLocation\": {\"uri\": "
          << JsonQuoted(UriPath(folder.Shown + finding.Path)) << "}}}], \"properties\": {\"lintId\": "
          << LintIdJson(rule) << "}}";
    }
  out << (count == 0 ? "]\n" : "\n      ]\n") << "    }\n  ]\n}\n";
}

// A baseline holds one finding a line: its rule and its path from the
// folder given, as a JSON string whose bytes outside UTF-8 are escaped one
// by one (never replaced, so two names never share a line), so that any
// file name fits on one line. Messages are left out: they change with sizes
// and lists that do not make a finding new.
constexpr std::string_view BaselineHeader = "# quillfen-cli check baseline: rule and path of each finding\n";

std::string BaselineLine(const TCheckedFolder& folder, const TAuditFinding& finding)
{
  return finding.Rule + ' ' + JsonQuotedBytes(folder.Shown + finding.Path);
}

// Every finding, then Kept: the lines of a baseline read that this run
// could not judge again.
std::string BaselineText(const std::vector<TCheckedFolder>& folders, const std::vector<std::string>& kept)
{
  std::string text(BaselineHeader);
  for (const TCheckedFolder& folder : folders)
    for (const TAuditFinding& finding : folder.Audit.Findings)
      text += BaselineLine(folder, finding) + '\n';
  for (const std::string& line : kept)
    text += line + '\n';
  return text;
}

// The lines of the baseline file, header left out; false after the reason
// went to Err.
bool ReadBaseline(const std::string& file, std::vector<std::string>& recorded, std::ostream& err)
{
  const TSmallFile baseline = ReadSmallFile(file, std::size_t{64} << 20);
  if (!baseline.Read() || !baseline.Text.starts_with(BaselineHeader)) {
    err << "quillfen-cli: check: --baseline: "
        << (!baseline.Exists   ? "no file \"" + file + "\""
            : !baseline.Read() ? baseline.Error
                               : "\"" + file + "\" is not a baseline that check --write-baseline wrote")
        << '\n';
    return false;
  }
  std::istringstream lines(baseline.Text.substr(BaselineHeader.size()));
  for (std::string line; std::getline(lines, line);)
    if (!line.empty())
      recorded.push_back(line);
  return true;
}

// Leaves out the findings that the baseline records.
void ApplyBaseline(const std::vector<std::string>& recorded, std::vector<TCheckedFolder>& folders)
{
  const std::set<std::string, std::less<>> lines(recorded.begin(), recorded.end());
  for (TCheckedFolder& folder : folders)
    std::erase_if(folder.Audit.Findings,
                  [&](const TAuditFinding& finding) { return lines.count(BaselineLine(folder, finding)) != 0; });
}

// The lines of a baseline read whose rule --rule left out of this run: a
// baseline written over it keeps them.
std::vector<std::string> UnjudgedLines(const std::vector<std::string>& recorded, const TCliOptions& options)
{
  std::vector<std::string> kept;
  if (options.Rules.empty())
    return kept;
  for (const std::string& line : recorded)
    if (std::find(options.Rules.begin(), options.Rules.end(), line.substr(0, line.find(' '))) == options.Rules.end())
      kept.push_back(line);
  return kept;
}

// Names on Err each folder whose files check could not judge; true when
// there was one.
bool ReportUnread(const std::vector<TCheckedFolder>& folders, const std::string& project, std::ostream& err)
{
  bool any = false;
  for (const TCheckedFolder& folder : folders)
    for (const std::string& unread : folder.Audit.Unread) {
      const std::string shown = folder.Shown.empty() ? project + "/" : folder.Shown;
      const std::size_t colon = unread.find(": ");
      err << "quillfen-cli: check: cannot read folder " << ShellQuoted(shown + unread.substr(0, colon)) << ": "
          << unread.substr(colon + 2) << '\n';
      any = true;
    }
  return any;
}

}  // namespace

int RunCheck(const TCliOptions& Options, std::ostream& Out, std::ostream& Err)
{
  const TResourceTable table = TableOf(Options, Err);
  std::vector<TCheckedFolder> folders = CheckedFolders(table, Options);
  if (folders.empty())
    return ceUsage;
  if (std::optional<TCheckedFolder> ios = CheckIosApp(Options.Project); ios && Options.Module.empty())
    folders.push_back(std::move(*ios));
  if (std::optional<TCheckedFolder> web = CheckWebApp(Options.Project); web && Options.Module.empty())
    folders.push_back(std::move(*web));
  if (!Options.Rules.empty())
    for (TCheckedFolder& folder : folders)
      std::erase_if(folder.Audit.Findings, [&](const TAuditFinding& finding) {
        return std::find(Options.Rules.begin(), Options.Rules.end(), finding.Rule) == Options.Rules.end();
      });
  std::vector<std::string> recorded;
  if (!Options.Baseline.empty() && !ReadBaseline(Options.Baseline, recorded, Err))
    return ceUsage;
  // What a baseline written now holds: every finding still found, those that
  // the baseline read hides included, so writing over it loses none.
  const std::string baselineText =
      Options.WriteBaseline.empty() ? std::string() : BaselineText(folders, UnjudgedLines(recorded, Options));
  ApplyBaseline(recorded, folders);
  switch (Options.Report) {
  case TReportFormat::Text:
    WriteSummary(Err, folders, Options.Project);
    WriteText(Out, folders);
    break;
  case TReportFormat::Json:
    WriteJson(Out, folders);
    break;
  case TReportFormat::Sarif:
    WriteSarif(Out, folders);
    break;
  }
  Out.flush();
  if (!Options.WriteBaseline.empty()) {
    try {
      SaveFileSafely(Options.WriteBaseline, baselineText);
    } catch (const std::exception& error) {
      Err << error.what() << '\n';
      return ceWriteFailed;
    }
    return ceDone;
  }
  // Values files skipped while judging (colours of vectors and of qualified sets).
  for (const std::string& warning : table.ValuesWarnings())
    Err << warning << '\n';
  // A folder that could not be read is not a folder without findings.
  if (ReportUnread(folders, Options.Project, Err))
    return ceCheckFailed;
  for (const TCheckedFolder& folder : folders)
    for (const TAuditFinding& finding : folder.Audit.Findings)
      if (RuleOf(finding).Severity >= Options.FailOn)
        return ceCheckFailed;
  return ceDone;
}

int RunFill(const TCliOptions& Options, std::ostream& Out, std::ostream& Err)
{
  const TResourceTable table = TableOf(Options, Err);
  const std::vector<TCheckedFolder> folders = CheckedFolders(table, Options);
  if (folders.empty())
    return ceUsage;
  TFillReport report;
  report.Written = [&Out](const std::string& path) { Out << path << '\n' << std::flush; };
  report.Skipped = [&Err](const std::string& shown, const std::string& reason) {
    Err << ShellQuoted(shown) << ": skipped: " << ShellQuoted(reason) << '\n';
  };
  report.LinkReplaced = [&Err](const std::string& path, const std::string& link) {
    Err << LinkReplacedText(path, link) << '\n';
  };
  report.Removed = [&Err, dryRun = Options.DryRun](const std::string& path) {
    Err << (dryRun ? "would remove " : "removed ") << path << '\n';
  };
  // The vectors' colours through the table check read, each skipped values file named once.
  for (const std::string& warning : table.ValuesWarnings())
    Err << warning << '\n';
  TProjectValues values(&table, [&Err](const std::string& warning) { Err << warning << '\n'; });
  TFillOptions options;
  options.DryRun = Options.DryRun;
  options.Replace = Options.Replace;
  options.Colours = values.ColoursOf();
  TFillOutcome outcome;
  for (const TCheckedFolder& folder : folders) {
    const TFillOutcome made = FillMissingCopies(folder.Resources, folder.Audit.Missing, options, report);
    outcome.Written += made.Written;
    outcome.Skipped += made.Skipped;
    outcome.Failed += made.Failed;
  }
  return outcome.Failed != 0 ? ceWriteFailed : outcome.Skipped != 0 ? ceCheckFailed : ceDone;
}

}  // namespace quillfen
