#include "jpeg_errors.h"

#include <utility>

namespace picture {

JpegErrors::JpegErrors(std::string context) : context_(std::move(context)) {
  jpeg_std_error(&manager_);
  manager_.error_exit = &JpegErrors::OnError;
  manager_.emit_message = &JpegErrors::OnMessage;
}

void JpegErrors::OnError(j_common_ptr info) {
  auto* self = static_cast<JpegErrors*>(info->client_data);
  (*info->err->format_message)(info, self->message_);
  std::longjmp(self->jump_, 1);
}

// Level -1 is a warning about damaged data; higher levels only trace.
void JpegErrors::OnMessage(j_common_ptr info, int level) {
  if (level < 0) OnError(info);
}

}  // namespace picture
