// check and fill: finding the resources folder as the run does, the audit,
// and its findings in the form a person, a script or a CI system reads.
#include "cli/ProjectCommands.h"

#include "android/ProjectAudit.h"
#include "android/ProjectFolders.h"
#include "cli/CliRun.h"
#include "core/DensityRun.h"
#include "core/ProjectFill.h"
#include "strings/JsonText.h"
#include "strings/ShellQuote.h"

#include <algorithm>
#include <ostream>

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

// The resources folder as a path relative to the project, "" or ending in "/".
std::string ResourcesFromProject(const std::string& project, const std::string& resources)
{
  std::string prefix = project;
  if (!prefix.empty() && prefix.back() != '/')
    prefix += '/';
  if (resources.size() > prefix.size() && resources.compare(0, prefix.size(), prefix) == 0)
    return resources.substr(prefix.size()) + "/";
  return {};
}

void WriteText(std::ostream& out, const std::vector<TAuditFinding>& findings)
{
  for (const TAuditFinding& finding : findings)
    // Names reach the terminal quoted; a message that holds one whole.
    out << ShellQuoted(finding.Path) << ": " << finding.Rule << ": " << ShellQuoted(finding.Message) << '\n';
}

void WriteJson(std::ostream& out, const std::vector<TAuditFinding>& findings)
{
  if (findings.empty()) {
    out << "[]\n";
    return;
  }
  out << "[\n";
  for (std::size_t i = 0; i < findings.size(); ++i)
    out << "  {\"rule\": " << JsonQuoted(findings[i].Rule) << ", \"path\": " << JsonQuoted(findings[i].Path)
        << ", \"message\": " << JsonQuoted(findings[i].Message) << "}" << (i + 1 < findings.size() ? "," : "")
        << '\n';
  out << "]\n";
}

std::string_view Level(const TAuditRule& rule)
{
  return rule.BuildFails ? "error" : "warning";
}

void WriteSarif(std::ostream& out, const std::vector<TAuditFinding>& findings, const std::string& base)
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
        << JsonQuoted(rule.Description) << "}, \"defaultConfiguration\": {\"level\": \"" << Level(rule) << "\"}}"
        << (i + 1 < AuditRules.size() ? "," : "") << '\n';
  }
  out << "          ]\n        }\n      },\n      \"results\": [";
  for (std::size_t i = 0; i < findings.size(); ++i) {
    const TAuditFinding& finding = findings[i];
    const TAuditRule* rule = FindAuditRule(finding.Rule);
    out << (i == 0 ? "\n" : ",\n") << "        {\"ruleId\": " << JsonQuoted(finding.Rule)
        << ", \"ruleIndex\": " << (rule - AuditRules.data()) << ", \"level\": \"" << Level(*rule)
        << "\", \"message\": {\"text\": " << JsonQuoted(finding.Message)
        << "}, \"locations\": [{\"physicalLocation\": {\"artifactLocation\": {\"uri\": "
        << JsonQuoted(UriPath(base + finding.Path)) << "}}}]}";
  }
  out << (findings.empty() ? "]\n" : "\n      ]\n") << "    }\n  ]\n}\n";
}

}  // namespace

int RunCheck(const TCliOptions& Options, std::ostream& Out, std::ostream& Err)
{
  const std::string resources = ResourcesOf(Options, Err);
  if (resources.empty())
    return ceUsage;
  std::vector<TAuditFinding> findings = AuditProject(resources).Findings;
  if (!Options.Rules.empty())
    std::erase_if(findings, [&](const TAuditFinding& finding) {
      return std::find(Options.Rules.begin(), Options.Rules.end(), finding.Rule) == Options.Rules.end();
    });
  switch (Options.Report) {
  case TReportFormat::Text:
    WriteText(Out, findings);
    break;
  case TReportFormat::Json:
    WriteJson(Out, findings);
    break;
  case TReportFormat::Sarif:
    WriteSarif(Out, findings, ResourcesFromProject(Options.Project, resources));
    break;
  }
  Out.flush();
  return findings.empty() ? ceDone : ceCheckFailed;
}

int RunFill(const TCliOptions& Options, std::ostream& Out, std::ostream& Err)
{
  const std::string resources = ResourcesOf(Options, Err);
  if (resources.empty())
    return ceUsage;
  TFillReport report;
  report.Written = [&Out](const std::string& path) { Out << path << '\n' << std::flush; };
  report.Skipped = [&Err](const std::string& shown, const std::string& reason) {
    Err << ShellQuoted(shown) << ": skipped: " << ShellQuoted(reason) << '\n';
  };
  report.LinkReplaced = [&Err](const std::string& path, const std::string& link) {
    Err << LinkReplacedText(path, link) << '\n';
  };
  TFillOptions options;
  options.DryRun = Options.DryRun;
  options.Replace = Options.Replace;
  const TFillOutcome outcome = FillMissingCopies(resources, AuditProject(resources).Missing, options, report);
  return outcome.Failed != 0 ? ceWriteFailed : outcome.Skipped != 0 ? ceCheckFailed : ceDone;
}

}  // namespace quillfen
