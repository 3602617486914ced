// A source image file opened by its content, not its name: a PNG or a JPEG
// is read a row at a time (a JPEG whose EXIF orientation turns it or turns
// it upside down is decoded whole); a WebP is decoded whole; an SVG is kept
// as a document to draw at each size.
#pragma once

#include "files/InputFile.h"
#include "graphics/AlphaBitmap.h"
#include "graphics/ImageDecode.h"
#include "graphics/ImageHeader.h"
#include "graphics/JpegRowReader.h"
#include "graphics/Limits.h"
#include "graphics/PngFileReader.h"
#include "graphics/RowSource.h"
#include "graphics/SvgImage.h"
#include "vector/VectorImage.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quillfen {

// The whole image of FileName, whatever its format: a vector drawable is
// drawn at its own size with the colours of the resources it is in, as
// Colours gives them (none when it is empty). Errors as
// TAlphaBitmap::LoadFromFile's.
[[nodiscard]] TAlphaBitmap LoadImageFile(const std::string& FileName, const TColoursOf& Colours = {});

// As a row source, the rows still to be read of a PNG or streamed JPEG, its
// errors naming the file.
class TImageFile final : public IRowSource {
public:
  // Opens the file as OpenImageFile does (EInOutError) and tells its format
  // by content. Anything that is not a JPEG, WebP or SVG goes to the PNG
  // reader, which reads the header and gives its verdict. Every image error
  // is an EImageError "Cannot read image \"<file>\": <cause>", a file
  // beyond the limits included. A vector drawable's @color/ references
  // come from Colours, asked for the resources folder it is in.
  TImageFile(const std::string& FileName, TInputKinds Kinds = TInputKinds::RegularOnly,
             const TImageLimits& Limits = SourceLimits, const TColoursOf& Colours = {});
  TImageFile(const TImageFile&) = delete;
  TImageFile& operator=(const TImageFile&) = delete;

  [[nodiscard]] TImageFormat Format() const { return FFormat; }
  [[nodiscard]] int Width() const override;
  [[nodiscard]] int Height() const override;
  // The PNG whose rows are still to be read, or null.
  [[nodiscard]] TPngFileReader* Png() { return FPng ? &*FPng : nullptr; }
  // The SVG document, or null.
  [[nodiscard]] const TSvgImage* Svg() const { return FSvg ? &*FSvg : nullptr; }
  // Rows still to be read (a PNG or a JPEG), when Svg and Pixels are null.
  [[nodiscard]] bool Streamed() const { return FPng || FJpeg; }
  // The pixels decoded whole (a turned JPEG, WebP), or null.
  [[nodiscard]] const TAlphaBitmap* Pixels() const { return FPixels ? &*FPixels : nullptr; }

  // The whole image: the PNG's rows read, the decoded pixels handed over, or
  // the SVG drawn at its intrinsic size. Once only.
  [[nodiscard]] TAlphaBitmap ReadImage() override;

  [[nodiscard]] bool Opaque() const override;
  [[nodiscard]] bool Interlaced() const override;
  void ReadRow(TBGRAPixel* Row) override;
  void ReadEnd() override;

private:
  [[noreturn]] void Fail(const std::exception& Error) const;

  std::string FFileName;
  TImageFormat FFormat = TImageFormat::Unknown;
  std::optional<TPngFileReader> FPng;
  std::unique_ptr<TJpegRowReader> FJpeg;
  std::optional<TSvgImage> FSvg;
  std::optional<TAlphaBitmap> FPixels;
};

}  // namespace quillfen
