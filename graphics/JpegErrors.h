// libjpeg's error handling, shared by the whole-image decoder and the row
// reader. An error must not return into libjpeg: JpegFail longjmps to the
// setjmp of the plain function that called libjpeg, which holds no C++
// object with a destructor, so none is ever jumped over.
#pragma once

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace quillfen {

// The error manager comes first, so that libjpeg's pointer to it is one to
// the whole.
struct TJpegErrors {
  jpeg_error_mgr Manager;
  std::jmp_buf Jump;
  char Message[JMSG_LENGTH_MAX];
};

// libjpeg's error_exit: keeps the message and jumps back.
void JpegFail(j_common_ptr info);

// libjpeg's emit_message: warnings (a slightly corrupt but decodable stream)
// are not printed; a file cut short is damaged, though: its missing rows
// would come out grey.
void JpegWarning(j_common_ptr info, int level);

}  // namespace quillfen
