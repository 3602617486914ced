// File names on a terminal: control characters and bytes that are not UTF-8
// are quoted as ls quotes them, and bash reads each quoting back to the name.
#include "strings/ShellQuote.h"

#include <array>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>

namespace quillfen {
namespace {

// What bash prints for `printf %s QUOTED`.
std::string BashReads(const std::string& quoted)
{
  const std::string script = "printf %s " + quoted;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(("bash -s <<'END_OF_NAME'\n" + script + "\nEND_OF_NAME\n").c_str(), "r"),
                                             ::pclose);
  std::string out;
  std::array<char, 256> buffer{};
  for (std::size_t got; pipe && (got = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0;)
    out.append(buffer.data(), got);
  return out;
}

TEST(ShellQuote, OnlyNamesThatWouldActOnTheTerminalAreQuoted)
{
  const struct {
    std::string Name;
    std::string Shown;
  } cases[] = {
      {"icon.png", "icon.png"},
      {"my icon's copy.png", "my icon's copy.png"},  // printable: as it is
      {"caf\xc3\xa9 \xe2\x98\x95.png", "caf\xc3\xa9 \xe2\x98\x95.png"},
      {"a\x1b[2Jb.png", "'a'$'\\033''[2Jb.png'"},
      {"two\nlines.png", "'two'$'\\n''lines.png'"},
      {"\t\r.png", "''$'\\t\\r''.png'"},
      {"\x1b'x", "''$'\\033'\\''x'"},
      {"end\x7f", "'end'$'\\177'"},
      {"it's\n", "'it'\\''s'$'\\n'"},
      {"\xff\xfe.png", "''$'\\377\\376''.png'"},                   // not UTF-8
      {"over\xc0\xaflong", "'over'$'\\300\\257''long'"},       // an overlong "/"
      {"c1\xc2\x9b", "'c1'$'\\302\\233'"},                      // U+009B, a C1 control
      {"cut\xe2\x98", "'cut'$'\\342\\230'"},                    // a sequence cut short
      {"sur\xed\xa0\x80", "'sur'$'\\355\\240\\200'"},           // a surrogate
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Shown);
    EXPECT_EQ(ShellQuoted(c.Name), c.Shown);
    EXPECT_EQ(NeedsShellQuoting(c.Name), c.Name != c.Shown);
    EXPECT_EQ(QuotedName(c.Name), c.Name != c.Shown ? c.Shown : "\"" + c.Name + "\"");
    if (c.Name != c.Shown) {
      EXPECT_EQ(BashReads(c.Shown), c.Name);
    }
  }
}

}  // namespace
}  // namespace quillfen
