/*
 * Formats numbers as text for display and for text files, by way of std::to_chars, which ignores
 * the locale. FormatDecimal is the base for race times and money, the two coordinate formats
 * differ only in the decimals they pass to FixedPoint, and FormatShortest turns infinities and
 * NaNs aside before converting.
 */
#include "number_text.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>

namespace moddata {
namespace {

constexpr std::uint32_t kExponentBits = 0x7F800000;
constexpr std::uint32_t kSignBit = 0x80000000;

std::string NonFiniteWord(float value) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  if ((bits & ~kSignBit) == kExponentBits) return bits & kSignBit ? "-inf" : "inf";
  // A 32-bit value has at most 8 hex digits and to_chars writes no terminator, so the array fits
  // exactly.
  char hex[8];
  const auto result = std::to_chars(std::begin(hex), std::end(hex), bits, 16);
  const auto digits = static_cast<std::size_t>(result.ptr - hex);
  return "nan:" + std::string(8 - digits, '0') + std::string(hex, digits);
}

// printf's "%0<width>d": the sign first, then zeros up to the width.
std::string ZeroPadded(std::int32_t value, std::size_t width) {
  std::string text = FormatDecimal(value);
  // Zeros go in after the sign, which counts towards the width: -5 at width 3 gives "-05".
  const std::size_t signLength = value < 0 ? 1 : 0;
  if (text.size() < width) text.insert(signLength, width - text.size(), '0');
  return text;
}

// printf's "%.<decimals>f" of the float widened to double.
std::string FixedPoint(float value, int decimals) {
  // The largest float has 39 integer digits; a sign, a point and the decimals more.
  char text[64];
  const auto result = std::to_chars(std::begin(text), std::end(text), static_cast<double>(value),
                                    std::chars_format::fixed, decimals);
  return std::string(text, result.ptr);
}

}  // namespace

std::string FormatDecimal(std::int32_t value) {
  char digits[16];
  const auto result = std::to_chars(std::begin(digits), std::end(digits), value);
  return std::string(digits, result.ptr);
}

std::string FormatCoordinate(float value) {
  return FixedPoint(value, 5);
}

std::string FormatTextCoordinate(float value) {
  return FixedPoint(value, 6);
}

bool IsFiniteFloat(float value) {
  // Exponent bits that are all set mean infinity or NaN; the mask drops the sign and mantissa.
  return (std::bit_cast<std::uint32_t>(value) & kExponentBits) != kExponentBits;
}

std::string FormatShortest(float value) {
  if (!IsFiniteFloat(value)) return NonFiniteWord(value);
  char text[32];
  const auto result = std::to_chars(std::begin(text), std::end(text), value);
  return std::string(text, result.ptr);
}

std::string FormatRaceTime(std::int32_t milliseconds) {
  return FormatDecimal(milliseconds / 60000) + ":" + ZeroPadded(milliseconds / 1000 % 60, 2) + ":" +
         ZeroPadded(milliseconds % 1000, 3);
}

std::string FormatMoney(std::int32_t dollars) {
  return "$" + FormatDecimal(dollars);
}

std::string FormatDistance(double metres) {
  std::string digits = std::to_string(std::llround(metres));
  // Works from the right, so an insertion never shifts the digits still to be grouped: 1234567
  // becomes "1234 567", then "1 234 567". The test for "-" keeps a space from following the sign,
  // so -123 stays whole.
  for (std::size_t at = digits.size(); at > 3 && digits[at - 4] != '-'; at -= 3) {
    digits.insert(at - 3, " ");
  }
  return digits + " m";
}

}  // namespace moddata
