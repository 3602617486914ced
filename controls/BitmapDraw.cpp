// Drawing a bitmap on a Qt canvas. The pixel store has exactly the layout of
// QImage::Format_ARGB32 (straight alpha, bytes B, G, R, A), so it is wrapped
// without a copy.
#include "graphics/AlphaBitmap.h"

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

void TAlphaBitmap::Draw(QPainter& Canvas, int X, int Y, bool Opaque) const
{
  if (Empty())
    return;
  const QPainter::CompositionMode mode = Canvas.compositionMode();
  Canvas.setCompositionMode(Opaque ? QPainter::CompositionMode_Source : QPainter::CompositionMode_SourceOver);
  Canvas.drawImage(X, Y, WrapPixels(*this));
  Canvas.setCompositionMode(mode);
}

void TAlphaBitmap::Draw(QPainter& Canvas, const QRect& Rect, bool Opaque) const
{
  if (Empty() || Rect.isEmpty())
    return;
  if (Rect.width() == Width() && Rect.height() == Height()) {
    Draw(Canvas, Rect.x(), Rect.y(), Opaque);
    return;
  }
  SimpleStretch(*this, Rect.width(), Rect.height()).Draw(Canvas, Rect.x(), Rect.y(), Opaque);
}

}  // namespace quillfen
