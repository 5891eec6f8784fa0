#pragma once

#include <cstdint>
#include <string>

namespace moddata {

// A signed 32-bit value in plain decimal: "-" when negative, no separators.
std::string FormatDecimal(std::int32_t value);

}  // namespace moddata
