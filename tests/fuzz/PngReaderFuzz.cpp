// Fuzz target: the own PNG reader against libpng. The same bytes go to both
// (and to the own reader's plain unfiltering); each must give the same size
// and the same rows, or fail with the same message at the same row. The
// mutator repairs the CRCs and the Adler-32 after each change, so that the
// changes reach the inflating and unfiltering instead of stopping at a
// checksum.
#include "graphics/PngCodec.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/support/PngChunks.h"

#include <algorithm>
#include <cstring>
#include <sstream>
#include <vector>
#include <zlib.h>

using namespace quillfen;
using quillfen::fuzz::Check;

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* Data, std::size_t Size, std::size_t MaxSize)
    __attribute__((weak));

namespace {

struct TOutcome {
  std::string Message;  // empty when the image decoded
  int Width = 0;
  int Height = 0;
  int Rows = 0;            // rows read before the end or the failure
  std::uint32_t Crc = 0;  // of those rows' pixels

  friend bool operator==(const TOutcome&, const TOutcome&) = default;
};

// Row by row into one buffer, so that a large image declared by a few bytes
// costs no memory.
TOutcome Decode(const std::string& png, TPngDecoder decoder)
{
  std::istringstream stream(png);
  TOutcome outcome;
  try {
    TPngRowReader reader(stream, decoder);
    outcome.Width = reader.Width();
    outcome.Height = reader.Height();
    if (reader.Interlaced())
      return outcome;  // read whole by libpng in either case
    std::vector<TBGRAPixel> row(static_cast<std::size_t>(reader.Width()));
    for (; outcome.Rows < reader.Height(); ++outcome.Rows) {
      reader.ReadRow(row.data());
      outcome.Crc = static_cast<std::uint32_t>(
          crc32(outcome.Crc, reinterpret_cast<const Bytef*>(row.data()), static_cast<uInt>(row.size() * 4)));
    }
    reader.ReadEnd();
  } catch (const EImageError& error) {
    outcome.Message = std::string("failed: ") + error.what();
  }
  return outcome;
}

}  // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* Data, std::size_t Size, std::size_t MaxSize,
                                               unsigned int)
{
  Size = LLVMFuzzerMutate(Data, Size, MaxSize);
  const std::string repaired =
      test::RepairChecksums(std::string(reinterpret_cast<const char*>(Data), Size));
  std::memcpy(Data, repaired.data(), repaired.size());
  return repaired.size();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
  const std::string png(reinterpret_cast<const char*>(Data), Size);
  const TOutcome libpng = Decode(png, TPngDecoder::Libpng);
  Check(Decode(png, TPngDecoder::Own) == libpng, "the own reader gives libpng's rows or its failure");
  Check(Decode(png, TPngDecoder::OwnPlain) == libpng, "the plain unfiltering gives libpng's rows or its failure");
  return 0;
}
