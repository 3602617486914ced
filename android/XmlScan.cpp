/*
 * Scans XML text from front to back and reports each start tag with its decoded attributes, in
 * document order and without building a tree. ScanStartTags goes from one '<' to the next, steps
 * over comments, CDATA, processing instructions, declarations and end tags, and leaves start tags
 * to ReadStartTag, which decodes attribute values with Unescape. The helpers that move through the
 * text return the position after what they read, or npos, which ends the scan: tags reported
 * before that stand, and the caller is not told that the text broke off. FindAttribute and
 * DefinedColour then question the attributes a visitor is given.
 */
#include "android/XmlScan.h"

#include <cstdint>

namespace quillfen {
namespace {

bool IsSpace(char C) { return C == ' ' || C == '\t' || C == '\r' || C == '\n'; }

// Whatever is not a delimiter counts, so a prefixed name such as "android:color" is one name and
// UTF-8 bytes pass through.
bool IsNameChar(char C) { return !IsSpace(C) && C != '=' && C != '>' && C != '/' && C != '"' && C != '\'' && C != '<'; }

// The euro sign, 0x20AC, takes the three-byte branch and becomes E2 82 AC.
void AppendUtf8(std::string& Out, std::uint32_t Code)
{
  if (Code == 0 || Code > 0x10FFFF || (Code >= 0xD800 && Code <= 0xDFFF))
    return;  // not a character: dropped
  if (Code < 0x80) {
    Out += char(Code);
  } else if (Code < 0x800) {
    Out += char(0xC0 | (Code >> 6));
    Out += char(0x80 | (Code & 0x3F));
  } else if (Code < 0x10000) {
    Out += char(0xE0 | (Code >> 12));
    Out += char(0x80 | ((Code >> 6) & 0x3F));
    Out += char(0x80 | (Code & 0x3F));
  } else {
    Out += char(0xF0 | (Code >> 18));
    Out += char(0x80 | ((Code >> 12) & 0x3F));
    Out += char(0x80 | ((Code >> 6) & 0x3F));
    Out += char(0x80 | (Code & 0x3F));
  }
}

// Resolves the predefined entities and character references; anything else
// stays as written.
std::string Unescape(std::string_view Value)
{
  std::string out;
  for (std::size_t i = 0; i < Value.size(); ++i) {
    const std::size_t end = Value[i] == '&' ? Value.find(';', i) : std::string_view::npos;
    // The ';' may stand at most 10 places after the '&', just enough for "&#x10FFFF;", where it is
    // 9 away. An ampersand with a distant semicolon is therefore plain text.
    if (end == std::string_view::npos || end - i > 10) {
      out += Value[i];
      continue;
    }
    const std::string_view entity = Value.substr(i + 1, end - i - 1);
    static constexpr std::pair<std::string_view, char> Predefined[] = {
        {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
    bool known = false;
    for (const auto& [name, character] : Predefined)
      if (entity == name) {
        out += character;
        known = true;
      }
    if (!known && entity.size() > 1 && entity[0] == '#') {
      const bool hex = entity[1] == 'x';
      std::uint32_t code = 0;
      // "&#x;" has no digits and must not count as a reference to character 0.
      bool digits = entity.size() > (hex ? 2u : 1u);
      for (char c : entity.substr(hex ? 2 : 1)) {
        const int digit = c >= '0' && c <= '9' ? c - '0'
                          : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                        : -1;
        // Testing the code before it grows keeps it within 32 bits: at most 0x10FFFF * 16 + 15.
        if (digit < 0 || code > 0x10FFFF) {
          digits = false;
          break;
        }
        code = code * (hex ? 16 : 10) + std::uint32_t(digit);
      }
      if (digits) {
        AppendUtf8(out, code);
        // This holds even when AppendUtf8 drops the code, so "&#0;" vanishes instead of staying as
        // written.
        known = true;
      }
    }
    if (!known) {
      // Only the '&' is copied; the rest of the unknown entity follows as ordinary characters in
      // the next rounds.
      out += Value[i];
      continue;
    }
    // The loop's own step then passes the ';'. Output is not read again, so "&amp;lt;" gives
    // "&lt;" and not "<".
    i = end;
  }
  return out;
}

// Skips "<!DOCTYPE ...>" with an internal subset in brackets; the position
// after it, or npos.
std::size_t SkipDeclaration(std::string_view Text, std::size_t At)
{
  // A '>' inside the brackets ends an inner declaration only: in "<!DOCTYPE a [<!ENTITY b "c">]>"
  // the last one counts.
  int depth = 0;
  for (std::size_t i = At; i < Text.size(); ++i) {
    if (Text[i] == '[')
      ++depth;
    else if (Text[i] == ']')
      --depth;
    else if (Text[i] == '>' && depth <= 0)
      return i + 1;
  }
  return std::string_view::npos;
}

std::size_t SkipPast(std::string_view Text, std::size_t At, std::string_view End)
{
  const std::size_t found = Text.find(End, At);
  return found == std::string_view::npos ? found : found + End.size();
}

// Reads the start tag at Text[At] == '<'; the position after it, or npos.
std::size_t ReadStartTag(std::string_view Text, std::size_t At, std::string& Name, TXmlAttributes& Attributes)
{
  std::size_t i = At + 1;
  const std::size_t nameStart = i;
  while (i < Text.size() && IsNameChar(Text[i]))
    ++i;
  Name.assign(Text.substr(nameStart, i - nameStart));
  // The caller passes the same list for every tag, so the previous tag's attributes have to go.
  Attributes.clear();
  while (i < Text.size()) {
    while (i < Text.size() && IsSpace(Text[i]))
      ++i;
    if (i >= Text.size())
      break;
    if (Text[i] == '>')
      return i + 1;
    // The slash of "<item/>" is passed over, so an empty element is reported like any other start
    // tag.
    if (Text[i] == '/') {
      ++i;
      continue;
    }
    const std::size_t attributeStart = i;
    while (i < Text.size() && IsNameChar(Text[i]))
      ++i;
    if (i == attributeStart)
      return std::string_view::npos;  // not well formed: stop
    std::string attribute(Text.substr(attributeStart, i - attributeStart));
    while (i < Text.size() && IsSpace(Text[i]))
      ++i;
    if (i >= Text.size() || Text[i] != '=')
      return std::string_view::npos;
    ++i;
    while (i < Text.size() && IsSpace(Text[i]))
      ++i;
    if (i >= Text.size() || (Text[i] != '"' && Text[i] != '\''))
      return std::string_view::npos;
    const char quote = Text[i++];
    // The value runs to the same kind of quote that opened it, so a '>' or the other quote inside
    // does not end it. Decoding comes after, so "&quot;" cannot end it either.
    const std::size_t valueEnd = Text.find(quote, i);
    if (valueEnd == std::string_view::npos)
      return valueEnd;
    Attributes.emplace_back(std::move(attribute), Unescape(Text.substr(i, valueEnd - i)));
    i = valueEnd + 1;
  }
  return std::string_view::npos;
}

}  // namespace

void ScanStartTags(std::string_view Text,
                   const std::function<void(std::string_view Name, const TXmlAttributes& Attributes)>& Visit)
{
  // Both are reused for each tag, so what Visit receives is good only during the call; a visitor
  // copies what it keeps.
  std::string name;
  TXmlAttributes attributes;
  std::size_t i = Text.find('<');
  while (i != std::string_view::npos && i < Text.size()) {
    const std::string_view rest = Text.substr(i);
    std::size_t next;
    // The longer openings are tested before the bare "<!", which would match them too. The search
    // for "-->" starts after the opening, so that its hyphens are not taken for the end.
    if (rest.starts_with("<!--"))
      next = SkipPast(Text, i + 4, "-->");
    else if (rest.starts_with("<![CDATA["))
      next = SkipPast(Text, i + 9, "]]>");
    else if (rest.starts_with("<?"))
      next = SkipPast(Text, i + 2, "?>");
    else if (rest.starts_with("<!"))
      next = SkipDeclaration(Text, i + 2);
    else if (rest.starts_with("</"))
      next = SkipPast(Text, i + 2, ">");
    else {
      next = ReadStartTag(Text, i, name, attributes);
      if (next != std::string_view::npos && !name.empty())
        Visit(name, attributes);
    }
    if (next == std::string_view::npos)
      return;
    i = Text.find('<', next);
  }
}

// The name is compared as written, prefix included, and the first match wins. The pointer leads
// into Attributes and is valid only as long as that list is unchanged.
const std::string* FindAttribute(const TXmlAttributes& Attributes, std::string_view Name)
{
  for (const auto& [name, value] : Attributes)
    if (name == Name)
      return &value;
  return nullptr;
}

const std::string* DefinedColour(std::string_view Tag, const TXmlAttributes& Attributes)
{
  // A colour is defined by <color name="x"> or by <item type="color" name="x">; either one without
  // a name gives null as well.
  const std::string* type = FindAttribute(Attributes, "type");
  if (Tag != "color" && !(Tag == "item" && type && *type == "color"))
    return nullptr;
  return FindAttribute(Attributes, "name");
}

}  // namespace quillfen
