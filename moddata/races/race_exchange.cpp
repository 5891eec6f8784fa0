/*
 * Turns a race's values into JSON or CSV text and reads either text back, listing what did not
 * read with its line and, where known, its row. RaceJson and RaceCsv write; ReadRaceJson walks a
 * parsed tree, ReadRaceCsv goes line by line. Both readers use one row numbering, in which
 * checkpoint n is row n + 1, and ask FieldsOfRow where a row's values are stored. Values are
 * stored as they are read, so a text with problems can leave the caller's RaceValues partly
 * overwritten. A race's identity is handed over whole or not at all.
 */
#include "race_exchange.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>
#include <variant>

#include "json_reader.h"
#include "moddata/files/byte_order_mark.h"
#include "moddata/files/number_text.h"

namespace moddata {
namespace {

// Masks for a 32-bit IEEE float: eight exponent bits, all set in infinities and NaNs, and the sign
// bit on top.
constexpr std::uint32_t kExponentBits = 0x7F800000;
constexpr std::uint32_t kSignBit = 0x80000000;

// Why a value did not read; nothing when it did and was stored.
using Failure = std::optional<std::string>;

// Read straight into a float: through a double, the decimal would be rounded
// twice and could land on the neighbouring float.
Failure ReadFloatNumber(std::string_view text, float& value) {
  float read = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), read);
  // 1e39 ends here: it is well formed, but a float stops near 3.4e38. The target keeps its old
  // value on this and the next failure.
  if (error == std::errc::result_out_of_range) {
    return QuotedExcerpt(text) + " is beyond a float's range";
  }
  // from_chars stops at the first character it can't use and calls that success, so "1.5x" is
  // caught only by comparing the end. It would also take "inf" by itself, which is why CSV text
  // passes IsJsonNumber before coming here.
  if (error != std::errc() || end != text.data() + text.size()) {
    return QuotedExcerpt(text) + " is not a number";
  }
  value = read;
  return std::nullopt;
}

// Reads the three spellings of a value that no JSON number can express: inf, -inf, and nan:
// followed by the float's bits in hex. Anything else gives nothing, a finite number included.
std::optional<float> NonFiniteOf(std::string_view word) {
  if (word == "inf") return std::numeric_limits<float>::infinity();
  if (word == "-inf") return -std::numeric_limits<float>::infinity();
  constexpr std::string_view kNan = "nan:";
  // Exactly 12 characters, so the bits are given in full and a shortened "nan:7fc" is refused.
  if (!word.starts_with(kNan) || word.size() != kNan.size() + 8) return std::nullopt;
  std::uint32_t bits = 0;
  const auto [end, error] =
      std::from_chars(word.data() + kNan.size(), word.data() + word.size(), bits, 16);
  // A NaN has every exponent bit set and something below them. 7fc00000 passes; 7f800000 is
  // infinity and fails, as does ffc00000 without its mask, since the sign must not count as that
  // something. If the parse failed, bits is still 0 and this is false.
  const bool isNan = (bits & kExponentBits) == kExponentBits && (bits & ~kSignBit) != kExponentBits;
  if (error != std::errc() || end != word.data() + word.size() || !isNan) return std::nullopt;
  // Copying the bits keeps the NaN's sign and payload, which a plain quiet_NaN() would lose.
  return std::bit_cast<float>(bits);
}

// `shown` is how the problem quotes the word.
Failure ReadFloatWord(std::string_view word, const std::string& shown, float& value) {
  if (const std::optional<float> read = NonFiniteOf(word)) {
    value = *read;
    return std::nullopt;
  }
  if (word.starts_with("nan:")) return shown + " is not \"nan:\" and the 8 hex digits of a NaN";
  return shown + " is not a number";
}

// Takes whole numbers in JSON's spelling, for both formats. The value is stored only when all of
// the text read.
Failure ReadIntegerText(std::string_view text, std::int32_t& value) {
  // The JSON grammar refuses an empty text, "+5" and "007", some of which from_chars would accept.
  // A point or an exponent is refused even where the value is whole, as in 7.0 or 1e3.
  if (!IsJsonNumber(text) || text.find_first_of(".eE") != std::string_view::npos) {
    return QuotedExcerpt(text) + " is not a whole number";
  }
  std::int32_t read = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), read);
  // The text is a run of digits with at most a minus by now, so only the size can fail: 2147483648
  // is one too many.
  if (error != std::errc() || end != text.data() + text.size()) {
    return QuotedExcerpt(text) + " is beyond 32 bits";
  }
  value = read;
  return std::nullopt;
}

// The order is that of the thresholds array: RaceJson writes thresholds[i] under key i. These
// spellings serve both reading and writing.
constexpr std::array<std::string_view, 3> kMedalKeys = {"gold", "silver", "bronze"};
constexpr std::array<std::string_view, 3> kAxisKeys = {"x", "y", "z"};
constexpr std::string_view kCarKey = "car";
constexpr std::string_view kRaceKey = "race";

std::string_view SetName(RaceSet set) {
  return set == RaceSet::North ? "north" : "south";
}

// What a file says of its race, read field by field: the set's name, the
// number's text and the name, each checked here.
Failure ReadIdentity(std::string_view set, std::string_view number, std::string_view name,
                     RaceIdentity& identity) {
  // Fields are stored as each one passes, so a later failure leaves identity half filled. Both
  // callers therefore pass a local and move it out only on success.
  if (set == "north" || set == "south") {
    identity.set = set == "north" ? RaceSet::North : RaceSet::South;
  } else {
    return "the race's set " + QuotedExcerpt(set, '"') + " is not \"north\" or \"south\"";
  }
  std::int32_t read = 0;
  if (const Failure failure = ReadIntegerText(number, read))
    return "the race's number: " + *failure;
  // The message spells out the upper bound, so a change to kRacesPerSet has to be made there too.
  if (read < 1 || read > kRacesPerSet) {
    return "the race's number " + QuotedExcerpt(number) + " is not 1 to 50";
  }
  identity.number = read;
  // A name is one line of the names file.
  if (name.find_first_of("\r\n") != std::string_view::npos) {
    return "the race's name holds a line break";
  }
  identity.name = std::string(name);
  return std::nullopt;
}

// A JSON string of any bytes: quotes, backslashes and control characters
// escaped, the rest (UTF-8) as it is.
std::string JsonString(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    // A plain char may be signed; without the cast, UTF-8 bytes from 0x80 up would be negative,
    // pass the test for control characters and be escaped.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (byte < 0x20) {
      constexpr std::string_view kHex = "0123456789abcdef";
      quoted += "\\u00";
      quoted += kHex[byte >> 4];
      quoted += kHex[byte & 0xF];
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

// Both files name their parts as rows (exchange_problem.h).
constexpr int kRows = 2 + kCheckpointsPerRace;

// A value of a part, by its key, and where it is stored.
struct Field {
  std::string_view key;
  // Points into the caller's RaceValues, so a Field must not outlive it. The pointer's type also
  // picks the parser: whole numbers for thresholds and car ids, floats for coordinates.
  std::variant<float*, std::int32_t*> target;
};

// The order of the fields matters: the CSV reader takes field i from column 1 + i, so gold, silver
// and bronze sit under x, y and z.
std::vector<Field> FieldsOfRow(int row, RaceValues& values) {
  if (row == kThresholdsRow) {
    return {{kMedalKeys[kGold], &values.thresholds[kGold]},
            {kMedalKeys[kSilver], &values.thresholds[kSilver]},
            {kMedalKeys[kBronze], &values.thresholds[kBronze]}};
  }
  if (row == kStartRow) {
    return {{kAxisKeys[0], &values.start[0]},
            {kAxisKeys[1], &values.start[1]},
            {kAxisKeys[2], &values.start[2]}};
  }
  // Row 2 is checkpoint 1 at index 0, row 101 is checkpoint 100 at index 99. The row is not
  // checked here; callers pass only rows in that range.
  CheckpointValues& checkpoint = values.checkpoints[static_cast<std::size_t>(row - 2)];
  return {{kAxisKeys[0], &checkpoint.x},
          {kAxisKeys[1], &checkpoint.y},
          {kAxisKeys[2], &checkpoint.z},
          {kCarKey, &checkpoint.car}};
}

std::string FieldName(int row, std::string_view key) {
  return RaceRowName(row) + " \"" + std::string(key) + "\"";
}

void SortByLine(std::vector<ExchangeProblem>& problems) {
  std::stable_sort(
      problems.begin(), problems.end(),
      [](const ExchangeProblem& a, const ExchangeProblem& b) { return a.line < b.line; });
}

// JSON has no literal for infinity or NaN, so those go out as strings, the kind ReadJsonValue
// passes on to ReadFloatWord.
std::string JsonFloat(float value) {
  return IsFiniteFloat(value) ? FormatShortest(value) : "\"" + FormatShortest(value) + "\"";
}

std::string JsonCheckpoint(const CheckpointValues& checkpoint) {
  return "{\"x\": " + JsonFloat(checkpoint.x) + ", \"y\": " + JsonFloat(checkpoint.y) +
         ", \"z\": " + JsonFloat(checkpoint.z) + ", \"car\": " + FormatDecimal(checkpoint.car) +
         "}";
}

// A value of the wrong kind as a problem shows it.
std::string Described(const JsonValue& value) {
  switch (value.kind) {
    case JsonValue::Kind::Null:
      return "null";
    case JsonValue::Kind::False:
      return "false";
    case JsonValue::Kind::True:
      return "true";
    case JsonValue::Kind::Number:
      return QuotedExcerpt(value.text);
    case JsonValue::Kind::String:
      return QuotedExcerpt(value.text, '"');
    case JsonValue::Kind::Array:
      return "an array";
    case JsonValue::Kind::Object:
      break;
  }
  return "an object";
}

// A string is accepted only for the non-finite words: "inf" in quotes reads, "1.5" in quotes does
// not.
Failure ReadJsonValue(const JsonValue& value, float* target) {
  if (value.kind == JsonValue::Kind::Number) return ReadFloatNumber(value.text, *target);
  if (value.kind == JsonValue::Kind::String) {
    return ReadFloatWord(value.text, Described(value), *target);
  }
  return Described(value) + " is not a number";
}

// Chosen over the float version by the pointer type when std::visit opens a Field. Strings are
// refused outright, as a whole number has no special words.
Failure ReadJsonValue(const JsonValue& value, std::int32_t* target) {
  if (value.kind == JsonValue::Kind::Number) return ReadIntegerText(value.text, *target);
  return Described(value) + " is not a whole number";
}

// Stores what a JSON tree holds of a race and lists what it does not.
class JsonRaceReader {
 public:
  // The reader keeps references, so values and problems must outlive it. identity may be null: the
  // race is then still checked and its problems listed, but not handed out.
  JsonRaceReader(RaceValues& values, std::vector<ExchangeProblem>& problems,
                 std::optional<RaceIdentity>* identity)
      : values_(values), problems_(problems), identity_(identity) {}

  void File(const JsonValue& root) {
    if (!Expect(root, JsonValue::Kind::Object, "the file")) return;
    // "race" last: the only one a file may lack.
    constexpr std::array<std::string_view, 4> kKeys = {"thresholds", "start", "checkpoints",
                                                       kRaceKey};
    std::array<bool, kKeys.size()> seen{};
    for (const JsonValue& member : root.items) {
      const auto key = std::find(kKeys.begin(), kKeys.end(), member.key);
      // For an unknown key the index is one past the end of seen. That does no harm because Known
      // tests its flag before touching the array.
      if (!Known(member, key != kKeys.end(), "the file", seen, key - kKeys.begin(), {})) {
        continue;
      }
      if (*key == "checkpoints") {
        Checkpoints(member);
      } else if (*key == kRaceKey) {
        Identity(member);
      } else {
        Row(member, *key == "start" ? kStartRow : kThresholdsRow);
      }
    }
    // Stops one short of the end to leave out "race". A part that was there but of the wrong kind
    // counts as seen, so it gets one problem and not a second for being absent.
    for (std::size_t i = 0; i + 1 < kKeys.size(); ++i) {
      if (!seen[i]) Problem(root.line, "no \"" + std::string(kKeys[i]) + "\" in the file");
    }
  }

 private:
  void Problem(int line, std::string what, std::optional<int> row = std::nullopt) {
    problems_.push_back({line, std::move(what), row});
  }

  bool Expect(const JsonValue& value, JsonValue::Kind kind, const std::string& name,
              std::optional<int> row = std::nullopt) {
    if (value.kind == kind) return true;
    // Only Object and Array are ever asked for; another kind would be worded as an array.
    const char* const wanted = kind == JsonValue::Kind::Object ? "an object" : "an array";
    Problem(value.line, name + ": " + Described(value) + " is not " + wanted, row);
    return false;
  }

  // Whether a member of `row`'s object, or of the file's, is to be read: known,
  // and the first of its key. A second one is not read at all, so it leaves the
  // row whole.
  template <std::size_t N>
  bool Known(const JsonValue& member, bool known, const std::string& part,
             std::array<bool, N>& seen, std::ptrdiff_t index, std::optional<int> row) {
    const std::string key = QuotedExcerpt(member.key, '"');
    if (!known) {
      Problem(member.line, "unknown key " + key + " in " + part, row);
      return false;
    }
    // Marks the key as seen and learns in the same step whether it already was. The problem
    // carries no row, since the first value stands.
    if (std::exchange(seen[static_cast<std::size_t>(index)], true)) {
      Problem(member.line, "a second " + key + " in " + part + " is not read");
      return false;
    }
    return true;
  }

  // Reads one object into the row's fields. A bad value is listed and the others are still read,
  // so one pass reports all of the row's problems.
  void Row(const JsonValue& object, int row) {
    const std::string part = RaceRowName(row);
    if (!Expect(object, JsonValue::Kind::Object, part, row)) return;
    const std::vector<Field> fields = FieldsOfRow(row, values_);
    // Four is the size of the largest row, a checkpoint with its car. The other rows use the first
    // three places, and the closing loop runs over fields, not over seen, for that reason.
    std::array<bool, 4> seen{};
    for (const JsonValue& member : object.items) {
      const auto field = std::find_if(fields.begin(), fields.end(),
                                      [&](const Field& f) { return f.key == member.key; });
      if (!Known(member, field != fields.end(), part, seen, field - fields.begin(), row)) continue;
      // The generic lambda is compiled for both pointer types and so reaches the matching
      // ReadJsonValue overload. On failure the target keeps what it held before.
      const Failure failure =
          std::visit([&](auto* target) { return ReadJsonValue(member, target); }, field->target);
      if (failure) Problem(member.line, FieldName(row, field->key) + ": " + *failure, row);
    }
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (!seen[i]) {
        Problem(object.line, "no \"" + std::string(fields[i].key) + "\" in " + part, row);
      }
    }
  }

  // {"set": "north", "number": 7, "name": "..."}, all three strings but the number.
  void Identity(const JsonValue& object) {
    if (!Expect(object, JsonValue::Kind::Object, "race")) return;
    // Only pointers to the members are gathered first, because the three fields are checked
    // together once it is known that all are there. They point into the tree, which outlives this
    // call.
    const JsonValue* fields[3] = {};
    constexpr std::array<std::string_view, 3> kKeys = {"set", "number", "name"};
    for (const JsonValue& member : object.items) {
      const auto key = std::find(kKeys.begin(), kKeys.end(), member.key);
      if (key == kKeys.end()) {
        Problem(member.line, "unknown key " + QuotedExcerpt(member.key, '"') + " in race");
        // Unlike in a row, an unknown key gives up the whole race: nothing of the identity is
        // stored.
        return;
      }
      const JsonValue*& field = fields[key - kKeys.begin()];
      if (field != nullptr) {
        Problem(member.line, "a second " + QuotedExcerpt(member.key, '"') + " in race is not read");
        continue;
      }
      field = &member;
    }
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
      const JsonValue::Kind kind = i == 1 ? JsonValue::Kind::Number : JsonValue::Kind::String;
      // An absent field and one of the wrong kind get the same message, so "number": "7" is
      // reported as no number.
      if (fields[i] == nullptr || fields[i]->kind != kind) {
        Problem(object.line, "race: no " + std::string(i == 1 ? "number" : "string") + " \"" +
                                 std::string(kKeys[i]) + "\"");
        return;
      }
    }
    RaceIdentity read;
    if (const Failure failure =
            ReadIdentity(fields[0]->text, fields[1]->text, fields[2]->text, read)) {
      Problem(object.line, *failure);
    } else if (identity_ != nullptr) {
      *identity_ = std::move(read);
    }
  }

  // A checkpoint's number is its place in the array alone, so leaving one out in the middle shifts
  // all that follow.
  void Checkpoints(const JsonValue& array) {
    if (!Expect(array, JsonValue::Kind::Array, "checkpoints")) return;
    constexpr auto kCount = static_cast<std::size_t>(kCheckpointsPerRace);
    const std::size_t count = std::min(array.items.size(), kCount);
    // Elements beyond the hundredth are never passed on, which keeps the row within the
    // checkpoints array.
    for (std::size_t i = 0; i < count; ++i) Row(array.items[i], 2 + static_cast<int>(i));
    if (count < kCount) {
      const auto held = static_cast<int>(count);
      // With 98 elements the range named is 99 to 100. One problem covers them all, and it carries
      // no row.
      Problem(array.endLine, "no " + CheckpointRangeName(held + 1, kCheckpointsPerRace) +
                                 ": the array holds " + FormatDecimal(held));
    } else if (array.items.size() > kCount) {
      // Index 100 is the first element too many, so the problem shows the line where the surplus
      // begins.
      Problem(array.items[kCount].line,
              "more than the 100 checkpoints of a race: the rest are not read");
    }
  }

  RaceValues& values_;
  std::vector<ExchangeProblem>& problems_;
  std::optional<RaceIdentity>* identity_;
};

constexpr std::array<std::string_view, 5> kCsvHeader = {"item", "x", "y", "z", "car"};

std::string_view Trimmed(std::string_view field) {
  const std::size_t first = field.find_first_not_of(" \t");
  // A field of blanks only is returned here, since substr with npos as its start would throw.
  if (first == std::string_view::npos) return {};
  return field.substr(first, field.find_last_not_of(" \t") - first + 1);
}

// Always gives at least one field, even for an empty line, so callers may use fields[0] unchecked.
// The fields are views into the line, and quotes have no meaning here.
std::vector<std::string_view> SplitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  for (;;) {
    const std::size_t comma = line.find(',');
    fields.push_back(Trimmed(line.substr(0, comma)));
    if (comma == std::string_view::npos) return fields;
    line.remove_prefix(comma + 1);
  }
}

// The row an item names, if it names one.
std::optional<int> RowOfItem(std::string_view item) {
  if (item == "thresholds") return kThresholdsRow;
  if (item == "start") return kStartRow;
  int checkpoint = 0;
  // Leading zeros are accepted, so 07 names the same row as 7 and the two count as duplicates.
  const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), checkpoint);
  if (error != std::errc() || end != item.data() + item.size() || checkpoint < 1 ||
      checkpoint > kCheckpointsPerRace) {
    return std::nullopt;
  }
  // Item 1 gives row 2 and item 100 gives row 101, matching the row - 2 in FieldsOfRow.
  return 1 + checkpoint;
}

Failure ReadCsvField(std::string_view text, float* target) {
  // CSV has no value kinds, so the spelling decides. Text outside JSON's grammar, such as .5 or an
  // empty field, goes on to ReadFloatWord and is refused there unless it is a non-finite word.
  if (IsJsonNumber(text)) return ReadFloatNumber(text, *target);
  return ReadFloatWord(text, QuotedExcerpt(text), *target);
}

Failure ReadCsvField(std::string_view text, std::int32_t* target) {
  return ReadIntegerText(text, *target);
}

// A field as CSV writes it: quoted, quotes doubled, when it would not read
// back bare.
std::string CsvField(std::string_view text) {
  // Blanks at either end also call for quotes, because the reader trims bare fields and would lose
  // them.
  const bool bare = text.find_first_of(",\"") == std::string_view::npos && Trimmed(text) == text;
  if (bare) return std::string(text);
  std::string quoted = "\"";
  for (const char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

// A line's fields where a field may be quoted ("a, ""b""" is a, "b"); none
// when a quote is out of place.
std::optional<std::vector<std::string>> SplitQuotedFields(std::string_view line) {
  std::vector<std::string> fields;
  for (;;) {
    // With nothing but blanks left, the search gives npos; min turns that into the line's length
    // and rest is empty, not out of range.
    std::string_view rest = line.substr(std::min(line.size(), line.find_first_not_of(" \t")));
    std::string field;
    if (rest.starts_with('"')) {
      std::size_t at = 1;
      for (;; ++at) {
        if (at >= rest.size()) return std::nullopt;  // no closing quote
        if (rest[at] == '"') {
          // A doubled quote stands for one. The extra step here and the loop's own pass both
          // characters; a quote without a twin closes the field.
          if (at + 1 < rest.size() && rest[at + 1] == '"') {
            field += '"';
            ++at;
            continue;
          }
          break;
        }
        field += rest[at];
      }
      // Drops the quoted part before any comma is looked for, so commas inside the quotes never
      // split the field.
      rest.remove_prefix(at + 1);
      const std::string_view after = Trimmed(rest.substr(0, rest.find(',')));
      if (!after.empty()) return std::nullopt;  // text after the closing quote
    } else {
      const std::string_view bare = Trimmed(rest.substr(0, rest.find(',')));
      if (bare.find('"') != std::string_view::npos) return std::nullopt;
      field = std::string(bare);
    }
    fields.push_back(std::move(field));
    const std::size_t comma = rest.find(',');
    if (comma == std::string_view::npos) return fields;
    // After a trailing comma the line is empty and the next round adds one empty field. That is
    // how race,north,7,Docks, comes to the five fields Identity requires.
    line = rest.substr(comma + 1);
  }
}

// Joins the cells as they are given, so a text that may hold commas or quotes must go through
// CsvField first. ReadRaceCsv strips the carriage return again.
std::string CsvRow(std::string_view item, std::string_view x, std::string_view y,
                   std::string_view z, std::string_view car) {
  return std::string(item) + "," + std::string(x) + "," + std::string(y) + "," + std::string(z) +
         "," + std::string(car) + "\r\n";
}

// Stores the rows of a race's CSV one line at a time and lists what does not read.
class CsvRaceReader {
 public:
  CsvRaceReader(RaceValues& values, std::vector<ExchangeProblem>& problems,
                std::optional<RaceIdentity>* identity)
      : values_(values), problems_(problems), identity_(identity) {}

  void Header(std::string_view line, int number) {
    const std::vector<std::string_view> fields = SplitFields(line);
    // This form of std::equal compares the lengths as well, so a header with a column more or less
    // fails. A wrong header is only listed: the lines after it are still read as rows.
    if (!std::equal(fields.begin(), fields.end(), kCsvHeader.begin(), kCsvHeader.end())) {
      Problem(number, "the first line is not the header item,x,y,z,car");
    }
  }

  void Line(std::string_view line, int number) {
    if (Trimmed(line).empty()) return;
    const std::vector<std::string_view> fields = SplitFields(line);
    // The race row must branch off before the checks below, as its name may be quoted and they
    // refuse quotes.
    if (fields[0] == kRaceKey) {
      Identity(line, number);
      return;
    }
    // A row whose item reads is there, whatever is wrong with the rest of it.
    const std::optional<int> row = RowOfItem(fields[0]);
    if (row) {
      int& first = firstLines_[static_cast<std::size_t>(*row)];
      // Line numbers start at 1, which leaves 0 free to mean that the row has not come yet.
      if (first != 0) {
        Problem(number, "a second row for " + RaceRowName(*row) +
                            " is not read (the first is line " + FormatDecimal(first) + ")");
        return;
      }
      first = number;
    }
    // Tested before the field count, since a quoted comma would give a misleading one:
    // 7,"1,5",0,0,3 splits into six.
    if (line.find('"') != std::string_view::npos) {
      Problem(number, "quoted fields are not read: write the row without quotes", row);
    } else if (!row) {
      Problem(number, "unknown item " + QuotedExcerpt(fields[0]));
    } else if (fields.size() != kCsvHeader.size()) {
      Problem(number,
              FormatDecimal(static_cast<std::int32_t>(fields.size())) + " fields where a row has 5",
              row);
    } else {
      Row(fields, *row, number);
    }
  }

  // Each missing row, checkpoints in runs.
  void Missing() {
    // Call once, after the last line. Thresholds and start are named singly; absent checkpoints
    // join into runs. If rows 5 to 8 are absent, end stops at 9 and the range is row - 1 = 4 to
    // end - 2 = 7.
    for (int row = 0; row < kRows;) {
      if (firstLines_[static_cast<std::size_t>(row)] != 0) {
        ++row;
        continue;
      }
      int end = row + 1;
      while (row >= 2 && end < kRows && firstLines_[static_cast<std::size_t>(end)] == 0) ++end;
      const std::string name = row < 2 ? RaceRowName(row) : CheckpointRangeName(row - 1, end - 2);
      Problem(0, "no row for " + name);
      row = end;
    }
  }

 private:
  void Problem(int line, std::string what, std::optional<int> row = std::nullopt) {
    problems_.push_back({line, std::move(what), row});
  }

  // race,north,7,Docks Dash, (the name maybe quoted)
  void Identity(std::string_view line, int number) {
    if (identityLine_ != 0) {
      Problem(number, "a second row for the race is not read (the first is line " +
                          FormatDecimal(identityLine_) + ")");
      return;
    }
    // Noted before the row is checked, so a later race row is refused even when this one turns out
    // not to read.
    identityLine_ = number;
    const std::optional<std::vector<std::string>> fields = SplitQuotedFields(line);
    if (!fields) {
      Problem(number, "the race row's quotes do not read: quote the name whole, quotes doubled");
      return;
    }
    // A bare comma in the name is caught here: race,north,7,Docks, Dash, has six fields.
    if (fields->size() != kCsvHeader.size() || !(*fields)[4].empty()) {
      Problem(number, "the race row is not race,set,number,name, (5 fields, the last empty)");
      return;
    }
    RaceIdentity read;
    if (const Failure failure = ReadIdentity((*fields)[1], (*fields)[2], (*fields)[3], read)) {
      Problem(number, *failure);
    } else if (identity_ != nullptr) {
      *identity_ = std::move(read);
    }
  }

  // Line has already made sure of five fields, so every index used here exists.
  void Row(const std::vector<std::string_view>& fields, int row, int number) {
    const std::vector<Field> targets = FieldsOfRow(row, values_);
    for (std::size_t i = 0; i < targets.size(); ++i) {
      const Failure failure = std::visit(
          [&](auto* target) { return ReadCsvField(fields[1 + i], target); }, targets[i].target);
      if (failure) Problem(number, FieldName(row, targets[i].key) + ": " + *failure, row);
    }
    // Thresholds and start have three values and no car; text in that column is reported so that
    // it isn't dropped silently.
    if (targets.size() < 4 && !fields[4].empty()) {
      Problem(number,
              RaceRowName(row) + ": the car column must be empty, not " + QuotedExcerpt(fields[4]),
              row);
    }
  }

  RaceValues& values_;
  std::vector<ExchangeProblem>& problems_;
  std::optional<RaceIdentity>* identity_;
  // Indexed by row, thresholds and start included; holds the line each row first came on, for the
  // message about a second one.
  std::array<int, kRows> firstLines_{};  // 0: no row yet
  int identityLine_ = 0;                 // 0: no race row yet
};

}  // namespace

// With a null identity the "race" member is left out, which the reader accepts. Each checkpoint
// takes a line of its own, so a problem's line number leads to a single checkpoint.
std::string RaceJson(const RaceValues& values, const RaceIdentity* identity) {
  std::string json = "{\n";
  if (identity != nullptr) {
    json += "  \"race\": {\"set\": \"" + std::string(SetName(identity->set)) +
            "\", \"number\": " + FormatDecimal(identity->number) +
            ", \"name\": " + JsonString(identity->name) + "},\n";
  }
  json += "  \"thresholds\": {";
  for (std::size_t medal = 0; medal < kMedalKeys.size(); ++medal) {
    json += (medal ? ", \"" : "\"") + std::string(kMedalKeys[medal]) +
            "\": " + FormatDecimal(values.thresholds[medal]);
  }
  json += "},\n  \"start\": {\"x\": " + JsonFloat(values.start[0]) +
          ", \"y\": " + JsonFloat(values.start[1]) + ", \"z\": " + JsonFloat(values.start[2]) +
          "},\n  \"checkpoints\": [\n";
  for (std::size_t i = 0; i < values.checkpoints.size(); ++i) {
    // JSON allows no comma after the last element, hence the test for one more to come.
    json += "    " + JsonCheckpoint(values.checkpoints[i]) +
            (i + 1 < values.checkpoints.size() ? ",\n" : "\n");
  }
  return json + "  ]\n}\n";
}

std::vector<ExchangeProblem> ReadRaceJson(std::string_view text, RaceValues& values,
                                          std::optional<RaceIdentity>* identity) {
  JsonValue root;
  // Text that is not JSON gives this one problem, and values and identity stay untouched.
  if (std::optional<ExchangeProblem> notJson = ReadJson(text, root)) return {std::move(*notJson)};
  std::vector<ExchangeProblem> problems;
  JsonRaceReader(values, problems, identity).File(root);
  SortByLine(problems);
  return problems;
}

std::string RaceCsv(const RaceValues& values, const RaceIdentity* identity) {
  std::string csv = CsvRow("item", "x", "y", "z", "car");
  if (identity != nullptr) {
    // Comes after the header, because the reader takes the first line as the header whatever it
    // holds. The empty last cell fills the car column, which Identity wants empty.
    csv += CsvRow(kRaceKey, SetName(identity->set), FormatDecimal(identity->number),
                  CsvField(identity->name), "");
  }
  csv += CsvRow("thresholds", FormatDecimal(values.thresholds[kGold]),
                FormatDecimal(values.thresholds[kSilver]),
                FormatDecimal(values.thresholds[kBronze]), "");
  csv += CsvRow("start", FormatShortest(values.start[0]), FormatShortest(values.start[1]),
                FormatShortest(values.start[2]), "");
  for (std::size_t i = 0; i < values.checkpoints.size(); ++i) {
    const CheckpointValues& c = values.checkpoints[i];
    // The item is the checkpoint's number counted from 1, while the array counts from 0.
    csv += CsvRow(FormatDecimal(static_cast<std::int32_t>(i + 1)), FormatShortest(c.x),
                  FormatShortest(c.y), FormatShortest(c.z), FormatDecimal(c.car));
  }
  return csv;
}

std::vector<ExchangeProblem> ReadRaceCsv(std::string_view text, RaceValues& values,
                                         std::optional<RaceIdentity>* identity) {
  // A byte order mark left in place would stick to "item" and make a correct header fail.
  text = WithoutByteOrderMark(text);
  std::vector<ExchangeProblem> problems;
  CsvRaceReader reader(values, problems, identity);
  int number = 0;
  // An empty text is one empty line, which is not the header.
  do {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // Without a final line break the rest of the text is the last line. With one, text is empty
    // afterwards and the loop ends without an extra empty line.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // Takes files with either line ending; the carriage return would otherwise become part of the
    // last field, as Trimmed strips only blanks and tabs.
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (++number == 1) {
      reader.Header(line, number);
    } else {
      reader.Line(line, number);
    }
  } while (!text.empty());
  // Has to follow the last line, as any row not yet met is listed as absent, and precede the sort,
  // which moves those problems to the front.
  reader.Missing();
  SortByLine(problems);
  return problems;
}

}  // namespace moddata
