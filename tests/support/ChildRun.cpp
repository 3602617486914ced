/*
 * Forks a child to run an action and brings its text and the growth of its peak resident memory
 * back over a pipe. The child sends one message, the growth in decimal, a space and the report;
 * the parent reads to end of file, reaps the child, and only then splits the message at its first
 * space.
 */
#include "tests/support/ChildRun.h"

#include <cstdlib>
#include <exception>
#include <string_view>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quillfen::test {

TChildRun RunInChild(const std::function<std::string()>& Action, int CpuSeconds)
{
  int ends[2];
  if (::pipe(ends) != 0)
    return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(ends[0]);
    if (CpuSeconds > 0) {
      // The soft limit comes a second before the hard one, so the child gets SIGXCPU first, whose
      // default action ends it and shows up below as a signal.
      const rlimit cpu{static_cast<rlim_t>(CpuSeconds), static_cast<rlim_t>(CpuSeconds) + 1};
      ::setrlimit(RLIMIT_CPU, &cpu);
    }
    rusage before{};
    ::getrusage(RUSAGE_SELF, &before);
    std::string report;
    try {
      report = Action();
    } catch (const std::exception& error) {
      report = error.what();
    }
    rusage after{};
    ::getrusage(RUSAGE_SELF, &after);
    const std::string message = std::to_string(after.ru_maxrss - before.ru_maxrss) + " " + report;
    // write may take only part of a long message, so the rest is sent in further rounds.
    for (std::size_t sent = 0; sent < message.size();) {
      const ssize_t n = ::write(ends[1], message.data() + sent, message.size() - sent);
      if (n <= 0)
        break;
      sent += static_cast<std::size_t>(n);
    }
    ::_exit(0);
  }
  ::close(ends[1]);
  std::string message;
  char buffer[512];
  // The pipe is drained before waitpid: a child whose report overfills the pipe would otherwise
  // block in write while the parent waits for it.
  for (ssize_t got; (got = ::read(ends[0], buffer, sizeof buffer)) > 0;)
    message.append(buffer, static_cast<std::size_t>(got));
  ::close(ends[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (WIFSIGNALED(status))
    return {"stopped by signal " + std::to_string(WTERMSIG(status)) +
                (CpuSeconds > 0 ? " (its bound is " + std::to_string(CpuSeconds) + " s of processor time)" : ""),
            -1};
  const auto space = message.find(' ');
  if (space == std::string::npos)
    return {};
  return {message.substr(space + 1), std::stol(message.substr(0, space))};
}

bool PeakMemoryIsTheProgramsOwn()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  return false;
#else
  // valgrind preloads its own libraries into the program it runs.
  const char* preload = std::getenv("LD_PRELOAD");
  return preload == nullptr || std::string_view(preload).find("vgpreload") == std::string_view::npos;
#endif
}

}  // namespace quillfen::test
