// ResampleBitmap next to the baseline (the first working version), in source
// megapixels per second. Before timing, each case checks that both give the
// same pixels and aborts the run if they do not.
#include "bench/BaselineResample.h"
#include "graphics/Resample.h"

#include "tests/support/PngFixtures.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

namespace {

using quillfen::TAlphaBitmap;
using TResampler = TAlphaBitmap (*)(const TAlphaBitmap&, int, int);

void CheckSamePixels(const TAlphaBitmap& source, int destSide)
{
  const TAlphaBitmap fast = quillfen::ResampleBitmap(source, destSide, destSide);
  const TAlphaBitmap baseline = quillfen::bench::BaselineResample(source, destSide, destSide);
  // Equality is exact, with no tolerance for rounding: one pixel that differs in one channel ends
  // the whole run, the other benchmarks included.
  for (std::size_t i = 0; i < baseline.PixelCount(); ++i)
    if (!(fast.Data()[i] == baseline.Data()[i])) {
      std::fprintf(stderr, "ResampleBitmap differs from the baseline at pixel %zu (%d -> %d)\n", i,
                   source.Width(), destSide);
      std::abort();
    }
}

void RunResample(benchmark::State& state, TResampler resample)
{
  const int sourceSide = static_cast<int>(state.range(0));
  const int destSide = static_cast<int>(state.range(1));
  const TAlphaBitmap source = quillfen::test::MakePhotoLike(sourceSide, sourceSide);
  // Outside the timed loop, so neither resampler's work here counts in the result. The baseline's
  // cases run it too.
  CheckSamePixels(source, destSide);
  for (auto _ : state) {
    TAlphaBitmap result = resample(source, destSide, destSide);
    benchmark::DoNotOptimize(result.Data());
  }
  // The rate counts pixels read, not written. For 64 to 320 an iteration adds only 64 * 64 / 1e6,
  // about 0.004 megapixels, though it makes 102400 pixels, so compare rates between the two
  // resamplers, not between sizes.
  state.counters["src_MP/s"] = benchmark::Counter(double(sourceSide) * sourceSide / 1e6 * double(state.iterations()),
                                                  benchmark::Counter::kIsRate);
}

void BM_Resample(benchmark::State& state)
{
  RunResample(state, quillfen::ResampleBitmap);
}

void BM_BaselineResample(benchmark::State& state)
{
  RunResample(state, quillfen::bench::BaselineResample);
}

// Pairs of source and destination side: two that shrink (by 6.4 and about 4.3) and one that grows
// five times. Keep both lists the same, or a case loses its counterpart.
BENCHMARK(BM_Resample)->Args({2048, 320})->Args({512, 120})->Args({64, 320})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaselineResample)->Args({2048, 320})->Args({512, 120})->Args({64, 320})->Unit(benchmark::kMillisecond);

}  // namespace
