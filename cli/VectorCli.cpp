// The vector run's answers from the options (--replace removes bitmaps of
// the same name), its failures and notes on standard error, the file on
// standard output.
#include "cli/VectorCli.h"

#include "cli/CliFrontEnd.h"
#include "cli/CliRun.h"
#include "core/VectorRun.h"
#include "files/FileUtils.h"
#include "vector/VectorPath.h"

#include <ostream>

namespace quillfen {
namespace {

// Expects outcome.Failure to be set, as RunOne checks before calling. It keeps the run's own cause
// and adds the option that would get past the failure, where there is one.
std::string FailureCause(const TCliOptions& options, const TVectorOutcome& outcome)
{
  const TCheckFailure& failure = *outcome.Failure;
  if (failure.Check == TRunCheck::Conflict)
    return failure.Cause +
           "\nbitmaps of the same name would be drawn in place of the vector at their densities: --replace writes "
           "the vector and removes them";
  // Without listed modules there is nothing to choose from, so the cause stands alone.
  if (failure.Check == TRunCheck::Project && !outcome.Plan.Project.Modules.empty())
    return failure.Cause + "; choose one with --module NAME";
  // A name that already came from --name gets no hint to use it.
  if (failure.Check == TRunCheck::Name && !options.Name)
    return failure.Cause + " (give it with --name)";
  return failure.Cause;
}

// What --dry-run shows: the vector's size and how like its source it draws.
void PrintPlan(const TVectorPlan& plan, std::ostream& out)
{
  out << "Vector\n  " << PlainNumber(plan.Vector.WidthDp, 2) << " x " << PlainNumber(plan.Vector.HeightDp, 2)
      << " dp, viewport " << PlainNumber(plan.Vector.ViewportWidth, 4) << " x "
      << PlainNumber(plan.Vector.ViewportHeight, 4) << "\n";
  if (plan.MinSdk)
    out << "Minimum SDK\n  " << plan.MinSdk->Value << (plan.MinSdk->Found ? ", from " : ", assumed: ")
        << plan.MinSdk->Where << "\n";
  if (plan.Difference)
    out << "Difference from the source\n  " << plan.Difference->Text() << " at 4 px a dp\n";
  out << '\n';
}

// Handles one source and turns its result into a status: an exception gives ceWriteFailed, a
// failed check ceCheckFailed, anything else ceDone.
int RunOne(const TCliOptions& options, const std::string& source, std::ostream& out, std::ostream& err)
{
  TVectorRequest request;
  request.Source = source;
  request.Size = options.Size;
  request.Units = options.Units;
  request.Project = options.Project;
  request.Module = options.Module;
  request.Name = options.Name;
  // These overrides come after the general options are copied, so a notification icon ignores
  // --size and its units.
  request.DryRun = options.DryRun;
  // A notification icon is 24 dp and white: the status bar tints it.
  if (options.Icon == ikNotification) {
    request.White = true;
    request.Units = ukDp;
    request.Size = NotificationIconDp;
  }
  TCliFrontEnd frontEnd(options, out, err, false);
  TVectorOutcome outcome;
  // Caught here rather than in RunVectorCli, so that one source's error does not stop the loop
  // over the others.
  try {
    outcome = RunSvgToVector(request, frontEnd);
  } catch (const std::exception& error) {
    err << error.what() << '\n';
    return ceWriteFailed;
  }
  if (outcome.Failure) {
    err << outcome.Failure->Message << '\n' << FailureCause(options, outcome) << '\n';
    return ceCheckFailed;
  }
  if (options.DryRun) {
    PrintPlan(outcome.Plan, out);
    // Planned removals go to standard error, which leaves standard output with the plan and the
    // path, ended by NUL when options.Null is set.
    out << outcome.Plan.Path() << (options.Null ? '\0' : '\n');
    for (const TResourceFile& file : outcome.Plan.Replaces)
      err << "would remove " << PathCombine(file.Folder, file.FileName) << '\n';
  }
  for (const std::string& note : outcome.Plan.Notes)
    err << note << '\n';
  return ceDone;
}

}  // namespace

int RunVectorCli(const TCliOptions& Options, std::ostream& Out, std::ostream& Err)
{
  // Only the first status other than ceDone is kept: ceDone, ceCheckFailed, ceWriteFailed returns
  // ceCheckFailed. An empty source list returns ceDone.
  int status = ceDone;
  for (const std::string& source : Options.Sources) {
    const int one = RunOne(Options, source, Out, Err);
    if (status == ceDone)
      status = one;
  }
  return status;
}

}  // namespace quillfen
