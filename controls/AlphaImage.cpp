/*
 * Keeps a bitmap and its display settings, and paints them in layers: border, checkerboard, image,
 * then the OnPaint callback. Setters ignore an unchanged value; otherwise they store it and queue
 * a repaint. The checker setters do so through UpdateChecker, which also rebuilds the cached tile
 * that paintEvent repeats. During loading that rebuild is held back until Loaded runs.
 */
#include "controls/AlphaImage.h"

#include "android/ProjectValues.h"

#include "controls/BitmapDraw.h"
#include "vector/ImageFile.h"

#include <QPainter>
#include <algorithm>

namespace quillfen {

QImage MakeCheckerTile(int Size, TColor Color1, TColor Color2)
{
  // At least one pixel a cell keeps the tile from being empty: 8 gives a 16 x 16 tile, 0 gives 2 x
  // 2.
  const int cell = std::clamp(Size, 1, 32);
  QImage tile(2 * cell, 2 * cell, QImage::Format_RGB32);
  tile.fill(ToQColor(Color1));
  QPainter painter(&tile);
  painter.fillRect(0, 0, cell, cell, ToQColor(Color2));
  painter.fillRect(cell, cell, cell, cell, ToQColor(Color2));
  return tile;
}

TAlphaImage::TAlphaImage(QWidget* Parent) : QWidget(Parent)
{
  setGeometry(0, 0, DefaultWidth, DefaultHeight);
}

QSize TAlphaImage::sizeHint() const
{
  return {DefaultWidth, DefaultHeight};
}

void TAlphaImage::SetBorderColor(TColor Value)
{
  if (Value == FBorderColor)
    return;
  FBorderColor = Value;
  update();
}

void TAlphaImage::SetBorderDraw(bool Value)
{
  if (Value == FBorderDraw)
    return;
  FBorderDraw = Value;
  update();
}

void TAlphaImage::SetStretch(bool Value)
{
  if (Value == FStretch)
    return;
  FStretch = Value;
  update();
}

void TAlphaImage::SetCheckerColor1(TColor Value)
{
  if (Value == FCheckerColor1)
    return;
  FCheckerColor1 = Value;
  UpdateChecker();
}

void TAlphaImage::SetCheckerColor2(TColor Value)
{
  if (Value == FCheckerColor2)
    return;
  FCheckerColor2 = Value;
  UpdateChecker();
}

void TAlphaImage::SetCheckerDraw(bool Value)
{
  if (Value == FCheckerDraw)
    return;
  FCheckerDraw = Value;
  UpdateChecker();
}

void TAlphaImage::SetCheckerSize(int Value)
{
  // Clamped before the comparison, so asking for 40 when the size is already 32 rebuilds nothing.
  const int size = std::clamp(Value, 1, 32);
  if (size == FCheckerSize)
    return;
  FCheckerSize = size;
  UpdateChecker();
}

void TAlphaImage::SetImage(const TAlphaBitmap& Value)
{
  if (&Value == &FImage)
    return;
  FImage.Assign(Value);
  update();
}

void TAlphaImage::LoadFromFile(const std::string& FileName)
{
  // update() only queues a paint event, so the painting happens after the load and shows the new
  // image.
  update();
  TProjectValues values;  // a vector drawable's colours, from the resources it is in
  FImage = LoadImageFile(FileName, values.ColoursOf());
}

void TAlphaImage::Clear()
{
  update();
  FImage.SetSize(0, 0);
}

void TAlphaImage::Loaded()
{
  // The base class goes first, because UpdateChecker does nothing while Loading() is true.
  TLoadable::Loaded();
  UpdateChecker();
}

// While a window resource is read the tile is not built; Loaded builds it once.
void TAlphaImage::UpdateChecker()
{
  if (Loading())
    return;
  if (FCheckerDraw)
    FCheckerTile = MakeCheckerTile(FCheckerSize, FCheckerColor1, FCheckerColor2);
  else if (!FCheckerTile.isNull())
    FCheckerTile = QImage();
  update();
}

TPersistent* TAlphaImage::FindPersistent(const std::string& Name)
{
  // The pointer is to the control's own member and must not be deleted; other names give null.
  return Name == "Image" ? &FImage : nullptr;
}

std::vector<std::string> TAlphaImage::PersistentNames() const
{
  return {"Image"};
}

void TAlphaImage::paintEvent(QPaintEvent*)
{
  QPainter canvas(this);
  QRect area = rect();
  if (FBorderDraw) {
    canvas.fillRect(area, Qt::white);
    canvas.setPen(ToQColor(FBorderColor));
    // A one-pixel outline reaches one pixel past the rectangle's width and height, hence the -1:
    // at 105 x 105 it covers pixels 0 to 104, and the area left inside is 103 x 103.
    canvas.drawRect(area.adjusted(0, 0, -1, -1));
    area.adjust(1, 1, -1, -1);
  }
  if (FCheckerDraw && !FCheckerTile.isNull())
    canvas.fillRect(area, QBrush(FCheckerTile));  // the pattern starts at the control's corner
  if (FImage.Empty())
    return;
  // Centring uses whole pixels: a 48-pixel image in a 105-pixel control starts at 28. A larger one
  // starts at a negative offset and is cut off at the edges.
  if (FStretch)
    DrawBitmap(canvas, FImage, rect(), false);
  else
    DrawBitmap(canvas, FImage, (width() - FImage.Width()) / 2, (height() - FImage.Height()) / 2, false);
  if (OnPaint)
    OnPaint(this);
}

}  // namespace quillfen
