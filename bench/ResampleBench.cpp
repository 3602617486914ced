// ResampleBitmap alone, reported in source megapixels per second.
#include "graphics/Resample.h"

#include "tests/support/PngFixtures.h"

#include <benchmark/benchmark.h>

namespace {

using quillfen::TAlphaBitmap;

void BM_Resample(benchmark::State& state)
{
  const int sourceSide = static_cast<int>(state.range(0));
  const int destSide = static_cast<int>(state.range(1));
  const TAlphaBitmap source = quillfen::test::MakePhotoLike(sourceSide, sourceSide);
  for (auto _ : state) {
    TAlphaBitmap result = quillfen::ResampleBitmap(source, destSide, destSide);
    benchmark::DoNotOptimize(result.Data());
  }
  state.counters["src_MP/s"] = benchmark::Counter(double(sourceSide) * sourceSide / 1e6 * double(state.iterations()),
                                                  benchmark::Counter::kIsRate);
}

BENCHMARK(BM_Resample)->Args({2048, 320})->Args({512, 120})->Args({64, 320})->Unit(benchmark::kMillisecond);

}  // namespace
