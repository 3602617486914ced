// A PNG file written a row at a time, so that a copy is never held whole:
// each row is encoded as it comes, into a temporary file that takes the
// file's name only when the image is complete (TSafeFile).
#pragma once

#include "files/SafeFile.h"
#include "graphics/AlphaBitmap.h"
#include "graphics/ImageFileWriter.h"

#include <memory>
#include <string>

namespace quillfen {

class TPngRowWriter;

// The file is the one EncodePng and SaveFileSafely would make of the whole
// image: colour type 6 when any pixel has alpha below 255, 2 otherwise. The
// colour type goes first in the file; unless the caller knows every row to be
// opaque (a copy of an opaque source), it is known only at the end, so while
// the rows are all opaque they go to two files, one of each type; the type 2
// file is dropped at the first row that is not opaque.
class TPngFileWriter : public TImageFileWriter {
public:
  // Creates the temporary file; throws EInOutError as TSafeFile does. With
  // Opaque, every row will be opaque: only the type 2 file is written, and
  // the rows' alpha is not looked at.
  TPngFileWriter(const std::string& FileName, int Width, int Height, TLinkPolicy Links, bool Opaque = false);
  // Without Commit, the file stays as it was.
  ~TPngFileWriter() override;

  // The next row of Width pixels, top to bottom.
  void WriteRow(const TBGRAPixel* Row) override;
  // After the last row: the file takes its name.
  void Commit() override;

  // What TSafeFile::LinkText says of the file's place.
  [[nodiscard]] const std::string& LinkText() const override;

private:
  // One encoding of the image into one temporary file.
  struct TEncoding;
  [[noreturn]] void Fail(const EImageError& Error) const;

  std::string FFileName;
  int FWidth;
  int FHeight;
  TLinkPolicy FLinks;
  std::unique_ptr<TEncoding> FWithAlpha;  // unless the rows are known to be opaque
  std::unique_ptr<TEncoding> FOpaque;     // while every row so far is opaque
  bool FStarted = false;
};

}  // namespace quillfen
