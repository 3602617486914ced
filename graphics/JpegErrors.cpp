#include "graphics/JpegErrors.h"

#include <jerror.h>

namespace quillfen {

void JpegFail(j_common_ptr info)
{
  auto* errors = reinterpret_cast<TJpegErrors*>(info->err);
  (*info->err->format_message)(info, errors->Message);
  std::longjmp(errors->Jump, 1);
}

void JpegWarning(j_common_ptr info, int level)
{
  if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF)
    JpegFail(info);
}

}  // namespace quillfen
