/*
 * Reads back what widgets paint, and swaps the message box handler for a recording one while a
 * TBoxRecorder lives.
 */
#include "tests/support/Widgets.h"

#include <QWidget>

namespace quillfen::test {

QImage Render(QWidget& Widget)
{
  return Widget.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

QColor PixelAt(const QImage& Image, int X, int Y)
{
  return QColor::fromRgba(Image.pixel(X, Y));
}

// The handler keeps this, so the recorder must stay in place until its destructor restores Saved.
TBoxRecorder::TBoxRecorder(TModalResult Answer)
    : Saved(SetMessageBoxHandler([this, Answer](const TMessageBox& box) {
        Boxes.push_back(box);
        return Answer;
      }))
{
}

TBoxRecorder::~TBoxRecorder()
{
  // Nested recorders must end in reverse order, or an outdated handler comes back.
  SetMessageBoxHandler(Saved);
}

}  // namespace quillfen::test
