// The rules of one file at a time: its name, its content against its
// extension, a nine-patch's frame, what the module's oldest devices cannot
// decode or parse, and an adaptive icon's layers.
#include "audit/AuditContext.h"
#include "audit/Rules.h"

#include "android/MinSdk.h"
#include "android/NinePatch.h"
#include "android/ResourceFiles.h"
#include "android/ResourceName.h"
#include "android/XmlScan.h"

#include <algorithm>

namespace quillfen {
namespace {

// Numbers in exponent form ("1e-5") or without a leading digit (".5") make
// the path parser of devices before Android 7.0 fail.
std::string_view NumberAround(std::string_view path, std::size_t at)
{
  const auto part = [](char c) { return (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '-' || c == '+'; };
  std::size_t first = at;
  // A minus can start the next number in path data without a separator, so the walk back stops
  // behind one: for the e of "10-2e5" the result is "2e5", not "10-2e5".
  while (first > 0 && part(path[first - 1]) && path[first - 1] != '-')
    --first;
  std::size_t end = at + 1;
  // Going forward a minus is taken, or "1e-5" would end at its e. The limit of 24 characters keeps
  // the text quoted in a finding short.
  while (end < path.size() && part(path[end]) && end - first < 24)
    ++end;
  return path.substr(first, end - first);
}

// Stops at the first number the older parser rejects and returns words that fit into the finding's
// sentence; empty when there is none.
std::string PathNumberFault(std::string_view path)
{
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  for (std::size_t at = 0; at < path.size(); ++at) {
    const char c = path[at];
    const bool afterDigit = at > 0 && digit(path[at - 1]);
    const bool beforeDigit = at + 1 < path.size() && (digit(path[at + 1]) || path[at + 1] == '-' || path[at + 1] == '+');
    // In "1e-5" the 1 satisfies afterDigit and the minus satisfies beforeDigit.
    if ((c == 'e' || c == 'E') && afterDigit && beforeDigit)
      return "the exponent in \"" + std::string(NumberAround(path, at)) + "\"";
    // beforeDigit accepts a sign too, so the point looks for a digit itself: "M.5" is caught,
    // while in "0.5" the 0 before the point clears it.
    if (c == '.' && !afterDigit && at + 1 < path.size() && digit(path[at + 1]))
      return "\"" + std::string(NumberAround(path, at)) + "\" without a digit before its point";
  }
  return {};
}

}  // namespace

// The names are views into Text, which must outlive them. A name with no delimiter after it runs
// to the end of Text.
std::vector<std::string_view> ElementNames(std::string_view Text)
{
  std::vector<std::string_view> names;
  for (std::size_t at = Text.find('<'); at != std::string_view::npos; at = Text.find('<', at + 1)) {
    // The search goes on from the comment's end, so tags inside it do not count:
    // "<a><!--<b>--><c/>" gives a and c.
    if (Text.substr(at, 4) == "<!--")
      at = Text.find("-->", at);
    else if (at + 1 < Text.size() && Text[at + 1] != '?' && Text[at + 1] != '!' && Text[at + 1] != '/')
      names.push_back(Text.substr(at + 1, Text.find_first_of(" \t\r\n/>", at + 1) - at - 1));
    // An unclosed comment leaves at as npos, and npos + 1 wraps to 0: without this break the loop
    // would start over from the beginning and never end.
    if (at == std::string_view::npos)
      break;
  }
  return names;
}

// The first start tag is the root. An empty Xml has no names and gives false, as when AskUnused
// passes the Head of a bitmap, which is not kept.
bool IsAdaptiveIcon(std::string_view Xml)
{
  const std::vector<std::string_view> names = ElementNames(Xml);
  return !names.empty() && names.front() == "adaptive-icon";
}

void AskInvalidName(TAuditContext& Context)
{
  for (const TAuditFile& file : Context.Files())
    if (const std::string fault = ResourceNameFault(file.Name()); !fault.empty())
      Context.Add("invalid-name", file.Shown, fault);
}

// The rules below that ask Sound pass over a file reported here, so its content brings no further
// findings from them.
void AskWrongFormat(TAuditContext& Context)
{
  for (const TAuditFile& file : Context.Files())
    if (std::string fault = Context.FormatFault(file); !fault.empty())
      Context.Add("wrong-format", file.Shown, std::move(fault));
}

void AskNinePatch(TAuditContext& Context)
{
  for (const TAuditFile& file : Context.Files()) {
    if (file.Named != TImageFormat::Png || !IsNinePatchName(file.FileName()) || !Context.Sound(file))
      continue;
    // When the decoding fails, image is null and this rule adds nothing; error is not shown.
    std::string error;
    if (const TAlphaBitmap* image = Context.NinePatchPixels(file, error))
      if (const std::optional<std::string> fault = NinePatchFault(*image))
        Context.Add("nine-patch", file.Shown, *fault);
  }
}

// Goes by extension and folder alone, without asking Sound. A folder such as drawable-night counts
// as one without density, while -nodpi is itself a density qualifier and passes.
void AskBitmapInDefault(TAuditContext& Context)
{
  for (const TAuditFile& file : Context.Files())
    if (file.Bitmap() && !HasDensityQualifier(file.Folder()))
      Context.Add("bitmap-in-default", file.Shown,
                  "a bitmap in a folder without density, which Android scales as mdpi: move it to a density folder, or "
                  "to " + file.Type() + "-nodpi to keep it unscaled");
}

void AskWebpUnsupported(TAuditContext& Context)
{
  for (const TAuditFile& file : Context.Files()) {
    if (file.Named != TImageFormat::WebP || file.WebpApi == 0 || !Context.Sound(file))
      continue;
    // With a known minimum the folder decides, not the module alone: if WebpApi is 18, a file in a
    // folder read from API 21 passes and one read from 16 is reported.
    if (!Context.MinSdk().Known())
      Context.Add("webp-unsupported", file.Shown, WebpUnsupportedCause(Context.MinSdk()));
    else if (Context.LowestApi(file.Folder()) < file.WebpApi)
      Context.Add("webp-unsupported", file.Shown,
                  std::string(file.WebpApi == WebpMinSdk ? "lossless or transparent WebP" : "WebP") + " needs API level " +
                      std::to_string(file.WebpApi) + " (Android " + AndroidVersionName(file.WebpApi) + "); " +
                      Context.MinSdkText());
  }
}

void AskInvalidVectorPath(TAuditContext& Context)
{
  // API level 24 is Android 7.0; a folder that only such devices read needs no check.
  constexpr int ParsesAnyNumber = 24;
  for (const TAuditFile& file : Context.Files()) {
    if (file.Named != TImageFormat::Xml || file.Head.empty() || !Context.Sound(file) ||
        Context.LowestApi(file.Folder()) >= ParsesAnyNumber)
      continue;
    // Keeps the first fault over all tags, so a file gets one finding however many of its paths
    // are at fault.
    std::string fault;
    ScanStartTags(file.Head, [&](std::string_view, const TXmlAttributes& attributes) {
      const std::string* path = FindAttribute(attributes, "android:pathData");
      if (path && fault.empty())
        fault = PathNumberFault(*path);
    });
    if (!fault.empty())
      Context.Add("invalid-vector-path", file.Shown,
                  "pathData holds " + fault + ", which devices before Android 7.0 cannot parse; " + Context.MinSdkText());
  }
}

// An adaptive icon (its root element) without a <monochrome> layer.
void AskNoMonochrome(TAuditContext& Context)
{
  for (const TAuditFile& file : Context.Files()) {
    if (file.Named != TImageFormat::Xml || !Context.Sound(file) || !IsAdaptiveIcon(file.Head))
      continue;
    // The names carry no depth, so a monochrome element anywhere in Head counts as the layer.
    const std::vector<std::string_view> names = ElementNames(file.Head);
    if (std::find(names.begin(), names.end(), "monochrome") == names.end())
      Context.Add("no-monochrome", file.Shown,
                  "an adaptive icon without a <monochrome> layer: no themed icon on Android 13 and later");
  }
}

}  // namespace quillfen
