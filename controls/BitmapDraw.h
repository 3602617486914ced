// Drawing a TAlphaBitmap on a Qt canvas: the window's side of the bitmap,
// which itself knows nothing of Qt.
#pragma once

#include "graphics/AlphaBitmap.h"

class QPainter;
class QRect;

namespace quillfen {

// Composites Bitmap over the canvas (source-over) with its top-left corner at
// (X, Y), or stretched into Rect with SimpleStretch when the sizes differ.
// Opaque draws the pixels without blending.
void DrawBitmap(QPainter& Canvas, const TAlphaBitmap& Bitmap, int X, int Y, bool Opaque);
void DrawBitmap(QPainter& Canvas, const TAlphaBitmap& Bitmap, const QRect& Rect, bool Opaque);

}  // namespace quillfen
