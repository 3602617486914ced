// Encoding rows into safely written files: one of each colour type until the
// first row with transparency decides, or only the opaque one when the caller
// knows.
#include "graphics/PngFileWriter.h"

#include "files/FileUtils.h"
#include "graphics/PngCodec.h"

#include <algorithm>

namespace quillfen {
namespace {

// libpng hands out a few bytes at a time; they go to the file in blocks.
constexpr std::size_t WriteBlock = 64 * 1024;

bool Opaque(const TBGRAPixel* row, int width)
{
  return std::all_of(row, row + width, [](const TBGRAPixel& pixel) { return pixel.alpha == 255; });
}

}  // namespace

struct TPngFileWriter::TEncoding {
  TEncoding(const std::string& fileName, int width, int height, bool alpha, TLinkPolicy links)
      : File(fileName, links), Encoder(width, height, alpha)
  {
  }

  void WriteRow(const TBGRAPixel* row)
  {
    Encoder.WriteRow(row);
    Drain(WriteBlock);
  }

  void Commit()
  {
    Encoder.Finish();
    Drain(0);
    File.Commit();
  }

  void Drain(std::size_t least)
  {
    std::string& bytes = Encoder.Output();
    if (bytes.size() < least)
      return;
    File.Write(bytes);
    bytes.clear();
  }

  TSafeFile File;
  TPngRowWriter Encoder;
};

TPngFileWriter::TPngFileWriter(const std::string& FileName, int Width, int Height, TLinkPolicy Links, bool Opaque)
    : FFileName(FileName), FWidth(Width), FHeight(Height), FLinks(Links)
{
  try {
    if (Opaque)
      FOpaque = std::make_unique<TEncoding>(FileName, Width, Height, false, Links);
    else
      FWithAlpha = std::make_unique<TEncoding>(FileName, Width, Height, true, Links);
  } catch (const EImageError& error) {
    Fail(error);
  }
}

TPngFileWriter::~TPngFileWriter() = default;

const std::string& TPngFileWriter::LinkText() const
{
  return (FWithAlpha ? FWithAlpha : FOpaque)->File.LinkText();
}

void TPngFileWriter::WriteRow(const TBGRAPixel* Row)
{
  try {
    if (!FWithAlpha) {
      FOpaque->WriteRow(Row);
      return;
    }
    const bool opaque = Opaque(Row, FWidth);
    if (!FStarted && opaque)
      FOpaque = std::make_unique<TEncoding>(FFileName, FWidth, FHeight, false, FLinks);
    else if (!opaque)
      FOpaque.reset();
    FStarted = true;
    if (FOpaque)
      FOpaque->WriteRow(Row);
    FWithAlpha->WriteRow(Row);
  } catch (const EImageError& error) {
    Fail(error);
  }
}

void TPngFileWriter::Commit()
{
  try {
    if (FOpaque)
      FOpaque->Commit();
    else
      FWithAlpha->Commit();
  } catch (const EImageError& error) {
    Fail(error);
  }
}

// The encoder fails only for want of memory; it is then this file that
// could not be written, not an image that could not be read.
void TPngFileWriter::Fail(const EImageError& Error) const
{
  throw EInOutError("Cannot write file \"" + FFileName + "\": " + Error.what());
}

}  // namespace quillfen
