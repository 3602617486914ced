// libwebp gives the size (an animation's canvas) before any pixel is
// decoded, so the bitmap limit is checked first, and every frame is decoded
// straight into the bitmap.
#include "graphics/WebpCodec.h"

#include "graphics/WebpLibrary.h"

#include <memory>
#include <string>

namespace quillfen {

namespace {

constexpr std::string_view WebpSources = "WebP sources";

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

struct TDemuxDelete {
  void operator()(WebPDemuxer* demuxer) const { WebpDemuxLibrary().Delete(demuxer); }
};
struct TIteratorRelease {
  void operator()(WebPIterator* iterator) const { WebpDemuxLibrary().ReleaseIterator(iterator); }
};

// Decodes Data straight into the rectangle of Canvas at (X, Y), Width x
// Height, without a buffer of its own.
void DecodeInto(const std::uint8_t* data, std::size_t size, TAlphaBitmap& canvas, int x, int y, int width,
                int height)
{
  const TWebpLibrary& webp = WebpLibrary(WebpSources);
  WebPDecoderConfig config;
  if (!webp.InitDecoderConfig(&config))
    throw EImageError("WebP: cannot start the decoder");
  const std::size_t stride = static_cast<std::size_t>(canvas.Width()) * sizeof(TBGRAPixel);
  config.output.colorspace = MODE_BGRA;
  config.output.is_external_memory = 1;
  config.output.u.RGBA.rgba = reinterpret_cast<std::uint8_t*>(canvas.ScanLine(y) + x);
  config.output.u.RGBA.stride = static_cast<int>(stride);
  config.output.u.RGBA.size = stride * static_cast<std::size_t>(height - 1) + std::size_t(width) * sizeof(TBGRAPixel);
  const VP8StatusCode decoded = webp.Decode(data, size, &config);
  webp.FreeDecBuffer(&config.output);
  if (decoded != VP8_STATUS_OK)
    throw EImageError(StatusText(decoded));
}

// An animation's first frame on its canvas, transparent around it. Only the
// first frame is shown, so it is decoded alone into the one canvas-sized
// bitmap: libwebp's animation decoder would hold two more canvases.
TAlphaBitmap DecodeFirstFrame(const std::uint8_t* data, std::size_t size, int width, int height)
{
  const TWebpDemuxLibrary& demux = WebpDemuxLibrary();
  const WebPData whole{data, size};
  const std::unique_ptr<WebPDemuxer, TDemuxDelete> demuxer(demux.Demux(&whole));
  if (!demuxer)
    throw EImageError("WebP: damaged animation");
  WebPIterator frame;
  if (!demux.GetFrame(demuxer.get(), 1, &frame))
    throw EImageError("WebP: the animation has no frame");
  const std::unique_ptr<WebPIterator, TIteratorRelease> release(&frame);
  if (frame.x_offset + frame.width > width || frame.y_offset + frame.height > height)
    throw EImageError("WebP: the first frame lies outside the canvas");
  TAlphaBitmap canvas(width, height);
  DecodeInto(frame.fragment.bytes, frame.fragment.size, canvas, frame.x_offset, frame.y_offset, frame.width,
             frame.height);
  return canvas;
}

}  // namespace

TAlphaBitmap DecodeWebp(std::string_view Data, const TImageLimits& Limits)
{
  const auto* data = reinterpret_cast<const std::uint8_t*>(Data.data());
  WebPBitstreamFeatures features;
  const VP8StatusCode status = WebpLibrary(WebpSources).GetFeatures(data, Data.size(), &features);
  if (status != VP8_STATUS_OK)
    throw EImageError(StatusText(status));
  if (std::int64_t{features.width} * features.height > Limits.Pixels)
    throw EImageError(ImageTooLargeText(features.width, features.height, Limits.Pixels));
  const std::int64_t canvas = std::int64_t{features.width} * features.height;
  if (features.has_animation && canvas > Limits.CanvasPixels)
    throw EImageError("WebP: animation canvas too large: " + std::to_string(features.width) + " x " +
                      std::to_string(features.height) + " pixels (at most " + std::to_string(Limits.CanvasPixels) +
                      " pixels)");
  if (features.has_animation)
    return DecodeFirstFrame(data, Data.size(), features.width, features.height);
  TAlphaBitmap bitmap = TAlphaBitmap::ForOverwrite(features.width, features.height);
  DecodeInto(data, Data.size(), bitmap, 0, 0, features.width, features.height);
  return bitmap;
}

}  // namespace quillfen
