// libjpeg, loaded when the first JPEG is read rather than linked: most runs
// read no JPEG, and a linked libjpeg is loaded and relocated at every start
// of the command. Its headers give the types and the functions' signatures;
// the functions come from dlsym.
#pragma once

#include <cstdio>

#include <jpeglib.h>

namespace quillfen {

// The library's run-time name; QUILLFEN_LIBJPEG in the environment names
// another file (tests use it to show a run without the library).
inline constexpr const char* JpegLibraryName = "libjpeg.so.62";

struct TJpegLibrary {
  decltype(&::jpeg_std_error) StdError = nullptr;
  decltype(&::jpeg_CreateDecompress) CreateDecompress = nullptr;
  decltype(&::jpeg_destroy_decompress) DestroyDecompress = nullptr;
  decltype(&::jpeg_mem_src) MemSrc = nullptr;
  decltype(&::jpeg_save_markers) SaveMarkers = nullptr;
  decltype(&::jpeg_read_header) ReadHeader = nullptr;
  decltype(&::jpeg_start_decompress) StartDecompress = nullptr;
  decltype(&::jpeg_read_scanlines) ReadScanlines = nullptr;
  decltype(&::jpeg_finish_decompress) FinishDecompress = nullptr;

  // jpeg_create_decompress, which the header defines as a macro.
  void Create(j_decompress_ptr Info) const
  {
    CreateDecompress(Info, JPEG_LIB_VERSION, sizeof(jpeg_decompress_struct));
  }
};

// The library, loaded on the first call, whichever thread asks first, and
// kept for the life of the process. Throws EImageError "JPEG sources need
// libjpeg: <cause>" when it cannot be loaded, then and on every later call.
[[nodiscard]] const TJpegLibrary& JpegLibrary();

}  // namespace quillfen
