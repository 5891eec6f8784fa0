#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace moddata {

// The numbers a user types on the designer pages. Both read "." as the decimal
// point whatever the user's locale, and take nothing else: no hexadecimal, no
// "inf" or "nan", no separators, no trailing characters.

// A real number: optional sign, digits with an optional "." fraction, optional
// exponent ("e" or "E", optional sign, digits); blanks before and after are
// ignored. Rounded to the nearest 32-bit float. Throws ModError
// "'<text>' is not a valid floating point value", also for a number too large
// for a 32-bit float.
float ParseRealNumber(std::string_view text);
// The same rule without the error: nothing for a text it refuses.
std::optional<float> RealNumberOf(std::string_view text);

// A car id: optional sign and decimal digits within the signed 32-bit range;
// blanks before it are ignored, nothing may follow it. Throws ModError
// "'<text>' is not a valid integer value".
std::int32_t ParseCarId(std::string_view text);

}  // namespace moddata
