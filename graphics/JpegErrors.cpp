/*
 * Turns libjpeg's fatal errors, damage warnings and excess scans into a message in TJpegErrors and
 * a longjmp to the setjmp last armed in its Jump.
 */
#include "graphics/JpegErrors.h"

#include <jerror.h>

namespace quillfen {

namespace {

bool MeansDamage(int code)
{
  switch (code) {
  case JWRN_ARITH_BAD_CODE:
  case JWRN_BOGUS_PROGRESSION:
  case JWRN_HIT_MARKER:
  case JWRN_HUFF_BAD_CODE:
  case JWRN_JPEG_EOF:
  case JWRN_MUST_RESYNC:
  case JWRN_NOT_SEQUENTIAL: return true;
  default: return false;
  }
}

}  // namespace

void JpegFail(j_common_ptr info)
{
  auto* errors = reinterpret_cast<TJpegErrors*>(info->err);
  (*info->err->format_message)(info, errors->Message);
  std::longjmp(errors->Jump, 1);
}

void JpegWarning(j_common_ptr info, int level)
{
  // A negative level marks a warning; zero and above are trace messages.
  if (level < 0 && MeansDamage(info->err->msg_code))
    JpegFail(info);
}

void CountScans(j_common_ptr info)
{
  auto* errors = reinterpret_cast<TJpegErrors*>(info->err);
  const auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
  // The limit itself passes: with MaxScans at 256, scan 257 fails.
  if (decompress->input_scan_number <= errors->MaxScans)
    return;
  std::snprintf(errors->Message, sizeof errors->Message, "JPEG: more than %d scans", errors->MaxScans);
  std::longjmp(errors->Jump, 1);
}

}  // namespace quillfen
