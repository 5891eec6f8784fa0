#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace moddata {

// The decimal number at the very start of a text, as C's scanning reads it, with
// "." as the decimal point whatever the locale: the value and how many
// characters it took. Both the typed numbers of the pages and the race text
// files are read through these.
template <class Value>
struct ScannedNumber {
  Value value;
  std::size_t length;
};

// Optional sign and decimal digits. Nothing when there are no digits or the
// value does not fit 32 bits.
std::optional<ScannedNumber<std::int32_t>> ScanInteger(std::string_view text);

// Optional sign, digits with an optional "." fraction, optional exponent ("e" or
// "E", optional sign, digits), rounded to the nearest float; too large gives
// infinity and too small zero, as C does. Nothing without a digit in the
// mantissa, or when an exponent is begun but has no digits ("1e", "1e+").
std::optional<ScannedNumber<float>> ScanReal(std::string_view text);

}  // namespace moddata
