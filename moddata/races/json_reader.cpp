/*
 * Turns a JSON text into a tree of JsonValue nodes, or reports the line and the reason it is not
 * JSON. ReadJson drops the byte order mark and has a JsonParser read one whole document; Value
 * picks a reader by the first character, and Object and Array call back into Value for their
 * contents. These methods consume one shrinking view and share one line counter, so each has to
 * leave the view just past what it read. A failure throws NotJson, which ReadJson catches and
 * turns into an ExchangeProblem.
 */
#include "json_reader.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "moddata/files/byte_order_mark.h"

namespace moddata {
namespace {

// Where the text stops being JSON. Thrown from anywhere in the descent and
// caught once at the top, so no step has to pass failures up by hand.
struct NotJson {
  int line;
  std::string what;
};

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The digit's value, 0 to 15, or -1 for another character, which HexUnit turns into a failure.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The size of the code point sets the length: 0xE9 becomes the two bytes 0xC3 0xA9. A lone
// surrogate from EscapedCodePoint takes the three-byte branch.
void AppendUtf8(std::uint32_t codePoint, std::string& out) {
  const auto byte = [](std::uint32_t bits) { return static_cast<char>(bits); };
  if (codePoint < 0x80) {
    out += byte(codePoint);
  } else if (codePoint < 0x800) {
    out += byte(0xC0 | codePoint >> 6);
    out += byte(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    out += byte(0xE0 | codePoint >> 12);
    out += byte(0x80 | (codePoint >> 6 & 0x3F));
    out += byte(0x80 | (codePoint & 0x3F));
  } else {
    out += byte(0xF0 | codePoint >> 18);
    out += byte(0x80 | (codePoint >> 12 & 0x3F));
    out += byte(0x80 | (codePoint >> 6 & 0x3F));
    out += byte(0x80 | (codePoint & 0x3F));
  }
}

// Recursive descent over the grammar of RFC 8259, counting lines as it goes.
class JsonParser {
 public:
  explicit JsonParser(std::string_view text) : rest_(text) {}

  JsonValue Document() {
    SkipSpace();
    if (rest_.empty()) Fail("the text holds no JSON value");
    JsonValue value = Value(0);
    SkipSpace();
    if (!rest_.empty()) Fail("text after the end of the JSON value");
    return value;
  }

 private:
  [[noreturn]] void Fail(std::string what) const { throw NotJson{line_, std::move(what)}; }

  // The end of the text gets its own wording, since there is no character left to quote.
  [[noreturn]] void Unexpected(std::string_view expected) const {
    if (rest_.empty()) Fail("the text ends where " + std::string(expected) + " belongs");
    Fail(std::string(expected) + " expected, not " + QuotedExcerpt(rest_.substr(0, 1)));
  }

  bool Take(char c) {
    if (rest_.empty() || rest_.front() != c) return false;
    rest_.remove_prefix(1);
    return true;
  }

  void SkipSpace() {
    while (!rest_.empty()) {
      const char c = rest_.front();
      if (c == '\n') {
        // Lines are counted only here. That suffices because String refuses a raw line break as a
        // control character; CR is skipped uncounted, so CR LF is one line.
        ++line_;
      } else if (c != ' ' && c != '\t' && c != '\r') {
        return;
      }
      rest_.remove_prefix(1);
    }
  }

  JsonValue Value(int depth) {
    // The kind starts as Null, so the literal "null" only has to be consumed.
    JsonValue value;
    value.line = line_;
    // At the end of the text the '\0' matches no branch, and Unexpected reports the missing value.
    const char c = rest_.empty() ? '\0' : rest_.front();
    if (c == '{') {
      Object(value, depth + 1);
    } else if (c == '[') {
      Array(value, depth + 1);
    } else if (c == '"') {
      value.kind = JsonValue::Kind::String;
      value.text = String();
    } else if (c == '-' || IsDigit(c)) {
      value.kind = JsonValue::Kind::Number;
      value.text = Number();
    } else if (Literal("true")) {
      value.kind = JsonValue::Kind::True;
    } else if (Literal("false")) {
      value.kind = JsonValue::Kind::False;
    } else if (!Literal("null")) {
      Unexpected("a value");
    }
    return value;
  }

  // What follows the word is not looked at: in "truex" the x stays in the view, and the caller
  // refuses it.
  bool Literal(std::string_view word) {
    if (!rest_.starts_with(word)) return false;
    rest_.remove_prefix(word.size());
    return true;
  }

  // The outermost array or object is depth 1, so 64 nested levels pass and the 65th fails before
  // its contents are read.
  void CheckDepth(int depth) const {
    if (depth > kMaxJsonDepth) Fail("nested deeper than 64 levels");
  }

  void Object(JsonValue& object, int depth) {
    CheckDepth(depth);
    object.kind = JsonValue::Kind::Object;
    rest_.remove_prefix(1);
    SkipSpace();
    if (!Take('}')) {
      // A comma commits to another member, so {"a":1,} fails at the check for a quote instead of
      // closing the object.
      do {
        SkipSpace();
        if (rest_.empty() || rest_.front() != '"') Unexpected("a member name in quotes");
        std::string key = String();
        SkipSpace();
        if (!Take(':')) Unexpected("':' after a member name");
        SkipSpace();
        object.items.push_back(Value(depth));
        object.items.back().key = std::move(key);
        SkipSpace();
      } while (Take(','));
      if (!Take('}')) Unexpected("',' or '}'");
    }
    object.endLine = line_;
  }

  void Array(JsonValue& array, int depth) {
    CheckDepth(depth);
    array.kind = JsonValue::Kind::Array;
    rest_.remove_prefix(1);
    SkipSpace();
    if (!Take(']')) {
      do {
        SkipSpace();
        // In [1,] this call fails, because ']' begins no value.
        array.items.push_back(Value(depth));
        SkipSpace();
      } while (Take(','));
      if (!Take(']')) Unexpected("',' or ']'");
    }
    array.endLine = line_;
  }

  // Needs the opening quote at the front of the view and drops it unchecked.
  std::string String() {
    rest_.remove_prefix(1);
    std::string text;
    for (;;) {
      if (rest_.empty()) Fail("the text ends inside a string");
      const char c = rest_.front();
      // Without the cast, bytes from 0x80 up would be negative where char is signed and count as
      // control characters.
      if (static_cast<unsigned char>(c) < 0x20) Fail("a control character inside a string");
      rest_.remove_prefix(1);
      if (c == '"') return text;
      if (c == '\\') {
        Escape(text);
      } else {
        text += c;
      }
    }
  }

  void Escape(std::string& text) {
    // The two strings pair up by position: 'n' and the line feed both stand at index 5.
    constexpr std::string_view kFrom = "\"\\/bfnrt";
    constexpr std::string_view kTo = "\"\\/\b\f\n\r\t";
    if (rest_.empty()) Fail("the text ends inside a string");
    const char c = rest_.front();
    rest_.remove_prefix(1);
    if (const std::size_t at = kFrom.find(c); at != std::string_view::npos) {
      text += kTo[at];
    } else if (c == 'u') {
      AppendUtf8(EscapedCodePoint(), text);
    } else {
      Fail("unknown escape " + QuotedExcerpt("\\" + std::string(1, c)));
    }
  }

  // After "\u": a code point, joining a surrogate pair; a lone surrogate is
  // valid JSON and kept as it is.
  std::uint32_t EscapedCodePoint() {
    const std::uint32_t unit = HexUnit();
    if (unit < 0xD800 || unit > 0xDBFF || !rest_.starts_with("\\u")) return unit;
    const std::string_view before = rest_;
    rest_.remove_prefix(2);
    const std::uint32_t low = HexUnit();
    if (low < 0xDC00 || low > 0xDFFF) {
      rest_ = before;
      return unit;
    }
    // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
    return 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
  }

  std::uint32_t HexUnit() {
    std::uint32_t unit = 0;
    for (int i = 0; i < 4; ++i) {
      const int digit = rest_.empty() ? -1 : HexDigit(rest_.front());
      if (digit < 0) Fail("\\u needs four hex digits");
      unit = unit << 4 | static_cast<std::uint32_t>(digit);
      rest_.remove_prefix(1);
    }
    return unit;
  }

  // The characters a number is made of, checked as one: nothing that may follow
  // a number in JSON is among them.
  std::string Number() {
    // A number that ends the text makes the search return npos, which min turns into the remaining
    // length.
    const std::size_t n = std::min(rest_.find_first_not_of("0123456789+-.eE"), rest_.size());
    std::string text(rest_.substr(0, n));
    if (!IsJsonNumber(text)) Fail(QuotedExcerpt(text) + " is not a JSON number");
    rest_.remove_prefix(n);
    return text;
  }

  std::string_view rest_;
  int line_ = 1;
};

}  // namespace

// Moves n along the grammar and accepts only if it reaches the end: "-0.5e3" passes, while "01",
// "1." and "+1" do not.
bool IsJsonNumber(std::string_view text) {
  std::size_t n = 0;
  const auto digits = [&] {
    const std::size_t from = n;
    while (n < text.size() && IsDigit(text[n])) ++n;
    return n - from;
  };
  const auto take = [&](std::string_view chars) {
    if (n == text.size() || chars.find(text[n]) == std::string_view::npos) return false;
    ++n;
    return true;
  };
  take("-");
  const std::size_t integer = digits();
  if (integer == 0 || (integer > 1 && text[n - integer] == '0')) return false;
  if (take(".") && digits() == 0) return false;
  if (take("eE")) {
    take("+-");
    if (digits() == 0) return false;
  }
  return n == text.size();
}

std::optional<ExchangeProblem> ReadJson(std::string_view text, JsonValue& value) {
  text = WithoutByteOrderMark(text);
  try {
    // Assigned only once the whole text has parsed; after a failure the caller's value is as it
    // was.
    value = JsonParser(text).Document();
    return std::nullopt;
  } catch (const NotJson& error) {
    return ExchangeProblem{error.line, "not valid JSON: " + error.what};
  }
}

}  // namespace moddata
