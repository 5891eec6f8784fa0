#pragma once

#include <csetjmp>
#include <filesystem>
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
// on this side of the C library, in plain words with libjpeg's own where they
// help. Warnings about damaged data count as errors: libjpeg would otherwise
// go on and fill a truncated picture with grey.
class JpegErrors {
 public:
  // Errors are thrown as failures of `step` on `file`.
  JpegErrors(PictureError::Step step, std::filesystem::path file);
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
    if (setjmp(jump_) != 0) throw PictureError(step_, file_, Problem());
    step();
  }

 private:
  static void OnError(j_common_ptr info);
  static void OnMessage(j_common_ptr info, int level);
  // The last error in words completing "the file ...".
  std::string Problem() const;

  jpeg_error_mgr manager_;
  std::jmp_buf jump_;
  char message_[JMSG_LENGTH_MAX] = {};
  int code_ = 0;
  PictureError::Step step_;
  std::filesystem::path file_;
};

}  // namespace picture
