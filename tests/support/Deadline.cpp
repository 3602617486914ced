/*
 * Arms SIGALRM for the life of a TDeadline; if the alarm fires first, the handler prints the
 * message and ends the process with status 1.
 */
#include "tests/support/Deadline.h"

#include <csignal>
#include <cstring>
#include <unistd.h>

namespace quillfen::test {
namespace {

const char* Blocked = "";

void OnAlarm(int)
{
  // write and _exit are allowed in a signal handler; stdio and exit are not.
  const char prefix[] = "\nTime limit passed, the test hangs: ";
  [[maybe_unused]] ssize_t ignored = ::write(2, prefix, sizeof prefix - 1);
  ignored = ::write(2, Blocked, std::strlen(Blocked));
  ignored = ::write(2, "\n", 1);
  ::_exit(1);
}

}  // namespace

TDeadline::TDeadline(unsigned Seconds, const char* What)
{
  Blocked = What;
  std::signal(SIGALRM, OnAlarm);
  ::alarm(Seconds);
}

TDeadline::~TDeadline()
{
  ::alarm(0);
  std::signal(SIGALRM, SIG_DFL);
}

}  // namespace quillfen::test
