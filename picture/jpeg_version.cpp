/*
 * Gives libjpeg-turbo's version macro as text; the second macro expands it before # quotes it.
 */
#include "jpeg_version.h"

#include "jpeg_errors.h"

namespace picture {

#define VANTORRA_TEXT_OF(token) #token
#define VANTORRA_TEXT(token) VANTORRA_TEXT_OF(token)

std::string_view JpegTurboVersion() {
  return VANTORRA_TEXT(LIBJPEG_TURBO_VERSION);
}

}  // namespace picture
