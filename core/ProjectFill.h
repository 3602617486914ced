// Filling in a project's missing densities: each missing copy made from its
// resource's highest-density copy with the run's writer (the resampler, the
// nine-patch path, safe writes that replace links), never larger than that
// copy.
#pragma once

#include "audit/ProjectAudit.h"
#include "vector/VectorImage.h"

#include <functional>
#include <string>
#include <vector>

namespace quillfen {

struct TFillOptions {
  bool DryRun = false;  // say what would be written, write nothing
  bool Replace = false; // remove other files of the copy's resource in its configuration instead of skipping it
  // Where a vector drawable source's @color/ values come from: the run's
  // reader of the project's values; a reader of the fill's own when empty.
  TColoursOf Colours;
};

// What a fill run tells its caller as it goes.
struct TFillReport {
  std::function<void(const std::string& Path)> Written;  // a copy written (or, in a dry run, to be written)
  std::function<void(const std::string& Shown, const std::string& Reason)> Skipped;  // a copy not made
  std::function<void(const std::string& Path, const std::string& LinkText)> LinkReplaced;
  // A file that a copy replaced, removed (or, in a dry run, to be removed); may be empty.
  std::function<void(const std::string& Path)> Removed;
};

struct TFillOutcome {
  int Written = 0;
  int Skipped = 0;
  int Failed = 0;  // copies lost to an error while reading or writing (also reported as skipped)
};

// Why Missing's copy cannot be made from its source; empty when it can.
[[nodiscard]] std::string FillSkipReason(const TMissingCopy& Missing);

// Makes every copy in Missing that can be made, in order: the copies of one
// source are made from one reading of it. Resources is the resources folder.
TFillOutcome FillMissingCopies(const std::string& Resources, const std::vector<TMissingCopy>& Missing,
                               const TFillOptions& Options, const TFillReport& Report);

}  // namespace quillfen
