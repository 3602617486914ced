/*
 * Looks up the librsvg, cairo and GLib functions at run time and hands out one shared table of
 * pointers to them. The first call to RsvgLibrary runs Load, whose lambda fills the table symbol
 * by symbol; the outcome, table or cause of failure, then stays in a function-local static that
 * later calls only read.
 */
#include "graphics/RsvgLibrary.h"

#include "files/SharedLibrary.h"
#include "graphics/AlphaBitmap.h"

#include <string>

namespace quillfen {

namespace {

TLoadedLibrary<TRsvgLibrary> Load()
{
  // dlsym on the handle also searches what librsvg itself loaded, so cairo
  // and GLib come with it.
  const auto find = [](void* handle, TRsvgLibrary& library, std::string& cause) {
    const char* const needed = "librsvg 2.52 or later is needed";
    // The compiler cannot check a name against the field beside it: the field's type comes from
    // the header's declaration, so a mismatched pair would still build and call the wrong
    // function.
    FindSymbol(handle, "rsvg_handle_new_from_data", library.NewFromData, cause, needed);
    FindSymbol(handle, "rsvg_handle_set_dpi", library.SetDpi, cause, needed);
    // This function first came with librsvg 2.52, hence the version in the text above.
    FindSymbol(handle, "rsvg_handle_get_intrinsic_size_in_pixels", library.IntrinsicSizeInPixels, cause, needed);
    FindSymbol(handle, "rsvg_handle_get_intrinsic_dimensions", library.IntrinsicDimensions, cause, needed);
    FindSymbol(handle, "rsvg_handle_render_document", library.RenderDocument, cause, needed);
    FindSymbol(handle, "g_object_unref", library.ObjectUnref, cause, needed);
    FindSymbol(handle, "g_error_free", library.ErrorFree, cause, needed);
    FindSymbol(handle, "g_log_set_writer_func", library.LogSetWriterFunc, cause, needed);
    FindSymbol(handle, "g_log_writer_default", library.LogWriterDefault, cause, needed);
    FindSymbol(handle, "cairo_image_surface_create", library.ImageSurfaceCreate, cause, needed);
    FindSymbol(handle, "cairo_image_surface_get_data", library.ImageSurfaceGetData, cause, needed);
    FindSymbol(handle, "cairo_image_surface_get_stride", library.ImageSurfaceGetStride, cause, needed);
    FindSymbol(handle, "cairo_surface_status", library.SurfaceStatus, cause, needed);
    FindSymbol(handle, "cairo_surface_flush", library.SurfaceFlush, cause, needed);
    FindSymbol(handle, "cairo_surface_destroy", library.SurfaceDestroy, cause, needed);
    FindSymbol(handle, "cairo_status_to_string", library.StatusToString, cause, needed);
    FindSymbol(handle, "cairo_create", library.Create, cause, needed);
    FindSymbol(handle, "cairo_destroy", library.Destroy, cause, needed);
    FindSymbol(handle, "cairo_translate", library.Translate, cause, needed);
    FindSymbol(handle, "cairo_scale", library.Scale, cause, needed);
  };
  return LoadSharedLibrary<TRsvgLibrary>("QUILLFEN_LIBRSVG", RsvgLibraryName, find);
}

}  // namespace

const TRsvgLibrary& RsvgLibrary()
{
  // Loaded once, whichever thread asks first.
  static const TLoadedLibrary<TRsvgLibrary> loaded = Load();
  // A failed load is kept as well, so later calls throw the same cause without trying again.
  if (!loaded.Library)
    throw EImageError("SVG sources need librsvg: " + loaded.Cause);
  // Once this has returned, later calls cannot throw, which the deleters in SvgImage.cpp need.
  return *loaded.Library;
}

}  // namespace quillfen
