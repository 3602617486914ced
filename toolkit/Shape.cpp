/*
 * Paints a filled, outlined rectangle and adjusts it when its parent is resized. SetAnchors
 * records the present margins and puts an event filter on the parent; eventFilter reapplies those
 * margins at each resize. The parent and the geometry must therefore be set before the anchors.
 */
#include "toolkit/Shape.h"

#include <QEvent>
#include <QPainter>

namespace quillfen {

TShape::TShape(QWidget* Parent) : QWidget(Parent)
{
  resize(65, 65);
}

void TShape::SetPenColor(TColor Color)
{
  FPenColor = Color;
  update();
}

void TShape::SetBrushColor(TColor Color)
{
  FBrushColor = Color;
  update();
}

void TShape::SetAnchors(Qt::Edges Edges)
{
  FAnchors = Edges;
  if (QWidget* parent = parentWidget()) {
    FAnchorMargins = QMargins(x(), y(), parent->width() - x() - width(), parent->height() - y() - height());
    parent->installEventFilter(this);
  }
}

bool TShape::eventFilter(QObject* Watched, QEvent* Event)
{
  if (Watched == parentWidget() && Event->type() == QEvent::Resize) {
    const QSize size = parentWidget()->size();
    // In a parent 200 wide, x 10 and width 50 give a right margin of 140; at 300 wide the right
    // edge becomes 159 and the width 150.
    QRect bounds = geometry();
    if (FAnchors & Qt::RightEdge)
      bounds.setRight(size.width() - FAnchorMargins.right() - 1);
    if (FAnchors & Qt::BottomEdge) {
      const int height = bounds.height();
      bounds.setBottom(size.height() - FAnchorMargins.bottom() - 1);
      // Without the top anchor the shape keeps its height and moves with the bottom edge.
      if (!(FAnchors & Qt::TopEdge))
        bounds.setTop(bounds.bottom() - height + 1);
    }
    setGeometry(bounds);
  }
  return QWidget::eventFilter(Watched, Event);
}

void TShape::paintEvent(QPaintEvent*)
{
  QPainter painter(this);
  painter.fillRect(rect(), ToQColor(FBrushColor));
  painter.setPen(ToQColor(FPenColor));
  // A one-pixel pen draws one column and one row beyond the rectangle's size.
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace quillfen
