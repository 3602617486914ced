#include "app/IconPreview.h"

#include "android/IconSet.h"

#include <QBitmap>
#include <QPainter>
#include <QRegion>

#include <algorithm>

namespace quillfen {
namespace {

constexpr int CellWidth = 120;
constexpr int CellHeight = 130;

// The keylines of a 72 dp icon: a 12 dp grid and the 66 dp safe zone, over a
// picture of Side pixels that shows VisibleDp. The lines stand on the
// picture's own pixels: the last ones on its last row and column, not past it.
void DrawGuides(QPainter& Canvas, QRectF Picture, double VisibleDp)
{
  const double unit = Picture.width() / VisibleDp;
  const QPointF centre = Picture.center();
  const double half = IconVisibleDp / 2.0 * unit;
  const double first = centre.x() - half;
  const double last = std::min(centre.x() + half, Picture.right()) - 1;
  const double top = centre.y() - half;
  const double bottom = std::min(centre.y() + half, Picture.bottom()) - 1;
  Canvas.setPen(QPen(QColor(0, 150, 255, 70), 1));
  for (double dp = -IconVisibleDp / 2.0; dp <= IconVisibleDp / 2.0; dp += 12.0) {
    const double x = std::min(centre.x() + dp * unit, last);
    const double y = std::min(centre.y() + dp * unit, bottom);
    Canvas.drawLine(QPointF(x, top), QPointF(x, bottom));
    Canvas.drawLine(QPointF(first, y), QPointF(last, y));
  }
  Canvas.setPen(QPen(QColor(0, 150, 255), 1, Qt::DashLine));
  const double safe = IconSafeZoneDp * unit;
  Canvas.drawEllipse(QRectF(centre.x() - safe / 2, centre.y() - safe / 2, safe, safe));
}

}  // namespace

TIconPreview::TIconPreview(QWidget* Parent, int Columns) : QWidget(Parent), FColumns(Columns)
{
  setMinimumSize(FColumns * CellWidth, 2 * CellHeight);
}

void TIconPreview::SetPictures(std::vector<TPicture> Pictures)
{
  FPictures = std::move(Pictures);
  // A cell as wide as the widest picture, so a large one is not crowded.
  int cellWidth = CellWidth;
  int cellHeight = CellHeight;
  for (const TPicture& picture : FPictures) {
    cellWidth = std::max(cellWidth, picture.Image.width() + 24);
    cellHeight = std::max(cellHeight, picture.Image.height() + 40);
  }
  FCellWidth = cellWidth;
  FCellHeight = cellHeight;
  const int rows = std::max(1, int(FPictures.size() + FColumns - 1) / FColumns);
  setMinimumSize(FColumns * FCellWidth, rows * FCellHeight);
  update();
}

void TIconPreview::SetGuides(bool Shown)
{
  FGuides = Shown;
  update();
}

QRect TIconPreview::PictureRect(std::size_t Index) const
{
  const QImage& image = FPictures[Index].Image;
  const int columns = std::min<int>(FColumns, std::max<int>(1, int(FPictures.size())));
  const int left = std::max(0, (width() - columns * FCellWidth) / 2);
  return {left + int(Index % std::size_t(FColumns)) * FCellWidth + (FCellWidth - image.width()) / 2,
          int(Index / std::size_t(FColumns)) * FCellHeight + 4, image.width(), image.height()};
}

void TIconPreview::paintEvent(QPaintEvent*)
{
  QPainter canvas(this);
  for (std::size_t i = 0; i < FPictures.size(); ++i) {
    const TPicture& picture = FPictures[i];
    const int side = picture.Image.width();
    const QRect place = PictureRect(i);
    const int x = place.x();
    const int y = place.y();
    canvas.drawImage(x, y, picture.Image);
    const QRectF area(x, y, side, picture.Image.height());
    if (FGuides && picture.Guide == gSafeZone) {
      // Inside the mask only: a circle's corners stay clear, so the shapes tell apart at a glance.
      canvas.save();
      canvas.setClipRegion(QRegion(QBitmap::fromImage(picture.Image.createAlphaMask())).translated(x, y));
      DrawGuides(canvas, area, IconVisibleDp);
      canvas.restore();
    }
    if (picture.Guide == gOutline) {
      // A light disc on the dialog's light grey: its rim drawn, as a wallpaper would set it off.
      canvas.save();
      canvas.setRenderHint(QPainter::Antialiasing);
      QColor rim = palette().color(QPalette::WindowText);
      rim.setAlpha(150);
      canvas.setPen(QPen(rim, 1.5));
      canvas.setBrush(Qt::NoBrush);
      canvas.drawEllipse(area.adjusted(0.5, 0.5, -0.5, -0.5));
      canvas.restore();
    }
    if (picture.Guide == gFullBleed) {
      // The whole layer: the part every mask shows, and the safe zone, marked.
      const double visible = side * double(IconVisibleDp) / IconLayerDp;
      const QRectF middle(area.center().x() - visible / 2, area.center().y() - visible / 2, visible, visible);
      if (FGuides)
        DrawGuides(canvas, middle, IconVisibleDp);
      canvas.setPen(QPen(QColor(255, 80, 0), 1, Qt::DashLine));
      canvas.drawRect(middle);
    }
    canvas.setPen(palette().color(QPalette::WindowText));
    // Under the picture and no wider than it: a longer caption takes a second line.
    const int captionWidth = std::max(side, 96);
    canvas.drawText(QRect(x + (side - captionWidth) / 2, y + picture.Image.height() + 2, captionWidth, 32),
                    Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, picture.Caption);
  }
}

}  // namespace quillfen
