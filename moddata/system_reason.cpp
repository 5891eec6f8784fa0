#include "system_reason.h"

#include <cstring>

namespace moddata {

std::string SystemReason(int errorNumber) {
  // strerror() follows LC_MESSAGES; strerrordesc_np() never translates.
  if (const char* text = strerrordesc_np(errorNumber)) return text;
  return "Unknown error " + std::to_string(errorNumber);
}

}  // namespace moddata
