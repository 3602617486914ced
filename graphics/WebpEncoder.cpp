// libwebp's picture, config and writer, each released on every path out.
#include "graphics/WebpEncoder.h"

#include "files/FileUtils.h"
#include "graphics/WebpLibrary.h"

#include <new>

namespace quillfen {
namespace {

// libwebp's own words for its error codes.
std::string EncodingErrorText(WebPEncodingError error)
{
  switch (error) {
  case VP8_ENC_ERROR_OUT_OF_MEMORY:
  case VP8_ENC_ERROR_BITSTREAM_OUT_OF_MEMORY:
    return "out of memory";
  case VP8_ENC_ERROR_BAD_DIMENSION:
    return "bad picture dimension";
  case VP8_ENC_ERROR_PARTITION0_OVERFLOW:
  case VP8_ENC_ERROR_PARTITION_OVERFLOW:
    return "partition too big";
  case VP8_ENC_ERROR_FILE_TOO_BIG:
    return "file too big";
  case VP8_ENC_ERROR_BAD_WRITE:
    return "could not keep the encoded bytes";
  default:
    return "encoding failed (libwebp error " + std::to_string(static_cast<int>(error)) + ")";
  }
}

// Appends libwebp's output to the std::string in custom_ptr; 0 tells it to stop.
int AppendOutput(const std::uint8_t* data, std::size_t size, const WebPPicture* picture)
{
  try {
    static_cast<std::string*>(picture->custom_ptr)->append(reinterpret_cast<const char*>(data), size);
    return 1;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

}  // namespace

// A picture in libwebp's ARGB words, which the rows go into directly, so that
// no second copy of the image is made before encoding.
class TWebpPicture {
public:
  TWebpPicture(int width, int height) : Webp(WebpLibrary("WebP copies"))
  {
    if (!Webp.PictureInit(&Picture))
      throw EImageError("Cannot encode WebP: libwebp's version does not match");
    if (width < 1 || height < 1 || width > MaxWebpSide || height > MaxWebpSide)
      throw EImageError(FormatSizeFault(ifWebp, width, height));
    Picture.use_argb = 1;
    Picture.width = width;
    Picture.height = height;
    if (!Webp.PictureAlloc(&Picture))
      throw EImageError("Cannot encode WebP: out of memory");
  }
  TWebpPicture(const TWebpPicture&) = delete;
  TWebpPicture& operator=(const TWebpPicture&) = delete;
  ~TWebpPicture() { Webp.PictureFree(&Picture); }

  void SetRow(int y, const TBGRAPixel* row)
  {
    std::uint32_t* argb = Picture.argb + static_cast<std::size_t>(y) * static_cast<std::size_t>(Picture.argb_stride);
    for (int x = 0; x < Picture.width; ++x)
      argb[x] = std::uint32_t{row[x].alpha} << 24 | std::uint32_t{row[x].red} << 16 |
                std::uint32_t{row[x].green} << 8 | row[x].blue;
  }

  // Lossless keeps every pixel exactly, colour under full transparency
  // included; lossy lets libwebp change what cannot be seen.
  std::string Encode(int quality)
  {
    WebPConfig config;
    if (!Webp.ConfigInit(&config))
      throw EImageError("Cannot encode WebP: libwebp's version does not match");
    if (quality > 0) {
      config.quality = static_cast<float>(quality);
    } else {
      config.lossless = 1;
      config.exact = 1;
    }
    if (!Webp.ValidateConfig(&config))
      throw EImageError("Cannot encode WebP: quality " + std::to_string(quality) + " is out of range");
    std::string bytes;
    Picture.writer = AppendOutput;
    Picture.custom_ptr = &bytes;
    if (!Webp.Encode(&config, &Picture))
      throw EImageError("Cannot encode WebP: " + EncodingErrorText(Picture.error_code));
    return bytes;
  }

private:
  const TWebpLibrary& Webp;
  WebPPicture Picture{};
};

std::string EncodeWebp(const TAlphaBitmap& Bitmap, int Quality)
{
  TWebpPicture picture(Bitmap.Width(), Bitmap.Height());
  for (int y = 0; y < Bitmap.Height(); ++y)
    picture.SetRow(y, Bitmap.ScanLine(y));
  return picture.Encode(Quality);
}

TWebpFileWriter::TWebpFileWriter(const std::string& FileName, int Width, int Height, TLinkPolicy Links,
                                 int Quality)
    : FFileName(FileName), FQuality(Quality), FFile(FileName, Links)
{
  try {
    FPicture = std::make_unique<TWebpPicture>(Width, Height);
  } catch (const EImageError& error) {
    throw EInOutError("Cannot write file \"" + FFileName + "\": " + error.what());
  }
}

TWebpFileWriter::~TWebpFileWriter() = default;

void TWebpFileWriter::WriteRow(const TBGRAPixel* Row)
{
  FPicture->SetRow(FRow++, Row);
}

void TWebpFileWriter::Commit()
{
  std::string bytes;
  try {
    bytes = FPicture->Encode(FQuality);
  } catch (const EImageError& error) {
    throw EInOutError("Cannot write file \"" + FFileName + "\": " + error.what());
  }
  FPicture.reset();  // the encoded bytes are all that is still needed
  FFile.Write(bytes);
  FFile.Commit();
}

}  // namespace quillfen
