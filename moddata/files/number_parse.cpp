/*
 * Turns typed text into numbers: blanks are trimmed, the scanner reads a number at the front, and
 * a scanned length short of the remaining text means trailing characters, which are refused.
 */
#include "number_parse.h"

#include <cmath>
#include <string>

#include "errors.h"
#include "number_scan.h"

namespace moddata {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view TrimBlanks(std::string_view text, bool trailingToo) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (trailingToo && !text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

// Only the large end is refused: a number too small for a float, such as 1e-60, is scanned as zero
// and accepted.
std::optional<float> RealNumberOf(std::string_view text) {
  const std::string_view number = TrimBlanks(text, true);
  const auto scanned = ScanReal(number);
  // A number too large for a float is refused rather than stored as infinity.
  if (!scanned || scanned->length != number.size() || std::isinf(scanned->value)) {
    return std::nullopt;
  }
  return scanned->value;
}

float ParseRealNumber(std::string_view text) {
  if (const std::optional<float> value = RealNumberOf(text)) return *value;
  throw ModError("'" + std::string(text) + "' is not a valid floating point value");
}

std::int32_t ParseCarId(std::string_view text) {
  // Trailing blanks are kept, so "12 " scans 2 of its 3 characters and is refused.
  const std::string_view number = TrimBlanks(text, false);
  const auto scanned = ScanInteger(number);
  if (!scanned || scanned->length != number.size()) {
    throw ModError("'" + std::string(text) + "' is not a valid integer value");
  }
  return scanned->value;
}

}  // namespace moddata
