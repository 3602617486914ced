// The headless command's arguments.
#pragma once

#include "app/ImageDetails.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace quillfen {

enum class TCliAction { Run, Help, Version };

struct TCliOptions {
  TCliAction Action = TCliAction::Run;
  float Size = 1.0f;  // as the size field would hold it: through NormalizeSize in Units
  TUnitKind Units = ukInch;
  TFolderKind Folders = fkDrawable;
  bool Create = false;  // make the density folders of a fresh project
  std::string Module;   // the Gradle module to write into, when not empty
  bool DryRun = false;
  std::optional<std::string> Name;  // the copies' file name, when not the source's
  std::string Source;
  std::string Project;
};

// A command line that cannot be run; the message says why.
class EUsageError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Arguments without the program name. Throws EUsageError.
[[nodiscard]] TCliOptions ParseCommandLine(const std::vector<std::string>& Arguments);

[[nodiscard]] std::string UsageText();

}  // namespace quillfen
