#pragma once

#include <csetjmp>
#include <string>

// jpeglib.h needs size_t and FILE declared before it.
// clang-format off
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include "picture_error.h"

namespace picture {

// libjpeg's default error handler prints its message and calls exit(). This one
// keeps the message and jumps back into Run, which throws it as a PictureError
// on this side of the C library. Warnings about damaged data count as errors:
// libjpeg would otherwise go on and fill a truncated picture with grey.
class JpegErrors {
 public:
  // `context` starts every message thrown, e.g. which file was being read.
  explicit JpegErrors(std::string context);
  JpegErrors(const JpegErrors&) = delete;
  JpegErrors& operator=(const JpegErrors&) = delete;

  // Makes this the error handler of a libjpeg compressor or decompressor.
  template <class JpegStruct>
  void Attach(JpegStruct& info) {
    info.err = &manager_;
    info.client_data = this;
  }

  // Runs libjpeg calls; an error inside them ends `step` there and is thrown.
  // The jump skips `step`'s frame, so `step` must own nothing that needs
  // destroying.
  template <class Step>
  void Run(Step&& step) {
    if (setjmp(jump_) != 0) throw PictureError(context_ + message_);
    step();
  }

 private:
  static void OnError(j_common_ptr info);
  static void OnMessage(j_common_ptr info, int level);

  jpeg_error_mgr manager_;
  std::jmp_buf jump_;
  char message_[JMSG_LENGTH_MAX] = {};
  std::string context_;
};

}  // namespace picture
