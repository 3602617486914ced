// Runs of printable text go between single quotes; runs of other bytes go in
// $'...' with C escapes, as bash reads them back.
#include "strings/ShellQuote.h"

namespace quillfen {
namespace {

// The length of the UTF-8 sequence at Text[At] when it is a valid one that
// is not a control character; 0 otherwise.
std::size_t PrintableLength(std::string_view text, std::size_t at)
{
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80)
    return lead >= 0x20 && lead != 0x7f ? 1 : 0;
  std::size_t length = 0;
  char32_t point = 0;
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
    point = lead & 0x1f;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    point = lead & 0x0f;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    point = lead & 0x07;
  } else {
    return 0;
  }
  if (at + length > text.size())
    return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xc0) != 0x80)
      return 0;
    point = point << 6 | (byte(at + i) & 0x3f);
  }
  const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
  if (point < least[length] || point > 0x10ffff || (point >= 0xd800 && point <= 0xdfff))
    return 0;  // overlong, beyond Unicode, or a surrogate
  return point >= 0x80 && point <= 0x9f ? 0 : length;  // C1 controls
}

void AppendEscaped(std::string& out, unsigned char c)
{
  switch (c) {
  case '\a': out += "\\a"; return;
  case '\b': out += "\\b"; return;
  case '\t': out += "\\t"; return;
  case '\n': out += "\\n"; return;
  case '\v': out += "\\v"; return;
  case '\f': out += "\\f"; return;
  case '\r': out += "\\r"; return;
  default: break;
  }
  out += '\\';
  out += static_cast<char>('0' + (c >> 6));
  out += static_cast<char>('0' + (c >> 3 & 7));
  out += static_cast<char>('0' + (c & 7));
}

}  // namespace

bool NeedsShellQuoting(std::string_view Name)
{
  for (std::size_t at = 0; at < Name.size();) {
    const std::size_t length = PrintableLength(Name, at);
    if (length == 0)
      return true;
    at += length;
  }
  return false;
}

std::string ShellQuoted(std::string_view Name)
{
  if (!NeedsShellQuoting(Name))
    return std::string(Name);
  std::string out;
  enum { None, Plain, Escaped } open = None;
  const auto enter = [&](decltype(open) kind) {
    if (open == kind)
      return;
    if (open != None)
      out += '\'';
    else if (out.empty() && kind == Escaped)
      out += "''";  // as ls begins a name that starts with an escape
    out += kind == Escaped ? "$'" : "'";
    open = kind;
  };
  for (std::size_t at = 0; at < Name.size();) {
    const std::size_t length = PrintableLength(Name, at);
    if (length == 0) {
      enter(Escaped);
      AppendEscaped(out, static_cast<unsigned char>(Name[at]));
      ++at;
    } else if (Name[at] == '\'') {
      // A quote ends the quoted run and stands escaped between two.
      if (open != None)
        out += '\'';
      out += "\\'";
      open = None;
      ++at;
    } else {
      enter(Plain);
      out.append(Name.substr(at, length));
      at += length;
    }
  }
  if (open != None)
    out += '\'';
  return out;
}

std::string QuotedName(std::string_view Name)
{
  return NeedsShellQuoting(Name) ? ShellQuoted(Name) : "\"" + std::string(Name) + "\"";
}

}  // namespace quillfen
