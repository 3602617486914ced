// Drawing a bitmap on a Qt canvas. The pixel store has exactly the layout of
// QImage::Format_ARGB32 (straight alpha, bytes B, G, R, A), so it is wrapped
// without a copy.
#include "controls/BitmapDraw.h"

#include "graphics/BitmapFilters.h"

#include <QImage>
#include <QPainter>

namespace quillfen {
namespace {

QImage WrapPixels(const TAlphaBitmap& bitmap)
{
  return QImage(reinterpret_cast<const uchar*>(bitmap.Data()), bitmap.Width(), bitmap.Height(),
                bitmap.Width() * 4, QImage::Format_ARGB32);
}

}  // namespace

void DrawBitmap(QPainter& Canvas, const TAlphaBitmap& Bitmap, int X, int Y, bool Opaque)
{
  if (Bitmap.Empty())
    return;
  const QPainter::CompositionMode mode = Canvas.compositionMode();
  Canvas.setCompositionMode(Opaque ? QPainter::CompositionMode_Source : QPainter::CompositionMode_SourceOver);
  Canvas.drawImage(X, Y, WrapPixels(Bitmap));
  Canvas.setCompositionMode(mode);
}

void DrawBitmap(QPainter& Canvas, const TAlphaBitmap& Bitmap, const QRect& Rect, bool Opaque)
{
  if (Bitmap.Empty() || Rect.isEmpty())
    return;
  if (Rect.width() == Bitmap.Width() && Rect.height() == Bitmap.Height()) {
    DrawBitmap(Canvas, Bitmap, Rect.x(), Rect.y(), Opaque);
    return;
  }
  DrawBitmap(Canvas, SimpleStretch(Bitmap, Rect.width(), Rect.height()), Rect.x(), Rect.y(), Opaque);
}

}  // namespace quillfen
