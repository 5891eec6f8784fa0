/*
 * Catches libjpeg's errors and puts them into words. libjpeg calls OnError through the manager; it
 * finds its JpegErrors in client_data, keeps the code and the text, and jumps back to the setjmp
 * in Run, which throws with the phrase Problem picks for the code.
 */
#include "jpeg_errors.h"

#include <utility>

// After jpeglib.h, which jpeg_errors.h brings: the codes of libjpeg's messages.
#include <jerror.h>

namespace picture {

JpegErrors::JpegErrors(PictureError::Step step, std::filesystem::path file)
    : step_(step), file_(std::move(file)) {
  // Fills in the whole manager, so the two handlers are replaced only after it.
  jpeg_std_error(&manager_);
  manager_.error_exit = &JpegErrors::OnError;
  manager_.emit_message = &JpegErrors::OnMessage;
}

void JpegErrors::OnError(j_common_ptr info) {
  auto* self = static_cast<JpegErrors*>(info->client_data);
  self->code_ = info->err->msg_code;
  (*info->err->format_message)(info, self->message_);
  // libjpeg requires that error_exit never returns to it.
  std::longjmp(self->jump_, 1);
}

// Level -1 is a warning about damaged data; higher levels only trace.
void JpegErrors::OnMessage(j_common_ptr info, int level) {
  if (level < 0) OnError(info);
}

std::string JpegErrors::Problem() const {
  const std::string libjpeg = std::string(" (") + message_ + ")";
  switch (code_) {
    case JWRN_JPEG_EOF:
    case JERR_INPUT_EOF:
      return "is cut short";
    case JERR_INPUT_EMPTY:
      return "is empty";
    case JERR_NO_SOI:
      return "is not a JPEG picture" + libjpeg;
    case JERR_FILE_READ:
      return "could not be read" + libjpeg;
    case JERR_OUT_OF_MEMORY:
      return "needs more memory than there is" + libjpeg;
    case JERR_SOF_UNSUPPORTED:
    case JERR_CONVERSION_NOTIMPL:
    case JERR_BAD_PRECISION:
    case JERR_NOTIMPL:
    case JERR_IMAGE_TOO_BIG:
    case JERR_EMPTY_IMAGE:
      return "is a kind of JPEG picture that cannot be shown" + libjpeg;
    default:
      // Codes not listed are told apart only by the step: an encoder's failure cannot be blamed on
      // damaged data.
      return (step_ == PictureError::Step::Write ? "could not be written" : "holds damaged data") +
             libjpeg;
  }
}

}  // namespace picture
