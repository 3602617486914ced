// libwebp gives the size (an animation's canvas) before any pixel is
// decoded, so the bitmap limit is checked first.
#include "graphics/WebpCodec.h"

#include <cstring>
#include <memory>
#include <string>

#include <webp/decode.h>
#include <webp/demux.h>

namespace quillfen {

namespace {

std::string StatusText(VP8StatusCode status)
{
  switch (status) {
  case VP8_STATUS_OUT_OF_MEMORY: return "WebP: out of memory";
  case VP8_STATUS_INVALID_PARAM: return "WebP: invalid parameter";
  case VP8_STATUS_BITSTREAM_ERROR: return "WebP: bitstream error";
  case VP8_STATUS_UNSUPPORTED_FEATURE: return "WebP: unsupported feature";
  case VP8_STATUS_SUSPENDED: return "WebP: decoding suspended";
  case VP8_STATUS_USER_ABORT: return "WebP: decoding aborted";
  case VP8_STATUS_NOT_ENOUGH_DATA: return "WebP: not enough data (the file is cut short)";
  default: return "WebP: cannot decode";
  }
}

struct TAnimDecoderDelete {
  void operator()(WebPAnimDecoder* decoder) const { WebPAnimDecoderDelete(decoder); }
};

TAlphaBitmap DecodeFirstFrame(const std::uint8_t* data, std::size_t size, TAlphaBitmap bitmap)
{
  WebPAnimDecoderOptions options;
  if (!WebPAnimDecoderOptionsInit(&options))
    throw EImageError("WebP: cannot start the animation decoder");
  options.color_mode = MODE_BGRA;
  options.use_threads = 0;
  const WebPData whole{data, size};
  const std::unique_ptr<WebPAnimDecoder, TAnimDecoderDelete> decoder(WebPAnimDecoderNew(&whole, &options));
  if (!decoder)
    throw EImageError("WebP: damaged animation");
  std::uint8_t* frame = nullptr;
  int timestamp = 0;
  if (!WebPAnimDecoderGetNext(decoder.get(), &frame, &timestamp))
    throw EImageError("WebP: the animation's first frame cannot be decoded");
  std::memcpy(bitmap.Data(), frame, bitmap.PixelCount() * sizeof(TBGRAPixel));
  return bitmap;
}

}  // namespace

TAlphaBitmap DecodeWebp(std::string_view Data, const TImageLimits& Limits)
{
  const auto* data = reinterpret_cast<const std::uint8_t*>(Data.data());
  WebPBitstreamFeatures features;
  const VP8StatusCode status = WebPGetFeatures(data, Data.size(), &features);
  if (status != VP8_STATUS_OK)
    throw EImageError(StatusText(status));
  if (std::int64_t{features.width} * features.height > Limits.Pixels)
    throw EImageError(ImageTooLargeText(features.width, features.height, Limits.Pixels));
  TAlphaBitmap bitmap = TAlphaBitmap::ForOverwrite(features.width, features.height);
  if (features.has_animation)
    return DecodeFirstFrame(data, Data.size(), std::move(bitmap));
  WebPDecoderConfig config;
  if (!WebPInitDecoderConfig(&config))
    throw EImageError("WebP: cannot start the decoder");
  config.output.colorspace = MODE_BGRA;
  config.output.is_external_memory = 1;
  config.output.u.RGBA.rgba = reinterpret_cast<std::uint8_t*>(bitmap.Data());
  config.output.u.RGBA.stride = features.width * static_cast<int>(sizeof(TBGRAPixel));
  config.output.u.RGBA.size = bitmap.PixelCount() * sizeof(TBGRAPixel);
  const VP8StatusCode decoded = WebPDecode(data, Data.size(), &config);
  WebPFreeDecBuffer(&config.output);
  if (decoded != VP8_STATUS_OK)
    throw EImageError(StatusText(decoded));
  return bitmap;
}

}  // namespace quillfen
