// A time limit for a call that could block for ever, such as opening a named
// pipe: past the limit the test program ends with a message, so the test
// fails instead of hanging the run.
#pragma once

namespace quillfen::test {

class TDeadline {
public:
  // What names the call in the message.
  TDeadline(unsigned Seconds, const char* What);
  TDeadline(const TDeadline&) = delete;
  TDeadline& operator=(const TDeadline&) = delete;
  ~TDeadline();
};

}  // namespace quillfen::test
