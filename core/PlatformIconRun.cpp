// What the platform runs share: the check of files written out of their
// folder, and the launcher icon on every platform of a cross-platform root,
// for the command and the window alike: all checks and plans first, then the
// writes.
#include "core/PlatformIconRun.h"

#include <algorithm>

namespace quillfen {
namespace {

bool Chosen(const std::vector<TAppPlatform>& Platforms, TAppPlatform Platform)
{
  return std::find(Platforms.begin(), Platforms.end(), Platform) != Platforms.end();
}

// Android's run again, writing, after its dry run passed its checks on the
// same project: the user already agreed to the files in the way (the window
// would otherwise ask twice), and the skipped values files were named.
class TAgreedFrontEnd : public IRunFrontEnd {
public:
  explicit TAgreedFrontEnd(IRunFrontEnd& Told) : FTold(Told) {}

  bool MakeFolders(const TProjectFolders& Project, const TFolderSet& Kind) override
  {
    return FTold.MakeFolders(Project, Kind);
  }
  bool UseSuggestedName(const std::string& Fault, const std::string& Suggested) override
  {
    return FTold.UseSuggestedName(Fault, Suggested);
  }
  bool ReplaceFiles(const std::vector<TResourceFile>&) override { return true; }
  bool OverwriteFiles(const std::vector<TResourceFile>&, const std::vector<TResourceFile>&) override { return true; }
  void Working(bool Busy) override { FTold.Working(Busy); }
  void CopyWritten(const std::string& Path) override { FTold.CopyWritten(Path); }
  void FileRemoved(const std::string& Path) override { FTold.FileRemoved(Path); }
  void LinkReplaced(const std::string& Path, const std::string& LinkText) override
  {
    FTold.LinkReplaced(Path, LinkText);
  }

private:
  IRunFrontEnd& FTold;
};

}  // namespace

std::vector<TAppPlatform> EveryPlatform(const TAppPlatforms& Found)
{
  std::vector<TAppPlatform> every;
  for (const TAppPlatform platform : {apAndroid, apIos, apWeb})
    if (Found.Has(platform))
      every.push_back(platform);
  return every;
}

TPlatformSetsOutcome RunPlatformIconSets(const TIconRequest& Request, const TIconSources& Sources,
                                         const TPlatformIconRequest& PlatformRequest,
                                         const std::vector<TAppPlatform>& Platforms, IRunFrontEnd& FrontEnd)
{
  TPlatformSetsOutcome outcome;
  const bool android = Chosen(Platforms, apAndroid);
  if (android) {
    TIconRequest checked = Request;
    checked.DryRun = true;
    outcome.Android = RunIconSet(checked, Sources, FrontEnd);
    if (outcome.Android.Failure) {
      outcome.Failure = outcome.Android.Failure;
      outcome.Replaced = outcome.Android.Replaced;
      return outcome;
    }
  }
  if (Chosen(Platforms, apIos))
    outcome.Plans.push_back(PlanIosIcons(PlatformRequest, Sources, FrontEnd));
  if (Chosen(Platforms, apWeb))
    outcome.Plans.push_back(PlanWebIcons(PlatformRequest, Sources, FrontEnd));
  for (const TPlatformIconPlan& plan : outcome.Plans)
    if (plan.Failure) {
      outcome.Failure = plan.Failure;
      outcome.Replaced = plan.Replaced;
      return outcome;
    }
  outcome.Checked = true;
  if (Request.DryRun)
    return outcome;
  if (android) {
    TAgreedFrontEnd agreed(FrontEnd);
    outcome.Android = RunIconSet(Request, Sources, agreed);
    // It passed its checks a moment ago: only writing can have failed.
    if (outcome.Android.Failure) {
      outcome.Failure = outcome.Android.Failure;
      outcome.Replaced = outcome.Android.Replaced;
      return outcome;
    }
  }
  for (const TPlatformIconPlan& plan : outcome.Plans)
    CommitPlan(plan.Plan, FrontEnd);
  return outcome;
}

std::optional<TCheckFailure> WrittenOutsideFailure(const TFilePlan& Plan)
{
  const std::vector<TResourceFile> outside = WrittenOutside(Plan);
  if (outside.empty())
    return std::nullopt;
  return TCheckFailure{TRunCheck::Project, "A folder of the icon's files leads out of the project",
                       OutsideFilesText(outside, "write")};
}

}  // namespace quillfen
