/*
 * Fills one table of function pointers from libwebp and another from libwebpdemux, and hands out
 * references to them. Each accessor keeps its load result, failure included, in a function-local
 * static and turns a missing table into an EImageError. The two load independently, so a still
 * image or an encode does not need libwebpdemux.
 */
#include "graphics/WebpLibrary.h"

#include "files/SharedLibrary.h"
#include "graphics/AlphaBitmap.h"

#include <string>

namespace quillfen {

namespace {

TLoadedLibrary<TWebpLibrary> LoadWebp()
{
  // Each quoted name must belong to the field beside it: the symbol is looked up by text, so the
  // compiler cannot notice a mismatched pair.
  const auto find = [](void* handle, TWebpLibrary& library, std::string& cause) {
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
  };
  return LoadSharedLibrary<TWebpLibrary>("QUILLFEN_LIBWEBP", WebpLibraryName, find);
}

TLoadedLibrary<TWebpDemuxLibrary> LoadWebpDemux()
{
  const auto find = [](void* handle, TWebpDemuxLibrary& library, std::string& cause) {
    FindSymbol(handle, "WebPDemuxInternal", library.DemuxInternal, cause);
    FindSymbol(handle, "WebPDemuxGetFrame", library.GetFrame, cause);
    FindSymbol(handle, "WebPDemuxReleaseIterator", library.ReleaseIterator, cause);
    FindSymbol(handle, "WebPDemuxDelete", library.Delete, cause);
  };
  return LoadSharedLibrary<TWebpDemuxLibrary>("QUILLFEN_LIBWEBPDEMUX", WebpDemuxLibraryName, find);
}

}  // namespace

const TWebpLibrary& WebpLibrary(std::string_view Use)
{
  static const TLoadedLibrary<TWebpLibrary> loaded = LoadWebp();
  // Use is not part of the stored result, so after one failed load each caller still gets its own
  // wording, such as "WebP copies need libwebp: " before the same cause.
  if (!loaded.Library)
    throw EImageError(std::string(Use) + " need libwebp: " + loaded.Cause);
  return *loaded.Library;
}

const TWebpDemuxLibrary& WebpDemuxLibrary()
{
  // A failure kept here leaves the libwebp table usable.
  static const TLoadedLibrary<TWebpDemuxLibrary> loaded = LoadWebpDemux();
  if (!loaded.Library)
    throw EImageError("WebP animations need libwebpdemux: " + loaded.Cause);
  return *loaded.Library;
}

}  // namespace quillfen
