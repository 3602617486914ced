// libpng calls. libpng reports errors by longjmp, which must never jump over a
// C++ destructor: every setjmp lives in a plain function below that holds no
// object with a destructor, and reports failure through its result and the
// context's message. The handles themselves are owned by RAII types outside.
#include "graphics/PngCodec.h"

#include "graphics/PngDataReader.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <istream>
#include <memory>
#include <new>
#include <png.h>
#include <utility>
#include <vector>
#include <zlib.h>

namespace quillfen {
namespace {

struct TCodecContext {
  std::istream* Input = nullptr;
  char Message[256] = {};
  // The last chunk header read: after the header chunks, that of the first IDAT.
  std::uint8_t ChunkHeader[8] = {};
  // Bytes of the input not yet read; -1 where its size is unknown (a pipe).
  std::int64_t Remaining = -1;
  bool SawHeader = false;  // IHDR's chunk header has been read
};

TCodecContext& ContextOf(png_structp png)
{
  return *static_cast<TCodecContext*>(png_get_error_ptr(png));
}

void OnError(png_structp png, png_const_charp message)
{
  TCodecContext& context = ContextOf(png);
  std::snprintf(context.Message, sizeof context.Message, "%s", message);
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

bool IsLetter(png_byte c)
{
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// A chunk header that libpng has just read. A chunk that claims more bytes
// than the input still holds is damage at once, before libpng reads or
// allocates what it claims. An ancillary chunk past the length limit is
// skipped unread: libpng only warns about its length and would still
// allocate it whole for text, ICC or EXIF. Before IHDR such a chunk is left
// to libpng, which refuses it before allocating.
void CheckChunkHeader(png_structp png, TCodecContext& context, png_const_bytep header)
{
  std::memcpy(context.ChunkHeader, header, sizeof context.ChunkHeader);
  const png_const_bytep type = header + 4;
  if (!IsLetter(type[0]) || !IsLetter(type[1]) || !IsLetter(type[2]) || !IsLetter(type[3]))
    return;  // libpng's own verdict: not a chunk type
  const png_uint_32 length = png_get_uint_32(header);
  if (length > PNG_UINT_31_MAX)
    return;  // libpng's own verdict: out of range
  if (context.Remaining >= 0 && std::int64_t{length} + 4 > context.Remaining)
    png_error(png, "Unexpected end of file");
  const bool ancillary = (type[0] & 0x20) != 0;
  if (ancillary && length > PngChunkMallocMax && context.SawHeader)
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, type, 1);
  context.SawHeader = context.SawHeader || std::memcmp(type, "IHDR", 4) == 0;
}

void ReadBytes(png_structp png, png_bytep data, std::size_t size)
{
  TCodecContext& context = ContextOf(png);
  bool complete = false;
  try {
    std::istream& input = *context.Input;
    input.read(reinterpret_cast<char*>(data), static_cast<std::streamsize>(size));
    complete = input.gcount() == static_cast<std::streamsize>(size);
  } catch (...) {
  }
  if (!complete)
    png_error(png, "Unexpected end of file");
  if (context.Remaining >= 0)
    context.Remaining -= static_cast<std::int64_t>(size);
  if ((png_get_io_state(png) & PNG_IO_MASK_LOC) == PNG_IO_CHUNK_HDR)
    CheckChunkHeader(png, context, data);
}

class TPngRead {
public:
  explicit TPngRead(TCodecContext& context)
      : Png(png_create_read_struct(PNG_LIBPNG_VER_STRING, &context, OnError, OnWarning))
  {
    if (Png != nullptr)
      Info = png_create_info_struct(Png);
    if (Info == nullptr) {
      png_destroy_read_struct(&Png, nullptr, nullptr);
      throw std::bad_alloc();
    }
    // The same limits whatever libpng's build: no chunk read whole beyond
    // PngChunkMallocMax, images as wide and high as libpng's defaults allow.
    png_set_chunk_malloc_max(Png, PngChunkMallocMax);
    png_set_user_limits(Png, PNG_USER_WIDTH_MAX, PNG_USER_HEIGHT_MAX);
  }
  TPngRead(const TPngRead&) = delete;
  TPngRead& operator=(const TPngRead&) = delete;
  ~TPngRead() { png_destroy_read_struct(&Png, &Info, nullptr); }

  png_structp Png = nullptr;
  png_infop Info = nullptr;
};

struct TPngHeader {
  png_uint_32 Width = 0;
  png_uint_32 Height = 0;
  int Passes = 1;
  // 3 or 4 for 8-bit RGB or RGBA without interlace, palette or tRNS, the
  // images that TPngDataReader reads; 0 for every other.
  int CommonChannels = 0;
  bool Opaque = false;  // no alpha channel and no tRNS
};

// Reads the chunks before the image data and sets the transformations that
// turn every colour type and depth into 8-bit blue, green, red, alpha.
bool ReadHeader(png_structp png, png_infop info, TPngHeader* header)
{
  if (setjmp(png_jmpbuf(png)))
    return false;
  png_set_read_fn(png, nullptr, ReadBytes);
  png_read_info(png, info);
  const int colorType = png_get_color_type(png, info);
  const int bitDepth = png_get_bit_depth(png, info);
  const bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  if (bitDepth == 8 && png_get_interlace_type(png, info) == PNG_INTERLACE_NONE && !transparency &&
      png_get_valid(png, info, PNG_INFO_PLTE) == 0)
    header->CommonChannels = colorType == PNG_COLOR_TYPE_RGB ? 3 : colorType == PNG_COLOR_TYPE_RGB_ALPHA ? 4 : 0;
  if (colorType == PNG_COLOR_TYPE_PALETTE)
    png_set_palette_to_rgb(png);
  if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
    png_set_expand_gray_1_2_4_to_8(png);
  if (transparency)
    png_set_tRNS_to_alpha(png);
  if (bitDepth == 16)
    png_set_strip_16(png);  // keeps the high byte, no rounding
  if ((colorType & PNG_COLOR_MASK_COLOR) == 0)
    png_set_gray_to_rgb(png);
  header->Opaque = (colorType & PNG_COLOR_MASK_ALPHA) == 0 && !transparency;
  if (header->Opaque)
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_bgr(png);
  header->Passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  header->Width = png_get_image_width(png, info);
  header->Height = png_get_image_height(png, info);
  if (png_get_rowbytes(png, info) != std::size_t{header->Width} * 4)
    png_error(png, "Unsupported pixel layout");
  return true;
}

// Reads every pass of every row into the pixel store.
bool ReadImage(png_structp png, const TPngHeader* header, png_bytep pixels)
{
  if (setjmp(png_jmpbuf(png)))
    return false;
  const std::size_t stride = std::size_t{header->Width} * 4;
  for (int pass = 0; pass < header->Passes; ++pass)
    for (png_uint_32 y = 0; y < header->Height; ++y)
      png_read_row(png, pixels + y * stride, nullptr);
  return true;
}

// The next row of an image without interlacing.
bool ReadRow(png_structp png, png_bytep row)
{
  if (setjmp(png_jmpbuf(png)))
    return false;
  png_read_row(png, row, nullptr);
  return true;
}

// The chunks after the image data up to IEND, so that a truncated or damaged
// file fails here.
bool ReadEnd(png_structp png)
{
  if (setjmp(png_jmpbuf(png)))
    return false;
  png_read_end(png, nullptr);
  return true;
}

// IHDR and the settings of every image the tool writes.
// libpng reading one image: its handles and what it read of the header.
struct TLibpngImage {
  TCodecContext Context;
  TPngRead Reader{Context};
  TPngHeader Header;
};

// What is left of a stream from where it stands; -1 where it cannot seek.
std::int64_t RemainingBytes(std::istream& stream)
{
  const std::streampos here = stream.tellg();
  if (here == std::streampos(-1))
    return -1;
  const std::streampos end = stream.seekg(0, std::ios_base::end).tellg();
  stream.clear();
  stream.seekg(here);
  return end == std::streampos(-1) || !stream ? -1 : std::int64_t{end - here};
}

std::unique_ptr<TLibpngImage> ReadLibpngHeader(std::istream& stream)
{
  auto image = std::make_unique<TLibpngImage>();
  image->Context.Input = &stream;
  image->Context.Remaining = RemainingBytes(stream);
  if (!ReadHeader(image->Reader.Png, image->Reader.Info, &image->Header))
    throw EImageError(image->Context.Message);
  return image;
}

}  // namespace

bool HasTransparency(const TAlphaBitmap& Bitmap)
{
  const TBGRAPixel* pixel = Bitmap.Data();
  const TBGRAPixel* end = pixel + Bitmap.PixelCount();
  for (; pixel != end; ++pixel)
    if (pixel->alpha != 255)
      return true;
  return false;
}

// The own reader takes the image data when libpng's header says it can;
// Start is where the PNG begins, for reading it again with libpng.
struct TPngRowReader::TState {
  std::istream* Stream = nullptr;
  std::streampos Start;
  TPngHeader Header;
  std::unique_ptr<TLibpngImage> Libpng;
  std::unique_ptr<TPngDataReader> Own;
  int RowsRead = 0;
};

TPngRowReader::TPngRowReader(std::istream& Stream, TPngDecoder Decoder, const TImageLimits& Limits)
    : FState(std::make_unique<TState>())
{
  FState->Stream = &Stream;
  FState->Start = Stream.tellg();
  FState->Libpng = ReadLibpngHeader(Stream);
  const TPngHeader& header = FState->Header = FState->Libpng->Header;
  const auto pixels = std::int64_t{header.Width} * std::int64_t{header.Height};
  if (pixels > Limits.Pixels)
    throw EImageError(ImageTooLargeText(header.Width, header.Height, Limits.Pixels));
  const std::uint8_t* idat = FState->Libpng->Context.ChunkHeader;
  if (Decoder == TPngDecoder::Libpng || header.CommonChannels == 0 || FState->Start == std::streampos(-1) ||
      std::memcmp(idat + 4, "IDAT", 4) != 0)
    return;
  const std::uint32_t length = std::uint32_t{idat[0]} << 24 | std::uint32_t{idat[1]} << 16 |
                               std::uint32_t{idat[2]} << 8 | idat[3];
  FState->Own = std::make_unique<TPngDataReader>(Stream, length, Width(), Height(), header.CommonChannels,
                                                 Decoder == TPngDecoder::Own);
  FState->Libpng.reset();
}

TPngRowReader::~TPngRowReader() = default;

int TPngRowReader::Width() const
{
  return static_cast<int>(FState->Header.Width);
}

int TPngRowReader::Height() const
{
  return static_cast<int>(FState->Header.Height);
}

bool TPngRowReader::Interlaced() const
{
  return FState->Header.Passes > 1;
}

bool TPngRowReader::Opaque() const
{
  return FState->Header.Opaque;
}

bool TPngRowReader::UsesOwnDecoder() const
{
  return FState->Own != nullptr;
}

// The own reader met something it does not expect: libpng reads the file
// from its start, decodes again the rows already given and takes over, so
// that every verdict and message is libpng's.
void TPngRowReader::FallBack()
{
  FState->Own.reset();
  std::istream& stream = *FState->Stream;
  stream.clear();
  if (!stream.seekg(FState->Start))
    throw EImageError("Cannot read the image again");
  FState->Libpng = ReadLibpngHeader(stream);
  std::vector<TBGRAPixel> skipped(static_cast<std::size_t>(Width()));
  for (int y = 0; y < FState->RowsRead; ++y)
    if (!quillfen::ReadRow(FState->Libpng->Reader.Png, reinterpret_cast<png_bytep>(skipped.data())))
      throw EImageError(FState->Libpng->Context.Message);
}

void TPngRowReader::ReadRow(TBGRAPixel* Row)
{
  if (FState->Own && !FState->Own->ReadRow(Row))
    FallBack();
  if (!FState->Own && !quillfen::ReadRow(FState->Libpng->Reader.Png, reinterpret_cast<png_bytep>(Row)))
    throw EImageError(FState->Libpng->Context.Message);
  ++FState->RowsRead;
}

TAlphaBitmap TPngRowReader::ReadImage()
{
  TAlphaBitmap bitmap = TAlphaBitmap::ForOverwrite(Width(), Height());
  if (FState->Own) {
    for (int y = 0; y < Height(); ++y)
      ReadRow(bitmap.ScanLine(y));
  } else if (!quillfen::ReadImage(FState->Libpng->Reader.Png, &FState->Header,
                                  reinterpret_cast<png_bytep>(bitmap.Data()))) {
    throw EImageError(FState->Libpng->Context.Message);
  }
  ReadEnd();
  return bitmap;
}

void TPngRowReader::ReadEnd()
{
  if (FState->Own && !FState->Own->ReadEnd())
    FallBack();
  if (!FState->Own && !quillfen::ReadEnd(FState->Libpng->Reader.Png))
    throw EImageError(FState->Libpng->Context.Message);
}

TAlphaBitmap DecodePng(std::istream& Stream, TPngDecoder Decoder, const TImageLimits& Limits)
{
  return TPngRowReader(Stream, Decoder, Limits).ReadImage();
}

}  // namespace quillfen
