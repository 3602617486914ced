#include "app/IconPreview.h"

#include "android/IconSet.h"

#include <QPainter>

namespace quillfen {
namespace {

constexpr int Columns = 5;
constexpr int CellWidth = 120;
constexpr int CellHeight = 130;

// The keylines of a 72 dp icon: a 12 dp grid and the 66 dp safe zone, over a
// picture of Side pixels that shows VisibleDp.
void DrawGuides(QPainter& Canvas, QRectF Picture, double VisibleDp)
{
  const double unit = Picture.width() / VisibleDp;
  const QPointF centre = Picture.center();
  Canvas.setPen(QPen(QColor(0, 150, 255, 70), 1));
  for (double dp = -IconVisibleDp / 2.0; dp <= IconVisibleDp / 2.0; dp += 12.0) {
    const double at = dp * unit;
    const double half = IconVisibleDp / 2.0 * unit;
    Canvas.drawLine(QPointF(centre.x() + at, centre.y() - half), QPointF(centre.x() + at, centre.y() + half));
    Canvas.drawLine(QPointF(centre.x() - half, centre.y() + at), QPointF(centre.x() + half, centre.y() + at));
  }
  Canvas.setPen(QPen(QColor(0, 150, 255), 1, Qt::DashLine));
  const double safe = IconSafeZoneDp * unit;
  Canvas.drawEllipse(QRectF(centre.x() - safe / 2, centre.y() - safe / 2, safe, safe));
}

}  // namespace

TIconPreview::TIconPreview(QWidget* Parent) : QWidget(Parent)
{
  setMinimumSize(Columns * CellWidth, 2 * CellHeight);
}

void TIconPreview::SetPictures(std::vector<TPicture> Pictures)
{
  FPictures = std::move(Pictures);
  const int rows = std::max(2, int(FPictures.size() + Columns - 1) / Columns);
  setMinimumHeight(rows * CellHeight);
  update();
}

void TIconPreview::SetGuides(bool Shown)
{
  FGuides = Shown;
  update();
}

void TIconPreview::paintEvent(QPaintEvent*)
{
  QPainter canvas(this);
  for (std::size_t i = 0; i < FPictures.size(); ++i) {
    const TPicture& picture = FPictures[i];
    const int side = picture.Image.width();
    const int x = int(i % Columns) * CellWidth + (CellWidth - side) / 2;
    const int y = int(i / Columns) * CellHeight + 4;
    canvas.drawImage(x, y, picture.Image);
    const QRectF area(x, y, side, side);
    if (FGuides && picture.Guide == gSafeZone)
      DrawGuides(canvas, area, IconVisibleDp);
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
    canvas.drawText(QRect(x - 10, y + side + 2, side + 20, 20), Qt::AlignCenter, picture.Caption);
  }
}

}  // namespace quillfen
