// The launcher icon dialog's previews: pictures in a grid of five with their
// captions below, each with the guide lines that fit it.
#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>
#include <vector>

namespace quillfen {

class TIconPreview : public QWidget {
public:
  // What is drawn over a picture when the guides are on.
  // gOutline: the rim of a light disc, which the dialog's grey would swallow.
  enum TGuide { gNone, gSafeZone, gFullBleed, gOutline };

  struct TPicture {
    QString Caption;
    QImage Image;
    TGuide Guide = gNone;
  };

  // Columns: how many pictures stand in a row (five for the icon set, two
  // for a splash screen's pair); the grid is centred in the widget.
  explicit TIconPreview(QWidget* Parent, int Columns = 5);

  void SetPictures(std::vector<TPicture> Pictures);
  [[nodiscard]] const std::vector<TPicture>& Pictures() const { return FPictures; }
  // The safe zone and a grid over the icons; on by default.
  void SetGuides(bool Shown);
  [[nodiscard]] bool Guides() const { return FGuides; }
  // Where picture Index stands in the widget.
  [[nodiscard]] QRect PictureRect(std::size_t Index) const;

protected:
  void paintEvent(QPaintEvent* Event) override;

private:
  std::vector<TPicture> FPictures;
  bool FGuides = true;
  int FColumns = 5;
  int FCellWidth = 120;
  int FCellHeight = 130;
};

}  // namespace quillfen
