// Encoders for test images, straight through libjpeg and libwebp.
#include "tests/support/ImageFixtures.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include <jpeglib.h>
#include <webp/encode.h>
#include <webp/mux.h>

namespace quillfen::test {

namespace {

std::string ExifSegment(int orientation, bool bigEndian)
{
  // "Exif\0\0", a TIFF header, and IFD0 with one entry: 0x0112, SHORT, 1.
  std::string s("Exif\0\0", 6);
  const auto put16 = [&](unsigned v) {
    if (bigEndian)
      s += {static_cast<char>(v >> 8), static_cast<char>(v & 0xff)};
    else
      s += {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
  };
  const auto put32 = [&](unsigned v) {
    if (bigEndian) {
      put16(v >> 16);
      put16(v & 0xffff);
    } else {
      put16(v & 0xffff);
      put16(v >> 16);
    }
  };
  s += bigEndian ? "MM" : "II";
  put16(42);
  // Offsets count from the byte order mark, so IFD0 follows directly after 2 + 2 + 4 = 8 bytes.
  put32(8);
  put16(1);
  put16(0x0112);
  put16(3);
  put32(1);
  // A SHORT fills the first half of the 4-byte value field in either byte order, with the zero
  // half after it: orientation 6 gives 00 06 00 00 or 06 00 00 00.
  put16(static_cast<unsigned>(orientation));
  put16(0);
  // A next-IFD offset of 0 ends the list of directories.
  put32(0);
  return s;
}

// libjpeg compressing into memory, with its defaults for Width x Height
// pixels of Components channels in ColorSpace; the caller sets the rest,
// starts and writes the rows, then takes the bytes with Finish.
class TJpegMemoryWriter {
public:
  TJpegMemoryWriter(int width, int height, int components, J_COLOR_SPACE colorSpace)
  {
    // The error manager must be in place before jpeg_create_compress, which already reports
    // through it. The standard one ends the program on an error, so no call here returns a failure
    // to check.
    Info.err = jpeg_std_error(&FErrors);
    jpeg_create_compress(&Info);
    jpeg_mem_dest(&Info, &FBuffer, &FSize);
    Info.image_width = static_cast<JDIMENSION>(width);
    Info.image_height = static_cast<JDIMENSION>(height);
    Info.input_components = components;
    Info.in_color_space = colorSpace;
    // The defaults depend on in_color_space, so this comes after the fields above.
    jpeg_set_defaults(&Info);
  }
  // Info keeps the addresses of FErrors, FBuffer and FSize, so a copy would still point into the
  // original.
  TJpegMemoryWriter(const TJpegMemoryWriter&) = delete;
  TJpegMemoryWriter& operator=(const TJpegMemoryWriter&) = delete;
  ~TJpegMemoryWriter()
  {
    jpeg_destroy_compress(&Info);
    // jpeg_mem_dest allocates the buffer with malloc and leaves it to the caller to free.
    std::free(FBuffer);
  }

  std::string Finish()
  {
    // FBuffer and FSize get their final values only here; before this call they do not describe
    // the whole file.
    jpeg_finish_compress(&Info);
    return std::string(reinterpret_cast<const char*>(FBuffer), FSize);
  }

  jpeg_compress_struct Info{};

private:
  jpeg_error_mgr FErrors{};
  unsigned char* FBuffer = nullptr;
  unsigned long FSize = 0;
};

}  // namespace

std::string EncodeTestJpeg(const TAlphaBitmap& Bitmap, int Quality, int Orientation, bool BigEndian, bool Grey)
{
  TJpegMemoryWriter writer(Bitmap.Width(), Bitmap.Height(), 3, JCS_RGB);
  jpeg_compress_struct& info = writer.Info;
  // Only the stored colour space changes. The input stays RGB and libjpeg converts it, so the row
  // loop below serves both cases.
  if (Grey)
    jpeg_set_colorspace(&info, JCS_GRAYSCALE);
  jpeg_set_quality(&info, Quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  if (Orientation != 0) {
    const std::string exif = ExifSegment(Orientation, BigEndian);
    // libjpeg takes extra markers only between jpeg_start_compress and the first row.
    jpeg_write_marker(&info, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(exif.data()),
                      static_cast<unsigned>(exif.size()));
  }
  std::vector<unsigned char> row(static_cast<std::size_t>(Bitmap.Width()) * 3);
  for (int y = 0; y < Bitmap.Height(); ++y) {
    const TBGRAPixel* p = Bitmap.ScanLine(y);
    for (int x = 0; x < Bitmap.Width(); ++x) {
      row[x * 3] = p[x].red;
      row[x * 3 + 1] = p[x].green;
      row[x * 3 + 2] = p[x].blue;
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  return writer.Finish();
}

namespace {

void ImportExact(const TAlphaBitmap& bitmap, WebPPicture& picture, WebPConfig& config)
{
  if (!WebPConfigInit(&config) || !WebPPictureInit(&picture))
    throw std::runtime_error("libwebp: cannot start");
  config.lossless = 1;
  // Lossless coding alone may still alter the colour of fully transparent pixels; exact keeps it.
  config.exact = 1;
  // Without use_argb the import would convert the pixels to YUV and lose precision before the
  // encoder sees them.
  picture.use_argb = 1;
  picture.width = bitmap.Width();
  picture.height = bitmap.Height();
  // The import allocates pixel memory that belongs to picture, which the callers release with
  // WebPPictureFree.
  if (!WebPPictureImportBGRA(&picture, reinterpret_cast<const std::uint8_t*>(bitmap.Data()),
                             bitmap.Width() * 4))
    throw std::runtime_error("libwebp: cannot import");
}

}  // namespace

std::string EncodeTestWebpLossless(const TAlphaBitmap& Bitmap)
{
  WebPConfig config;
  WebPPicture picture;
  ImportExact(Bitmap, picture, config);
  WebPMemoryWriter writer;
  WebPMemoryWriterInit(&writer);
  picture.writer = WebPMemoryWrite;
  picture.custom_ptr = &writer;
  const bool ok = WebPEncode(&config, &picture) != 0;
  WebPPictureFree(&picture);
  std::string bytes(reinterpret_cast<const char*>(writer.mem), writer.size);
  WebPMemoryWriterClear(&writer);
  // Checked only after the picture and the writer are released, so a failed encoding leaks
  // neither.
  if (!ok)
    throw std::runtime_error("libwebp: cannot encode");
  return bytes;
}

std::string EncodeTestWebpAnimation(const std::vector<TAlphaBitmap>& Frames)
{
  WebPAnimEncoderOptions options;
  WebPAnimEncoderOptionsInit(&options);
  // The first frame sets the canvas size, so Frames must not be empty.
  WebPAnimEncoder* encoder = WebPAnimEncoderNew(Frames[0].Width(), Frames[0].Height(), &options);
  int timestamp = 0;
  for (const TAlphaBitmap& frame : Frames) {
    WebPConfig config;
    WebPPicture picture;
    ImportExact(frame, picture, config);
    WebPAnimEncoderAdd(encoder, &picture, timestamp, &config);
    WebPPictureFree(&picture);
    timestamp += 100;
  }
  // Each frame lasts until the next timestamp, so a null frame marks the end of the last one:
  // three frames start at 0, 100 and 200 ms and this call passes 300.
  WebPAnimEncoderAdd(encoder, nullptr, timestamp, nullptr);
  WebPData data;
  WebPDataInit(&data);
  WebPAnimEncoderAssemble(encoder, &data);
  std::string bytes(reinterpret_cast<const char*>(data.bytes), data.size);
  WebPDataClear(&data);
  WebPAnimEncoderDelete(encoder);
  return bytes;
}

namespace {

std::string Little24(int value)
{
  // The lowest byte comes first and bits above the 24th are dropped: 0x010203 gives 03 02 01.
  return {static_cast<char>(value & 0xff), static_cast<char>(value >> 8 & 0xff), static_cast<char>(value >> 16 & 0xff)};
}

std::string Little32(std::size_t value)
{
  return Little24(static_cast<int>(value & 0xffffff)) + static_cast<char>(value >> 24 & 0xff);
}

std::string RiffChunk(const std::string& type, const std::string& data)
{
  // RIFF pads odd data with a zero byte that the size field leaves out: 3 bytes of data give a
  // size of 3 and a chunk of 12 bytes.
  return type + Little32(data.size()) + data + (data.size() % 2 ? std::string(1, '\0') : "");
}

}  // namespace

std::string JpegScanBomb(int Side, int Repeats)
{
  TJpegMemoryWriter writer(Side, Side, 1, JCS_GRAYSCALE);
  jpeg_compress_struct& info = writer.Info;
  // The DC scan, then every AC coefficient at full precision: a scan that
  // may follow itself without breaking the progression.
  static const jpeg_scan_info scans[] = {{1, {0}, 0, 0, 0, 0}, {1, {0}, 1, 63, 0, 0}};
  info.scan_info = scans;
  info.num_scans = 2;
  jpeg_start_compress(&info, TRUE);
  // Samples are shifted down by 128 before the transform, so a picture of 128 has only zero
  // coefficients and its scans stay tiny.
  std::vector<unsigned char> row(static_cast<std::size_t>(Side), 128);
  for (int y = 0; y < Side; ++y) {
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  std::string bytes = writer.Finish();
  // Inside compressed data a 0xff byte is followed by a stuffed 0, so the last match is the start
  // of the AC scan and not a chance pair in its data.
  const std::size_t last = bytes.rfind("\xff\xda");
  // The final 2 bytes are the end-of-image marker. They are left out of the copy, and the repeats
  // go in before them; with Repeats at 3 the AC scan stands in the file four times.
  const std::string scan = bytes.substr(last, bytes.size() - 2 - last);
  std::string repeats;
  repeats.reserve(scan.size() * static_cast<std::size_t>(Repeats));
  for (int i = 0; i < Repeats; ++i)
    repeats += scan;
  bytes.insert(bytes.size() - 2, repeats);
  return bytes;
}

std::string JpegSizeClaim(const TAlphaBitmap& Bitmap, int Width, int Height)
{
  std::string jpeg = EncodeTestJpeg(Bitmap);
  const std::size_t sof = jpeg.find("\xff\xc0");
  if (sof == std::string::npos)
    throw std::runtime_error("libjpeg wrote no baseline frame header");
  // After the marker come a 2-byte length and a precision byte, so height starts at 5 and width at
  // 7, both big-endian: a height of 500 is stored as 01 F4.
  jpeg[sof + 5] = static_cast<char>(Height >> 8);
  jpeg[sof + 6] = static_cast<char>(Height & 0xff);
  jpeg[sof + 7] = static_cast<char>(Width >> 8);
  jpeg[sof + 8] = static_cast<char>(Width & 0xff);
  return jpeg;
}

std::string WebpCanvasClaim(int Width, int Height)
{
  TAlphaBitmap red(1, 1);
  red.ScanLine(0)[0] = {0, 0, 255, 255};
  const std::string still = EncodeTestWebpLossless(red);
  // Skips "RIFF", the size and "WEBP", 4 bytes each.
  const std::string frame = still.substr(12);  // its VP8L chunk
  // The flag byte 0x02 announces an animation. Canvas sides are stored less one in 24 bits, so
  // 16384 becomes 16383, or FF 3F 00.
  const std::string vp8x = RiffChunk("VP8X", std::string("\x02\0\0\0", 4) + Little24(Width - 1) + Little24(Height - 1));
  const std::string anim = RiffChunk("ANIM", std::string(6, '\0'));
  // The zeros are the position (0, 0) and the frame's width and height, each 1 less one; then come
  // a duration of 100 ms and a flag byte.
  const std::string anmf =
      RiffChunk("ANMF", Little24(0) + Little24(0) + Little24(0) + Little24(0) + Little24(100) + '\0' + frame);
  const std::string body = "WEBP" + vp8x + anim + anmf;
  // The RIFF size counts from "WEBP" onward, without the 8 bytes before it.
  return "RIFF" + Little32(body.size()) + body;
}

}  // namespace quillfen::test
