// TAlphaSpeedButton: a flat tool button whose picture is an alpha bitmap,
// centred on the whole button, grey while disabled and shifted one pixel
// right and down while pressed or held down.
#pragma once

#include "files/Persistent.h"
#include "graphics/AlphaBitmap.h"

#include <QToolButton>
#include <memory>

namespace quillfen {

enum TButtonState { bsUp, bsDisabled, bsDown, bsExclusive, bsHot };

class TAlphaSpeedButton : public QToolButton, public IPersistentHost {
  Q_OBJECT
  Q_PROPERTY(bool Down READ Down WRITE SetDown)
  Q_PROPERTY(QString ShortCut READ ShortCut WRITE SetShortCut)

public:
  explicit TAlphaSpeedButton(QWidget* Parent = nullptr);

  [[nodiscard]] TAlphaBitmap& Image() { return FImage; }
  [[nodiscard]] const TAlphaBitmap& Image() const { return FImage; }
  // Copies Value (nothing when Value is the button's own bitmap), drops the
  // grey picture and makes Value's size the glyph size.
  void SetImage(const TAlphaBitmap& Value);

  // Held down (a toggled state), as opposed to pressed by the mouse.
  [[nodiscard]] bool Down() const { return isChecked(); }
  void SetDown(bool Value);

  // The keys that click the button, as "Ctrl+Shift+O": the button takes no
  // focus, so this is how the keyboard reaches it.
  [[nodiscard]] QString ShortCut() const { return shortcut().toString(); }
  void SetShortCut(const QString& Value) { setShortcut(QKeySequence(Value)); }

  // The size that the button's layout takes as its glyph's.
  [[nodiscard]] QSize GlyphSize() const { return iconSize(); }
  // The grey copy, made on the first disabled paint; null before.
  [[nodiscard]] const TAlphaBitmap* DisabledImage() const { return FDisabledImage.get(); }

  [[nodiscard]] TPersistent* FindPersistent(const std::string& Name) override;
  [[nodiscard]] std::vector<std::string> PersistentNames() const override;

protected:
  void paintEvent(QPaintEvent* Event) override;

private:
  [[nodiscard]] TButtonState State() const;
  void DrawGlyph(QPainter& Canvas, TButtonState State);

  TAlphaBitmap FImage;
  std::unique_ptr<TAlphaBitmap> FDisabledImage;
};

}  // namespace quillfen
