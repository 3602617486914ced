// Configuration qualifiers of a resources folder other than its density
// ("night", "ldrtl", "land", "v31"), in the order the Android build
// requires them in a folder's name.
#pragma once

#include "android/Densities.h"

#include <string>
#include <string_view>
#include <vector>

namespace quillfen {

// Qualifiers in Android's order, split where the density goes:
// "drawable-ldrtl-night-hdpi-v31" holds Before {"ldrtl", "night"} and After {"v31"}.
struct TQualifiers {
  std::vector<std::string> Before;
  std::vector<std::string> After;

  [[nodiscard]] bool Empty() const { return Before.empty() && After.empty(); }
  bool operator==(const TQualifiers&) const = default;
};

// Orders Given (each may hold several joined by "-": "ldrtl-night") as the
// build requires. Throws std::invalid_argument with the reason for a
// qualifier Android does not know, a density (the run gives each folder its
// own), or two of one kind ("night" and "notnight").
[[nodiscard]] TQualifiers OrderQualifiers(const std::vector<std::string>& Given);

// The density folders a run writes: a kind, and the qualifiers of its folders.
struct TFolderSet {
  TFolderKind Kind = fkDrawable;
  TQualifiers Qualifiers;

  TFolderSet() = default;
  TFolderSet(TFolderKind AKind) : Kind(AKind) {}  // NOLINT: a plain kind is the set without qualifiers
  TFolderSet(TFolderKind AKind, TQualifiers AQualifiers) : Kind(AKind), Qualifiers(std::move(AQualifiers)) {}
};

// "drawable-ldrtl-night-hdpi", "mipmap-xxxhdpi".
[[nodiscard]] std::string DensityFolderName(const TFolderSet& Set, TDotsPerInch Density);

// "drawable-night" or "mipmap": the set's folders without their density, for messages.
[[nodiscard]] std::string FolderSetName(const TFolderSet& Set);

// The folder that a folder of a set with Qualifiers stands over: its name
// without them ("mipmap-night-hdpi" over "mipmap-hdpi", "values-night" over
// "values").
[[nodiscard]] std::string PlainFolderName(std::string_view Folder, const TQualifiers& Qualifiers);

// The API level a qualifier implies (the build adds it to the folder's
// configuration): 8 for night, 17 for ldrtl; 0 for none or an unknown one.
[[nodiscard]] int QualifierVersion(std::string_view Qualifier);

}  // namespace quillfen
