// Parsing "quillfen-cli [--size N] [--unit in|cm] [--name NAME] [--dry-run] SOURCE PROJECT".
#include "cli/CommandLine.h"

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
    else if (name == "--name")
      options.Name = takeValue();
    else if (name == "--dry-run" && !inlineValue)
      options.DryRun = true;
    else if ((name == "--help" || name == "-h") && !inlineValue)
      options.Action = TCliAction::Help;
    else if (name == "--version" && !inlineValue)
      options.Action = TCliAction::Version;
    else
      throw EUsageError("unknown option " + Arguments[i]);
  }
  if (options.Action != TCliAction::Run)
    return options;
  if (operands.size() != 2)
    throw EUsageError("expected a source PNG and a project folder");
  options.Source = operands[0];
  options.Project = operands[1];
  return options;
}

std::string UsageText()
{
  return "Usage: quillfen-cli [--size N] [--unit in|cm] [--name NAME] [--dry-run] SOURCE PROJECT\n"
         "\n"
         "Resizes the PNG image SOURCE to N inches or centimeters wide at the Android\n"
         "densities ldpi, mdpi, hdpi and xhdpi, and writes each copy under the source's\n"
         "file name into the matching drawable- folder of PROJECT (in its res folder\n"
         "when it has one). Only density folders that exist are written. The name must\n"
         "be a valid Android resource name: lowercase a-z, 0-9 and _, starting with a\n"
         "letter. A SOURCE named *.9.png is a nine-patch: its frame of guides is kept.\n"
         "\n"
         "  --size N      desired width, 0.05 to 5 (default 1)\n"
         "  --unit in|cm  unit of the size (default in)\n"
         "  --name NAME   write the copies as NAME (\".png\" added when missing) instead\n"
         "                of the source's file name; needed when SOURCE is a pipe\n"
         "  --dry-run     print the sizes and the files that would be written\n"
         "  --help        show this text\n"
         "  --version     show the version\n"
         "\n"
         "Exit status: 0 done, 1 a check failed, 2 usage error, 3 an error while writing.\n";
}

}  // namespace quillfen
