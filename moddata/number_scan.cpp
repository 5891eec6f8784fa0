/*
 * Reads a number from the front of a text and reports how many characters it took, so a caller can
 * go on behind it. Both scanners first measure the number by its sign and digits, then convert
 * exactly that piece with from_chars. What follows the number is not judged, but white space in
 * front of it is not skipped and gives nullopt.
 */
#include "number_scan.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace moddata {
namespace {

std::size_t SignLength(std::string_view text, std::size_t at) {
  return at < text.size() && (text[at] == '+' || text[at] == '-') ? 1 : 0;
}

std::size_t DigitCount(std::string_view text, std::size_t at) {
  std::size_t n = 0;
  while (at + n < text.size() && text[at + n] >= '0' && text[at + n] <= '9') ++n;
  return n;
}

// The number without its "+", which from_chars does not take.
std::string_view Unsigned(std::string_view number) {
  // Needs a non-empty number; both scanners call it only after they have found a digit.
  return number.front() == '+' ? number.substr(1) : number;
}

}  // namespace

std::optional<ScannedNumber<std::int32_t>> ScanInteger(std::string_view text) {
  const std::size_t sign = SignLength(text, 0);
  const std::size_t digits = DigitCount(text, sign);
  if (digits == 0) return std::nullopt;
  const std::string_view number = Unsigned(text.substr(0, sign + digits));
  std::int32_t value = 0;
  const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
  // A value beyond 32 bits, such as "2147483648", is no match rather than a clipped number.
  if (ec != std::errc() || end != number.data() + number.size()) return std::nullopt;
  // The length includes a "+" that the conversion left out: "+42 7" gives 42 and length 3.
  return ScannedNumber<std::int32_t>{value, sign + digits};
}

std::optional<ScannedNumber<float>> ScanReal(std::string_view text) {
  std::size_t n = SignLength(text, 0);
  const std::size_t integerDigits = DigitCount(text, n);
  n += integerDigits;
  std::size_t fractionDigits = 0;
  if (n < text.size() && text[n] == '.') {
    fractionDigits = DigitCount(text, n + 1);
    // The point belongs to the number even with no digits behind it, so "5." has length 2.
    n += 1 + fractionDigits;
  }
  if (integerDigits + fractionDigits == 0) return std::nullopt;
  if (n < text.size() && (text[n] == 'e' || text[n] == 'E')) {
    const std::size_t exponentStart = n + 1 + SignLength(text, n + 1);
    const std::size_t exponentDigits = DigitCount(text, exponentStart);
    // A bare exponent mark spoils the whole number: "1.5e" gives nullopt, not 1.5.
    if (exponentDigits == 0) return std::nullopt;
    n = exponentStart + exponentDigits;
  }
  const std::string_view number = Unsigned(text.substr(0, n));
  float value = 0;
  const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (ec == std::errc::result_out_of_range) {
    double wide = 0;
    std::from_chars(number.data(), number.data() + number.size(), wide);
    const float magnitude = std::fabs(wide) < 1.0 ? 0.0f : std::numeric_limits<float>::infinity();
    value = std::signbit(wide) ? -magnitude : magnitude;
  } else if (ec != std::errc()) {
    return std::nullopt;
  }
  return ScannedNumber<float>{value, n};
}

}  // namespace moddata
