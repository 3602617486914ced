#include "graphics/WebpLibrary.h"

#include "files/SharedLibrary.h"
#include "graphics/AlphaBitmap.h"

#include <optional>
#include <string>

namespace quillfen {

namespace {

template <typename TLibrary>
struct TLoaded {
  std::optional<TLibrary> Library;
  std::string Cause;
};

TLoaded<TWebpLibrary> LoadWebp()
{
  const TOpenedLibrary opened = OpenSharedLibrary("QUILLFEN_LIBWEBP", WebpLibraryName);
  if (!opened.Handle)
    return {std::nullopt, opened.Cause};
  void* handle = opened.Handle;
  TWebpLibrary library;
  std::string cause;
  FindSymbol(handle, "WebPGetFeaturesInternal", library.GetFeaturesInternal, cause);
  FindSymbol(handle, "WebPInitDecoderConfigInternal", library.InitDecoderConfigInternal, cause);
  FindSymbol(handle, "WebPDecode", library.Decode, cause);
  FindSymbol(handle, "WebPFreeDecBuffer", library.FreeDecBuffer, cause);
  FindSymbol(handle, "WebPPictureInitInternal", library.PictureInitInternal, cause);
  FindSymbol(handle, "WebPPictureAlloc", library.PictureAlloc, cause);
  FindSymbol(handle, "WebPPictureFree", library.PictureFree, cause);
  FindSymbol(handle, "WebPConfigInitInternal", library.ConfigInitInternal, cause);
  FindSymbol(handle, "WebPValidateConfig", library.ValidateConfig, cause);
  FindSymbol(handle, "WebPEncode", library.Encode, cause);
  if (!cause.empty())
    return {std::nullopt, opened.Name + ": " + cause};
  return {library, {}};
}

TLoaded<TWebpDemuxLibrary> LoadWebpDemux()
{
  const TOpenedLibrary opened = OpenSharedLibrary("QUILLFEN_LIBWEBPDEMUX", WebpDemuxLibraryName);
  if (!opened.Handle)
    return {std::nullopt, opened.Cause};
  void* handle = opened.Handle;
  TWebpDemuxLibrary library;
  std::string cause;
  FindSymbol(handle, "WebPDemuxInternal", library.DemuxInternal, cause);
  FindSymbol(handle, "WebPDemuxGetFrame", library.GetFrame, cause);
  FindSymbol(handle, "WebPDemuxReleaseIterator", library.ReleaseIterator, cause);
  FindSymbol(handle, "WebPDemuxDelete", library.Delete, cause);
  if (!cause.empty())
    return {std::nullopt, opened.Name + ": " + cause};
  return {library, {}};
}

}  // namespace

const TWebpLibrary& WebpLibrary(std::string_view Use)
{
  static const TLoaded<TWebpLibrary> loaded = LoadWebp();
  if (!loaded.Library)
    throw EImageError(std::string(Use) + " need libwebp: " + loaded.Cause);
  return *loaded.Library;
}

const TWebpDemuxLibrary& WebpDemuxLibrary()
{
  static const TLoaded<TWebpDemuxLibrary> loaded = LoadWebpDemux();
  if (!loaded.Library)
    throw EImageError("WebP animations need libwebpdemux: " + loaded.Cause);
  return *loaded.Library;
}

}  // namespace quillfen
