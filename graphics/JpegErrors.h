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
// the whole; the progress manager is reached through the decoder's own.
struct TJpegErrors {
  jpeg_error_mgr Manager;
  jpeg_progress_mgr Progress;
  int MaxScans;
  std::jmp_buf Jump;
  char Message[JMSG_LENGTH_MAX];
};

// libjpeg's error_exit: keeps the message and jumps back.
[[noreturn]] void JpegFail(j_common_ptr info);

// libjpeg's emit_message: libjpeg goes on past missing or corrupt data with
// grey or half-refined blocks, which would be written as if they were the
// picture: those warnings are damage and fail. The others (an unknown Adobe
// transform, padding before a marker, a bad ICC profile) leave the pixels
// whole and are not printed.
void JpegWarning(j_common_ptr info, int level);

// The progress monitor: fails past MaxScans scans. Each scan is a pass over
// the whole picture, so a file that repeats one thousands of times costs
// minutes from a few hundred kilobytes.
void CountScans(j_common_ptr info);

}  // namespace quillfen
