/*
 * Runs aapt2 through the shell and turns its verdict into text: empty when it accepts, otherwise
 * what it printed. Compile and link commands go through Complaint, with a log in a temporary
 * folder made for the call. Linking compiles the resources, then the overlay if there is one, and
 * links them with a small manifest, returning at the first step refused.
 */
#include "tests/support/Aapt2.h"

#include "tests/support/TempDir.h"

#include <cstdlib>
#include <sys/stat.h>

namespace quillfen::test {
namespace {

// Inside single quotes the shell takes everything literally but the quote itself, so a'b becomes
// 'a'\''b'.
std::string Quoted(const std::string& path)
{
  std::string quoted = "'";
  for (char c : path)
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Runs Command with its output into Log: empty when it succeeds, else what it said.
std::string Complaint(const std::string& command, const std::string& log)
{
  if (std::system((command + " >" + Quoted(log) + " 2>&1").c_str()) == 0)
    return {};
  const std::string complaint = ReadFileBytes(log);
  // A command that fails without a word must not return the empty text, which means success.
  return complaint.empty() ? "aapt2 failed" : complaint;
}

}  // namespace

bool Aapt2Available()
{
  return std::system("command -v aapt2 >/dev/null 2>&1") == 0;
}

bool Aapt2LinkAvailable()
{
  struct stat info {};
  return Aapt2Available() && ::stat(FrameworkResources, &info) == 0;
}

std::string Aapt2Refusal(const std::string& Drawable)
{
  TTempDir dir;
  return Complaint("aapt2 compile -o " + Quoted(dir.Path()) + " " + Quoted(Drawable), dir / "aapt2.log");
}

std::string Aapt2LinkRefusal(const std::string& Resources, int MinSdk, std::string* Dump)
{
  return Aapt2LinkOverlayRefusal(Resources, {}, MinSdk, Dump);
}

std::string Aapt2LinkOverlayRefusal(const std::string& Resources, const std::string& Overlay, int MinSdk,
                                    std::string* Dump)
{
  TTempDir dir;
  const std::string log = dir / "aapt2.log";
  const std::string compiled = dir / "compiled.zip";
  if (std::string refusal = Complaint("aapt2 compile --dir " + Quoted(Resources) + " -o " + Quoted(compiled), log);
      !refusal.empty())
    return refusal;
  std::string overlay;
  if (!Overlay.empty()) {
    const std::string overlayZip = dir / "overlay.zip";
    if (std::string refusal = Complaint("aapt2 compile --dir " + Quoted(Overlay) + " -o " + Quoted(overlayZip), log);
        !refusal.empty())
      return refusal;
    // Stays empty without an overlay, so the link command can append it either way.
    overlay = " -R " + Quoted(overlayZip);
  }
  const std::string manifest = dir / "AndroidManifest.xml";
  WriteFileBytes(manifest, "<manifest xmlns:android=\"http://schemas.android.com/apk/res/android\" "
                           "package=\"test.app\"/>\n");
  const std::string apk = dir / "app.apk";
  if (std::string refusal = Complaint("aapt2 link -I " + Quoted(FrameworkResources) + " --min-sdk-version " +
                                          std::to_string(MinSdk) + " --manifest " + Quoted(manifest) + " -o " +
                                          Quoted(apk) + " " + Quoted(compiled) + overlay,
                                      log);
      !refusal.empty())
    return refusal;
  // Reached only once the link has succeeded; after a refusal Dump keeps what it held. The log is
  // overwritten by the dump and then read back.
  if (Dump != nullptr) {
    (void)Complaint("aapt2 dump resources " + Quoted(apk), log);
    *Dump = ReadFileBytes(log);
  }
  return {};
}

}  // namespace quillfen::test
