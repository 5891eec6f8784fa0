#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange_problem.h"

namespace moddata {

// A JSON value as read. A number keeps its text, since reading it through a
// double on the way could change the float it stands for.
struct JsonValue {
  enum class Kind { Null, False, True, Number, String, Array, Object };

  Kind kind = Kind::Null;
  int line = 0;                  // where the value begins
  int endLine = 0;               // where an array or object ends
  std::string key;               // the name of an object's member
  std::string text;              // a number's text, a string's UTF-8
  std::vector<JsonValue> items;  // an array's elements, an object's members, in file order
};

// Deeper nesting is refused, so hostile input cannot exhaust the stack.
inline constexpr int kMaxJsonDepth = 64;

// Reads a whole JSON text (RFC 8259) with any white space; a UTF-8 byte order
// mark before it is skipped. Object members keep their order, duplicate names
// included. Strings are not checked for valid UTF-8; escapes are decoded, lone
// surrogates included. Returns where and why the text is not JSON, if it is not.
[[nodiscard]] std::optional<ExchangeProblem> ReadJson(std::string_view text, JsonValue& value);

// Whether a text is exactly one JSON number: optional "-", digits without a
// leading zero, optional "." and digits, optional exponent ("e" or "E", optional
// sign, digits).
bool IsJsonNumber(std::string_view text);

}  // namespace moddata
