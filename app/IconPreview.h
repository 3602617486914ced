// The launcher icon dialog's previews: pictures in a grid of five with their
// captions below, each with the guide lines that fit it.
#pragma once

#include <QImage>
#include <QString>
#include <QWidget>
#include <vector>

namespace quillfen {

class TIconPreview : public QWidget {
public:
  // What is drawn over a picture when the guides are on.
  enum TGuide { gNone, gSafeZone, gFullBleed };

  struct TPicture {
    QString Caption;
    QImage Image;
    TGuide Guide = gNone;
  };

  explicit TIconPreview(QWidget* Parent);

  void SetPictures(std::vector<TPicture> Pictures);
  [[nodiscard]] const std::vector<TPicture>& Pictures() const { return FPictures; }
  // The safe zone and a grid over the icons; on by default.
  void SetGuides(bool Shown);
  [[nodiscard]] bool Guides() const { return FGuides; }

protected:
  void paintEvent(QPaintEvent* Event) override;

private:
  std::vector<TPicture> FPictures;
  bool FGuides = true;
};

}  // namespace quillfen
