/*
 * Joins the program's name with the version strings; qVersion() gives the Qt loaded at run time,
 * unlike the compile-time QT_VERSION_STR.
 */
#include "program_version.h"

#include <QtGlobal>

#include "picture/jpeg_version.h"
#include "vantorra_version.h"

namespace version {

std::string VersionLine(std::string_view program) {
  return std::string(program) + " " + std::string(kVantorraVersion) + " (Qt " + qVersion() +
         ", libjpeg-turbo " + std::string(picture::JpegTurboVersion()) + ")";
}

}  // namespace version
