#include "graphics/RsvgLibrary.h"

#include "graphics/AlphaBitmap.h"

#include <cstdlib>
#include <dlfcn.h>
#include <optional>
#include <string>

namespace quillfen {

namespace {

// The library as loaded, or the reason it could not be.
struct TLoaded {
  std::optional<TRsvgLibrary> Library;
  std::string Cause;
};

template <typename TFunction>
void Find(void* handle, const char* name, TFunction& function, std::string& cause)
{
  void* symbol = ::dlsym(handle, name);
  if (!symbol && cause.empty())
    cause = "no " + std::string(name) + " in it (librsvg 2.52 or later is needed)";
  function = reinterpret_cast<TFunction>(symbol);
}

TLoaded Load()
{
  const char* overridden = std::getenv("QUILLFEN_LIBRSVG");
  const char* name = overridden && *overridden ? overridden : RsvgLibraryName;
  // Never closed: GLib's types cannot be unloaded. dlsym on the handle also
  // searches what librsvg itself loaded, so cairo and GLib come with it.
  void* handle = ::dlopen(name, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* error = ::dlerror();
    return {std::nullopt, error ? error : std::string(name) + ": cannot be loaded"};
  }
  TRsvgLibrary library{};
  std::string cause;
  Find(handle, "rsvg_handle_new_from_data", library.NewFromData, cause);
  Find(handle, "rsvg_handle_set_dpi", library.SetDpi, cause);
  Find(handle, "rsvg_handle_get_intrinsic_size_in_pixels", library.IntrinsicSizeInPixels, cause);
  Find(handle, "rsvg_handle_get_intrinsic_dimensions", library.IntrinsicDimensions, cause);
  Find(handle, "rsvg_handle_render_document", library.RenderDocument, cause);
  Find(handle, "g_object_unref", library.ObjectUnref, cause);
  Find(handle, "g_error_free", library.ErrorFree, cause);
  Find(handle, "g_log_set_writer_func", library.LogSetWriterFunc, cause);
  Find(handle, "g_log_writer_default", library.LogWriterDefault, cause);
  Find(handle, "cairo_image_surface_create", library.ImageSurfaceCreate, cause);
  Find(handle, "cairo_image_surface_get_data", library.ImageSurfaceGetData, cause);
  Find(handle, "cairo_image_surface_get_stride", library.ImageSurfaceGetStride, cause);
  Find(handle, "cairo_surface_status", library.SurfaceStatus, cause);
  Find(handle, "cairo_surface_flush", library.SurfaceFlush, cause);
  Find(handle, "cairo_surface_destroy", library.SurfaceDestroy, cause);
  Find(handle, "cairo_status_to_string", library.StatusToString, cause);
  Find(handle, "cairo_create", library.Create, cause);
  Find(handle, "cairo_destroy", library.Destroy, cause);
  Find(handle, "cairo_translate", library.Translate, cause);
  Find(handle, "cairo_scale", library.Scale, cause);
  if (!cause.empty())
    return {std::nullopt, std::string(name) + ": " + cause};
  return {library, {}};
}

}  // namespace

const TRsvgLibrary& RsvgLibrary()
{
  // Loaded once, whichever thread asks first.
  static const TLoaded loaded = Load();
  if (!loaded.Library)
    throw EImageError("SVG sources need librsvg: " + loaded.Cause);
  return *loaded.Library;
}

}  // namespace quillfen
