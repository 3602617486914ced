// Work run in a forked child, so that its peak memory is measured alone:
// whatever the test program used before does not count.
#pragma once

#include <functional>
#include <string>

namespace quillfen::test {

struct TChildRun {
  std::string Report;   // what Action returned, or the message of what it threw
  long GrowthKiB = -1;  // how far the child's peak resident memory grew; -1 when the child failed
};

// CpuSeconds above 0 bounds the child's processor time: a child still at
// work then is stopped, and its Report says so, so that a hang fails the
// test instead of stalling the run.
[[nodiscard]] TChildRun RunInChild(const std::function<std::string()>& Action, int CpuSeconds = 0);

// False where a checking tool's own memory counts in the peak (the
// sanitizers' shadow, valgrind's): there a growth says nothing about the
// program, and only the plain build measures what users get.
[[nodiscard]] bool PeakMemoryIsTheProgramsOwn();

}  // namespace quillfen::test
