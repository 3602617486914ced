// libwebp (and libwebpdemux, for an animation's first frame), loaded when a
// run first reads or writes WebP rather than linked: most runs do neither,
// and linked libraries are loaded and relocated at every start of the
// command. Their headers give the types and the functions' signatures; the
// functions come from dlsym.
#pragma once

#include <string_view>

#include <webp/decode.h>
#include <webp/demux.h>
#include <webp/encode.h>

namespace quillfen {

// The libraries' run-time names; QUILLFEN_LIBWEBP and QUILLFEN_LIBWEBPDEMUX
// in the environment name other files (tests use them to show a run without
// the library).
inline constexpr const char* WebpLibraryName = "libwebp.so.7";
inline constexpr const char* WebpDemuxLibraryName = "libwebpdemux.so.2";

// The headers' inline wrappers (WebPInitDecoderConfig, WebPConfigInit...)
// call these *Internal functions with the headers' ABI version.
struct TWebpLibrary {
  decltype(&::WebPGetFeaturesInternal) GetFeaturesInternal = nullptr;
  decltype(&::WebPInitDecoderConfigInternal) InitDecoderConfigInternal = nullptr;
  decltype(&::WebPDecode) Decode = nullptr;
  decltype(&::WebPFreeDecBuffer) FreeDecBuffer = nullptr;
  decltype(&::WebPPictureInitInternal) PictureInitInternal = nullptr;
  decltype(&::WebPPictureAlloc) PictureAlloc = nullptr;
  decltype(&::WebPPictureFree) PictureFree = nullptr;
  decltype(&::WebPConfigInitInternal) ConfigInitInternal = nullptr;
  decltype(&::WebPValidateConfig) ValidateConfig = nullptr;
  decltype(&::WebPEncode) Encode = nullptr;

  VP8StatusCode GetFeatures(const std::uint8_t* Data, std::size_t Size, WebPBitstreamFeatures* Features) const
  {
    return GetFeaturesInternal(Data, Size, Features, WEBP_DECODER_ABI_VERSION);
  }
  bool InitDecoderConfig(WebPDecoderConfig* Config) const
  {
    return InitDecoderConfigInternal(Config, WEBP_DECODER_ABI_VERSION) != 0;
  }
  bool PictureInit(WebPPicture* Picture) const
  {
    return PictureInitInternal(Picture, WEBP_ENCODER_ABI_VERSION) != 0;
  }
  // WebPConfigInit: the default preset at quality 75, as the header's.
  bool ConfigInit(WebPConfig* Config) const
  {
    return ConfigInitInternal(Config, WEBP_PRESET_DEFAULT, 75.f, WEBP_ENCODER_ABI_VERSION) != 0;
  }
};

struct TWebpDemuxLibrary {
  decltype(&::WebPDemuxInternal) DemuxInternal = nullptr;
  decltype(&::WebPDemuxGetFrame) GetFrame = nullptr;
  decltype(&::WebPDemuxReleaseIterator) ReleaseIterator = nullptr;
  decltype(&::WebPDemuxDelete) Delete = nullptr;

  // WebPDemux: the whole file, complete.
  WebPDemuxer* Demux(const WebPData* Data) const
  {
    return DemuxInternal(Data, 0, nullptr, WEBP_DEMUX_ABI_VERSION);
  }
};

// The libraries, each loaded on its first call, whichever thread asks first,
// and kept for the life of the process. Throw EImageError "<Use> need
// libwebp: <cause>" (Use: "WebP sources", "WebP copies"), or "WebP
// animations need libwebpdemux: <cause>", when they cannot be loaded, then
// and on every later call.
[[nodiscard]] const TWebpLibrary& WebpLibrary(std::string_view Use);
[[nodiscard]] const TWebpDemuxLibrary& WebpDemuxLibrary();

}  // namespace quillfen
