/*
 * Puts errno values into English words: OpenRefusal phrases the common refusals itself and falls
 * back on SystemReason for the rest.
 */
#include "system_reason.h"

#include <cerrno>
#include <cstring>

namespace moddata {

std::string SystemReason(int errorNumber) {
  // strerror() follows LC_MESSAGES; strerrordesc_np() never translates.
  if (const char* text = strerrordesc_np(errorNumber)) return text;
  // strerrordesc_np() returns null for a number it does not know, so the text carries the number
  // instead.
  return "Unknown error " + std::to_string(errorNumber);
}

std::string OpenRefusal(int errorNumber, Access access) {
  switch (errorNumber) {
    case ENOENT:
      return "does not exist";
    case EISDIR:
      return "is a folder";
    case EACCES:
    case EPERM:
      return access == Access::ReadWrite ? "is read-only" : "may not be read (permission denied)";
    default:
      return "cannot be opened (" + SystemReason(errorNumber) + ")";
  }
}

}  // namespace moddata
