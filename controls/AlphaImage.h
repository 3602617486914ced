// TAlphaImage: shows one alpha bitmap, centred at its own size or stretched
// to the control, optionally over a checkerboard and inside a one-pixel
// border. It paints on its parent's surface, so transparent parts of the
// image show what lies below.
#pragma once

#include "files/Persistent.h"
#include "graphics/AlphaBitmap.h"
#include "toolkit/Colors.h"

#include <QImage>
#include <QWidget>
#include <functional>

namespace quillfen {

class TAlphaImage : public QWidget, public TLoadable, public IPersistentHost {
  Q_OBJECT
  Q_PROPERTY(uint BorderColor READ BorderColor WRITE SetBorderColor)
  Q_PROPERTY(bool BorderDraw READ BorderDraw WRITE SetBorderDraw)
  Q_PROPERTY(uint CheckerColor1 READ CheckerColor1 WRITE SetCheckerColor1)
  Q_PROPERTY(uint CheckerColor2 READ CheckerColor2 WRITE SetCheckerColor2)
  Q_PROPERTY(bool CheckerDraw READ CheckerDraw WRITE SetCheckerDraw)
  Q_PROPERTY(int CheckerSize READ CheckerSize WRITE SetCheckerSize)
  Q_PROPERTY(bool Stretch READ Stretch WRITE SetStretch)

public:
  using TNotifyEvent = std::function<void(QObject* Sender)>;

  static constexpr int DefaultWidth = 105;
  static constexpr int DefaultHeight = 105;

  explicit TAlphaImage(QWidget* Parent = nullptr);

  [[nodiscard]] TColor BorderColor() const { return FBorderColor; }
  void SetBorderColor(TColor Value);
  [[nodiscard]] bool BorderDraw() const { return FBorderDraw; }
  void SetBorderDraw(bool Value);
  [[nodiscard]] TColor CheckerColor1() const { return FCheckerColor1; }
  void SetCheckerColor1(TColor Value);
  [[nodiscard]] TColor CheckerColor2() const { return FCheckerColor2; }
  void SetCheckerColor2(TColor Value);
  [[nodiscard]] bool CheckerDraw() const { return FCheckerDraw; }
  void SetCheckerDraw(bool Value);
  // Always 1 to 32; other values are clamped.
  [[nodiscard]] int CheckerSize() const { return FCheckerSize; }
  void SetCheckerSize(int Value);
  [[nodiscard]] bool Stretch() const { return FStretch; }
  void SetStretch(bool Value);

  [[nodiscard]] TAlphaBitmap& Image() { return FImage; }
  [[nodiscard]] const TAlphaBitmap& Image() const { return FImage; }
  // Copies Value into the control's own bitmap (nothing when Value is it).
  void SetImage(const TAlphaBitmap& Value);

  // Called after the image has been drawn (not when it is empty).
  TNotifyEvent OnPaint;

  // Repaints, then loads the image; a failure reaches the caller.
  void LoadFromFile(const std::string& FileName);
  // Repaints, then empties the image.
  void Clear();

  // The two-by-two-cell tile of the checkerboard; empty while CheckerDraw is off.
  [[nodiscard]] const QImage& CheckerTile() const { return FCheckerTile; }

  void Loaded() override;
  [[nodiscard]] TPersistent* FindPersistent(const std::string& Name) override;
  [[nodiscard]] std::vector<std::string> PersistentNames() const override;
  [[nodiscard]] QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent* Event) override;

private:
  void UpdateChecker();

  TColor FBorderColor = clBtnShadow;
  bool FBorderDraw = false;
  TColor FCheckerColor1 = clWhite;
  TColor FCheckerColor2 = clSilver;
  bool FCheckerDraw = false;
  int FCheckerSize = 8;
  QImage FCheckerTile;
  TAlphaBitmap FImage;
  bool FStretch = false;
};

// The checkerboard tile: 2 x Size square, Color2 in its top-left and
// bottom-right cells, Color1 in the other two. Size is clamped to 1..32.
[[nodiscard]] QImage MakeCheckerTile(int Size, TColor Color1, TColor Color2);

}  // namespace quillfen
