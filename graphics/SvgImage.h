// An SVG source over librsvg: its intrinsic size, and drawings of it at any
// pixel size, so that each copy is drawn sharp rather than resampled.
#pragma once

#include "graphics/AlphaBitmap.h"
#include "graphics/Limits.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

struct _RsvgHandle;

namespace quillfen {

// "the SVG has neither a width and height nor a viewBox".
inline constexpr std::string_view SvgNoSizeText = "the SVG has neither a width and height nor a viewBox";

// The start tags of an XML document, counted before any parser builds its
// tree: a "<" followed by a name also counts inside comments and CDATA, so
// this never counts fewer than the elements.
[[nodiscard]] std::int64_t StartTagCount(std::string_view Data);

// Told of each drawn row, top to bottom.
using TSvgRow = std::function<void(const TBGRAPixel* Row)>;

class TSvgImage {
public:
  // Parses the document. It may load nothing from elsewhere (files, URLs):
  // only data: URLs inside it. Throws EImageError with librsvg's cause,
  // SvgNoSizeText when it has no intrinsic size, the limit that it passes
  // (elements, before parsing; a side), or "SVG sources need librsvg: ..."
  // when librsvg cannot be loaded (it is loaded on first use).
  explicit TSvgImage(std::string_view Data, const TImageLimits& Limits = SourceLimits);
  TSvgImage(const TSvgImage&) = delete;
  TSvgImage& operator=(const TSvgImage&) = delete;
  TSvgImage(TSvgImage&&) noexcept;
  TSvgImage& operator=(TSvgImage&&) noexcept;
  ~TSvgImage();

  // The intrinsic size (width and height at 96 dpi, or else the viewBox's),
  // rounded to whole pixels, at least 1.
  [[nodiscard]] int Width() const { return FWidth; }
  [[nodiscard]] int Height() const { return FHeight; }

  // Draws the document stretched to exactly Width x Height pixels, a band of
  // rows at a time, so that only a band is held. Throws EImageError.
  void Draw(int Width, int Height, const TSvgRow& Row) const;
  // The same drawing as a bitmap; EImageError beyond MaxBitmapPixels.
  [[nodiscard]] TAlphaBitmap Render(int Width, int Height) const;

private:
  struct THandleUnref {
    void operator()(_RsvgHandle* Handle) const;
  };
  std::unique_ptr<_RsvgHandle, THandleUnref> FHandle;
  double FNaturalWidth = 0;
  double FNaturalHeight = 0;
  int FWidth = 0;
  int FHeight = 0;
};

}  // namespace quillfen
