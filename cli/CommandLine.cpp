// Parsing "quillfen-cli [OPTION...] SOURCE... PROJECT".
#include "cli/CommandLine.h"

#include "audit/ProjectAudit.h"

#include <charconv>
#include <functional>

namespace quillfen {
namespace {

// Turns the argument list into one filled TCliOptions, or throws EUsageError with the text to
// show. WalkArguments is the engine for both grammars: it separates operands from options and
// hands each option to a callback, which stores what the small Parse...Option functions return.
// Those functions judge one value at a time. Rules that involve several options wait until the
// walk is over, so the order on the command line does not matter to them. After the walk
// ParseCommandLine picks one path, for a splash screen, an icon set or plain copies, and that path
// assigns the operands to Source, Sources and Project.
float ParseSizeOption(const std::string& text)
{
  const std::optional<float> size = ParseSize(text);
  // Only text that is no number is refused here. The unit may still follow on the command line, so
  // a plain copy's size is fitted to its unit's range at the end of ParseCommandLine.
  if (!size)
    throw EUsageError("--size: \"" + text + "\" is not a number");
  return *size;
}

TLegacyShape ParseLegacyShapeOption(const std::string& text)
{
  // The index found in LegacyShapeNames is cast straight to TLegacyShape, so the names must stand
  // in the order of the enumerators. The match is exact, case included.
  for (std::size_t shape = 0; shape < LegacyShapeNames.size(); ++shape)
    if (text == LegacyShapeNames[shape])
      return TLegacyShape(shape);
  throw EUsageError("--legacy-shape: \"" + text + "\" is not square, rounded-square, circle or none");
}

TUnitKind ParseUnitOption(const std::string& text)
{
  // UnitAbbreviations is indexed by the enumerator itself. A new unit has to be added to this list
  // as well, or --unit will refuse it.
  for (TUnitKind units : {ukInch, ukCentimeter, ukDp})
    if (text == UnitAbbreviations[units])
      return units;
  throw EUsageError("--unit: \"" + text + "\" is not in, cm or dp");
}

std::string ParseModuleOption(const std::string& text)
{
  // An empty Module in TCliOptions means that no module was named, so an explicit empty value is
  // refused here instead of passing for an absent option.
  if (text.empty())
    throw EUsageError("--module needs a module's folder name");
  return text;
}

// A source set is one folder of the module's src: a flavour or build type.
std::string ParseSourceSetOption(const std::string& text)
{
  // The name becomes the middle of src/NAME/res. With "." or ".." that path would point at src
  // itself or at its parent, and a slash would reach more than one folder down. An empty name
  // would read as no source set given.
  if (text.empty() || text == "." || text == ".." || text.find('/') != std::string::npos)
    throw EUsageError("--source-set needs a source set's name, such as free or debug");
  return text;
}

TCopyFormat ParseFormatOption(const std::string& text)
{
  // ParseCommandLine handles "vector" before it calls this function, because that is a flag of its
  // own and not a TCopyFormat. The message still lists it, since the user may type it.
  if (const std::optional<TCopyFormat> format = CopyFormatByName(text))
    return *format;
  throw EUsageError("--format: \"" + text + "\" is not png, webp or vector");
}

int ParseQualityOption(const std::string& text)
{
  int quality = 0;
  // from_chars skips no leading spaces, takes no plus sign and stops at the first character that
  // does not fit.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), quality);
  // Three things can go wrong: no digits or a value too large for int sets error, trailing text
  // leaves end short of the text's end, and a clean number can lie out of range. For "80x" the
  // number read is 80, but end points at the x, so it is refused.
  if (error != std::errc() || end != text.data() + text.size() || quality < MinWebpQuality ||
      quality > MaxWebpQuality)
    throw EUsageError("--quality: \"" + text + "\" is not a number from " + std::to_string(MinWebpQuality) +
                      " to " + std::to_string(MaxWebpQuality));
  return quality;
}

unsigned ParseJobsOption(const std::string& text)
{
  unsigned jobs = 0;
  // Reading into an unsigned makes from_chars refuse a minus sign, so "-1" is an error and does
  // not wrap round to a huge count.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), jobs);
  // Zero is refused because Jobs == 0 already means that --jobs was not given: one thread per
  // processor is used then, and the icon and splash checks rely on it to tell whether the option
  // was there.
  if (error != std::errc() || end != text.data() + text.size() || jobs < 1 || jobs > MaxJobs)
    throw EUsageError("--jobs: \"" + text + "\" is not a number from 1 to " + std::to_string(MaxJobs));
  return jobs;
}

// Splits "--name=value" into name and value.
bool SplitInlineValue(const std::string& argument, std::string& name, std::string& value)
{
  // The first equals sign divides the argument, so "--name=a=b" gives the name "--name" and the
  // value "a=b".
  const auto equals = argument.find('=');
  // Only arguments with two dashes are split. A file called "a=b.png" stays whole, and so does
  // "-j=4". On false, name and value are left as the caller set them.
  if (argument.rfind("--", 0) != 0 || equals == std::string::npos)
    return false;
  name = argument.substr(0, equals);
  // The value may be empty, as in "--splash=". Whether that is allowed is up to the option's own
  // check.
  value = argument.substr(equals + 1);
  return true;
}

// An icon set: one image and the project; the size is the foreground's in dp.
TCliOptions CheckIconOptions(TCliOptions options, std::vector<std::string> operands)
{
  // The caller has made sure that Icon is set. From here on, launcher decides which options are
  // refused, since a notification icon takes far fewer of them.
  const bool launcher = *options.Icon == ikLauncher;
  if (operands.size() != 2)
    throw EUsageError(launcher ? "--launcher takes one FOREGROUND image and the PROJECT"
                               : "--notification takes one SOURCE image and the PROJECT");
  // Units starts out as inches, so its value alone cannot show whether the user asked for them.
  // UnitsGiven can: "--unit in" is refused here, while leaving --unit out is fine.
  if (options.UnitsGiven && options.Units != ukDp)
    throw EUsageError("--unit: an icon's size is in dp");
  // These are optionals, so the test is whether the option was given, not what it holds. An option
  // that would have no effect is an error and is not silently ignored.
  if (!launcher && (options.Background || options.Monochrome || options.IconSize))
    throw EUsageError("--background, --monochrome and --size are for --launcher");
  if (!launcher && (options.LegacyShape || options.LegacyBackground || options.NoLegacy || options.NoRound ||
                    options.NoPlayStore))
    throw EUsageError("--legacy-shape, --legacy-background, --no-legacy, --no-round and --no-playstore are for "
                      "--launcher");
  if (options.LegacyBackground && !IsIconColour(*options.LegacyBackground))
    throw EUsageError("--legacy-background: \"" + *options.LegacyBackground + "\" is not a colour #RRGGBB");
  // A background may be a colour or an image, and a leading # decides which. "#12" is therefore
  // reported as a bad colour, while "back.png" passes on as an image without being opened here.
  if (options.Background && options.Background->starts_with("#") && !IsIconColour(*options.Background))
    throw EUsageError("--background: \"" + *options.Background + "\" is not a colour #RRGGBB");
  if (options.Monochrome && options.Monochrome->empty())
    throw EUsageError("--monochrome needs auto, none or an image");
  if (options.Vector && !options.SourceSet.empty())
    throw EUsageError("--format vector writes main's drawable/: --source-set does not apply");
  // ParseCommandLine sets Create along with --source-set. It has to be cleared before the next
  // check, which would otherwise report a --create that the user never typed.
  if (!options.SourceSet.empty())
    options.Create = false;  // an icon set makes its folders, a new source set's too
  // Each of the three differs from its default only when its option was given: the kind for
  // --mipmap, Create for --create without a source set, and Jobs for --jobs.
  if (options.Create || options.Folders.Kind != fkDrawable || options.Jobs != 0)
    throw EUsageError("--mipmap, --create and --jobs do not apply to icon sets");
  // The rule is for launcher icons only. A notification icon may combine --trim with --format
  // vector as far as this function is concerned.
  if (options.Vector && launcher && options.Trim)
    throw EUsageError("--trim cuts a bitmap's clear margin: it does not apply to --format vector");
  if (options.Vector && !options.Folders.Qualifiers.Empty())
    throw EUsageError("--format vector writes main's drawable/: --night and --qualifier do not apply");
  if (!launcher && (options.Platforms || options.IosSizes))
    throw EUsageError("--platforms and --ios-sizes are for --launcher");
  // Sources and Source are both filled, so code that goes through the list and code that works on
  // the one source see the same image.
  options.Sources = {operands[0]};
  options.Source = operands[0];
  options.Project = operands[1];
  return options;
}

// A splash screen: the logo (given as --splash=LOGO, or the first of two
// operands) and the project; the size is the logo's in dp.
TCliOptions CheckSplashOptions(TCliOptions options, std::vector<std::string> operands)
{
  // An empty Splash means that the option stood without "=LOGO", so the logo has to come from the
  // operands. A bare "--splash" and "--splash=" end up the same.
  const bool logoGiven = !options.Splash->empty();
  // With "--splash=logo.svg app" one operand is expected, and with "--splash logo.svg app" two.
  // The count is tested first, so front() is reached only when there are two operands to look at.
  if (operands.size() != (logoGiven ? 1U : 2U) || (!logoGiven && operands.front().empty()))
    throw EUsageError("--splash takes one LOGO image and the PROJECT");
  if (!logoGiven)
    options.Splash = operands.front();
  if (options.Icon)
    throw EUsageError("--splash excludes --launcher and --notification");
  if (options.UnitsGiven && options.Units != ukDp)
    throw EUsageError("--unit: the splash screen's logo size is in dp");
  if (options.IconSizePercent)
    throw EUsageError("--size: the splash screen's logo size is in dp");
  // Both colours go through one loop, paired with the option's name for the message. Unlike a
  // launcher icon's background, these must be colours: a value without # is refused and not taken
  // for an image.
  for (const auto& [option, colour] : {std::pair{"--background", options.Background},
                                       std::pair{"--icon-background", options.IconBackground}})
    if (colour && !IsIconColour(*colour))
      throw EUsageError(std::string(option) + ": \"" + *colour + "\" is not a colour #RRGGBB");
  if (options.Branding && options.Branding->empty())
    throw EUsageError("--branding needs an image");
  if (options.Trim && options.Vector)
    throw EUsageError("--trim cuts a bitmap logo's margin; a vector logo is converted as it is");
  if (options.Platforms || options.IosSizes)
    throw EUsageError("--platforms and --ios-sizes are for --launcher");
  if (options.Monochrome || options.LegacyShape || options.LegacyBackground || options.NoLegacy || options.NoRound ||
      options.NoPlayStore)
    throw EUsageError("--monochrome, --legacy-shape, --legacy-background, --no-legacy, --no-round and "
                      "--no-playstore are for --launcher");
  // Here Create counts only when there is no source set, because --source-set turns it on by
  // itself. The icon check reaches the same result by clearing the flag first.
  if (options.Folders.Kind != fkDrawable || options.Jobs != 0 || (options.Create && options.SourceSet.empty()))
    throw EUsageError("--mipmap, --create and --jobs do not apply to a splash screen");
  // By now Splash holds the logo in either form of the command, so the source can be taken from it
  // without asking again where it came from.
  options.Source = *options.Splash;
  options.Sources = {options.Source};
  // The project is the last operand in both forms, whether there are one or two.
  options.Project = operands.back();
  return options;
}

// One option as the parsers see it: its name, whether "=value" came with
// it, and its value, taken on demand from "=value" or the next argument.
struct TOption {
  // Name and Value refer to locals of one turn of the loop in WalkArguments, so a callback must
  // copy what it keeps and must not store the TOption.
  const std::string& Name;
  // Callbacks require this to be false for an option that takes no value. "--trim=1" then matches
  // no branch and is reported as an unknown option.
  bool InlineValue;
  // Call this at most once for an option, and only if it takes a value. When the value is the next
  // argument, each call uses up one more argument.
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
    // The name starts as the whole argument, which is what remains when there is no "=value" to
    // split off.
    std::string name = arguments[i];
    std::string value;
    // optionsEnded is tested first, so that after "--" an argument such as "--a=b" is kept whole
    // as an operand.
    const bool inlineValue = !optionsEnded && SplitInlineValue(arguments[i], name, value);
    // The value is fetched only when the callback asks, because the walker does not know which
    // options take one. Given "--trim a.png", nothing asks and a.png stays an operand.
    const std::function<std::string()> takeValue = [&]() -> std::string {
      if (inlineValue)
        return value;
      if (i + 1 >= arguments.size())
        throw EUsageError(name + " needs a value");
      // This advances the loop's own index, so the loop will not visit the value again. The
      // argument is taken as it stands, even with a leading dash: "--name --trim" sets the name to
      // "--trim".
      return arguments[++i];
    };
    // Copied before the callback can move i, so the message for an unknown option shows the
    // argument as typed, with its "=value". An empty argument and a lone "-" count as operands.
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
  // The message is built from the AuditRules table, so a rule added there appears in it without a
  // change here. The ids are joined as "a, b, c".
  if (!FindAuditRule(text)) {
    std::string rules;
    for (const TAuditRule& rule : AuditRules)
      rules += (rules.empty() ? "" : ", ") + std::string(rule.Id);
    throw EUsageError("--rule: \"" + text + "\" is not a rule; the rules are " + rules);
  }
  return text;
}

TAuditSeverity ParseFailOnOption(const std::string& text)
{
  if (text == "error")
    return TAuditSeverity::Error;
  if (text == "warning")
    return TAuditSeverity::Warning;
  if (text == "note")
    return TAuditSeverity::Note;
  throw EUsageError("--fail-on: \"" + text + "\" is none of error, warning and note");
}

std::string ParseFileOption(const std::string& option, const std::string& text)
{
  // Baseline and WriteBaseline mean "not used" when empty, so an empty file name must be an error
  // and not switch the option off unnoticed.
  if (text.empty())
    throw EUsageError(option + " needs a file name");
  return text;
}

// "check [--json | --sarif] [--rule RULE]... [--module NAME] PROJECT" and
// "fill [--dry-run] [--replace] [--module NAME] PROJECT".
TCliOptions ParseProjectCommand(TCliAction action, const std::vector<std::string>& arguments)
{
  TCliOptions options;
  options.Action = action;
  // Taken from the parameter and not from options.Action, which --help may overwrite during the
  // walk. The options after --help are thus still read by the rules of the same command.
  const bool check = action == TCliAction::Check;
  const std::string command = check ? "check" : "fill";
  std::vector<std::string> operands;
  // Kept apart until the walk is done, so that --json with --sarif is noticed in either order.
  // Writing straight to Report would let the later one win.
  bool json = false;
  bool sarif = false;
  // The walk starts at 1 to step over the command word. Most branches also test check, so an
  // option of the other command falls through to false: "fill --json" gives "fill: unknown option
  // --json".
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
    else if (check && name == "--fail-on")
      options.FailOn = ParseFailOnOption(option.Value());
    else if (check && name == "--baseline")
      options.Baseline = ParseFileOption("--baseline", option.Value());
    else if (check && name == "--write-baseline")
      options.WriteBaseline = ParseFileOption("--write-baseline", option.Value());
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
  // Returns before the operands are counted, so "check --help" works without a project. A bad
  // option on the same line has already thrown during the walk.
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
  // The command word counts only as the very first argument. In "--quiet check app" the word check
  // is an ordinary operand and becomes a source image's path.
  if (!Arguments.empty() && (Arguments[0] == "check" || Arguments[0] == "fill"))
    return ParseProjectCommand(Arguments[0] == "check" ? TCliAction::Check : TCliAction::Fill, Arguments);
  TCliOptions options;
  // Only collected here. OrderQualifiers needs the full list to put them in order, so it is called
  // once after the walk.
  std::vector<std::string> qualifiers;  // --night and --qualifier, as given
  std::vector<std::string> operands;
  WalkArguments(Arguments, 0, operands, [&](const TOption& option) {
    const std::string& name = option.Name;
    const bool flag = !option.InlineValue;
    if (name == "--size") {
      std::string value = option.Value();
      // Assigned each time, so with a repeated --size the last one decides: "--size 50% --size 40"
      // leaves no percentage behind.
      options.IconSizePercent = value.ends_with('%');
      if (options.IconSizePercent)
        value.pop_back();
      // The number goes to two places. Size has a default and serves plain copies, while IconSize
      // stays unset unless --size was given, which lets the icon and splash paths use their own
      // default. "50%" stores 50 in both, with IconSizePercent set.
      options.IconSize = options.Size = ParseSizeOption(value);
    } else if (name == "--trim" && flag)
      options.Trim = true;
    else if (name == "--legacy-shape")
      options.LegacyShape = ParseLegacyShapeOption(option.Value());
    else if (name == "--legacy-background")
      options.LegacyBackground = option.Value();
    else if (name == "--no-legacy" && flag)
      options.NoLegacy = true;
    else if (name == "--no-round" && flag)
      options.NoRound = true;
    else if (name == "--no-playstore" && flag)
      options.NoPlayStore = true;
    else if (name == "--platforms") {
      // ParseAppPlatforms reports a bad list with std::invalid_argument, which callers that expect
      // EUsageError would not catch. A missing value throws EUsageError already and passes through
      // this handler untouched.
      try {
        options.Platforms = ParseAppPlatforms(option.Value());
      } catch (const std::invalid_argument& error) {
        throw EUsageError(std::string("--platforms: ") + error.what());
      }
    } else if (name == "--ios-sizes" && flag)
      options.IosSizes = true;
    else if (name == "--unit") {
      options.Units = ParseUnitOption(option.Value());
      // Recorded separately because "--unit in" leaves Units at its default value.
      options.UnitsGiven = true;
    } else if ((name == "--launcher" || name == "--notification") && flag) {
      const TIconKind kind = name == "--launcher" ? ikLauncher : ikNotification;
      // Repeating the same option is harmless; only the other kind is an error. It is checked here
      // because Icon holds a single value and would forget the first.
      if (options.Icon && *options.Icon != kind)
        throw EUsageError("--launcher and --notification exclude each other");
      options.Icon = kind;
    } else if (name == "--background")
      options.Background = option.Value();
    else if (name == "--splash")  // its LOGO as "=LOGO" or the first operand
      options.Splash = option.InlineValue ? option.Value() : std::string();
    else if (name == "--icon-background")
      options.IconBackground = option.Value();
    else if (name == "--branding")
      options.Branding = option.Value();
    else if (name == "--monochrome")
      options.Monochrome = option.Value();
    else if (name == "--name")
      options.Name = option.Value();
    else if (name == "--module")
      options.Module = ParseModuleOption(option.Value());
    else if (name == "--mipmap" && flag)
      options.Folders.Kind = fkMipmap;
    else if (name == "--source-set") {
      options.SourceSet = ParseSourceSetOption(option.Value());
      // Set as a side effect, so the later checks that refuse --create have to allow for a source
      // set.
      options.Create = true;  // a new source set has no density folders yet
    }
    else if (name == "--night" && flag)
      qualifiers.push_back("night");
    else if (name == "--qualifier")
      qualifiers.push_back(option.Value());
    else if (name == "--create" && flag)
      options.Create = true;
    else if (name == "--dry-run" && flag)
      options.DryRun = true;
    else if (name == "--replace" && flag)
      options.Replace = true;
    else if (name == "--format") {
      const std::string format = option.Value();
      // Written on each --format, so the last one wins: "--format vector --format png" ends as
      // PNG. With vector, Format.Format keeps its earlier value, and Vector is the flag to ask.
      options.Vector = format == "vector";
      if (!options.Vector)
        options.Format.Format = ParseFormatOption(format);
    }
    else if (name == "--quality")
      options.Format.Quality = ParseQualityOption(option.Value());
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
  // Help and version skip every check that follows, so they need no operands and do not mind
  // options that exclude each other.
  if (options.Action != TCliAction::Run)
    return options;
  // Done before the paths divide, because the icon, splash and vector checks all look at
  // Folders.Qualifiers.
  try {
    options.Folders.Qualifiers = OrderQualifiers(qualifiers);
  } catch (const std::invalid_argument& error) {
    throw EUsageError(std::string("--qualifier: ") + error.what());
  }
  // Only WebP has a lossy form; wherever --format stands.
  if (options.Format.Quality != 0 && options.Format.Format != ifWebp)
    throw EUsageError("--quality makes lossy WebP: it needs --format webp");
  // The splash screen is tested ahead of the icon sets, so "--splash --launcher" reaches
  // CheckSplashOptions, which reports the conflict. The tests below this line can rely on there
  // being no splash screen.
  if (options.Splash)
    return CheckSplashOptions(std::move(options), std::move(operands));
  if (options.IconBackground || options.Branding)
    throw EUsageError("--icon-background and --branding are for --splash");
  // What follows is for plain copies only, and the remaining checks refuse the options that belong
  // to icon sets.
  if (options.Icon)
    return CheckIconOptions(std::move(options), std::move(operands));
  // Create is refused here even when --source-set was what turned it on; the message names both
  // options.
  if (options.Vector && (options.Folders.Kind != fkDrawable || !options.Folders.Qualifiers.Empty() ||
                         !options.SourceSet.empty() || options.Create))
    throw EUsageError(
        "--format vector writes main's drawable/: --mipmap, --night, --qualifier, --source-set and --create do not apply");
  if (options.Background || options.Monochrome)
    throw EUsageError("--background and --monochrome apply to --launcher and --notification");
  if (options.IconSizePercent)
    throw EUsageError("--size: a percentage is of a launcher icon's layer (--launcher)");
  if (options.Platforms || options.IosSizes)
    throw EUsageError("--platforms and --ios-sizes are for --launcher");
  if (options.Trim || options.LegacyShape || options.LegacyBackground || options.NoLegacy || options.NoRound ||
      options.NoPlayStore)
    throw EUsageError("--trim, --legacy-shape, --legacy-background, --no-legacy, --no-round and --no-playstore are "
                      "for icon sets");
  // Clamped to the unit's range, wherever --unit stands.
  options.Size = NormalizeSize(options.Size, options.Units).Value;
  // One source and the project are the least a run needs. The check also makes back(), pop_back()
  // and front() below valid, since one source is left after the project is removed.
  if (operands.size() < 2)
    throw EUsageError("expected a source PNG and a project folder");
  // The last operand is the project and the rest are sources in the order given: "a.png b.png app"
  // gives the sources a.png and b.png and the project app.
  options.Project = operands.back();
  operands.pop_back();
  options.Sources = std::move(operands);
  // Source starts as the first of the list, and the others are found in Sources.
  options.Source = options.Sources.front();
  return options;
}

// The text is written by hand and not derived from the parsers. A new option, default, range or
// audit rule has to be added here too, or the help will no longer match what ParseCommandLine
// accepts.
std::string UsageText()
{
  // Adjacent literals join into one string with nothing between them, so each line carries its own
  // line feed.
  return "Usage: quillfen-cli [OPTION...] SOURCE... PROJECT\n"
         "       quillfen-cli --launcher [OPTION...] FOREGROUND PROJECT\n"
         "       quillfen-cli --notification [--name NAME] SOURCE PROJECT\n"
         "       quillfen-cli --splash [OPTION...] LOGO PROJECT\n"
         "       quillfen-cli check [--json | --sarif] [--rule RULE]...\n"
         "                          [--fail-on error|warning|note] [--baseline FILE]\n"
         "                          [--write-baseline FILE] [--module NAME] PROJECT\n"
         "       quillfen-cli fill [--dry-run] [--replace] [--module NAME] PROJECT\n"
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
         "  --night          write into the night folders (drawable-night-hdpi)\n"
         "  --qualifier Q    put the qualifier Q (ldrtl, land, v31, ...) into each\n"
         "                   folder's name, in the order Android requires; with\n"
         "                   --launcher or --notification, a variant of the icon set\n"
         "  --create         make the mdpi to xxxhdpi folders when the resources folder\n"
         "                   has no density folder of the kind\n"
         "  --module NAME    write into the Gradle module NAME (NAME/src/main/res)\n"
         "  --source-set NAME\n"
         "                   write into the module's source set NAME (src/NAME/res,\n"
         "                   a flavour or build type), made with its folders if missing\n"
         "  --name NAME      write the copies as NAME (the format's extension added\n"
         "                   when missing) instead of the source's file name; needed\n"
         "                   when SOURCE is a pipe\n"
         "  --format png|webp|vector\n"
         "                   the copies' format (default png); WebP copies are lossless\n"
         "                   unless --quality is given, and need the module's minSdk at\n"
         "                   18 or above (21 assumed when its build file does not say);\n"
         "                   vector turns an SVG into one drawable/NAME.xml, the size its\n"
         "                   width (160 dp to the inch), checked to draw like the SVG\n"
         "  --quality N      lossy WebP of quality N, 1 to 100 (needs --format webp)\n"
         "  --replace        remove the other files of a copy's resource name in its\n"
         "                   folder (ic_launcher.webp beside ic_launcher.png), which\n"
         "                   Android's build would refuse; without it they stop the run;\n"
         "                   the same for an icon set's files\n"
         "  --dry-run        print the sizes and the files that would be written\n"
         "\n"
         "  --launcher       make a launcher icon from FOREGROUND: adaptive layers\n"
         "                   (mipmap-anydpi-v26), legacy icons and the Play Store icon\n"
         "  --background COLOR|IMAGE  its background: #RRGGBB (default #FFFFFF) or an image\n"
         "  --monochrome auto|none|IMAGE  its themed layer (default auto: the foreground's\n"
         "                   shape)\n"
         "                   --size N is then the foreground's larger side, 8 to 108 dp\n"
         "                   (default 66) or N% of the layer's 108 dp, and --name NAME\n"
         "                   the icon's (default ic_launcher);\n"
         "                   --format webp makes its bitmaps WebP (the Play Store icon\n"
         "                   stays PNG); --format vector writes the foreground and\n"
         "                   monochrome layers as drawable/NAME_foreground.xml and\n"
         "                   NAME_monochrome.xml from an SVG or a vector drawable\n"
         "  --legacy-shape square|rounded-square|circle|none\n"
         "                   the legacy icon's shape (default rounded-square); none\n"
         "                   is the foreground alone on a clear square\n"
         "  --legacy-background COLOR  #RRGGBB behind the legacy icons (default: the\n"
         "                   layers' background)\n"
         "  --no-legacy      no legacy icons, even below minSdk 26 (those in the project\n"
         "                   stay)\n"
         "  --no-round       no round icon (ic_launcher_round)\n"
         "  --no-playstore   no Play Store icon\n"
         "  --platforms LIST android, ios and web, comma-separated (default: every\n"
         "                   platform PROJECT has): a cross-platform root's iOS app\n"
         "                   icon (ios/.../AppIcon.appiconset) and web app icons (beside\n"
         "                   web/manifest.json) from the same images\n"
         "  --ios-sizes      the iOS icon as the full list of sizes older Xcode wants,\n"
         "                   not the single 1024 x 1024 icon\n"
         "  --notification   make a status-bar icon from SOURCE: 24 dp, white with the\n"
         "                   source's alpha, in drawable-mdpi to drawable-xxxhdpi\n"
         "  --splash LOGO    make an Android 12 splash screen: LOGO on a 288 dp canvas\n"
         "                   inside the 192 dp circle the system keeps (240 and 160 dp\n"
         "                   with --icon-background), in drawable-mdpi to -xxxhdpi as\n"
         "                   NAME.png (default splash), or one drawable/NAME.xml with\n"
         "                   --format vector; the colours in values/NAME_colors.xml;\n"
         "                   drawable/NAME_window.xml, the window background before\n"
         "                   Android 12; the theme items to set are printed.\n"
         "                   --background COLOR is the window's (default #FFFFFF),\n"
         "                   --size N the logo's larger side, 8 to 288 dp (default:\n"
         "                   as large as the circle holds it), --night the night\n"
         "                   variant\n"
         "  --icon-background COLOR  splash: #RRGGBB circle behind the logo\n"
         "  --branding IMAGE splash: image at the bottom, 200 x 80 dp (NAME_branding)\n"
         "  --trim           icon sets: cut the source's fully transparent margin before\n"
         "                   sizing it\n"
         "  -j, --jobs N     make N sources at the same time (default: one per processor)\n"
         "  -0, --null       end each written path with NUL instead of a line feed\n"
         "  -q, --quiet      show no progress, and no notes on densities without a\n"
         "                   folder or copies larger than the source\n"
         "  -h, --help       show this text\n"
         "  --version        show the version\n"
         "\n"
         "check reads every drawable and mipmap folder of the resources of PROJECT's\n"
         "modules (or of the one --module names) and reports what breaks the build,\n"
         "shows wrongly or lacks a density, one finding a line as\n"
         "PATH: SEVERITY: RULE: message, PATH from PROJECT (the folders it read go to\n"
         "standard error). fill makes each missing density copy from the resource's\n"
         "highest-density copy, never larger than it, and a one-density bitmap's\n"
         "lower densities.\n"
         "\n"
         "  --json           check: the findings as one JSON array\n"
         "  --sarif          check: the findings as a SARIF 2.1.0 log\n"
         "  --rule RULE      check: report only RULE (repeatable): missing-density,\n"
         "                   one-density, missing-density-folder, size-mismatch,\n"
         "                   conflict, invalid-name, nine-patch, unused, no-monochrome,\n"
         "                   wrong-format, bitmap-in-default, webp-unsupported,\n"
         "                   vector-and-bitmap, nodpi-and-density, duplicate-config,\n"
         "                   notification-colours, invalid-vector-path, clipped-by-mask,\n"
         "                   missing-default, qualified-densities, qualified-size;\n"
         "                   a root's iOS app icon set: ios-contents-invalid,\n"
         "                   ios-icon-missing-1024, ios-icon-missing-file,\n"
         "                   ios-icon-size, ios-icon-alpha; a root's web app:\n"
         "                   web-manifest-invalid, web-icon-missing, web-icon-size,\n"
         "                   web-maskable-clipped\n"
         "  --fail-on SEVERITY  check: the findings that give status 1: error,\n"
         "                   warning (the default: errors and warnings), or note (all)\n"
         "  --baseline FILE  check: report only findings that FILE does not record\n"
         "  --write-baseline FILE  check: record today's findings in FILE (status 0)\n"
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
