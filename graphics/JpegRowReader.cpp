// libjpeg-turbo decodes grey and colour straight into the bitmap's byte order
// (blue, green, red, opaque alpha), so a row needs no conversion; CMYK is
// decoded into a row of its own and converted. Each call into libjpeg goes
// through a plain function with its own setjmp (see JpegErrors.h).
#include "graphics/JpegRowReader.h"

#include "graphics/JpegCodec.h"
#include "graphics/JpegErrors.h"
#include "graphics/JpegLibrary.h"

#include <algorithm>
#include <vector>

namespace quillfen {

// Destroys the decoder also when the constructor fails past creating it.
struct TJpegRowReader::TState {
  TState() = default;
  TState(const TState&) = delete;
  TState& operator=(const TState&) = delete;
  ~TState()
  {
    if (Created)
      Jpeg->DestroyDecompress(&Info);
  }

  const TJpegLibrary* Jpeg = nullptr;
  jpeg_decompress_struct Info{};
  TJpegErrors Errors{};
  std::string Data;
  bool Created = false;
  bool Started = false;
  std::int64_t MaxPixels = 0;
  int Orientation = 1;
  std::vector<unsigned char> Cmyk;  // one row of a CMYK image
};

namespace {

bool ReadHeader(const TJpegLibrary& jpeg, jpeg_decompress_struct& info, TJpegErrors& errors, const std::string& data,
                bool& created)
{
  if (setjmp(errors.Jump))
    return false;
  jpeg.Create(&info);
  created = true;
  errors.Progress.progress_monitor = CountScans;
  info.progress = &errors.Progress;
  jpeg.MemSrc(&info, reinterpret_cast<const unsigned char*>(data.data()), static_cast<unsigned long>(data.size()));
  jpeg.SaveMarkers(&info, JPEG_APP0 + 1, 0xFFFF);
  jpeg.ReadHeader(&info, TRUE);
  const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
  return true;
}

bool ReadScanline(const TJpegLibrary& jpeg, jpeg_decompress_struct& info, TJpegErrors& errors, bool& started,
                  JSAMPROW row)
{
  if (setjmp(errors.Jump))
    return false;
  if (!started) {
    jpeg.StartDecompress(&info);
    started = true;
  }
  jpeg.ReadScanlines(&info, &row, 1);
  return true;
}

bool Finish(const TJpegLibrary& jpeg, jpeg_decompress_struct& info, TJpegErrors& errors)
{
  if (setjmp(errors.Jump))
    return false;
  jpeg.FinishDecompress(&info);
  return true;
}

// Adobe's CMYK, as nearly every CMYK JPEG stores it: inverted.
void CmykToPixels(const unsigned char* s, int width, TBGRAPixel* out)
{
  for (int x = 0; x < width; ++x, s += 4)
    out[x] = {static_cast<std::uint8_t>(s[2] * s[3] / 255), static_cast<std::uint8_t>(s[1] * s[3] / 255),
              static_cast<std::uint8_t>(s[0] * s[3] / 255), 255};
}

}  // namespace

TJpegRowReader::TJpegRowReader(std::string Data, const TImageLimits& Limits) : FState(std::make_unique<TState>())
{
  TState& s = *FState;
  s.Data = std::move(Data);
  s.MaxPixels = Limits.Pixels;
  s.Jpeg = &JpegLibrary();
  s.Info.err = s.Jpeg->StdError(&s.Errors.Manager);
  s.Errors.Manager.error_exit = JpegFail;
  s.Errors.Manager.emit_message = JpegWarning;
  s.Errors.MaxScans = Limits.JpegScans;
  if (!ReadHeader(*s.Jpeg, s.Info, s.Errors, s.Data, s.Created))
    Fail();
  // Refused by what it claims, as a PNG is; a progressive JPEG is held whole
  // by libjpeg, as coefficients, before its first row.
  if (std::int64_t{Width()} * Height() > s.MaxPixels)
    throw EImageError(ImageTooLargeText(Width(), Height(), s.MaxPixels));
  for (jpeg_saved_marker_ptr m = s.Info.marker_list; m; m = m->next)
    if (m->marker == JPEG_APP0 + 1)
      if (const int o = ExifOrientation({reinterpret_cast<const char*>(m->data), m->data_length}); o != 1) {
        s.Orientation = o;
        break;
      }
}

TJpegRowReader::~TJpegRowReader() = default;

int TJpegRowReader::Orientation() const { return FState->Orientation; }
const std::string& TJpegRowReader::Data() const { return FState->Data; }
int TJpegRowReader::Width() const { return static_cast<int>(FState->Info.image_width); }
int TJpegRowReader::Height() const { return static_cast<int>(FState->Info.image_height); }

void TJpegRowReader::Fail()
{
  throw EImageError(FState->Errors.Message);
}

void TJpegRowReader::ReadRow(TBGRAPixel* Row)
{
  TState& s = *FState;
  const int width = Width();
  if (s.Info.out_color_space == JCS_CMYK) {
    s.Cmyk.resize(static_cast<std::size_t>(width) * 4);
    if (!ReadScanline(*s.Jpeg, s.Info, s.Errors, s.Started, s.Cmyk.data()))
      Fail();
    CmykToPixels(s.Cmyk.data(), width, Row);
  } else if (!ReadScanline(*s.Jpeg, s.Info, s.Errors, s.Started, reinterpret_cast<JSAMPROW>(Row))) {
    Fail();
  }
  if (s.Orientation == 2)
    std::reverse(Row, Row + width);
}

void TJpegRowReader::ReadEnd()
{
  if (!Finish(*FState->Jpeg, FState->Info, FState->Errors))
    Fail();
}

TAlphaBitmap TJpegRowReader::ReadImage()
{
  if (std::int64_t{Width()} * Height() > FState->MaxPixels)
    throw EImageError(ImageTooLargeText(Width(), Height(), FState->MaxPixels));
  TAlphaBitmap bitmap = TAlphaBitmap::ForOverwrite(Width(), Height());
  for (int y = 0; y < Height(); ++y)
    ReadRow(bitmap.ScanLine(y));
  ReadEnd();
  return bitmap;
}

}  // namespace quillfen
