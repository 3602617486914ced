// Every bound on what a decoder may read or make, in one table handed to the
// decoders: a file is refused by what it claims, before what it claims is
// allocated or decoded. The user's own source gets the room a large picture
// needs; the files of a whole project, which nobody chose one by one (check,
// fill), are read under tighter bounds.
#pragma once

#include <cstdint>

namespace quillfen {

struct TImageLimits {
  std::int64_t Pixels;            // a bitmap held whole, 4 bytes a pixel
  std::int64_t InterlacedPixels;  // an interlaced PNG, decoded whole before its first row is known
  std::int64_t CanvasPixels;      // an animated WebP's canvas, mostly empty but held whole
  std::int64_t EncodedBytes;      // a JPEG, WebP or SVG file, read whole before it is decoded
  int SvgSide;                    // either side of an SVG, in pixels
  int SvgElements;                // elements of an SVG document
  int JpegScans;                  // scans of a JPEG; each one is a pass over the whole picture
  // Converting an SVG to a vector drawable, counted while it converts:
  int VectorElements;             // elements walked, <use> expanded, bounding boxes' outlines included
  std::int64_t SelectorSteps;     // compound selectors tried against elements in the cascade
  std::int64_t OpacitySteps;      // shapes under each translucent group, and their pairs compared for overlap
};

// The user's own source: e.g. 16384 x 16384 (1 GiB) decoded whole, 8192 x
// 8192 interlaced. An animation's canvas may be claimed by a file of a few
// bytes, so it gets 4096 x 4096, larger than any real animation. cairo draws
// surfaces of at most 32767 pixels a side, so an SVG larger than that could
// be copied but never shown or drawn whole. Real encoders write a few dozen
// scans at most. An icon of a thousand shapes walks a few thousand
// elements and a few hundred thousand selector steps; the bounds lie far
// beyond that and are reached within a second or two.
inline constexpr TImageLimits SourceLimits{
    .Pixels = std::int64_t{1} << 28,
    .InterlacedPixels = std::int64_t{1} << 26,
    .CanvasPixels = std::int64_t{1} << 24,
    .EncodedBytes = std::int64_t{256} << 20,
    .SvgSide = 32767,
    .SvgElements = 1000000,
    .JpegScans = 256,
    .VectorElements = 100000,
    .SelectorSteps = 20000000,
    .OpacitySteps = 20000000,
};

// Other people's files, read in bulk: 4096 x 4096 (64 MiB) is far beyond
// any density copy or nine-patch.
inline constexpr TImageLimits ProjectLimits{
    .Pixels = std::int64_t{1} << 24,
    .InterlacedPixels = std::int64_t{1} << 24,
    .CanvasPixels = std::int64_t{1} << 24,
    .EncodedBytes = std::int64_t{32} << 20,
    .SvgSide = 32767,
    .SvgElements = 100000,
    .JpegScans = 256,
    .VectorElements = 100000,
    .SelectorSteps = 5000000,
    .OpacitySteps = 5000000,
};

// The largest bitmap ever held, whatever its origin (decoded, drawn or made
// as a copy): a run holds at most a source and one copy (2 GiB).
inline constexpr std::int64_t MaxBitmapPixels = SourceLimits.Pixels;

// libwebp's limit on either side of an image, read or written.
inline constexpr int MaxWebpSide = 16383;

}  // namespace quillfen
