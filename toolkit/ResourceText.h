// The readable text form of a window resource, which the build compiles into
// the binary component stream:
//
//   object MainForm: TMainForm
//     Caption = 'Android drawable dpi tool'
//     object Logo: TAlphaImage
//       Left = 8
//       Stretch = False
//       Image.Data = {89504E470D0A1A0A...}
//     end
//   end
//
// Values: integers, floats, 'strings' ('' for a quote, #10 for a character
// code, + to continue on the next line), identifiers (True and False are
// Booleans), sets [a, b], lists ( ... ) and byte blocks {hex}. A comment runs
// from "//" to the end of its line.
#pragma once

#include "toolkit/ComponentStream.h"

#include <string>
#include <string_view>

namespace quillfen {

// Throws EResourceError naming the line and what was expected.
[[nodiscard]] TComponentNode ParseResourceText(std::string_view Text);

// Bytes as a byte block's hex text: upper case, 64 digits a line.
[[nodiscard]] std::string HexBlock(std::string_view Bytes, std::string_view Indent);

}  // namespace quillfen
