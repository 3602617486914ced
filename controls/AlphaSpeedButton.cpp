/*
 * Lets the style draw the button's frame without an icon, then draws the bitmap over it. State
 * turns Qt's flags into one value, from which DrawGlyph picks the normal or grey picture and its
 * offset. SetImage keeps the bitmap, the cached grey copy and the icon size in step.
 */
#include "controls/AlphaSpeedButton.h"

#include "controls/BitmapDraw.h"

#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace quillfen {

TAlphaSpeedButton::TAlphaSpeedButton(QWidget* Parent) : QToolButton(Parent)
{
  setAutoRaise(true);
  setFocusPolicy(Qt::NoFocus);  // a speed button leaves the focus where it is
  setToolButtonStyle(Qt::ToolButtonIconOnly);
  setIconSize(QSize(0, 0));
}

void TAlphaSpeedButton::SetImage(const TAlphaBitmap& Value)
{
  if (&Value == &FImage)
    return;
  FImage.Assign(Value);
  // The grey copy belongs to the old picture; the next disabled paint makes a new one.
  FDisabledImage.reset();
  setIconSize(QSize(FImage.Width(), FImage.Height()));
  update();
}

void TAlphaSpeedButton::SetDown(bool Value)
{
  // Qt ignores setChecked on a button that is not checkable, so this comes first. Releasing the
  // button leaves it checkable.
  setCheckable(Value || isCheckable());
  setChecked(Value);
}

TPersistent* TAlphaSpeedButton::FindPersistent(const std::string& Name)
{
  return Name == "Image" ? &FImage : nullptr;
}

std::vector<std::string> TAlphaSpeedButton::PersistentNames() const
{
  return {"Image"};
}

// The order decides when several hold: disabled beats pressed, pressed beats held down, and
// hovering counts last.
TButtonState TAlphaSpeedButton::State() const
{
  if (!isEnabled())
    return bsDisabled;
  if (isDown())
    return bsDown;
  if (isChecked())
    return bsExclusive;
  return underMouse() ? bsHot : bsUp;
}

void TAlphaSpeedButton::paintEvent(QPaintEvent*)
{
  QStylePainter canvas(this);
  QStyleOptionToolButton option;
  initStyleOption(&option);
  option.icon = QIcon();  // the picture is drawn below, centred on the whole button
  canvas.drawComplexControl(QStyle::CC_ToolButton, option);
  DrawGlyph(canvas, State());
}

void TAlphaSpeedButton::DrawGlyph(QPainter& Canvas, TButtonState State)
{
  if (FImage.Empty())
    return;
  const TAlphaBitmap* picture = &FImage;
  if (State == bsDisabled) {
    if (!FDisabledImage)
      FDisabledImage = std::make_unique<TAlphaBitmap>(FImage.GrayscaleCopy());
    picture = FDisabledImage.get();
  }
  int x = (width() - FImage.Width()) / 2;
  int y = (height() - FImage.Height()) / 2;
  // Down() is asked as well because a held button reports bsExclusive, or bsDisabled when
  // disabled, and still needs the shift.
  if (State == bsDown || Down()) {
    ++x;
    ++y;
  }
  DrawBitmap(Canvas, *picture, x, y, false);
}

}  // namespace quillfen
