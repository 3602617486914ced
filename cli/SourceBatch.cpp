// Workers take the next source from a shared counter and keep its output in
// memory until every earlier source's output has been passed on; only the
// calling thread writes to Out and Err. A source's pixels live only while its
// run does, so memory grows with the number of workers, not of sources.
#include "cli/SourceBatch.h"

#include "cli/CliRun.h"
#include "strings/ShellQuote.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <ostream>
#include <sstream>
#include <thread>

namespace quillfen {
namespace {

struct TSourceResult {
  bool Done = false;
  int Status = 0;
  std::string Out;
  std::string Err;
};

// What the progress line shows of a source: its file name, on one line and
// short enough not to wrap on a common terminal.
std::string ProgressName(const std::string& source)
{
  constexpr std::size_t MaxBytes = 60;
  std::string name = source.substr(source.find_last_of('/') + 1);
  for (char& c : name)
    if (static_cast<unsigned char>(c) < 32 || c == 127)
      c = '?';
  if (name.size() > MaxBytes) {
    std::size_t cut = MaxBytes;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
      --cut;  // not inside a UTF-8 sequence
    name = name.substr(0, cut) + "...";
  }
  return name;
}

// "[done/total] name" on a terminal, rewritten in place and taken away
// whenever other output is about to appear.
class TProgress {
public:
  TProgress(std::ostream& err, bool enabled, std::size_t total) : Err(err), Enabled(enabled), Total(total) {}
  TProgress(const TProgress&) = delete;
  TProgress& operator=(const TProgress&) = delete;
  ~TProgress() { Clear(); }

  void Clear()
  {
    if (Shown)
      Err << "\r\033[K" << std::flush;
    Shown = false;
  }

  void Show(std::size_t done, const std::string& source)
  {
    if (!Enabled)
      return;
    Err << "\r\033[K[" << done << '/' << Total << "] " << ProgressName(source) << std::flush;
    Shown = true;
  }

private:
  std::ostream& Err;
  const bool Enabled;
  const std::size_t Total;
  bool Shown = false;
};

class TBatch {
public:
  TBatch(const std::vector<std::string>& sources, const TSourceRun& run)
      : Sources(sources), Run(run), Results(sources.size())
  {
  }

  // The body of each worker thread.
  void Work()
  {
    for (std::size_t i = Next++; i < Sources.size(); i = Next++) {
      TSourceResult result = RunOne(Sources[i]);
      result.Done = true;
      {
        const std::lock_guard lock(Mutex);
        Results[i] = std::move(result);
        ++Finished;
        LastFinished = i;
      }
      Changed.notify_one();
    }
  }

  // On the calling thread: passes each result on in order as it is ready.
  int Report(std::ostream& out, std::ostream& err, TProgress& progress)
  {
    int status = 0;
    std::size_t reported = 0;
    std::size_t seen = 0;
    while (reported < Sources.size()) {
      std::vector<TSourceResult> ready;
      std::size_t finished = 0;
      std::size_t last = 0;
      {
        std::unique_lock lock(Mutex);
        Changed.wait(lock, [&] { return Finished > seen; });
        seen = finished = Finished;
        last = LastFinished;
        while (reported + ready.size() < Sources.size() && Results[reported + ready.size()].Done)
          ready.push_back(std::move(Results[reported + ready.size()]));
      }
      const auto printsSomething = [](const TSourceResult& r) { return !r.Out.empty() || !r.Err.empty(); };
      if (std::any_of(ready.begin(), ready.end(), printsSomething))
        progress.Clear();
      for (const TSourceResult& result : ready) {
        out << result.Out << std::flush;
        if (!result.Err.empty())
          err << ShellQuoted(Sources[reported]) << ": " << result.Err << std::flush;
        status = std::max(status, result.Status);
        ++reported;
      }
      progress.Show(finished, Sources[last]);
    }
    return status;
  }

private:
  TSourceResult RunOne(const std::string& source) const
  {
    std::ostringstream out;
    std::ostringstream err;
    TSourceResult result;
    try {
      result.Status = Run(source, out, err);
    } catch (const std::exception& error) {
      err << error.what() << '\n';
      result.Status = ceWriteFailed;
    }
    result.Out = std::move(out).str();
    result.Err = std::move(err).str();
    return result;
  }

  const std::vector<std::string>& Sources;
  const TSourceRun& Run;
  std::atomic<std::size_t> Next = 0;
  std::mutex Mutex;
  std::condition_variable Changed;
  std::vector<TSourceResult> Results;  // guarded by Mutex
  std::size_t Finished = 0;            // guarded by Mutex
  std::size_t LastFinished = 0;        // guarded by Mutex
};

}  // namespace

int RunSourceBatch(const std::vector<std::string>& Sources, const TSourceRun& Run, const TBatchOptions& Options,
                   std::ostream& Out, std::ostream& Err)
{
  if (Sources.empty())
    return 0;
  TBatch batch(Sources, Run);
  TProgress progress(Err, Options.Progress, Sources.size());
  std::vector<std::jthread> workers;
  const std::size_t count = std::clamp<std::size_t>(Options.Jobs, 1, Sources.size());
  for (std::size_t i = 0; i < count; ++i)
    workers.emplace_back([&batch] { batch.Work(); });
  return batch.Report(Out, Err, progress);
}

unsigned ProcessorCount()
{
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
    return static_cast<unsigned>(CPU_COUNT(&set));
  return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace quillfen
