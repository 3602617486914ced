// The vector run: an SVG becomes one drawable/NAME.xml that is sharp at
// every density, in place of a bitmap per density folder. Its checks, in
// order: the source converts, the project has a resources folder, the
// module's minimum SDK can draw it, the size and the name are valid, no
// bitmap of the same name would win over it, and it draws like its source.
#pragma once

#include "android/MinSdk.h"
#include "android/ProjectFolders.h"
#include "android/ResourceFiles.h"
#include "core/ImageDetails.h"
#include "core/VectorChecks.h"
#include "vector/SvgToVector.h"
#include "vector/VectorImage.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillfen {

struct TVectorRequest {
  std::string Source;   // as typed
  float Size = 1.0f;    // the vector's width, in Units
  TUnitKind Units = ukInch;
  std::string Project;  // as typed
  std::string Module;
  std::optional<std::string> Name;  // the file's name, when not the source's
  bool DryRun = false;              // plan and compare; nothing is written
  bool White = false;               // a notification icon: every colour white
};

struct TVectorPlan {
  TProjectFolders Project;
  std::string Folder;      // the resources folder's drawable/
  bool MakeFolder = false; // drawable/ does not exist yet
  std::string FileName;    // NAME.xml
  TVectorDrawable Vector;
  std::optional<TDrawingDifference> Difference;  // once compared
  std::optional<TMinSdk> MinSdk;
  std::vector<TResourceFile> Replaces;  // bitmaps of the same resource, removed once the vector is written
  std::vector<std::string> Notes;       // the converter's warnings, the minimum SDK's note

  [[nodiscard]] std::string Path() const;
};

struct TVectorOutcome {
  std::optional<TCheckFailure> Failure;  // then nothing was written
  TVectorPlan Plan;
};

// The vector's width in dp: inches and centimetres at 160 dp to the inch.
[[nodiscard]] double VectorWidthDp(float Size, TUnitKind Units);

// The run. FrontEnd answers whether the conflicting bitmaps go
// (ReplaceFiles) and is told of the file written and the files removed.
// Errors while writing (EInOutError) pass to the caller.
[[nodiscard]] TVectorOutcome RunSvgToVector(const TVectorRequest& Request, IRunFrontEnd& FrontEnd);

}  // namespace quillfen
