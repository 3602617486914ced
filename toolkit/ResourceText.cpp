// A recursive-descent reader of the text form. Line breaks are plain white
// space, as in the class library's own form files.
#include "toolkit/ResourceText.h"

#include <charconv>

namespace quillfen {
namespace {

bool IsAlpha(char c)
{
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool IsDigit(char c)
{
  return c >= '0' && c <= '9';
}

// Returns -1 for anything that is not a hex digit, including the '\0' that Peek gives at the end
// of the text.
int HexValue(char c)
{
  if (IsDigit(c))
    return c - '0';
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  return -1;
}

// Encodes one code as one to three bytes: 233 (0xE9) becomes C3 A9, and 8364 (0x20AC) becomes E2
// 82 AC. Three bytes are enough because StringParts rejects codes above 0xFFFF.
void AppendUtf8(std::string& out, unsigned code)
{
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | code >> 6);
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | code >> 12);
    out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// All methods share the cursor At, which moves only past characters already matched and so never
// exceeds the text size. Text is a view, so the caller's characters must outlive the parser.
class TTextParser {
public:
  explicit TTextParser(std::string_view text) : Text(text) {}

  TComponentNode File()
  {
    // One root component is allowed; only white space and comments may follow it.
    TComponentNode root = Component(0);
    SkipSpace();
    if (At != Text.size())
      Fail("end of text after the root component");
    return root;
  }

private:
  // Reads properties and nested components in any order until "end". The depth limit bounds the
  // recursion, so hostile or broken nesting ends in an error and not in a stack overflow.
  TComponentNode Component(int depth)
  {
    if (depth > 64)
      Fail("less deeply nested components");
    ExpectWord("object");
    TComponentNode node;
    node.Name = Identifier();
    Expect(':');
    node.ClassName = Identifier();
    for (;;) {
      SkipSpace();
      // Peeking leaves the word in place, so that Identifier can still read it as a property name.
      // "end" and "object" are therefore not usable as the first part of a name.
      const std::string word = PeekWord();
      if (word == "end") {
        At += 3;
        return node;
      }
      if (word == "object") {
        node.Children.push_back(Component(depth + 1));
        continue;
      }
      std::string name = Identifier();
      // Joins dotted names into one string, so Image.Data is a single property of this component.
      while (Peek() == '.') {
        ++At;
        name += "." + Identifier();
      }
      Expect('=');
      node.Properties.push_back({name, Value(0)});
    }
  }

  // The first character decides the kind of value. Depth counts nested lists only, separately from
  // the nesting of components.
  TStreamValue Value(int depth)
  {
    if (depth > 64)
      Fail("less deeply nested lists");
    SkipSpace();
    const char c = Peek();
    if (c == '\'' || c == '#')
      return TStreamValue::Str(StringExpression());
    if (IsDigit(c) || c == '-' || c == '+')
      return Number();
    if (c == '[')
      return Set();
    if (c == '(')
      return List(depth);
    if (c == '{')
      return TStreamValue::Binary(Binary());
    if (IsAlpha(c)) {
      const std::string ident = Identifier();
      // The match is case-sensitive: "true" becomes an identifier, not a Boolean.
      if (ident == "True" || ident == "False")
        return TStreamValue::Bool(ident == "True");
      return TStreamValue::Ident(ident);
    }
    Fail("a value");
  }

  // Joins strings across a plus sign, which may stand on either side of a line break: 'abc' +
  // 'def' gives abcdef.
  std::string StringExpression()
  {
    std::string text = StringParts();
    for (SkipSpace(); Peek() == '+'; SkipSpace()) {
      ++At;
      SkipSpace();
      text += StringParts();
    }
    return text;
  }

  // 'abc'#10'def': quoted runs and character codes, adjacent.
  std::string StringParts()
  {
    std::string text;
    // Tells an empty string, written as two quotes, from no string at all.
    bool any = false;
    for (;;) {
      if (Peek() == '\'') {
        ++At;
        for (;;) {
          // A string must close on its own line, so a forgotten quote is reported there and does
          // not swallow the following lines.
          if (At >= Text.size() || Text[At] == '\n')
            Fail("a closing quote");
          if (Text[At] == '\'') {
            // A doubled quote stands for one quote: 'it''s' gives it's.
            if (At + 1 < Text.size() && Text[At + 1] == '\'') {
              text += '\'';
              At += 2;
              continue;
            }
            ++At;
            break;
          }
          text += Text[At++];
        }
      } else if (Peek() == '#') {
        ++At;
        unsigned code = 0;
        // The code is decimal and ends at the first non-digit, so in #10'def' the quote starts the
        // next part. A missing number or an overflow sets error.
        const auto [end, error] = std::from_chars(Text.data() + At, Text.data() + Text.size(), code);
        if (error != std::errc() || code > 0xFFFF)
          Fail("a character code after #");
        At = static_cast<std::size_t>(end - Text.data());
        AppendUtf8(text, code);
      } else {
        if (!any)
          Fail("a string");
        return text;
      }
      any = true;
    }
  }

  // The scan gathers every character a number may hold, and from_chars then judges the whole run.
  // A sign inside the run is accepted only straight after an exponent letter, as in 1e-5.
  TStreamValue Number()
  {
    const std::size_t start = At;
    if (Peek() == '-' || Peek() == '+')
      ++At;
    bool real = false;
    while (At < Text.size() && (IsDigit(Text[At]) || Text[At] == '.' || Text[At] == 'e' || Text[At] == 'E' ||
                                ((Text[At] == '-' || Text[At] == '+') && (Text[At - 1] == 'e' || Text[At - 1] == 'E')))) {
      // A point or an exponent makes the value a float, so 8 is an integer and 8.0 is not.
      real = real || !IsDigit(Text[At]);
      ++At;
    }
    std::string_view digits = Text.substr(start, At - start);
    // from_chars does not accept a leading plus.
    if (!digits.empty() && digits.front() == '+')
      digits.remove_prefix(1);
    if (real) {
      TStreamValue value;
      value.Type = vaSingle;
      const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value.Single);
      // The end pointer must reach the end of the run; 1.2.3 stops early and is rejected.
      if (result.ec != std::errc() || result.ptr != digits.data() + digits.size())
        Fail("a number");
      return value;
    }
    std::int64_t integer = 0;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), integer);
    if (result.ec != std::errc() || result.ptr != digits.data() + digits.size())
      Fail("a whole number");
    return TStreamValue::Int(integer);
  }

  TStreamValue Set()
  {
    Expect('[');
    TStreamValue value;
    value.Type = vaSet;
    SkipSpace();
    if (Peek() == ']') {
      ++At;
      return value;
    }
    for (;;) {
      // A name must follow each comma, so [a, b] is valid and [a, ] is not.
      value.Names.push_back(Identifier());
      SkipSpace();
      if (Peek() == ']') {
        ++At;
        return value;
      }
      Expect(',');
    }
  }

  TStreamValue List(int depth)
  {
    Expect('(');
    TStreamValue value;
    value.Type = vaList;
    // Items are separated by white space, without commas. At the end of the text Peek gives '\0',
    // and Value then fails, which ends the loop for an unclosed list.
    for (SkipSpace(); Peek() != ')'; SkipSpace())
      value.Items.push_back(Value(depth + 1));
    ++At;
    return value;
  }

  std::string Binary()
  {
    Expect('{');
    std::string bytes;
    // Holds the first digit of a pair, or -1 between bytes: 4 then A gives the byte 0x4A. White
    // space may fall anywhere, even inside a pair.
    int high = -1;
    for (;;) {
      SkipSpace();
      if (Peek() == '}') {
        ++At;
        break;
      }
      const int digit = HexValue(Peek());
      if (digit < 0)
        Fail("hex digits or }");
      ++At;
      if (high < 0) {
        high = digit;
      } else {
        bytes += static_cast<char>(high << 4 | digit);
        high = -1;
      }
    }
    if (high >= 0)
      Fail("an even number of hex digits");
    return bytes;
  }

  std::string Identifier()
  {
    SkipSpace();
    if (!IsAlpha(Peek()))
      Fail("a name");
    const std::size_t start = At;
    while (At < Text.size() && (IsAlpha(Text[At]) || IsDigit(Text[At])))
      ++At;
    return std::string(Text.substr(start, At - start));
  }

  std::string PeekWord()
  {
    std::size_t end = At;
    while (end < Text.size() && (IsAlpha(Text[end]) || IsDigit(Text[end])))
      ++end;
    return std::string(Text.substr(At, end - At));
  }

  void ExpectWord(std::string_view word)
  {
    SkipSpace();
    if (PeekWord() != word)
      Fail(std::string(word));
    At += word.size();
  }

  void Expect(char c)
  {
    SkipSpace();
    if (Peek() != c)
      Fail(std::string("'") + c + "'");
    ++At;
  }

  // Returns '\0' at the end of the text, which starts no token, so callers need no bounds check of
  // their own.
  char Peek() const { return At < Text.size() ? Text[At] : '\0'; }

  // White space, and comments from "//" to the end of the line.
  void SkipSpace()
  {
    for (;;) {
      while (At < Text.size() && static_cast<unsigned char>(Text[At]) <= ' ')
        ++At;
      if (Text.substr(At, 2) != "//")
        return;
      // Stops on the line break, which the next round skips as white space before looking for
      // another comment.
      while (At < Text.size() && Text[At] != '\n')
        ++At;
    }
  }

  [[noreturn]] void Fail(const std::string& expected) const
  {
    // Counts the line breaks before the cursor. Callers skip white space before testing a token,
    // so the line is that of the token found.
    int line = 1;
    for (std::size_t i = 0; i < At && i < Text.size(); ++i)
      line += Text[i] == '\n';
    throw EResourceError("Window resource line " + std::to_string(line) + ": expected " + expected);
  }

  std::string_view Text;
  std::size_t At = 0;
};

}  // namespace

TComponentNode ParseResourceText(std::string_view Text)
{
  return TTextParser(Text).File();
}

std::string HexBlock(std::string_view Bytes, std::string_view Indent)
{
  static constexpr char Digits[] = "0123456789ABCDEF";
  std::string text = "{";
  for (std::size_t i = 0; i < Bytes.size(); ++i) {
    // Starts a new line before every 32 bytes, the first included; empty input gives just {}.
    // Binary skips the breaks and the indent when it reads the block back.
    if (i % 32 == 0) {
      text += "\n";
      text += Indent;
      text += "  ";
    }
    // Unsigned, so that bytes from 0x80 up do not become negative indexes into Digits.
    const auto byte = static_cast<unsigned char>(Bytes[i]);
    text += Digits[byte >> 4];
    text += Digits[byte & 15];
  }
  return text + "}";
}

}  // namespace quillfen
