/*
 * Turns the text of a real number or a car id into a value, or throws a ModError that quotes the
 * text as it was given. A real number must first match a form checked by hand, because from_chars
 * alone would take words such as "inf" and would stop quietly at a stray character. A car id
 * relies on from_chars plus a test that the whole text was used.
 */
#include "number_parse.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

#include "errors.h"

namespace moddata {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Blanks in front always go, those behind only with `trailingToo`: "5 " is a valid real number but
// not a valid car id.
std::string_view TrimBlanks(std::string_view text, bool trailingToo) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (trailingToo && !text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Gives back `at` itself when no digit stands there, which is how the caller detects a missing
// part.
std::size_t SkipDigits(std::string_view text, std::size_t at) {
  while (at < text.size() && IsDigit(text[at])) ++at;
  return at;
}

// True when `number` is exactly sign, mantissa and exponent as typed numbers allow.
bool IsRealNumberForm(std::string_view number) {
  std::size_t at = 0;
  if (at < number.size() && (number[at] == '+' || number[at] == '-')) ++at;
  const std::size_t integerEnd = SkipDigits(number, at);
  std::size_t mantissaEnd = integerEnd;
  std::size_t fractionDigits = 0;
  if (mantissaEnd < number.size() && number[mantissaEnd] == '.') {
    mantissaEnd = SkipDigits(number, mantissaEnd + 1);
    // For "12.50" the integer digits end at 2 and the mantissa at 5, so 5 - 2 - 1 = 2 fraction
    // digits.
    fractionDigits = mantissaEnd - integerEnd - 1;
  }
  // Digits on one side of the point are enough: "5." and ".5" pass, "." and "+" do not.
  if (integerEnd == at && fractionDigits == 0) return false;
  at = mantissaEnd;
  if (at < number.size() && (number[at] == 'e' || number[at] == 'E')) {
    ++at;
    if (at < number.size() && (number[at] == '+' || number[at] == '-')) ++at;
    const std::size_t exponentEnd = SkipDigits(number, at);
    // An exponent mark needs digits after it, so "1e" and "1e+" are refused.
    if (exponentEnd == at) return false;
    at = exponentEnd;
  }
  return at == number.size();
}

}  // namespace

float ParseRealNumber(std::string_view text) {
  auto invalid = [&] {
    return ModError("'" + std::string(text) + "' is not a valid floating point value");
  };
  std::string_view number = TrimBlanks(text, true);
  // Text that passes has at least one digit, so front() below is valid.
  if (!IsRealNumberForm(number)) throw invalid();
  // from_chars takes no "+" sign.
  if (number.front() == '+') number.remove_prefix(1);
  float value = 0;
  const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (ec == std::errc::result_out_of_range) {
    // Too small for a float rounds to zero; too large is refused.
    double wide = 0;
    std::from_chars(number.data(), number.data() + number.size(), wide);
    if (!(std::fabs(wide) < 1.0)) throw invalid();
    return std::signbit(wide) ? -0.0f : 0.0f;
  }
  if (ec != std::errc() || end != number.data() + number.size()) throw invalid();
  return value;
}

std::int32_t ParseCarId(std::string_view text) {
  auto invalid = [&] { return ModError("'" + std::string(text) + "' is not a valid integer value"); };
  std::string_view number = TrimBlanks(text, false);
  if (!number.empty() && number.front() == '+') {
    number.remove_prefix(1);
    // from_chars reads a minus itself, so without this test "+-5" would pass as -5.
    if (!number.empty() && number.front() == '-') throw invalid();
  }
  std::int32_t value = 0;
  const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (number.empty() || ec != std::errc() || end != number.data() + number.size()) throw invalid();
  return value;
}

}  // namespace moddata
