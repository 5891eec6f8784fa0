/*
 * Reads a number at the front of a text and returns its value with the length it took, leaving the
 * caller to judge what follows. The extent is found by hand first, and from_chars then converts
 * just that stretch, so forms it would also take, such as "inf", never reach it. For a real
 * outside the float range, the digit groups kept from that first pass decide between infinity and
 * zero.
 */
#include "number_scan.h"

#include <algorithm>
#include <charconv>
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

// Whether a decimal number that no float can hold is too large rather than too
// small: the place of its leading digit plus its exponent is not negative.
// Worked out from the digits, since the number may be beyond every binary type.
bool IsTooLarge(std::string_view integer, std::string_view fraction, std::string_view exponent) {
  long long place = 0;
  if (const std::size_t lead = integer.find_first_not_of('0'); lead != std::string_view::npos) {
    // Leading zeros do not count: "00123" has lead 2, so place is 5 - 2 - 1 = 2, the hundreds.
    place = static_cast<long long>(integer.size() - lead) - 1;
  } else if (const std::size_t first = fraction.find_first_not_of('0');
             first != std::string_view::npos) {
    // For ".004" first is 2 and place is -3, as in 4e-3.
    place = -static_cast<long long>(first) - 1;
  } else {
    return false;
  }
  // Capped far beyond any float, so the sum cannot overflow.
  constexpr long long kCap = 1'000'000'000'000;
  long long power = 0;
  for (const char digit : exponent.substr(SignLength(exponent, 0))) {
    power = std::min(power * 10 + (digit - '0'), kCap);
  }
  if (!exponent.empty() && exponent.front() == '-') power = -power;
  // Zero is a sufficient border because only numbers far from 1 get here: 1e39 gives 0 + 39, too
  // large, and 0.001e-50 gives -3 - 50, too small.
  return place + power >= 0;
}

// The number without its "+", which from_chars does not take.
std::string_view Unsigned(std::string_view number) {
  // Needs a non-empty number; both callers have found a digit before they call.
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
  // A value outside 32 bits, such as 2147483648, is refused here, not clamped.
  if (ec != std::errc() || end != number.data() + number.size()) return std::nullopt;
  return ScannedNumber<std::int32_t>{value, sign + digits};
}

std::optional<ScannedNumber<float>> ScanReal(std::string_view text) {
  const std::size_t sign = SignLength(text, 0);
  std::size_t n = sign;
  const std::string_view integer = text.substr(n, DigitCount(text, n));
  n += integer.size();
  std::string_view fraction;
  if (n < text.size() && text[n] == '.') {
    fraction = text.substr(n + 1, DigitCount(text, n + 1));
    n += 1 + fraction.size();
  }
  // Either side of the point may be empty, so "5." and ".5" pass, but "." alone does not.
  if (integer.size() + fraction.size() == 0) return std::nullopt;
  std::string_view exponent;
  if (n < text.size() && (text[n] == 'e' || text[n] == 'E')) {
    const std::size_t exponentSign = SignLength(text, n + 1);
    const std::size_t exponentDigits = DigitCount(text, n + 1 + exponentSign);
    // An "e" without digits fails the whole scan; "2e" is not read as 2 with text after it.
    if (exponentDigits == 0) return std::nullopt;
    exponent = text.substr(n + 1, exponentSign + exponentDigits);
    n += 1 + exponent.size();
  }
  const std::string_view number = Unsigned(text.substr(0, n));
  float value = 0;
  const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
  // from_chars reports too large and too small alike and leaves value untouched, so the result is
  // chosen here, with the sign put back: -1e39 gives minus infinity.
  if (ec == std::errc::result_out_of_range) {
    const float magnitude =
        IsTooLarge(integer, fraction, exponent) ? std::numeric_limits<float>::infinity() : 0.0f;
    value = sign != 0 && text.front() == '-' ? -magnitude : magnitude;
  } else if (ec != std::errc()) {
    return std::nullopt;
  }
  return ScannedNumber<float>{value, n};
}

}  // namespace moddata
