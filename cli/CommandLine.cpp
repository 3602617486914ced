// Parsing "quillfen-cli [options] SOURCE... PROJECT".
#include "cli/CommandLine.h"

#include <charconv>

namespace quillfen {
namespace {

float ParseSizeOption(const std::string& text)
{
  const std::optional<float> size = ParseSize(text);
  if (!size)
    throw EUsageError("--size: \"" + text + "\" is not a number");
  return NormalizeSize(*size).Value;
}

TUnitKind ParseUnitOption(const std::string& text)
{
  if (text == UnitAbbreviations[ukInch])
    return ukInch;
  if (text == UnitAbbreviations[ukCentimeter])
    return ukCentimeter;
  throw EUsageError("--unit: \"" + text + "\" is neither in nor cm");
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

}  // namespace

TCliOptions ParseCommandLine(const std::vector<std::string>& Arguments)
{
  TCliOptions options;
  std::vector<std::string> operands;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < Arguments.size(); ++i) {
    std::string name = Arguments[i];
    std::string value;
    const bool inlineValue = !optionsEnded && SplitInlineValue(Arguments[i], name, value);
    const auto takeValue = [&]() -> std::string {
      if (inlineValue)
        return value;
      if (i + 1 >= Arguments.size())
        throw EUsageError(name + " needs a value");
      return Arguments[++i];
    };
    if (optionsEnded || name.empty() || name == "-" || name[0] != '-')
      operands.push_back(Arguments[i]);
    else if (name == "--")
      optionsEnded = true;
    else if (name == "--size")
      options.Size = ParseSizeOption(takeValue());
    else if (name == "--unit")
      options.Units = ParseUnitOption(takeValue());
    else if (name == "--dry-run" && !inlineValue)
      options.DryRun = true;
    else if (name == "--jobs" || name == "-j")
      options.Jobs = ParseJobsOption(takeValue());
    else if (name.rfind("-j", 0) == 0 && !inlineValue)  // -j4, as make takes it
      options.Jobs = ParseJobsOption(name.substr(2));
    else if ((name == "--null" || name == "-0") && !inlineValue)
      options.Null = true;
    else if ((name == "--quiet" || name == "-q") && !inlineValue)
      options.Quiet = true;
    else if ((name == "--help" || name == "-h") && !inlineValue)
      options.Action = TCliAction::Help;
    else if (name == "--version" && !inlineValue)
      options.Action = TCliAction::Version;
    else
      throw EUsageError("unknown option " + Arguments[i]);
  }
  if (options.Action != TCliAction::Run)
    return options;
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
  return "Usage: quillfen-cli [options] SOURCE... PROJECT\n"
         "\n"
         "Resizes each PNG image SOURCE to N inches or centimeters wide at the Android\n"
         "densities ldpi, mdpi, hdpi and xhdpi, and writes each copy under the source's\n"
         "file name into the matching drawable- folder of PROJECT (in its res folder\n"
         "when it has one). Only density folders that exist are written. A source that\n"
         "fails is reported and the others go on.\n"
         "\n"
         "  --size N          desired width, 0.05 to 5 (default 1)\n"
         "  --unit in|cm      unit of the size (default in)\n"
         "  --dry-run         print the sizes and the files that would be written\n"
         "  -j, --jobs N      make N sources at the same time (default: one per processor)\n"
         "  -0, --null        end each written path with NUL instead of a line feed\n"
         "  -q, --quiet       show no progress\n"
         "  -h, --help        show this text\n"
         "  --version         show the version\n"
         "\n"
         "Exit status: 0 done, 1 a check failed, 2 usage error, 3 an error while writing;\n"
         "with several sources, the highest among them.\n";
}

}  // namespace quillfen
