// TAlphaBitmap: the one image type of the tool. A raster of 32-bit pixels,
// bytes blue, green, red, alpha in memory, colour not premultiplied, read from
// and written as PNG. Row order in memory is top to bottom.
#pragma once

#include "files/Persistent.h"
#include "graphics/Limits.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <stdexcept>
#include <string>

namespace quillfen {

struct TBGRAPixel {
  std::uint8_t blue;
  std::uint8_t green;
  std::uint8_t red;
  std::uint8_t alpha;

  friend bool operator==(const TBGRAPixel&, const TBGRAPixel&) = default;
};
static_assert(sizeof(TBGRAPixel) == 4);

// Data that is not a readable PNG image; the message gives the cause, and the
// file when the image came from one.
class EImageError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// A copy that would exceed MaxBitmapPixels: an error while writing, not a
// fault of the source.
class ECopyTooLarge : public EImageError {
public:
  using EImageError::EImageError;
};

// "Image too large: <w> x <h> pixels (at most 268435456 pixels)", or the
// limit given.
[[nodiscard]] std::string ImageTooLargeText(std::int64_t Width, std::int64_t Height,
                                            std::int64_t Most = MaxBitmapPixels);

class TAlphaBitmap : public TPersistent {
public:
  TAlphaBitmap() = default;
  // A bitmap of the given size, every pixel transparent black. Every way of
  // sizing a bitmap throws EImageError beyond MaxBitmapPixels.
  TAlphaBitmap(int Width, int Height);
  // A bitmap of the given size whose pixels are left unset, for writers that
  // fill every pixel; skipping the clearing pass saves touching the memory twice.
  static TAlphaBitmap ForOverwrite(int Width, int Height);

  TAlphaBitmap(const TAlphaBitmap& Source);
  TAlphaBitmap& operator=(const TAlphaBitmap& Source);
  TAlphaBitmap(TAlphaBitmap&&) noexcept = default;
  TAlphaBitmap& operator=(TAlphaBitmap&&) noexcept = default;
  ~TAlphaBitmap() override = default;

  // Declares the byte block "Data": a complete PNG file, stored only when the
  // bitmap is not empty.
  void DefineProperties(TStreamFiler& Filer) override;
  // Makes this bitmap an independent copy of Source (an empty Source empties it).
  virtual void Assign(const TAlphaBitmap& Source);
  // Reads a PNG, JPEG, WebP or SVG file (told by its content; an SVG drawn at
  // its intrinsic size). Throws EInOutError when the file cannot be opened and
  // EImageError naming the file when it is not a readable image; on failure
  // the bitmap keeps its previous content.
  virtual void LoadFromFile(const std::string& FileName);
  // Decodes one PNG image from the stream's position; throws EImageError.
  virtual void LoadFromStream(std::istream& Stream);
  // Writes the bitmap as a PNG file, replacing any file of that name without
  // ever leaving it half-written. An empty bitmap gives a file of length 0.
  virtual void SaveToFile(const std::string& FileName) const;

  // Writes the bitmap as a PNG image; nothing at all when it is empty.
  void SaveToStream(std::ostream& Stream) const;

  [[nodiscard]] bool Empty() const { return FWidth < 1 || FHeight < 1; }
  [[nodiscard]] int Width() const { return FWidth; }
  [[nodiscard]] int Height() const { return FHeight; }
  // Changes the size; every pixel becomes transparent black. (0, 0) empties it.
  void SetSize(int Width, int Height);

  // A copy whose colour channels hold each pixel's luminance, alpha kept.
  [[nodiscard]] TAlphaBitmap GrayscaleCopy() const;

  [[nodiscard]] TBGRAPixel* ScanLine(int Row) { return FPixels.get() + std::size_t(Row) * std::size_t(FWidth); }
  [[nodiscard]] const TBGRAPixel* ScanLine(int Row) const
  {
    return FPixels.get() + std::size_t(Row) * std::size_t(FWidth);
  }
  [[nodiscard]] TBGRAPixel* Data() { return FPixels.get(); }
  [[nodiscard]] const TBGRAPixel* Data() const { return FPixels.get(); }
  [[nodiscard]] std::size_t PixelCount() const { return std::size_t(FWidth) * std::size_t(FHeight); }

private:
  // Cleared memory comes from calloc: a large block arrives as zero pages
  // that take no memory until written, so a mostly transparent canvas costs
  // only what is drawn on it.
  struct TPixelsFree {
    void operator()(TBGRAPixel* Pixels) const;
  };
  void Allocate(int Width, int Height, bool Cleared);

  int FWidth = 0;
  int FHeight = 0;
  std::unique_ptr<TBGRAPixel[], TPixelsFree> FPixels;
};

}  // namespace quillfen
