// The binary component stream that window resources are compiled to, and
// its values: "TPF0", then per component its class name, its name, its
// properties (name and typed value) up to an empty name, its children, and
// an empty name. A byte block is the type byte 0x0A, a 32-bit little-endian
// count and the bytes. Free of Qt: the build's resource compiler uses it too.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quillfen {

enum TValueType : std::uint8_t {
  vaNull = 0,
  vaList = 1,
  vaInt8 = 2,
  vaInt16 = 3,
  vaInt32 = 4,
  vaString = 6,
  vaIdent = 7,
  vaFalse = 8,
  vaTrue = 9,
  vaBinary = 10,
  vaSet = 11,
  vaLString = 12,
  vaNil = 13,
  vaSingle = 15,
  vaInt64 = 19,
};

struct TStreamValue {
  TValueType Type = vaNil;
  std::int64_t Integer = 0;          // vaInt8 .. vaInt64
  float Single = 0.0f;               // vaSingle
  std::string Text;                  // vaString, vaLString, vaIdent; the bytes of vaBinary
  std::vector<std::string> Names;    // vaSet
  std::vector<TStreamValue> Items;   // vaList

  [[nodiscard]] bool IsInteger() const { return Type == vaInt8 || Type == vaInt16 || Type == vaInt32 || Type == vaInt64; }
  [[nodiscard]] bool IsString() const { return Type == vaString || Type == vaLString; }
  [[nodiscard]] bool IsBoolean() const { return Type == vaTrue || Type == vaFalse; }

  static TStreamValue Int(std::int64_t Value);  // the smallest integer type that holds it
  static TStreamValue Str(std::string Value);   // short or long string by length
  static TStreamValue Ident(std::string Name);
  static TStreamValue Bool(bool Value);
  static TStreamValue Binary(std::string Bytes);

  friend bool operator==(const TStreamValue&, const TStreamValue&) = default;
};

struct TStreamProperty {
  std::string Name;  // may be a path: "Image.Data"
  TStreamValue Value;

  friend bool operator==(const TStreamProperty&, const TStreamProperty&) = default;
};

struct TComponentNode {
  std::string ClassName;
  std::string Name;
  std::vector<TStreamProperty> Properties;
  std::vector<TComponentNode> Children;

  [[nodiscard]] const TStreamValue* Find(std::string_view PropertyName) const;

  friend bool operator==(const TComponentNode&, const TComponentNode&) = default;
};

// A window resource that cannot be read; the message says where and why.
class EResourceError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

[[nodiscard]] std::string WriteComponentStream(const TComponentNode& Root);
[[nodiscard]] TComponentNode ReadComponentStream(std::string_view Stream);

}  // namespace quillfen
