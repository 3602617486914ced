// The vector run: an SVG becomes one drawable/NAME.xml that is sharp at
// every density, in place of a bitmap per density folder. Its checks, in
// order: the source converts, the project has a resources folder, the
// module's minimum SDK can draw it, the size and the name are valid, no
// bitmap of the same name would win over it, and it draws like its source.
#pragma once

#include "android/MinSdk.h"
#include "android/ProjectFolders.h"
#include "android/ResourceFiles.h"
#include "core/CopyRun.h"
#include "core/ImageDetails.h"
#include "vector/SvgToVector.h"
#include "vector/VectorImage.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillfen {

inline constexpr std::string_view VectorSourceMessage = "The source cannot be written as a vector drawable";
inline constexpr std::string_view VectorGradientMessage =
    "The project's minimum SDK is too low for gradients in a vector drawable";
inline constexpr std::string_view VectorDiffersMessage = "The vector drawable would not look like its source";
// Gradients in vector drawables are drawn from this API level, or by the
// support library.
inline constexpr int VectorGradientMinSdk = 24;
// Vector drawables are drawn from this API level; below it the build draws
// PNGs from them.
inline constexpr int VectorMinSdk = 21;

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

// "drawable-hdpi/ic_star.png" and every other file in Resources that would
// be a value of the resource FileName defines in drawable/, in drawable/ or
// in a density folder of drawables, where it would win over the vector.
[[nodiscard]] std::vector<TResourceFile> VectorConflicts(const std::string& Resources, const std::string& FileName);

// The SVG text of the SVG or vector drawable at Path (a vector drawable's
// is the SVG it is drawn as, its colours resolved from its module), so that
// it is converted again at the size asked for. A source that cannot be read
// fails like one that cannot be converted.
[[nodiscard]] std::optional<TCheckFailure> ReadVectorSource(const std::string& Path, std::string& Bytes);

// What the module's minimum SDK says of Vector: gradients below API level 24
// without the support library are refused; evenodd fills there and any
// vector below 21 (drawn as PNGs by the build) give a note in Notes.
[[nodiscard]] std::optional<TCheckFailure> CheckVectorMinSdk(const TVectorDrawable& Vector,
                                                             const std::string& Resources, const TMinSdk& MinSdk,
                                                             std::vector<std::string>& Notes);

// The refusal of a conversion that draws visibly unlike its source, or nothing.
[[nodiscard]] std::optional<TCheckFailure> VectorLikenessFailure(const TDrawingDifference& Difference);

// The run. FrontEnd answers whether the conflicting bitmaps go
// (ReplaceFiles) and is told of the file written and the files removed.
// Errors while writing (EInOutError) pass to the caller.
[[nodiscard]] TVectorOutcome RunSvgToVector(const TVectorRequest& Request, IRunFrontEnd& FrontEnd);

}  // namespace quillfen
