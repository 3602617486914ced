// What a launcher icon set does to the files already in its place: which of
// its files stand over existing ones, which of those are XML drawables the
// tool did not write (files in the way, as a second value of a resource is),
// and which drawables and mipmaps it leaves that nothing names any more.
#pragma once

#include "android/IconSet.h"
#include "android/ResourceFiles.h"

#include <functional>
#include <string>
#include <vector>

namespace quillfen {

// What the run writes as File (an XML file's text).
using TIconFileBytes = std::function<std::string(const TIconFile& File)>;

// The paths of Files at which something stands already: the run writes over them.
[[nodiscard]] std::vector<std::string> ExistingPaths(const std::vector<TIconFile>& Files);

// The set's XML files in drawable and mipmap folders (vector layers,
// adaptive icons) whose path holds a file the tool did not write. The tool
// puts no marker in what it writes, so its own file is told by its bytes: a
// vector layer is the tool's when it holds exactly what this run writes
// there (Bytes), so a run again from the same picture asks nothing; an
// adaptive icon when it is the tool's adaptive icon of that name with any of
// its choices (colour or image background, bitmap or vector layers, with or
// without a monochrome layer) or what this run writes, or when it only names
// the set's own layers (Android Studio's template). Anything else (a
// designer's drawable, a layer of the tool's
// edited by hand or drawn from another picture or size, a file that cannot
// be read) is a person's, which the run writes over only at the user's word.
// Sorted.
[[nodiscard]] std::vector<TResourceFile> ForeignXmlFiles(const std::vector<TIconFile>& Files,
                                                         const TIconSetting& Setting, const TIconFileBytes& Bytes);

// Drawables and mipmaps that nothing in the resources folder names once the
// set is written (its files in place, Removed gone); none of them is one of
// the set's files or in Removed. Each sorted.
struct TLeftResources {
  // Files of the set's own layer names (NAME_foreground, NAME_monochrome,
  // NAME_background) that the set does not write as drawables, in drawable/
  // and the drawable folders that would win over it (drawable-v24, the
  // template's place for its foreground; drawable-anydpi): an earlier
  // layer that no device uses once the adaptive icon names the set's. The
  // run removes them at the user's word. Only for a set without qualifiers.
  std::vector<TResourceFile> Layers;
  // Files of the other drawables and mipmaps that the XML the set writes
  // over or removes named (an adaptive icon's background of another name):
  // named, never removed, since the app's code may still use them.
  std::vector<TResourceFile> Others;
};
[[nodiscard]] TLeftResources LeftResources(const std::string& Resources, const TIconSetting& Setting,
                                           const std::vector<TIconFile>& Files,
                                           const std::vector<TResourceFile>& Removed, const TIconFileBytes& Bytes);

}  // namespace quillfen
