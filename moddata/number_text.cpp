/*
 * Writes integers as decimal text with to_chars, which ignores the locale.
 */
#include "number_text.h"

#include <charconv>

namespace moddata {

std::string FormatDecimal(std::int32_t value) {
  // The longest value, -2147483648, takes 11 characters.
  char digits[16];
  const auto result = std::to_chars(std::begin(digits), std::end(digits), value);
  return std::string(digits, result.ptr);
}

}  // namespace moddata
