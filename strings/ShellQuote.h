// File names made safe to print on a terminal. A name may hold any byte but
// "/" and NUL: an escape sequence in it would act on the user's terminal, and
// a line feed would split a message in two. Such names are written as ls
// writes them on a terminal, in shell quoting that pastes back to the name:
// 'a'$'\033''[2Jb.png'. Other names are written as they are.
#pragma once

#include <string>
#include <string_view>

namespace quillfen {

// Whether Name holds a control character (C0, DEL or C1) or bytes that are
// not UTF-8.
[[nodiscard]] bool NeedsShellQuoting(std::string_view Name);

// Name as it is, or in ls's shell quoting when NeedsShellQuoting.
[[nodiscard]] std::string ShellQuoted(std::string_view Name);

// Name in a message: between double quotes ("icon.png"), or in ls's shell
// quoting alone when it needs it.
[[nodiscard]] std::string QuotedName(std::string_view Name);

}  // namespace quillfen
