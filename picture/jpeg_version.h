#pragma once

#include <string_view>

namespace picture {

// The libjpeg-turbo release the programs are built with, such as "2.1.5".
std::string_view JpegTurboVersion();

}  // namespace picture
