// PNG decode and encode of a 2048 x 2048 photo-like RGBA image.
#include "graphics/PngCodec.h"

#include "tests/support/PngFixtures.h"

#include <benchmark/benchmark.h>
#include <sstream>

namespace {

using quillfen::TAlphaBitmap;

constexpr int Side = 2048;

const TAlphaBitmap& Photo()
{
  // Built on the first call and then shared, so both benchmarks work on the same pixels.
  static const TAlphaBitmap photo = quillfen::test::MakePhotoLike(Side, Side);
  return photo;
}

void SetPixelRate(benchmark::State& state)
{
  // Each iteration counts 2048 * 2048 / 1e6, about 4.19 megapixels, and kIsRate divides the total
  // by the measured time. Call it after the loop, when the iteration count is final.
  state.counters["MP/s"] =
      benchmark::Counter(double(Side) * Side / 1e6 * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_PngDecode(benchmark::State& state)
{
  const std::string png = quillfen::EncodePng(Photo());
  for (auto _ : state) {
    // Decoding uses up the stream, so each pass needs a new one; copying the bytes into it is
    // timed too.
    std::istringstream stream(png);
    TAlphaBitmap bitmap = quillfen::DecodePng(stream);
    benchmark::DoNotOptimize(bitmap.Data());
  }
  SetPixelRate(state);
  state.counters["bytes"] = double(png.size());
}

void BM_PngEncode(benchmark::State& state)
{
  for (auto _ : state) {
    std::string png = quillfen::EncodePng(Photo());
    benchmark::DoNotOptimize(png.data());
  }
  SetPixelRate(state);
}

BENCHMARK(BM_PngDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngEncode)->Unit(benchmark::kMillisecond);

}  // namespace
