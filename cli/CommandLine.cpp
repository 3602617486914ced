// Parsing "quillfen-cli [OPTION...] SOURCE... PROJECT".
#include "cli/CommandLine.h"

#include <charconv>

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

TCopyFormat ParseFormatOption(const std::string& text)
{
  if (const std::optional<TCopyFormat> format = CopyFormatByName(text))
    return *format;
  throw EUsageError("--format: \"" + text + "\" is not png or webp");
}

int ParseQualityOption(const std::string& text)
{
  int quality = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), quality);
  if (error != std::errc() || end != text.data() + text.size() || quality < MinWebpQuality ||
      quality > MaxWebpQuality)
    throw EUsageError("--quality: \"" + text + "\" is not a number from " + std::to_string(MinWebpQuality) +
                      " to " + std::to_string(MaxWebpQuality));
  return quality;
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

// An icon set: one image and the project; the size is the foreground's in dp.
TCliOptions CheckIconOptions(TCliOptions options, std::vector<std::string> operands)
{
  const bool launcher = *options.Icon == ikLauncher;
  if (operands.size() != 2)
    throw EUsageError(launcher ? "--launcher takes one FOREGROUND image and the PROJECT"
                               : "--notification takes one SOURCE image and the PROJECT");
  if (options.UnitsGiven && options.Units != ukDp)
    throw EUsageError("--unit: an icon's size is in dp");
  if (!launcher && (options.Background || options.Monochrome || options.IconSize))
    throw EUsageError("--background, --monochrome and --size are for --launcher");
  if (options.Background && options.Background->starts_with("#") && !IsIconColour(*options.Background))
    throw EUsageError("--background: \"" + *options.Background + "\" is not a colour #RRGGBB");
  if (options.Monochrome && options.Monochrome->empty())
    throw EUsageError("--monochrome needs auto, none or an image");
  if (options.Create || options.Folders != fkDrawable || options.Jobs != 0)
    throw EUsageError("--mipmap, --create and --jobs do not apply to icon sets");
  options.Sources = {operands[0]};
  options.Source = operands[0];
  options.Project = operands[1];
  return options;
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
      options.IconSize = options.Size = ParseSizeOption(takeValue());
    else if (name == "--unit") {
      options.Units = ParseUnitOption(takeValue());
      options.UnitsGiven = true;
    } else if ((name == "--launcher" || name == "--notification") && !inlineValue) {
      const TIconKind kind = name == "--launcher" ? ikLauncher : ikNotification;
      if (options.Icon && *options.Icon != kind)
        throw EUsageError("--launcher and --notification exclude each other");
      options.Icon = kind;
    } else if (name == "--background")
      options.Background = takeValue();
    else if (name == "--monochrome")
      options.Monochrome = takeValue();
    else if (name == "--name")
      options.Name = takeValue();
    else if (name == "--module")
      options.Module = ParseModuleOption(takeValue());
    else if (name == "--mipmap" && !inlineValue)
      options.Folders = fkMipmap;
    else if (name == "--create" && !inlineValue)
      options.Create = true;
    else if (name == "--dry-run" && !inlineValue)
      options.DryRun = true;
    else if (name == "--replace" && !inlineValue)
      options.Replace = true;
    else if (name == "--format")
      options.Format.Format = ParseFormatOption(takeValue());
    else if (name == "--quality")
      options.Format.Quality = ParseQualityOption(takeValue());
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
  // Only WebP has a lossy form; wherever --format stands.
  if (options.Format.Quality != 0 && options.Format.Format != ifWebp)
    throw EUsageError("--quality makes lossy WebP: it needs --format webp");
  if (options.Icon)
    return CheckIconOptions(std::move(options), std::move(operands));
  if (options.Background || options.Monochrome)
    throw EUsageError("--background and --monochrome apply to --launcher and --notification");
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
         "       quillfen-cli --launcher [OPTION...] FOREGROUND PROJECT\n"
         "       quillfen-cli --notification [--name NAME] SOURCE PROJECT\n"
         "\n"
         "Resizes each image SOURCE (PNG, JPEG, WebP or SVG, told by its content) to\n"
         "N inches, centimeters or dp wide at the Android densities ldpi, mdpi, hdpi,\n"
         "xhdpi, xxhdpi and xxxhdpi (an SVG is drawn at each size), and writes\n"
         "each copy under the source's file name into the matching drawable- (or\n"
         "mipmap-) folder of PROJECT's resources: its res folder, the folder itself\n"
         "when it holds density folders, a Gradle module's src/main/res, or a Gradle\n"
         "project's app/src/main/res (or its one module with src/main/res). Only\n"
         "density folders that exist are written. A source that fails is reported\n"
         "and the others go on. The copies are PNG, or WebP with --format webp, and\n"
         "end in that format's extension in place of the source's. The name must be\n"
         "a valid Android resource name: lowercase a-z, 0-9 and _, starting with a\n"
         "letter. A SOURCE named *.9.png is a nine-patch: its frame of guides is\n"
         "kept, and its copies stay PNG.\n"
         "\n"
         "  --size N         desired width, 0.05 to 5 in or cm, 8 to 800 dp (default 1)\n"
         "  --unit in|cm|dp  unit of the size (default in)\n"
         "  --mipmap         write into the mipmap- folders (launcher icons)\n"
         "  --create         make the mdpi to xxxhdpi folders when the resources folder\n"
         "                   has no density folder of the kind\n"
         "  --module NAME    write into the Gradle module NAME (NAME/src/main/res)\n"
         "  --name NAME      write the copies as NAME (the format's extension added\n"
         "                   when missing) instead of the source's file name; needed\n"
         "                   when SOURCE is a pipe\n"
         "  --format png|webp\n"
         "                   the copies' format (default png); WebP copies are lossless\n"
         "                   unless --quality is given, and need the module's minSdk at\n"
         "                   18 or above (21 assumed when its build file does not say)\n"
         "  --quality N      lossy WebP of quality N, 1 to 100 (needs --format webp)\n"
         "  --replace        remove the other files of a copy's resource name in its\n"
         "                   folder (ic_launcher.webp beside ic_launcher.png), which\n"
         "                   Android's build would refuse; without it they stop the run\n"
         "  --dry-run        print the sizes and the files that would be written\n"
         "  --replace        with --launcher or --notification: write over other files of\n"
         "                   the same resource names (such as ic_launcher.webp beside a\n"
         "                   new ic_launcher.png) and remove them\n"
         "\n"
         "  --launcher       make a launcher icon from FOREGROUND: adaptive layers\n"
         "                   (mipmap-anydpi-v26), legacy icons and the Play Store icon\n"
         "  --background COLOR|IMAGE  its background: #RRGGBB (default #FFFFFF) or an image\n"
         "  --monochrome auto|none|IMAGE  its themed layer (default auto: the foreground's\n"
         "                   shape)\n"
         "                   --size N is then the foreground's larger side, 8 to 108 dp\n"
         "                   (default 66), and --name NAME the icon's (default ic_launcher)\n"
         "  --notification   make a status-bar icon from SOURCE: 24 dp, white with the\n"
         "                   source's alpha, in drawable-mdpi to drawable-xxxhdpi\n"
         "  -j, --jobs N     make N sources at the same time (default: one per processor)\n"
         "  -0, --null       end each written path with NUL instead of a line feed\n"
         "  -q, --quiet      show no progress, and no notes on densities without a\n"
         "                   folder or copies larger than the source\n"
         "  -h, --help       show this text\n"
         "  --version        show the version\n"
         "\n"
         "Exit status: 0 done, 1 a check failed, 2 usage error, 3 an error while writing;\n"
         "with several sources, the highest among them.\n";
}

}  // namespace quillfen
