// Writing and reading the binary component stream. Integers are little-endian.
#include "toolkit/ComponentStream.h"

#include <bit>
#include <cstring>
#include <limits>

namespace quillfen {
namespace {

constexpr std::string_view Signature = "TPF0";

class TStreamWriter {
public:
  void Byte(std::uint8_t value) { Out += static_cast<char>(value); }
  // Low byte first: 0x0102 in two bytes goes out as 02 01. Bits above the requested size are
  // dropped, so a negative number keeps its two's complement form: -2 in one byte is FE.
  void Little(std::uint64_t value, int bytes)
  {
    for (int i = 0; i < bytes; ++i)
      Byte(static_cast<std::uint8_t>(value >> (8 * i)));
  }
  void ShortString(const std::string& text)
  {
    // The length goes into a single byte. A longer name would wrap its count, and the reader would
    // take the rest of the text for the next item.
    if (text.size() > 255)
      throw EResourceError("Name too long for the component stream: " + text.substr(0, 40) + "...");
    Byte(static_cast<std::uint8_t>(text.size()));
    Out += text;
  }
  void LongString(const std::string& text)
  {
    Little(text.size(), 4);
    Out += text;
  }

  void Value(const TStreamValue& value)
  {
    Byte(value.Type);
    switch (value.Type) {
    case vaList:
      for (const TStreamValue& item : value.Items)
        Value(item);
      // No item can begin with vaNull, so the reader recognises the end of the list by looking at
      // the next type byte.
      Byte(vaNull);
      break;
    case vaInt8: Little(static_cast<std::uint64_t>(value.Integer), 1); break;
    case vaInt16: Little(static_cast<std::uint64_t>(value.Integer), 2); break;
    case vaInt32: Little(static_cast<std::uint64_t>(value.Integer), 4); break;
    case vaInt64: Little(static_cast<std::uint64_t>(value.Integer), 8); break;
    case vaSingle: Little(std::bit_cast<std::uint32_t>(value.Single), 4); break;
    case vaString:
    case vaIdent: ShortString(value.Text); break;
    case vaLString:
    case vaBinary: LongString(value.Text); break;
    case vaSet:
      for (const std::string& name : value.Names)
        ShortString(name);
      // A zero length reads back as an empty name, which closes the set; the names in a set must
      // therefore not be empty.
      Byte(0);
      break;
    default: break;  // vaTrue, vaFalse, vaNil carry nothing more
    }
  }

  void Component(const TComponentNode& node)
  {
    ShortString(node.ClassName);
    ShortString(node.Name);
    for (const TStreamProperty& property : node.Properties) {
      ShortString(property.Name);
      Value(property.Value);
    }
    // An empty property name separates the properties from the children.
    Byte(0);
    for (const TComponentNode& child : node.Children)
      Component(child);
    // A child opens with the length of its class name, so a zero in that place means there are no
    // more children. This relies on every node having a class name.
    Byte(0);
  }

  std::string Out;
};

// Mirrors TStreamWriter with a cursor, At, that moves only after Need has confirmed the bytes are
// there. A truncated stream thus ends in EResourceError and not in a read past the end.
class TStreamReader {
public:
  explicit TStreamReader(std::string_view stream) : In(stream) {}

  std::uint8_t Byte()
  {
    Need(1);
    return static_cast<std::uint8_t>(In[At++]);
  }
  std::uint8_t PeekByte()
  {
    Need(1);
    return static_cast<std::uint8_t>(In[At]);
  }
  std::uint64_t Little(int bytes)
  {
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
      value |= std::uint64_t{Byte()} << (8 * i);
    return value;
  }
  std::int64_t Signed(int bytes)
  {
    const std::uint64_t raw = Little(bytes);
    // Shifting the value to the top of 64 bits and back copies its sign bit downwards: the single
    // byte FE is shifted by 56 each way and becomes -2. For 8 bytes the shift is 0.
    const int unused = 64 - 8 * bytes;
    return static_cast<std::int64_t>(raw << unused) >> unused;
  }
  std::string Bytes(std::size_t count)
  {
    Need(count);
    std::string bytes(In.substr(At, count));
    At += count;
    return bytes;
  }
  std::string ShortString() { return Bytes(Byte()); }
  std::string LongString() { return Bytes(static_cast<std::size_t>(Little(4))); }

  TStreamValue Value(int depth = 0)
  {
    // Bounds the recursion, so that a damaged stream cannot exhaust the stack. The count starts at
    // 0 for each property's value, apart from the depth of the components.
    if (depth > 64)
      throw EResourceError("Component stream nested too deeply");
    TStreamValue value;
    value.Type = static_cast<TValueType>(Byte());
    switch (value.Type) {
    case vaList:
      // Peeking leaves the type byte in place for the nested call, which reads it itself.
      while (PeekByte() != vaNull)
        value.Items.push_back(Value(depth + 1));
      Byte();
      break;
    case vaInt8: value.Integer = Signed(1); break;
    case vaInt16: value.Integer = Signed(2); break;
    case vaInt32: value.Integer = Signed(4); break;
    case vaInt64: value.Integer = Signed(8); break;
    case vaSingle: value.Single = std::bit_cast<float>(static_cast<std::uint32_t>(Little(4))); break;
    case vaString:
    case vaIdent: value.Text = ShortString(); break;
    case vaLString:
    case vaBinary: value.Text = LongString(); break;
    case vaSet:
      for (std::string name = ShortString(); !name.empty(); name = ShortString())
        value.Names.push_back(name);
      break;
    case vaTrue:
    case vaFalse:
    case vaNil: break;
    default:
      // The type byte has already been consumed, hence At - 1. Positions count from the byte after
      // the signature.
      throw EResourceError("Unknown value type " + std::to_string(value.Type) + " in component stream at byte " +
                           std::to_string(At - 1));
    }
    return value;
  }

  TComponentNode Component(int depth = 0)
  {
    if (depth > 64)
      throw EResourceError("Component stream nested too deeply");
    TComponentNode node;
    node.ClassName = ShortString();
    node.Name = ShortString();
    for (std::string name = ShortString(); !name.empty(); name = ShortString())
      node.Properties.push_back({name, Value()});
    // A non-zero byte is the length of the next child's class name; it stays unread for Component,
    // while the closing zero is consumed after the loop.
    while (PeekByte() != 0)
      node.Children.push_back(Component(depth + 1));
    Byte();
    return node;
  }

  [[nodiscard]] bool AtEnd() const { return At == In.size(); }

private:
  void Need(std::size_t count) const
  {
    // Compares with what is left instead of adding to At, so a huge count cannot overflow the sum.
    // At never passes the end, so the subtraction cannot wrap.
    if (In.size() - At < count)
      throw EResourceError("Component stream ends unexpectedly at byte " + std::to_string(At));
  }

  std::string_view In;
  std::size_t At = 0;
};

}  // namespace

TStreamValue TStreamValue::Int(std::int64_t Value)
{
  TStreamValue value;
  value.Integer = Value;
  // 127 fits vaInt8, 128 needs vaInt16 and 40000 needs vaInt32; on the negative side -128 still
  // fits vaInt8.
  if (Value >= std::numeric_limits<std::int8_t>::min() && Value <= std::numeric_limits<std::int8_t>::max())
    value.Type = vaInt8;
  else if (Value >= std::numeric_limits<std::int16_t>::min() && Value <= std::numeric_limits<std::int16_t>::max())
    value.Type = vaInt16;
  else if (Value >= std::numeric_limits<std::int32_t>::min() && Value <= std::numeric_limits<std::int32_t>::max())
    value.Type = vaInt32;
  else
    value.Type = vaInt64;
  return value;
}

TStreamValue TStreamValue::Str(std::string Value)
{
  TStreamValue value;
  // 255 bytes still fit a short string's length byte, 256 make a vaLString. The size must be read
  // before the text is moved out.
  value.Type = Value.size() <= 255 ? vaString : vaLString;
  value.Text = std::move(Value);
  return value;
}

TStreamValue TStreamValue::Ident(std::string Name)
{
  TStreamValue value;
  value.Type = vaIdent;
  value.Text = std::move(Name);
  return value;
}

TStreamValue TStreamValue::Bool(bool Value)
{
  TStreamValue value;
  value.Type = Value ? vaTrue : vaFalse;
  return value;
}

TStreamValue TStreamValue::Binary(std::string Bytes)
{
  TStreamValue value;
  value.Type = vaBinary;
  value.Text = std::move(Bytes);
  return value;
}

// Compares the whole name, case included, and returns the first match. The pointer leads into
// Properties and is good only until that vector changes.
const TStreamValue* TComponentNode::Find(std::string_view PropertyName) const
{
  for (const TStreamProperty& property : Properties)
    if (property.Name == PropertyName)
      return &property.Value;
  return nullptr;
}

std::string WriteComponentStream(const TComponentNode& Root)
{
  TStreamWriter writer;
  writer.Out = Signature;
  writer.Component(Root);
  return writer.Out;
}

TComponentNode ReadComponentStream(std::string_view Stream)
{
  // substr shortens itself to what is there, so a stream of fewer than four bytes also fails this
  // test.
  if (Stream.substr(0, Signature.size()) != Signature)
    throw EResourceError("Not a component stream: the signature TPF0 is missing");
  TStreamReader reader(Stream.substr(Signature.size()));
  TComponentNode root = reader.Component();
  // The root's closing zero must be the last byte.
  if (!reader.AtEnd())
    throw EResourceError("Component stream has data after its root component");
  return root;
}

}  // namespace quillfen
