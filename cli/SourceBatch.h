// Many sources in one call: each source's run made on a pool of threads, its
// output passed on in the order the sources were given, whatever order the
// runs finish in.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace quillfen {

// One source's run: writes what it wrote to Out and its failure to Err, and
// gives its exit status. Called on any of the batch's threads at once, so it
// may share nothing mutable with the other runs.
using TSourceRun = std::function<int(const std::string& Source, std::ostream& Out, std::ostream& Err)>;

struct TBatchOptions {
  unsigned Jobs = 1;       // runs at the same time
  bool Progress = false;   // "[done/total] name" on Err, rewritten in place
};

// Runs Run for every source, at most Options.Jobs at a time. Each run's output
// reaches Out and Err whole and in the order of Sources, a failure's report
// led by the source's name. Gives the highest status of the runs.
[[nodiscard]] int RunSourceBatch(const std::vector<std::string>& Sources, const TSourceRun& Run,
                                 const TBatchOptions& Options, std::ostream& Out, std::ostream& Err);

// The number of processors this process may run on.
[[nodiscard]] unsigned ProcessorCount();

}  // namespace quillfen
