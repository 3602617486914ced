#include "tests/support/Aapt2.h"

#include "tests/support/TempDir.h"

#include <cstdlib>

namespace quillfen::test {
namespace {

std::string Quoted(const std::string& path)
{
  std::string quoted = "'";
  for (char c : path)
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

bool Aapt2Available()
{
  return std::system("command -v aapt2 >/dev/null 2>&1") == 0;
}

std::string Aapt2Refusal(const std::string& Drawable)
{
  TTempDir dir;
  const std::string log = dir / "aapt2.log";
  const std::string command =
      "aapt2 compile -o " + Quoted(dir.Path()) + " " + Quoted(Drawable) + " >" + Quoted(log) + " 2>&1";
  if (std::system(command.c_str()) == 0)
    return {};
  const std::string complaint = ReadFileBytes(log);
  return complaint.empty() ? "aapt2 failed" : complaint;
}

}  // namespace quillfen::test
