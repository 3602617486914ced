// quillfen-cli: the resize-and-copy run for scripts and build pipelines.
#include "cli/CliRun.h"

#include <unistd.h>

#include <iostream>

int main(int argc, char** argv)
{
  std::ios::sync_with_stdio(false);
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  return quillfen::RunCli(arguments, std::cout, std::cerr, isatty(STDERR_FILENO) == 1);
}
