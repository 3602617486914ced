// librsvg, with the parts of cairo and GLib that drawing an SVG calls, loaded
// when the first SVG is read rather than linked: linked, it brings some fifty
// libraries into every start of the command, though most runs draw no SVG.
// Only SvgImage.cpp includes this.
#pragma once

#include <cairo.h>
#include <librsvg/rsvg.h>

namespace quillfen {

// The file loaded: the library's run-time name, unless the environment's
// QUILLFEN_LIBRSVG names another (read once, at the first load).
inline constexpr const char* RsvgLibraryName = "librsvg-2.so.2";

struct TRsvgLibrary {
  decltype(&::rsvg_handle_new_from_data) NewFromData;
  decltype(&::rsvg_handle_set_dpi) SetDpi;
  decltype(&::rsvg_handle_get_intrinsic_size_in_pixels) IntrinsicSizeInPixels;
  decltype(&::rsvg_handle_get_intrinsic_dimensions) IntrinsicDimensions;
  decltype(&::rsvg_handle_render_document) RenderDocument;
  decltype(&::g_object_unref) ObjectUnref;
  decltype(&::g_error_free) ErrorFree;
  decltype(&::g_log_set_writer_func) LogSetWriterFunc;
  decltype(&::g_log_writer_default) LogWriterDefault;
  decltype(&::cairo_image_surface_create) ImageSurfaceCreate;
  decltype(&::cairo_image_surface_get_data) ImageSurfaceGetData;
  decltype(&::cairo_image_surface_get_stride) ImageSurfaceGetStride;
  decltype(&::cairo_surface_status) SurfaceStatus;
  decltype(&::cairo_surface_flush) SurfaceFlush;
  decltype(&::cairo_surface_destroy) SurfaceDestroy;
  decltype(&::cairo_status_to_string) StatusToString;
  decltype(&::cairo_create) Create;
  decltype(&::cairo_destroy) Destroy;
  decltype(&::cairo_translate) Translate;
  decltype(&::cairo_scale) Scale;
};

// The library, loaded on the first call and kept for the life of the
// process. Throws EImageError "SVG sources need librsvg: <cause>" when it
// cannot be loaded, then and on every later call.
[[nodiscard]] const TRsvgLibrary& RsvgLibrary();

}  // namespace quillfen
