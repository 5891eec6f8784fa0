#pragma once

#include <string>
#include <string_view>

namespace version {

// "vantorra-panel 1.0.0 (Qt 6.4.2, libjpeg-turbo 2.1.5)": what --version of
// each program prints, the Qt it runs on and the libjpeg-turbo it was built with.
std::string VersionLine(std::string_view program);

}  // namespace version
