// TShape: a rectangle painted with a one-pixel pen outline and a brush fill,
// drawn on its parent's surface. It can keep edges anchored to its parent.
#pragma once

#include "toolkit/Colors.h"

#include <QWidget>

namespace quillfen {

class TShape : public QWidget {
  Q_OBJECT
  Q_PROPERTY(uint PenColor READ PenColor WRITE SetPenColor)
  Q_PROPERTY(uint BrushColor READ BrushColor WRITE SetBrushColor)

public:
  explicit TShape(QWidget* Parent = nullptr);

  [[nodiscard]] TColor PenColor() const { return FPenColor; }
  void SetPenColor(TColor Color);
  [[nodiscard]] TColor BrushColor() const { return FBrushColor; }
  void SetBrushColor(TColor Color);

  // Keeps the named edges at their present distance from the parent's edges
  // when the parent is resized (left and top never move).
  void SetAnchors(Qt::Edges Edges);
  [[nodiscard]] Qt::Edges Anchors() const { return FAnchors; }

protected:
  void paintEvent(QPaintEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  TColor FPenColor = clBlack;
  TColor FBrushColor = clWhite;
  Qt::Edges FAnchors = Qt::LeftEdge | Qt::TopEdge;
  QMargins FAnchorMargins;
};

}  // namespace quillfen
