// The launcher icon for the other platforms of a cross-platform app: the
// iOS app icon and the web app's icons, from the same sources and setting as
// the Android icon set. Each platform's files are planned (checks, files in
// the way) before any platform's are written, so a run that stops on one
// platform leaves every platform as it was; the plan then goes to the one
// commit step.
#pragma once

#include "android/IconSet.h"
#include "core/FileCommit.h"
#include "core/IconSources.h"
#include "core/RunKit.h"
#include "platforms/AppPlatforms.h"

#include <optional>
#include <string>
#include <vector>

namespace quillfen {

struct TPlatformIconRequest {
  TIconSetting Setting;    // the launcher icon's, as for Android
  TAppPlatforms Platforms; // where the root's iOS and web apps are
  bool IosSizes = false;   // the full legacy list of iOS sizes, for Xcode before 14
};

struct TPlatformIconPlan {
  std::optional<TCheckFailure> Failure;  // then nothing may be written
  TFilePlan Plan;                        // for CommitPlan; its Resources bounds what it removes
  std::vector<std::string> Listing;      // each file as --dry-run shows it: "PATH (W x H)"
  std::vector<TResourceFile> Replaced;   // files the commit removes once the new ones are in place
  std::vector<std::string> Notes;
};

// Plan's failure when one of its files would be written outside its folder
// (the icon set, the web folder) through a folder linked out of it; checked
// once the plan is made, before anything is written.
[[nodiscard]] std::optional<TCheckFailure> WrittenOutsideFailure(const TFilePlan& Plan);

// The iOS app icon in Request.Platforms.IosIconSet, with its Contents.json.
[[nodiscard]] TPlatformIconPlan PlanIosIcons(const TPlatformIconRequest& Request, const TIconSources& Sources,
                                             IRunFrontEnd& FrontEnd);

// The web app's icons beside Request.Platforms.WebManifest, and the manifest.
[[nodiscard]] TPlatformIconPlan PlanWebIcons(const TPlatformIconRequest& Request, const TIconSources& Sources,
                                             IRunFrontEnd& FrontEnd);

}  // namespace quillfen
