// The launcher icon for the other platforms of a cross-platform app: the
// iOS app icon and the web app's icons, from the same sources and setting as
// the Android icon set. Each platform's files are planned (checks, files in
// the way) before any platform's are written, so a run that stops on one
// platform leaves every platform as it was; the plan then goes to the one
// commit step.
#pragma once

#include "android/IconSet.h"
#include "core/FileCommit.h"
#include "core/IconRun.h"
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

// The iOS icon's looks: iOS 18 shows the dark or tinted one by the home
// screen's appearance.
enum TIosLook { ilLight, ilDark, ilTinted };

// The iOS icon's pixels at Side, as the run writes them: light, opaque over
// white; dark, the foreground alone (iOS puts its own backdrop behind what is
// clear); tinted, the monochrome shape's grey levels, white on black. Each is
// the layers' full visible square: iOS cuts its own shape.
[[nodiscard]] TAlphaBitmap RenderIosIcon(TIosLook Look, const TIconSources& Sources, const TIconSetting& Setting,
                                         int Side);

// The web app's icon at Side, as the run writes it: a maskable one full
// bleed (its safe zone on the maskable circle), else the any-purpose icon
// with the legacy icon's shape.
[[nodiscard]] TAlphaBitmap RenderWebIcon(bool Maskable, const TIconSources& Sources, const TIconSetting& Setting,
                                         int Side);

// The iOS app icon in Request.Platforms.IosIconSet, with its Contents.json.
[[nodiscard]] TPlatformIconPlan PlanIosIcons(const TPlatformIconRequest& Request, const TIconSources& Sources,
                                             IRunFrontEnd& FrontEnd);

// The web app's icons beside Request.Platforms.WebManifest, and the manifest.
[[nodiscard]] TPlatformIconPlan PlanWebIcons(const TPlatformIconRequest& Request, const TIconSources& Sources,
                                             IRunFrontEnd& FrontEnd);

// The launcher icon on each of Platforms, as one run: Android's set checked
// by a dry run and the other platforms planned before anything is written,
// so that a check failing on any platform leaves every platform as it was;
// then Android's set written and the others' plans committed. With
// Request.DryRun, nothing is written.
struct TPlatformSetsOutcome {
  std::optional<TCheckFailure> Failure;  // the first failure: Android's, or a plan's
  bool Checked = false;                  // every check passed: a failure after this is a write's
  std::vector<TResourceFile> Replaced;   // the failed check's files in the way
  TIconOutcome Android;                  // when Platforms has Android
  std::vector<TPlatformIconPlan> Plans;  // the others', in Platforms' order
};

// Exceptions of writing (EInOutError and the drawings' own) propagate.
[[nodiscard]] TPlatformSetsOutcome RunPlatformIconSets(const TIconRequest& Request, const TIconSources& Sources,
                                                       const TPlatformIconRequest& PlatformRequest,
                                                       const std::vector<TAppPlatform>& Platforms,
                                                       IRunFrontEnd& FrontEnd);

// Every platform Found has, in the order Android, iOS, web.
[[nodiscard]] std::vector<TAppPlatform> EveryPlatform(const TAppPlatforms& Found);

}  // namespace quillfen
