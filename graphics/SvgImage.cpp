// librsvg draws into a cairo surface, premultiplied; the bitmap's pixels are
// not, so each row is converted on its way out. Every call goes through the
// library loaded at the first SVG (RsvgLibrary).
#include "graphics/SvgImage.h"

#include "graphics/RsvgLibrary.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string>
#include <vector>

namespace quillfen {

namespace {

// Rows drawn at a time: bounds the surface for a tall copy, and keeps each
// band within cairo's 32767-pixel limit.
constexpr int BandRows = 1024;

std::string TakeError(const TRsvgLibrary& rsvg, GError* error, const char* fallback)
{
  std::string text = error && error->message ? error->message : fallback;
  if (error)
    rsvg.ErrorFree(error);
  return "SVG: " + text;
}

struct TSurfaceDelete {
  void operator()(cairo_surface_t* s) const { RsvgLibrary().SurfaceDestroy(s); }
};
struct TCairoDelete {
  void operator()(cairo_t* c) const { RsvgLibrary().Destroy(c); }
};

void Unpremultiply(const unsigned char* row, int width, TBGRAPixel* out)
{
  const auto* argb = reinterpret_cast<const std::uint32_t*>(row);
  for (int x = 0; x < width; ++x) {
    const std::uint32_t p = argb[x];
    const std::uint32_t a = p >> 24;
    const auto channel = [a](std::uint32_t c) {
      return static_cast<std::uint8_t>(a == 0 ? 0 : std::min<std::uint32_t>(255, (c * 255 + a / 2) / a));
    };
    out[x] = {channel(p & 0xff), channel((p >> 8) & 0xff), channel((p >> 16) & 0xff), static_cast<std::uint8_t>(a)};
  }
}

// librsvg and Pango print their own warnings on standard error ("failed to
// create cairo scaled font" for a huge font-size, many lines a drawing); the
// tool reports what fails itself, so they are dropped. Pango logs through
// GLib's structured log, whose writer is set once for the process; every
// other message goes on to GLib's own writer.
GLogWriterOutput DropDrawingWarnings(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer data)
{
  if (!(level & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL)))
    for (gsize i = 0; i < count; ++i)
      if (std::string_view(fields[i].key) == "GLIB_DOMAIN" && fields[i].length < 0) {
        const std::string_view domain(static_cast<const char*>(fields[i].value));
        if (domain == "Pango" || domain == "librsvg" || domain == "rsvg")
          return G_LOG_WRITER_HANDLED;
      }
  return RsvgLibrary().LogWriterDefault(level, fields, count, data);
}

void QuietLibraryWarnings(const TRsvgLibrary& rsvg)
{
  static std::once_flag once;
  std::call_once(once, [&rsvg] { rsvg.LogSetWriterFunc(DropDrawingWarnings, nullptr, nullptr); });
}

}  // namespace

std::int64_t StartTagCount(std::string_view Data)
{
  std::int64_t count = 0;
  for (std::size_t at = Data.find('<'); at != std::string_view::npos && at + 1 < Data.size();
       at = Data.find('<', at + 1)) {
    const unsigned char next = static_cast<unsigned char>(Data[at + 1]);
    if (static_cast<unsigned>((next | 0x20) - 'a') < 26u || next == '_' || next == ':' || next >= 0x80)
      ++count;
  }
  return count;
}

void TSvgImage::THandleUnref::operator()(_RsvgHandle* Handle) const
{
  RsvgLibrary().ObjectUnref(Handle);
}

TSvgImage::TSvgImage(std::string_view Data, const TImageLimits& Limits)
{
  const TRsvgLibrary& rsvg = RsvgLibrary();
  QuietLibraryWarnings(rsvg);
  if (StartTagCount(Data) > Limits.SvgElements)
    throw EImageError("SVG: more than " + std::to_string(Limits.SvgElements) + " elements");
  GError* error = nullptr;
  // No base file: librsvg then refuses every reference to another file or URL.
  FHandle.reset(rsvg.NewFromData(reinterpret_cast<const guint8*>(Data.data()), Data.size(), &error));
  if (!FHandle)
    throw EImageError(TakeError(rsvg, error, "cannot read the document"));
  rsvg.SetDpi(FHandle.get(), 96);

  gdouble width = 0;
  gdouble height = 0;
  if (!rsvg.IntrinsicSizeInPixels(FHandle.get(), &width, &height)) {
    gboolean hasWidth = FALSE;
    gboolean hasHeight = FALSE;
    gboolean hasViewBox = FALSE;
    RsvgLength w{};
    RsvgLength h{};
    RsvgRectangle viewBox{};
    rsvg.IntrinsicDimensions(FHandle.get(), &hasWidth, &w, &hasHeight, &h, &hasViewBox, &viewBox);
    if (!hasViewBox)
      throw EImageError(std::string(SvgNoSizeText));
    width = viewBox.width;
    height = viewBox.height;
  }
  if (!(width > 0 && height > 0))
    throw EImageError(std::string(SvgNoSizeText));
  // A declared size beyond the limit sets only the aspect ratio: the copies
  // are drawn at their own sizes, and a whole drawing at the intrinsic size
  // is bounded by the side. Compared unrounded so that no huge value is
  // converted.
  if (width >= Limits.SvgSide + 0.5 || height >= Limits.SvgSide + 0.5) {
    const double scale = Limits.SvgSide / std::max(width, height);
    width *= scale;
    height *= scale;
  }
  FNaturalWidth = width;
  FNaturalHeight = height;
  FWidth = std::max(1, static_cast<int>(std::lround(width)));
  FHeight = std::max(1, static_cast<int>(std::lround(height)));
}

TSvgImage::TSvgImage(TSvgImage&&) noexcept = default;
TSvgImage& TSvgImage::operator=(TSvgImage&&) noexcept = default;
TSvgImage::~TSvgImage() = default;

void TSvgImage::Draw(int Width, int Height, const TSvgRow& Row) const
{
  if (Width < 1 || Height < 1)
    return;
  const TRsvgLibrary& rsvg = RsvgLibrary();
  std::vector<TBGRAPixel> row(static_cast<std::size_t>(Width));
  for (int top = 0; top < Height; top += BandRows) {
    const int rows = std::min(BandRows, Height - top);
    const std::unique_ptr<cairo_surface_t, TSurfaceDelete> surface(
        rsvg.ImageSurfaceCreate(CAIRO_FORMAT_ARGB32, Width, rows));
    if (rsvg.SurfaceStatus(surface.get()) != CAIRO_STATUS_SUCCESS)
      throw EImageError(std::string("SVG: ") + rsvg.StatusToString(rsvg.SurfaceStatus(surface.get())));
    {
      const std::unique_ptr<cairo_t, TCairoDelete> cr(rsvg.Create(surface.get()));
      rsvg.Translate(cr.get(), 0, -top);
      rsvg.Scale(cr.get(), Width / FNaturalWidth, Height / FNaturalHeight);
      const RsvgRectangle viewport{0, 0, FNaturalWidth, FNaturalHeight};
      GError* error = nullptr;
      if (!rsvg.RenderDocument(FHandle.get(), cr.get(), &viewport, &error))
        throw EImageError(TakeError(rsvg, error, "cannot draw the document"));
    }
    rsvg.SurfaceFlush(surface.get());
    const unsigned char* data = rsvg.ImageSurfaceGetData(surface.get());
    const int stride = rsvg.ImageSurfaceGetStride(surface.get());
    for (int y = 0; y < rows; ++y) {
      Unpremultiply(data + static_cast<std::ptrdiff_t>(y) * stride, Width, row.data());
      Row(row.data());
    }
  }
}

TAlphaBitmap TSvgImage::Render(int Width, int Height) const
{
  TAlphaBitmap bitmap = TAlphaBitmap::ForOverwrite(Width, Height);
  int y = 0;
  Draw(Width, Height, [&](const TBGRAPixel* row) {
    std::copy(row, row + Width, bitmap.ScanLine(y++));
  });
  return bitmap;
}

}  // namespace quillfen
