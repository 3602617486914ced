// The many-sources layer with stand-in runs: output order, statuses, the
// bound on runs at once, and the progress line.
#include "cli/SourceBatch.h"

#include "cli/CliRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <latch>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace quillfen {
namespace {

struct TBatchResult {
  int Status;
  std::string Out;
  std::string Err;
};

TBatchResult RunBatch(const std::vector<std::string>& sources, const TSourceRun& run, TBatchOptions options)
{
  std::ostringstream out;
  std::ostringstream err;
  const int status = RunSourceBatch(sources, run, options, out, err);
  return {status, out.str(), err.str()};
}

// Every run starts together and they finish last first, so the output has to
// be put back in order: successes, a failed check, a write error and a run
// that throws all keep their places, and the status is the highest.
TEST(SourceBatchTest, OutputInTheOrderGivenWhateverOrderTheRunsFinish)
{
  const std::vector<std::string> sources = {"a", "b", "c", "d", "e"};
  std::vector<std::atomic<bool>> finished(sources.size());
  std::latch started(static_cast<std::ptrdiff_t>(sources.size()));
  const TSourceRun run = [&](const std::string& source, std::ostream& out, std::ostream& err) {
    const std::size_t i = static_cast<std::size_t>(source[0] - 'a');
    started.arrive_and_wait();
    for (std::size_t later = i + 1; later < sources.size(); ++later)
      while (!finished[later])
        std::this_thread::yield();
    finished[i] = true;
    out << source << "/1\n" << source << "/2\n";
    if (source == "b") {
      err << "check failed\ncause\n";
      return int{ceCheckFailed};
    }
    if (source == "c") {
      err << "write failed\n";
      return int{ceWriteFailed};
    }
    if (source == "d")
      throw std::runtime_error("out of luck");
    return int{ceDone};
  };
  const TBatchResult result = RunBatch(sources, run, {.Jobs = 5, .Progress = false});
  EXPECT_EQ(result.Status, ceWriteFailed);
  EXPECT_EQ(result.Out, "a/1\na/2\nb/1\nb/2\nc/1\nc/2\nd/1\nd/2\ne/1\ne/2\n");
  EXPECT_EQ(result.Err, "b: check failed\ncause\nc: write failed\nd: out of luck\n");
}

TEST(SourceBatchTest, NeverMoreRunsAtOnceThanJobs)
{
  const std::vector<std::string> sources(12, "s");
  for (unsigned jobs : {1u, 3u, 20u}) {
    SCOPED_TRACE(jobs);
    std::atomic<int> running = 0;
    std::atomic<int> most = 0;
    std::atomic<int> runs = 0;
    const TSourceRun run = [&](const std::string&, std::ostream&, std::ostream&) {
      const int now = ++running;
      int seen = most;
      while (now > seen && !most.compare_exchange_weak(seen, now)) {
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      --running;
      ++runs;
      return int{ceDone};
    };
    EXPECT_EQ(RunBatch(sources, run, {.Jobs = jobs, .Progress = false}).Status, ceDone);
    EXPECT_EQ(runs, 12);
    EXPECT_LE(most, static_cast<int>(std::min(jobs, 12u)));
  }
}

// On a terminal: "[done/total] name", each time over the last, taken away
// before any other output and at the end; a name never breaks the line.
TEST(SourceBatchTest, ProgressIsRewrittenInPlaceAndClearedAroundOutput)
{
  const std::vector<std::string> sources = {"art/ic_home.png", "art/bad\n.png", "art/ic_back.png"};
  const TSourceRun run = [](const std::string& source, std::ostream&, std::ostream& err) {
    if (source.find("bad") == std::string::npos)
      return int{ceDone};
    err << "The source is not a valid png image file\n";
    return int{ceCheckFailed};
  };
  const TBatchResult shown = RunBatch(sources, run, {.Jobs = 1, .Progress = true});
  EXPECT_EQ(shown.Status, ceCheckFailed);
  const std::string clear = "\r\033[K";
  ASSERT_GE(shown.Err.size(), clear.size());
  EXPECT_EQ(shown.Err.substr(shown.Err.size() - clear.size()), clear);
  EXPECT_NE(shown.Err.find(clear + "[3/3] ic_back.png"), std::string::npos) << shown.Err;
  // Between the erasures: progress lines, and what the runs reported.
  std::string reported;
  for (std::size_t at = 0; at < shown.Err.size();) {
    const std::size_t next = std::min(shown.Err.find(clear, at), shown.Err.size());
    const std::string part = shown.Err.substr(at, next - at);
    if (part.rfind('[', 0) == 0)
      EXPECT_TRUE(part == "[1/3] ic_home.png" || part == "[2/3] bad?.png" || part == "[3/3] ic_back.png") << part;
    else
      reported += part;
    at = next == shown.Err.size() ? next : next + clear.size();
  }
  // The failed source's name, quoted as ls does: its line feed splits no line.
  EXPECT_EQ(reported, "'art/bad'$'\\n''.png': The source is not a valid png image file\n");

  const TBatchResult quiet = RunBatch(sources, run, {.Jobs = 1, .Progress = false});
  EXPECT_EQ(quiet.Err, "'art/bad'$'\\n''.png': The source is not a valid png image file\n");
}

}  // namespace
}  // namespace quillfen
