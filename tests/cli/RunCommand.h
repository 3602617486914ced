// The command run in-process, as the tests of its modes call it.
#pragma once

#include "cli/CliRun.h"

#include <sstream>
#include <string>
#include <vector>

namespace quillfen::test {

struct TResult {
  int Status;
  std::string Out;
  std::string Err;
};

inline TResult RunCommand(const std::vector<std::string>& Arguments, bool ErrIsTerminal = false)
{
  std::ostringstream out;
  std::ostringstream err;
  const int status = RunCli(Arguments, out, err, ErrIsTerminal);
  return {status, out.str(), err.str()};
}

}  // namespace quillfen::test
