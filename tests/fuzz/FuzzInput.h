// What every fuzz target shares: reading the fuzzer's bytes as the values a
// target needs, and the check that stops the run when a result is wrong.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size);

namespace quillfen::fuzz {

// Consumes the input from the front; past the end every read gives zeros,
// so a short input is still a whole case.
class TFuzzInput {
public:
  TFuzzInput(const std::uint8_t* Data, std::size_t Size) : FData(Data), FSize(Size) {}

  std::uint8_t Byte()
  {
    if (FSize == 0)
      return 0;
    --FSize;
    return *FData++;
  }
  // A number 0..Max from one byte, or two when Max needs them.
  int Number(int Max)
  {
    int raw = Byte();
    if (Max >= 256)
      raw |= Byte() << 8;  // sequenced: every compiler reads the bytes alike
    return raw % (Max + 1);
  }
  // The bytes up to the next Separator (which is consumed) or the end.
  std::string Piece(char Separator)
  {
    const std::string_view rest = Rest();
    const std::size_t end = rest.find(Separator);
    const std::size_t taken = end == std::string_view::npos ? rest.size() : end + 1;
    std::string piece(rest.substr(0, end));
    FData += taken;
    FSize -= taken;
    return piece;
  }
  [[nodiscard]] std::string_view Rest() const { return {reinterpret_cast<const char*>(FData), FSize}; }
  [[nodiscard]] bool Empty() const { return FSize == 0; }

private:
  const std::uint8_t* FData;
  std::size_t FSize;
};

// A wrong result is a crash as far as the fuzzer is concerned.
inline void Check(bool Condition, const char* What)
{
  if (Condition)
    return;
  std::fprintf(stderr, "fuzz check failed: %s\n", What);
  std::abort();
}

}  // namespace quillfen::fuzz
