// Adler-32, the check value at the end of a zlib stream, with vector code:
// the PNG reader inflates without zlib's own check, which is computed a byte
// at a time on the inflating thread, and checks it beside the unfiltering.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quillfen {

// Adler continued over Size bytes at Data; start from 1. The same value as
// zlib's adler32().
[[nodiscard]] std::uint32_t Adler32(std::uint32_t Adler, const std::uint8_t* Data, std::size_t Size);

}  // namespace quillfen
