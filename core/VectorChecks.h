// The checks a vector drawable gets wherever a run writes one (the vector
// run, a launcher icon's layers, a splash screen's logo): its source read,
// the module's minimum SDK, how like its source it draws, and the bitmaps
// of its name that a device would take before it.
#pragma once

#include "android/ProjectValues.h"
#include "android/MinSdk.h"
#include "android/ResourceFiles.h"
#include "core/RunKit.h"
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

// The SVG text of the SVG or vector drawable at Path (a vector drawable's
// is the SVG it is drawn as, its colours resolved from its module), so that
// it is converted again at the size asked for. A source that cannot be read
// fails like one that cannot be converted.
[[nodiscard]] std::optional<TCheckFailure> ReadVectorSource(const std::string& Path, std::string& Bytes,
                                                            const TColoursOf& Colours);

// What the module's minimum SDK says of Vector: gradients below API level 24
// without the support library are refused; evenodd fills there and any
// vector below 21 (drawn as PNGs by the build) give a note in Notes.
[[nodiscard]] std::optional<TCheckFailure> CheckVectorMinSdk(const TVectorDrawable& Vector,
                                                             const std::string& Resources, const TMinSdk& MinSdk,
                                                             std::vector<std::string>& Notes);

// The refusal of a conversion that draws visibly unlike its source, or nothing.
[[nodiscard]] std::optional<TCheckFailure> VectorLikenessFailure(const TDrawingDifference& Difference);

// "drawable-hdpi/ic_star.png" and every other file in Resources that would
// be a value of the resource FileName defines in drawable/, in drawable/ or
// in a density folder of drawables, where it would win over the vector.
[[nodiscard]] std::vector<TResourceFile> VectorConflicts(const std::string& Resources, const std::string& FileName);

// Whether a file of a launcher icon's vector layer's name in Folder goes
// with the layer: a drawable folder that devices prefer to drawable/
// (drawable-v24/, the template's place for its foreground, or
// drawable-anydpi/), or a mipmap density folder, whose bitmap layer no
// device uses once the adaptive icon names the vector.
[[nodiscard]] bool VectorLayerFolder(const TResourceFolderName& Folder);

}  // namespace quillfen
