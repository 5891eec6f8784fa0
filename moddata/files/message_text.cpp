/*
 * Ends a message with a full stop, comparing its last byte unsigned so that UTF-8 letters count.
 */
#include "message_text.h"

namespace moddata {

std::string WithFullStop(std::string message) {
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') message += '.';
  return message;
}

}  // namespace moddata
