// libjpeg reports errors through a callback that must not return: it
// longjmps back into DecodeRows, a plain function that holds no C++ object
// with a destructor, so no destructor is ever jumped over.
#include "graphics/JpegCodec.h"

#include "graphics/JpegErrors.h"
#include "graphics/JpegLibrary.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

namespace quillfen {

namespace {

// Joins size bytes (at most 4 fit) in the file's own order: 01 12 big-endian and 12 01
// little-endian both give 0x0112. The caller checks that p has that many.
std::uint32_t ReadTiff(const unsigned char* p, int size, bool bigEndian)
{
  std::uint32_t value = 0;
  for (int i = 0; i < size; ++i)
    value = bigEndian ? (value << 8) | p[i] : value | std::uint32_t{p[i]} << (8 * i);
  return value;
}

}  // namespace

int ExifOrientation(std::string_view App1)
{
  // 14 bytes are the 6-byte prefix and the 8-byte TIFF header, so the fixed reads below stay
  // inside. The explicit length keeps the prefix's two zero bytes in the comparison.
  if (App1.size() < 14 || App1.substr(0, 6) != std::string_view("Exif\0\0", 6))
    return 1;
  // TIFF offsets count from the byte-order mark, so the prefix is dropped from both pointer and
  // size.
  const auto* tiff = reinterpret_cast<const unsigned char*>(App1.data()) + 6;
  const std::size_t size = App1.size() - 6;
  const bool bigEndian = tiff[0] == 'M' && tiff[1] == 'M';
  if (!bigEndian && !(tiff[0] == 'I' && tiff[1] == 'I'))
    return 1;
  const std::uint32_t ifd = ReadTiff(tiff + 4, 4, bigEndian);
  // Subtracting after the first test avoids a sum that could wrap, and leaves room for the
  // two-byte entry count.
  if (ifd > size || size - ifd < 2)
    return 1;
  const std::uint32_t entries = ReadTiff(tiff + ifd, 2, bigEndian);
  for (std::uint32_t i = 0; i < entries; ++i) {
    // Entries are 12 bytes each after the count: with the directory at 8, the second one starts at
    // 22.
    const std::size_t at = ifd + 2 + std::size_t{i} * 12;
    if (at + 12 > size)
      return 1;
    if (ReadTiff(tiff + at, 2, bigEndian) == 0x0112) {
      // A two-byte value sits at the front of the four-byte value field in either byte order, so
      // two bytes are read, not four.
      const std::uint32_t value = ReadTiff(tiff + at + 8, 2, bigEndian);
      return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
    }
  }
  return 1;
}

namespace {

// Where each decoded pixel goes: an orientation maps source (x, y) to the
// stored bitmap's position, so the picture is turned while it is decoded and
// never held twice.
struct TJpegTarget {
  TBGRAPixel* Pixels;
  int Width;   // of the turned bitmap
  int Height;
  int Orientation;
  // Owned by DecodeJpeg, so that no vector lives in the frame that longjmp returns to.
  std::vector<unsigned char>* Row;  // one decoded row, output_components per pixel
};

// Width and height are those of the stored picture; target.Width is the turned one's. For a stored
// 4 x 3 picture with orientation 6 the target is 3 wide: (0, 0) goes to (2, 0), index 2, and (3,
// 0) to (2, 3), index 11.
void Place(const TJpegTarget& target, const unsigned char* row, int y, int width, int height, int components)
{
  for (int x = 0; x < width; ++x) {
    const unsigned char* s = row + static_cast<std::ptrdiff_t>(x) * components;
    TBGRAPixel p{};
    if (components == 1) {
      p = {s[0], s[0], s[0], 255};
    } else if (components == 4) {
      // Adobe's CMYK, as nearly every CMYK JPEG stores it: inverted.
      p = {static_cast<std::uint8_t>(s[2] * s[3] / 255), static_cast<std::uint8_t>(s[1] * s[3] / 255),
           static_cast<std::uint8_t>(s[0] * s[3] / 255), 255};
    } else {
      p = {s[2], s[1], s[0], 255};
    }
    int tx = x, ty = y;
    switch (target.Orientation) {
    case 2: tx = width - 1 - x; break;
    case 3: tx = width - 1 - x; ty = height - 1 - y; break;
    case 4: ty = height - 1 - y; break;
    case 5: tx = y; ty = x; break;
    case 6: tx = height - 1 - y; ty = x; break;
    case 7: tx = height - 1 - y; ty = width - 1 - x; break;
    case 8: tx = y; ty = width - 1 - x; break;
    default: break;
    }
    target.Pixels[static_cast<std::size_t>(ty) * static_cast<std::size_t>(target.Width) + tx] = p;
  }
}

// Header, then (when Target has pixels) every row. Returns false with
// Errors.Message set when libjpeg fails.
bool DecodeRows(const TJpegLibrary& jpeg, jpeg_decompress_struct& info, TJpegErrors& errors,
                const unsigned char* data, std::size_t size, const TJpegTarget* target)
{
  // Armed anew on each call, since a jump into a call that has returned is undefined. A failure
  // destroys the decoder here, so the caller must not do it again.
  if (setjmp(errors.Jump)) {
    jpeg.DestroyDecompress(&info);
    return false;
  }
  // The header pass leaves the decoder open, so that DecodeJpeg can check the size and allocate
  // before the second call decodes.
  if (!target) {
    jpeg.Create(&info);
    // Set after Create, which clears the structure except for its error manager and client data.
    errors.Progress.progress_monitor = CountScans;
    info.progress = &errors.Progress;
    jpeg.MemSrc(&info, data, static_cast<unsigned long>(size));
    // Must come before ReadHeader, or the APP1 segments are skipped and marker_list stays empty.
    jpeg.SaveMarkers(&info, JPEG_APP0 + 1, 0xFFFF);
    jpeg.ReadHeader(&info, TRUE);
    // libjpeg turns YCCK into CMYK but not into RGB, so Place does the last step for both.
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : info.jpeg_color_space == JCS_GRAYSCALE ? JCS_GRAYSCALE : JCS_RGB;
    return true;
  }
  jpeg.StartDecompress(&info);
  // The output size is settled only by StartDecompress.
  target->Row->resize(static_cast<std::size_t>(info.output_width) * info.output_components);
  while (info.output_scanline < info.output_height) {
    unsigned char* row = target->Row->data();
    // Taken before ReadScanlines, which advances output_scanline.
    const int y = static_cast<int>(info.output_scanline);
    jpeg.ReadScanlines(&info, &row, 1);
    Place(*target, row, y, static_cast<int>(info.output_width), static_cast<int>(info.output_height),
          info.output_components);
  }
  jpeg.FinishDecompress(&info);
  jpeg.DestroyDecompress(&info);
  return true;
}

}  // namespace

TAlphaBitmap DecodeJpeg(std::string_view Data, const TImageLimits& Limits)
{
  const TJpegLibrary& jpeg = JpegLibrary();
  jpeg_decompress_struct info{};
  TJpegErrors errors{};
  // StdError fills in the default handlers, so the replacements must follow it.
  info.err = jpeg.StdError(&errors.Manager);
  errors.Manager.error_exit = JpegFail;
  errors.Manager.emit_message = JpegWarning;
  errors.MaxScans = Limits.JpegScans;
  const auto* data = reinterpret_cast<const unsigned char*>(Data.data());
  if (!DecodeRows(jpeg, info, errors, data, Data.size(), nullptr))
    throw EImageError(errors.Message);

  int orientation = 1;
  // A file may hold several APP1 segments, XMP among them; the first with an orientation other
  // than 1 wins. The list belongs to the decoder and is gone once that is destroyed.
  for (jpeg_saved_marker_ptr m = info.marker_list; m; m = m->next)
    if (m->marker == JPEG_APP0 + 1)
      if (const int o = ExifOrientation({reinterpret_cast<const char*>(m->data), m->data_length}); o != 1) {
        orientation = o;
        break;
      }
  const int width = static_cast<int>(info.image_width);
  const int height = static_cast<int>(info.image_height);
  const bool turned = orientation >= 5;
  // Multiplied in 64 bits: 65500 x 65500 would overflow an int.
  if (std::int64_t{width} * height > Limits.Pixels) {
    jpeg.DestroyDecompress(&info);
    throw EImageError(ImageTooLargeText(turned ? height : width, turned ? width : height, Limits.Pixels));
  }
  TAlphaBitmap bitmap;
  std::vector<unsigned char> row;
  try {
    bitmap = TAlphaBitmap::ForOverwrite(turned ? height : width, turned ? width : height);
  } catch (...) {
    // The decoder has no destructor, so an exception from the allocation must release it by hand.
    jpeg.DestroyDecompress(&info);
    throw;
  }
  const TJpegTarget target{bitmap.Data(), bitmap.Width(), bitmap.Height(), orientation, &row};
  if (!DecodeRows(jpeg, info, errors, data, Data.size(), &target))
    throw EImageError(errors.Message);
  return bitmap;
}

}  // namespace quillfen
