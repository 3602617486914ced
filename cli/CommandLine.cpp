// Parsing "quillfen-cli [OPTION...] SOURCE... PROJECT".
#include "cli/CommandLine.h"

#include "android/ProjectAudit.h"

#include <charconv>
#include <functional>

namespace quillfen {
namespace {

float ParseSizeOption(const std::string& text)
{
  const std::optional<float> size = ParseSize(text);
  if (!size)
    throw EUsageError("--size: \"" + text + "\" is not a number");
  return *size;
}

TUnitKind ParseUnitOption(const std::string& text)
{
  for (TUnitKind units : {ukInch, ukCentimeter, ukDp})
    if (text == UnitAbbreviations[units])
      return units;
  throw EUsageError("--unit: \"" + text + "\" is not in, cm or dp");
}

std::string ParseModuleOption(const std::string& text)
{
  if (text.empty())
    throw EUsageError("--module needs a module's folder name");
  return text;
}

unsigned ParseJobsOption(const std::string& text)
{
  unsigned jobs = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), jobs);
  if (error != std::errc() || end != text.data() + text.size() || jobs < 1 || jobs > MaxJobs)
    throw EUsageError("--jobs: \"" + text + "\" is not a number from 1 to " + std::to_string(MaxJobs));
  return jobs;
}

// Splits "--name=value" into name and value.
bool SplitInlineValue(const std::string& argument, std::string& name, std::string& value)
{
  const auto equals = argument.find('=');
  if (argument.rfind("--", 0) != 0 || equals == std::string::npos)
    return false;
  name = argument.substr(0, equals);
  value = argument.substr(equals + 1);
  return true;
}

// One option as the parsers see it: its name, whether "=value" came with
// it, and its value, taken on demand from "=value" or the next argument.
struct TOption {
  const std::string& Name;
  bool InlineValue;
  const std::function<std::string()>& Value;
};

// Walks Arguments from First: operands, and everything after "--", go to
// Operands; each option to Parse, which returns false for one it does not
// know (a usage error, its message starting with Command).
void WalkArguments(const std::vector<std::string>& arguments, std::size_t first, std::vector<std::string>& operands,
                   const std::function<bool(const TOption&)>& parse, const std::string& command = {})
{
  bool optionsEnded = false;
  for (std::size_t i = first; i < arguments.size(); ++i) {
    std::string name = arguments[i];
    std::string value;
    const bool inlineValue = !optionsEnded && SplitInlineValue(arguments[i], name, value);
    const std::function<std::string()> takeValue = [&]() -> std::string {
      if (inlineValue)
        return value;
      if (i + 1 >= arguments.size())
        throw EUsageError(name + " needs a value");
      return arguments[++i];
    };
    const std::string argument = arguments[i];
    if (optionsEnded || name.empty() || name == "-" || name[0] != '-')
      operands.push_back(argument);
    else if (name == "--")
      optionsEnded = true;
    else if (!parse({name, inlineValue, takeValue}))
      throw EUsageError(command + "unknown option " + argument);
  }
}

std::string ParseRuleOption(const std::string& text)
{
  if (!FindAuditRule(text)) {
    std::string rules;
    for (const TAuditRule& rule : AuditRules)
      rules += (rules.empty() ? "" : ", ") + std::string(rule.Id);
    throw EUsageError("--rule: \"" + text + "\" is not a rule; the rules are " + rules);
  }
  return text;
}

// "check [--json | --sarif] [--rule RULE]... [--module NAME] PROJECT" and
// "fill [--dry-run] [--replace] [--module NAME] PROJECT".
TCliOptions ParseProjectCommand(TCliAction action, const std::vector<std::string>& arguments)
{
  TCliOptions options;
  options.Action = action;
  const bool check = action == TCliAction::Check;
  const std::string command = check ? "check" : "fill";
  std::vector<std::string> operands;
  bool json = false;
  bool sarif = false;
  WalkArguments(arguments, 1, operands, [&](const TOption& option) {
    const std::string& name = option.Name;
    const bool flag = !option.InlineValue;
    if (name == "--module")
      options.Module = ParseModuleOption(option.Value());
    else if (check && name == "--json" && flag)
      json = true;
    else if (check && name == "--sarif" && flag)
      sarif = true;
    else if (check && name == "--rule")
      options.Rules.push_back(ParseRuleOption(option.Value()));
    else if (!check && name == "--dry-run" && flag)
      options.DryRun = true;
    else if (!check && name == "--replace" && flag)
      options.Replace = true;
    else if ((name == "--help" || name == "-h") && flag)
      options.Action = TCliAction::Help;
    else
      return false;
    return true;
  }, command + ": ");
  if (options.Action == TCliAction::Help)
    return options;
  if (json && sarif)
    throw EUsageError("check: --json and --sarif exclude each other");
  options.Report = json ? TReportFormat::Json : sarif ? TReportFormat::Sarif : TReportFormat::Text;
  if (operands.size() != 1)
    throw EUsageError(command + ": expected one project folder");
  options.Project = operands.front();
  return options;
}

}  // namespace

TCliOptions ParseCommandLine(const std::vector<std::string>& Arguments)
{
  if (!Arguments.empty() && (Arguments[0] == "check" || Arguments[0] == "fill"))
    return ParseProjectCommand(Arguments[0] == "check" ? TCliAction::Check : TCliAction::Fill, Arguments);
  TCliOptions options;
  std::vector<std::string> operands;
  WalkArguments(Arguments, 0, operands, [&](const TOption& option) {
    const std::string& name = option.Name;
    const bool flag = !option.InlineValue;
    if (name == "--size")
      options.Size = ParseSizeOption(option.Value());
    else if (name == "--unit")
      options.Units = ParseUnitOption(option.Value());
    else if (name == "--name")
      options.Name = option.Value();
    else if (name == "--module")
      options.Module = ParseModuleOption(option.Value());
    else if (name == "--mipmap" && flag)
      options.Folders = fkMipmap;
    else if (name == "--create" && flag)
      options.Create = true;
    else if (name == "--dry-run" && flag)
      options.DryRun = true;
    else if (name == "--replace" && flag)
      options.Replace = true;
    else if (name == "--jobs" || name == "-j")
      options.Jobs = ParseJobsOption(option.Value());
    else if (name.rfind("-j", 0) == 0 && flag)  // -j4, as make takes it
      options.Jobs = ParseJobsOption(name.substr(2));
    else if ((name == "--null" || name == "-0") && flag)
      options.Null = true;
    else if ((name == "--quiet" || name == "-q") && flag)
      options.Quiet = true;
    else if ((name == "--help" || name == "-h") && flag)
      options.Action = TCliAction::Help;
    else if (name == "--version" && flag)
      options.Action = TCliAction::Version;
    else
      return false;
    return true;
  });
  if (options.Action != TCliAction::Run)
    return options;
  // Clamped to the unit's range, wherever --unit stands.
  options.Size = NormalizeSize(options.Size, options.Units).Value;
  if (operands.size() < 2)
    throw EUsageError("expected a source PNG and a project folder");
  options.Project = operands.back();
  operands.pop_back();
  options.Sources = std::move(operands);
  options.Source = options.Sources.front();
  return options;
}

std::string UsageText()
{
  return "Usage: quillfen-cli [OPTION...] SOURCE... PROJECT\n"
         "       quillfen-cli check [--json | --sarif] [--rule RULE]... [--module NAME] PROJECT\n"
         "       quillfen-cli fill [--dry-run] [--replace] [--module NAME] PROJECT\n"
         "\n"
         "Resizes each PNG image SOURCE to N inches, centimeters or dp wide at the\n"
         "Android densities ldpi, mdpi, hdpi, xhdpi, xxhdpi and xxxhdpi, and writes\n"
         "each copy under the source's file name into the matching drawable- (or\n"
         "mipmap-) folder of PROJECT's resources: its res folder, the folder itself\n"
         "when it holds density folders, a Gradle module's src/main/res, or a Gradle\n"
         "project's app/src/main/res (or its one module with src/main/res). Only\n"
         "density folders that exist are written. A source that fails is reported\n"
         "and the others go on. The name must be a valid Android resource name:\n"
         "lowercase a-z, 0-9 and _, starting with a letter. A SOURCE named *.9.png\n"
         "is a nine-patch: its frame of guides is kept.\n"
         "\n"
         "  --size N         desired width, 0.05 to 5 in or cm, 8 to 800 dp (default 1)\n"
         "  --unit in|cm|dp  unit of the size (default in)\n"
         "  --mipmap         write into the mipmap- folders (launcher icons)\n"
         "  --create         make the mdpi to xxxhdpi folders when the resources folder\n"
         "                   has no density folder of the kind\n"
         "  --module NAME    write into the Gradle module NAME (NAME/src/main/res)\n"
         "  --name NAME      write the copies as NAME (\".png\" added when missing)\n"
         "                   instead of the source's file name; needed when SOURCE is\n"
         "                   a pipe\n"
         "  --replace        remove the other files of a copy's resource name in its\n"
         "                   folder (ic_launcher.webp beside ic_launcher.png), which\n"
         "                   Android's build would refuse; without it they stop the run\n"
         "  --dry-run        print the sizes and the files that would be written\n"
         "  -j, --jobs N     make N sources at the same time (default: one per processor)\n"
         "  -0, --null       end each written path with NUL instead of a line feed\n"
         "  -q, --quiet      show no progress, and no notes on densities without a\n"
         "                   folder or copies larger than the source\n"
         "  -h, --help       show this text\n"
         "  --version        show the version\n"
         "\n"
         "check reads every drawable and mipmap folder of PROJECT's resources and\n"
         "reports what breaks the build or lacks a density, one finding a line as\n"
         "PATH: RULE: message. fill makes each missing density copy from the\n"
         "resource's highest-density copy, never larger than it.\n"
         "\n"
         "  --json           check: the findings as one JSON array\n"
         "  --sarif          check: the findings as a SARIF 2.1.0 log\n"
         "  --rule RULE      check: report only RULE (repeatable): missing-density,\n"
         "                   size-mismatch, conflict, invalid-name, nine-patch, hidden,\n"
         "                   no-monochrome, wrong-format, bitmap-in-default\n"
         "  --replace        fill: as for a run, the other files of a copy's resource\n"
         "                   in its configuration go instead of stopping the copy\n"
         "\n"
         "check's exit status: 0 nothing found, 1 findings, 2 usage error or no\n"
         "resources folder. fill's: 0 every missing copy made, 1 some skipped, 2 usage\n"
         "error or no resources folder, 3 an error while reading or writing.\n"
         "\n"
         "Exit status: 0 done, 1 a check failed, 2 usage error, 3 an error while writing;\n"
         "with several sources, the highest among them.\n";
}

}  // namespace quillfen
