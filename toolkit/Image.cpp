/*
 * Keeps a picture both as its stored bytes and as a decoded image. LoadFromBytes fills the two
 * together, streaming writes the bytes back unchanged, and painting uses only the decoded image.
 */
#include "toolkit/Image.h"

#include "toolkit/ComponentStream.h"

#include <QPainter>
#include <istream>
#include <iterator>
#include <ostream>

namespace quillfen {

void TPicture::DefineProperties(TStreamFiler& Filer)
{
  TPersistent::DefineProperties(Filer);
  // One declaration serves both directions: the filer picks the callback it needs. An empty
  // picture reports no data.
  Filer.DefineBinaryProperty(
      "Data",
      [this](std::istream& stream) {
        LoadFromBytes(std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()));
      },
      [this](std::ostream& stream) { stream.write(FBytes.data(), static_cast<std::streamsize>(FBytes.size())); },
      !FBytes.empty());
}

void TPicture::LoadFromBytes(const std::string& Bytes)
{
  // Decoding goes into a local first, so a failure leaves the previous picture untouched.
  QImage image;
  if (!image.loadFromData(reinterpret_cast<const uchar*>(Bytes.data()), static_cast<int>(Bytes.size())))
    throw EResourceError("Window resource: a picture that cannot be decoded");
  FBytes = Bytes;
  FImage = image;
}

TImage::TImage(QWidget* Parent) : QWidget(Parent) {}

TPersistent* TImage::FindPersistent(const std::string& Name)
{
  return Name == "Picture" ? &FPicture : nullptr;
}

std::vector<std::string> TImage::PersistentNames() const
{
  return {"Picture"};
}

void TImage::paintEvent(QPaintEvent*)
{
  QPainter canvas(this);
  // A null image draws nothing.
  canvas.drawImage(0, 0, FPicture.Image());
}

}  // namespace quillfen
