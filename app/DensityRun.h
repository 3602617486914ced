// The resize-and-copy run without its window: whether every density gets a
// drawable size, the name the copies carry, and writing the copies into the
// density folders that the project model found. The window and the headless command share all of it.
#pragma once

#include "android/ProjectFolders.h"
#include "app/ImageDetails.h"
#include "graphics/AlphaBitmap.h"
#include "graphics/PngFileReader.h"

#include <functional>
#include <string>

namespace quillfen {

// The run's checks, in the order they are made, and their messages. The
// fourth is about the copies' name: Android's build rejects a resource whose
// name breaks its rule, so the run offers the nearest valid name instead.
inline constexpr std::string_view SourceInvalidMessage = "The source is not a valid png image file";
inline constexpr std::string_view ProjectInvalidMessage = "The destination is not an Android project folder";
inline constexpr std::string_view SizeTooSmallMessage = "The desired size is too small";
inline constexpr std::string_view NameInvalidMessage = "The source's file name is not a valid Android resource name";

// True when every density's width and height are at least 1 pixel (inside
// the frame, for a nine-patch).
[[nodiscard]] bool SizesValid(const TImageDetails& Details);

// Why a source that loaded cannot be written as Details describes it: for a
// nine-patch whose frame breaks the rules, "Cannot read image \"<file>\": "
// and the fault; empty otherwise.
[[nodiscard]] std::string SourceFault(const TAlphaBitmap& Source, const TImageDetails& Details);

// Why FileName cannot name the copies, as "\"Ic Camera.png\": \"I\" is not
// allowed: ..."; empty when it is a valid resource name.
[[nodiscard]] std::string NameFault(const std::string& FileName);

// The source name as the run uses it: without leading and trailing
// characters of code 32 or less.
[[nodiscard]] std::string TrimSourceName(const std::string& Name);

// The copies carry the source's file name exactly: the part after its last
// "/" or "\".
[[nodiscard]] std::string OutputFileName(const std::string& Source);

// For each density with a folder, in density order: resamples Source to that
// density's size in Details (a nine-patch's picture inside its rebuilt frame)
// and saves it under FileName in the folder, then tells OnWritten the path.
// The first error ends the run with the error; copies already written stay.
// A copy over MaxBitmapPixels (a tall source at a large size) throws
// EImageError naming its file before any is written.
void WriteDensityCopies(const TAlphaBitmap& Source, const TImageDetails& Details,
                        const TDpiFolders& Folders, const std::string& FileName,
                        const std::function<void(const std::string& Path)>& OnWritten);

// The same copies, the same pixels, from a source that is decoded while it is
// resampled: each row goes to every density as it comes, and only the rows'
// sums still needed are held, never the whole source (an interlaced source is
// read whole first). A decode error ends the run before any copy is written;
// a write error, as above, keeps the copies already written. Not for a
// nine-patch, whose frame is read whole: WriteDensityCopies serves it.
void StreamDensityCopies(TPngFileReader& Source, const TImageDetails& Details, const TDpiFolders& Folders,
                         const std::string& FileName,
                         const std::function<void(const std::string& Path)>& OnWritten);

}  // namespace quillfen
