// Text for machine-read reports: JSON strings and URI paths built by hand,
// safe for any bytes a file name may hold.
#pragma once

#include <string>
#include <string_view>

namespace quillfen {

// Text as a JSON string, quotes included: '"', '\' and control characters
// escaped, and each byte that is not part of valid UTF-8 replaced by U+FFFD,
// so that the result is always valid JSON in UTF-8.
[[nodiscard]] std::string JsonQuoted(std::string_view Text);

// Text as a JSON string that keeps every byte apart: as JsonQuoted, but each
// byte that is not part of valid UTF-8 is written as the escape of a lone
// low surrogate, \uDC80 to \uDCFF (as Python's surrogateescape reads
// bytes), which no valid UTF-8 text can produce. Two different texts never
// give the same result; for a key, not for a reader of JSON documents.
[[nodiscard]] std::string JsonQuotedBytes(std::string_view Text);

// A relative path as a URI reference: every byte other than the unreserved
// characters and "/" percent-encoded.
[[nodiscard]] std::string UriPath(std::string_view Path);

}  // namespace quillfen
