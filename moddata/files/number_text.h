#pragma once

#include <cstdint>
#include <string>

namespace moddata {

// The number texts the panel shows. None depends on the user's locale: the
// decimal point is always ".", and only distances group thousands.

// A signed 32-bit value in plain decimal: "-" when negative, no separators.
std::string FormatDecimal(std::int32_t value);

// A coordinate as C's "%.5f" writes the float widened to double: fixed point,
// five decimals, e.g. -1567.30005 for the float nearest to -1567.3.
std::string FormatCoordinate(float value);

// A coordinate as C's "%f" writes the float widened to double: six decimals,
// as the race text files hold them.
std::string FormatTextCoordinate(float value);

// Whether a float is a number: neither infinite nor NaN, read from its bits.
bool IsFiniteFloat(float value);

// The shortest decimal that reads back as the same float ("-0" for negative
// zero); "inf", "-inf", or "nan:" and the 8 lowercase hex digits of the bits
// for a float no decimal stands for, as a NaN's sign and payload are part of
// its value.
std::string FormatShortest(float value);

// A time in milliseconds as "%d:%02d:%03d" of minutes, seconds and milliseconds,
// each part truncated toward zero: 83456 is "1:23:456", -1500 is "0:-1:-500".
std::string FormatRaceTime(std::int32_t milliseconds);

// "$%d": 2500 is "$2500", -5 is "$-5".
std::string FormatMoney(std::int32_t dollars);

// A distance in whole metres, thousands grouped by a space: 4812.4 is "4 812 m".
std::string FormatDistance(double metres);

}  // namespace moddata
