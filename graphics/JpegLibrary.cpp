/*
 * Looks up the libjpeg functions that the decoders call and keeps them in one table for the
 * process, or keeps the reason why loading failed.
 */
#include "graphics/JpegLibrary.h"

#include "files/SharedLibrary.h"
#include "graphics/AlphaBitmap.h"

#include <string>

namespace quillfen {

namespace {

TLoadedLibrary<TJpegLibrary> Load()
{
  // A function added to TJpegLibrary needs a line here, or its pointer stays null.
  const auto find = [](void* handle, TJpegLibrary& library, std::string& cause) {
    FindSymbol(handle, "jpeg_std_error", library.StdError, cause);
    FindSymbol(handle, "jpeg_CreateDecompress", library.CreateDecompress, cause);
    FindSymbol(handle, "jpeg_destroy_decompress", library.DestroyDecompress, cause);
    FindSymbol(handle, "jpeg_mem_src", library.MemSrc, cause);
    FindSymbol(handle, "jpeg_save_markers", library.SaveMarkers, cause);
    FindSymbol(handle, "jpeg_read_header", library.ReadHeader, cause);
    FindSymbol(handle, "jpeg_start_decompress", library.StartDecompress, cause);
    FindSymbol(handle, "jpeg_read_scanlines", library.ReadScanlines, cause);
    FindSymbol(handle, "jpeg_finish_decompress", library.FinishDecompress, cause);
  };
  return LoadSharedLibrary<TJpegLibrary>("QUILLFEN_LIBJPEG", JpegLibraryName, find);
}

}  // namespace

const TJpegLibrary& JpegLibrary()
{
  // Initialised once even when threads race; a failed load is kept too, so later calls throw the
  // same cause.
  static const TLoadedLibrary<TJpegLibrary> loaded = Load();
  if (!loaded.Library)
    throw EImageError("JPEG sources need libjpeg: " + loaded.Cause);
  return *loaded.Library;
}

}  // namespace quillfen
