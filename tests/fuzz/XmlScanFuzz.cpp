// Fuzz target: the start-tag reader that looks into a module's manifest and
// values files. Whatever the bytes, it ends, and every tag it reports has a
// name and attributes that came from the text as written.
#include "android/XmlScan.h"
#include "tests/fuzz/FuzzInput.h"

#include <algorithm>

using namespace quillfen;
using quillfen::fuzz::Check;
using quillfen::fuzz::TFuzzInput;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
  TFuzzInput input(Data, Size);
  const std::string_view text = input.Rest();
  std::size_t tags = 0;
  ScanStartTags(text, [&](std::string_view name, const TXmlAttributes& attributes) {
    ++tags;
    Check(!name.empty() && text.find(name) != std::string_view::npos, "a tag name comes from the text");
    Check(name.find_first_of("<>/= \t\r\n\"'") == std::string_view::npos, "a tag name holds no delimiter");
    for (const auto& [attribute, value] : attributes) {
      Check(!attribute.empty() && text.find(attribute) != std::string_view::npos, "an attribute name is written");
      // References only ever shorten a value: nothing is expanded.
      Check(value.size() <= text.size(), "a value is no longer than the text");
    }
  });
  Check(tags <= std::size_t(std::count(text.begin(), text.end(), '<')), "at most one tag per '<'");
  return 0;
}
