// TImage: shows a picture (JPEG or PNG bytes from the window resource's
// "Picture.Data") unscaled from its top-left corner, clipped to the control.
#pragma once

#include "files/Persistent.h"

#include <QImage>
#include <QWidget>

namespace quillfen {

// The picture's bytes as stored, decoded for painting.
class TPicture : public TPersistent {
public:
  void DefineProperties(TStreamFiler& Filer) override;

  [[nodiscard]] const QImage& Image() const { return FImage; }
  // Decodes Bytes (any format Qt reads); throws EResourceError when it cannot.
  void LoadFromBytes(const std::string& Bytes);

private:
  std::string FBytes;
  QImage FImage;
};

class TImage : public QWidget, public IPersistentHost {
  Q_OBJECT

public:
  explicit TImage(QWidget* Parent = nullptr);

  [[nodiscard]] TPicture& Picture() { return FPicture; }
  [[nodiscard]] TPersistent* FindPersistent(const std::string& Name) override;
  [[nodiscard]] std::vector<std::string> PersistentNames() const override;

protected:
  void paintEvent(QPaintEvent* Event) override;

private:
  TPicture FPicture;
};

}  // namespace quillfen
