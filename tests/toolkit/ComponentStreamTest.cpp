// The binary component stream and the text form that compiles to it.
#include "toolkit/ComponentStream.h"
#include "toolkit/ResourceText.h"

#include <gtest/gtest.h>

namespace quillfen {
namespace {

TStreamValue SingleValue(float value)
{
  TStreamValue result;
  result.Type = vaSingle;
  result.Single = value;
  return result;
}

// Both the stream's round trip and the text parser are checked against this tree, so a change here
// needs the same change in the text of ParsesEveryKindOfValue. The integers need 8, 16, 32 and 64
// bits in turn, and the string of 300 characters is longer than a one-byte length can count.
TComponentNode SampleTree()
{
  TStreamValue set;
  set.Type = vaSet;
  set.Names = {"akLeft", "akBottom"};
  TStreamValue list;
  list.Type = vaList;
  list.Items = {TStreamValue::Str("inches"), TStreamValue::Str("centimeters")};
  // The explicit length of 6 keeps the zero byte and what follows it; without it the string would
  // end after "PNG".
  TComponentNode child{"TAlphaImage", "Logo", {{"Image.Data", TStreamValue::Binary(std::string("\x89PNG\0\x01", 6))}}, {}};
  return {"TMainForm",
          "MainForm",
          {{"Left", TStreamValue::Int(-1)},
           {"Width", TStreamValue::Int(616)},
           {"Big", TStreamValue::Int(70000)},
           {"Huge", TStreamValue::Int(std::int64_t{1} << 40)},
           {"Scale", SingleValue(0.9f)},
           {"Caption", TStreamValue::Str("Android drawable dpi tool")},
           {"Long", TStreamValue::Str(std::string(300, 'x'))},
           {"Color", TStreamValue::Ident("clBtnShadow")},
           {"Visible", TStreamValue::Bool(false)},
           {"Anchors", set},
           {"Items.Strings", list}},
          {child, {"TButton", "Quit", {}, {}}}};
}

TEST(ComponentStream, RoundTripKeepsEveryValue)
{
  const TComponentNode tree = SampleTree();
  const std::string stream = WriteComponentStream(tree);
  EXPECT_EQ(stream.substr(0, 4), "TPF0");
  EXPECT_EQ(ReadComponentStream(stream), tree);
}

TEST(ComponentStream, IntegersTakeTheSmallestType)
{
  // The values sit at the limits: -128 is the last to fit 8 bits, 128 the first that does not,
  // -32769 is just below the 16-bit range and 2147483648 just above the 32-bit one.
  const struct {
    std::int64_t value;
    TValueType type;
  } cases[] = {{0, vaInt8}, {-128, vaInt8}, {128, vaInt16}, {-32769, vaInt32}, {2147483648, vaInt64}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(TStreamValue::Int(c.value).Type, c.type);
  }
}

TEST(ComponentStream, ByteBlockIsTypeCountAndBytes)
{
  const std::string png = "\x89PNG\r\n\x1a\n and the rest";
  const std::string stream = WriteComponentStream({"TAlphaImage", "Logo", {{"Image.Data", TStreamValue::Binary(png)}}, {}});
  const std::string name = std::string("\x0A") + "Image.Data";  // short string: length, then the name
  const auto at = stream.find(name);
  ASSERT_NE(at, std::string::npos);
  // One type byte and four count bytes come before the data, hence 5.
  const std::string value = stream.substr(at + name.size(), 5 + png.size());
  // This is the value's type code; the equal byte in front of the name is the name's length, 10.
  EXPECT_EQ(value[0], '\x0A');
  // The data is 21 bytes long, so the count is 21, 0, 0, 0. Data of 256 bytes or more would need
  // the other count bytes as well.
  const std::string count{static_cast<char>(png.size()), 0, 0, 0};  // little-endian
  EXPECT_EQ(value.substr(1, 4), count);
  EXPECT_EQ(value.substr(5), png);
}

TEST(ComponentStream, DamagedStreamsAreErrors)
{
  const std::string good = WriteComponentStream(SampleTree());
  std::string unknownType = WriteComponentStream({"T", "N", {{"P", TStreamValue::Int(1)}}, {}});
  unknownType[unknownType.find('P') + 1] = '\x63';
  // Among these are an empty stream, a wrong signature, a signature with nothing after it, streams
  // cut in half or by their last byte, and one with a byte left over after the root.
  const std::string cases[] = {"", "TPF1", "TPF0", good.substr(0, good.size() / 2), good.substr(0, good.size() - 1),
                               good + "x", unknownType};
  for (const std::string& stream : cases) {
    SCOPED_TRACE(stream.size());
    EXPECT_THROW((void)ReadComponentStream(stream), EResourceError);
  }
}

TEST(ResourceText, ParsesEveryKindOfValue)
{
  // Three pieces of 100 joined by + must equal the tree's single string of 300.
  const std::string hundred(100, 'x');
  const TComponentNode node = ParseResourceText(R"(
object MainForm: TMainForm
  Left = -1
  Width = 616
  Big = 70000
  Huge = 1099511627776
  Scale = 0.9
  Caption = 'Android drawable dpi tool'
  Long = ')" + hundred + "' +\n    '" + hundred + "' +\n    '" + hundred + R"('
  Color = clBtnShadow
  Visible = False
  Anchors = [akLeft, akBottom]
  Items.Strings = (
    'inches'
    'centimeters')
  object Logo: TAlphaImage
    Image.Data = {
      89504E47
      0001}
  end
  object Quit: TButton
  end
end
)");
  // Scale matches only if 0.9 is parsed to the same float as 0.9f.
  EXPECT_EQ(node, SampleTree());
}

TEST(ResourceText, Strings)
{
  const struct {
    const char* text;
    const char* value;
  } cases[] = {
      {"'it''s'", "it's"},
      {"'a'#10'b'", "a\nb"},
      {"#65#66", "AB"},
      {"'one ' + 'two'", "one two"},
      {"'dash '#8211", "dash \xE2\x80\x93"},
      {"'caf\xC3\xA9'", "caf\xC3\xA9"},
      {"''", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const TComponentNode node = ParseResourceText(std::string("object A: T\n  S = ") + c.text + "\nend\n");
    // Stops the test here if the property is absent, as the next line dereferences the result.
    ASSERT_NE(node.Find("S"), nullptr);
    EXPECT_EQ(node.Find("S")->Text, c.value);
  }
}

TEST(ResourceText, ErrorsNameTheLine)
{
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"object A: T\nend\nextra", "Window resource line 3: expected end of text after the root component"},
      {"object A T\nend", "Window resource line 1: expected ':'"},
      {"object A: T\n  X = 'open\nend", "Window resource line 2: expected a closing quote"},
      {"object A: T\n  X = {ABC}\nend", "Window resource line 2: expected an even number of hex digits"},
      {"object A: T\n  X = {AG}\nend", "Window resource line 2: expected hex digits or }"},
      {"object A: T\n  X =\n", "Window resource line 3: expected a value"},
      {"object A: T\n  X = 1\n", "Window resource line 3: expected a name"},
      {"", "Window resource line 1: expected object"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      (void)ParseResourceText(c.text);
      // Reached only when the parser accepts the text, which would otherwise pass unnoticed.
      ADD_FAILURE() << "no error";
    } catch (const EResourceError& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
}

TEST(ResourceText, HexBlockReadsBack)
{
  // As 7 is odd, the first 256 steps of i * 7 give each byte value once, zero, quotes and line
  // breaks included.
  std::string bytes;
  for (int i = 0; i < 300; ++i)
    bytes += static_cast<char>(i * 7);
  const std::string text = "object A: T\n  D = " + HexBlock(bytes, "  ") + "\nend\n";
  EXPECT_EQ(ParseResourceText(text).Find("D")->Text, bytes);
}

}  // namespace
}  // namespace quillfen
