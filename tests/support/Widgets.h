// Helpers for tests of widgets: reading back painted pixels and observing
// message boxes through the seam.
#pragma once

#include "toolkit/MessageBoxes.h"

#include <QColor>
#include <QImage>
#include <vector>

class QWidget;

namespace quillfen::test {

// What Widget and its children paint, as a person would see it.
[[nodiscard]] QImage Render(QWidget& Widget);

// The colour of a pixel as (red, green, blue, alpha).
[[nodiscard]] QColor PixelAt(const QImage& Image, int X, int Y);

// Records every message box instead of showing it, answering with Answer.
class TBoxRecorder {
public:
  explicit TBoxRecorder(TModalResult Answer = mrOK);
  TBoxRecorder(const TBoxRecorder&) = delete;
  TBoxRecorder& operator=(const TBoxRecorder&) = delete;
  ~TBoxRecorder();

  std::vector<TMessageBox> Boxes;

private:
  TMessageBoxHandler Saved;
};

}  // namespace quillfen::test
