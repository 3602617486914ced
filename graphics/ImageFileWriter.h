// The formats a copy is written in, and a file written a row at a time in
// either: what the run's writers and the launcher icons share.
#pragma once

#include "files/SafeFile.h"
#include "graphics/AlphaBitmap.h"
#include "graphics/Limits.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quillfen {

enum TCopyFormat : std::uint8_t { ifPng, ifWebp };

// As the command takes them and as copies end.
inline constexpr std::array<std::string_view, 2> CopyFormatNames{"png", "webp"};
inline constexpr std::array<std::string_view, 2> CopyFormatExtensions{".png", ".webp"};

// The format by its name ("png", "webp"), when it is one.
[[nodiscard]] std::optional<TCopyFormat> CopyFormatByName(std::string_view Name);

// WebP qualities, as cwebp takes them.
inline constexpr int MinWebpQuality = 1;
inline constexpr int MaxWebpQuality = 100;

// How copies are encoded: PNG, or WebP, lossless (the exact pixels, alpha
// included) unless Quality gives a lossy one.
struct TOutputFormat {
  TCopyFormat Format = ifPng;
  int Quality = 0;  // 1 to 100: lossy WebP; 0: lossless

  [[nodiscard]] bool Lossy() const { return Format == ifWebp && Quality > 0; }
  friend bool operator==(const TOutputFormat&, const TOutputFormat&) = default;
};

// "png", "webp lossless", "webp lossy, quality 80".
[[nodiscard]] std::string OutputFormatText(const TOutputFormat& Format);

// Why Width x Height cannot be written in Format ("WebP holds at most ...");
// empty when it can.
[[nodiscard]] std::string FormatSizeFault(TCopyFormat Format, int Width, int Height);

// An image file written row by row, top to bottom, that takes its name only
// once it is complete (TSafeFile): without Commit the place stays as it was.
class TImageFileWriter {
public:
  TImageFileWriter() = default;
  TImageFileWriter(const TImageFileWriter&) = delete;
  TImageFileWriter& operator=(const TImageFileWriter&) = delete;
  virtual ~TImageFileWriter() = default;

  // The next row of Width pixels.
  virtual void WriteRow(const TBGRAPixel* Row) = 0;
  // After the last row: the file, complete, takes its name. Errors throw
  // EInOutError naming the file.
  virtual void Commit() = 0;
  // What TSafeFile::LinkText says of the file's place.
  [[nodiscard]] virtual const std::string& LinkText() const = 0;
};

// A writer of FileName in Format. Opaque: the caller knows every row to be
// opaque (PNG then writes no alpha channel; WebP finds out by itself).
[[nodiscard]] std::unique_ptr<TImageFileWriter> NewImageFileWriter(const TOutputFormat& Format,
                                                                   const std::string& FileName, int Width,
                                                                   int Height, TLinkPolicy Links,
                                                                   bool Opaque = false);

}  // namespace quillfen
