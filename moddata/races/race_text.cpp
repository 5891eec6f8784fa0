#include "race_text.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "moddata/files/block_file.h"
#include "moddata/files/file_handle.h"
#include "moddata/files/number_scan.h"
#include "moddata/files/number_text.h"
#include "race_files.h"

namespace moddata {
namespace {

constexpr std::size_t kLinesPerBlock = 50;
constexpr int kRaceTextLines = 2 + 2 * static_cast<int>(kLinesPerBlock);
constexpr std::size_t kHeaderLineRoom = 255;     // line end included
constexpr std::size_t kCheckpointLineRoom = 79;  // line end included

std::string CheckpointLine(const PositionTable& positions, const CarBlock& cars, std::size_t i) {
  return "XYZC: " + FormatTextCoordinate(positions.x[i]) + " " +
         FormatTextCoordinate(positions.y[i]) + " " + FormatTextCoordinate(positions.z[i]) + " " +
         FormatDecimal(cars[i]) + "\r\n";
}

// The most of a file the line reader can take: every line at its room, its LF
// as CR LF, and one byte more, which tells a last CR LF from a lone CR.
constexpr std::size_t kMaxRaceTextBytes =
    2 * (kHeaderLineRoom + 1) + 2 * kLinesPerBlock * (kCheckpointLineRoom + 1) + 1;

std::size_t RoomOfLine(int line) {
  return line < 2 ? kHeaderLineRoom : kCheckpointLineRoom;
}

// Takes text a line at a time, as a fixed-size line read does: CR LF counts as
// LF, and a line longer than the room is cut, its rest being the next line.
class LineReader {
 public:
  explicit LineReader(std::string_view text) : rest_(text) {}

  // Up to `room` characters, the LF included; nothing at the end of the text.
  std::optional<std::string> ReadLine(std::size_t room) {
    std::string line;
    while (line.size() < room && !rest_.empty()) {
      const char c = Next();
      line += c;
      if (c == '\n') break;
    }
    if (line.empty()) return std::nullopt;
    return line;
  }

  // The 1-based line of the text the next character is on.
  int LineNumber() const { return lineNumber_; }
  std::string_view Rest() const { return rest_; }

 private:
  char Next() {
    if (rest_.starts_with("\r\n")) rest_.remove_prefix(1);
    const char c = rest_.front();
    rest_.remove_prefix(1);
    if (c == '\n') ++lineNumber_;
    return c;
  }

  std::string_view rest_;
  int lineNumber_ = 1;
};

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Scans a line item by item as scanf does: white space before each item is
// skipped, and the first item that does not match ends the scan. Notes the
// first reason the line does not read whole, for the list of problems.
class LineScanner {
 public:
  LineScanner(std::string_view line, std::string part) : rest_(line), part_(std::move(part)) {}

  // A word of any length; false on a line with nothing but white space.
  bool Word() {
    const std::size_t n = Token().size();
    rest_.remove_prefix(n);
    if (n == 0) {
      Note("an empty line, read as " + part_ + ": every later line lands one place later");
    }
    return n > 0;
  }

  // Optional sign and decimal digits; a value outside 32 bits does not match.
  bool Integer(std::int32_t& value, std::string_view name) {
    const std::string_view token = Token();
    const std::size_t sign = token.starts_with('+') || token.starts_with('-') ? 1 : 0;
    const bool digits = token.size() > sign &&
                        token.find_first_not_of("0123456789", sign) == std::string_view::npos;
    return Take(ScanInteger(token), value, name, digits ? "beyond 32 bits" : "not a whole number");
  }

  // A decimal real number; too large for a float gives infinity, as C does.
  bool Real(float& value, std::string_view name) {
    return Take(ScanReal(Token()), value, name, "not a number");
  }

  // Why the line does not read whole: a value that did not scan whole, or text
  // after the values; nothing when it reads whole.
  std::optional<std::string> Fault() {
    if (const std::string_view rest = Token(); !rest.empty()) {
      Note(part_ + ": " + QuotedExcerpt(rest) + " follows the values");
    }
    return fault_;
  }

 private:
  void Note(std::string fault) {
    if (!fault_) fault_ = std::move(fault);
  }

  // The text up to the next white space, after the white space before it.
  std::string_view Token() {
    while (!rest_.empty() && IsSpace(rest_.front())) rest_.remove_prefix(1);
    std::size_t n = 0;
    while (n < rest_.size() && !IsSpace(rest_[n])) ++n;
    return rest_.substr(0, n);
  }

  // A value stops at white space; one that stops earlier is stored, as C
  // stores it, but the line does not read whole.
  template <class Value>
  bool Take(const std::optional<ScannedNumber<Value>>& scanned, Value& value, std::string_view name,
            std::string_view fault) {
    const std::string_view token = Token();
    if (token.empty()) {
      Note("no \"" + std::string(name) + "\" in " + part_);
    } else if (!scanned || scanned->length < token.size()) {
      Note(part_ + " \"" + std::string(name) + "\": " + QuotedExcerpt(token) + " is " +
           std::string(fault));
    }
    if (!scanned) return false;
    value = scanned->value;
    rest_.remove_prefix(scanned->length);
    return true;
  }

  std::string_view rest_;
  std::string part_;
  std::optional<std::string> fault_;
};

// "<word> <x> <y> <z>" into element i of a position table.
bool ScanPosition(LineScanner& scan, PositionTable& positions, std::size_t i) {
  return scan.Word() && scan.Real(positions.x[i], "x") && scan.Real(positions.y[i], "y") &&
         scan.Real(positions.z[i], "z");
}

// Line n (0-based) of the file into the race's tables; why it does not read
// whole, if it does not.
std::optional<std::string> ScanLine(std::string_view text, int line, RaceSetTables& race,
                                    int raceIndex) {
  LineScanner scan(text, RaceRowName(line));
  if (line == 0) {
    RaceStatsRecord& record = RecordOfRace(race.stats, raceIndex);
    (void)(scan.Word() && scan.Integer(record.thresholds[kGold], "gold") &&
           scan.Integer(record.thresholds[kSilver], "silver") &&
           scan.Integer(record.thresholds[kBronze], "bronze"));
  } else if (line == 1) {
    ScanPosition(scan, race.start, static_cast<std::size_t>(raceIndex));
  } else {
    const auto checkpoint = static_cast<std::size_t>(line - 2);
    const bool blockA = checkpoint < kLinesPerBlock;
    const std::size_t i = checkpoint % kLinesPerBlock;
    CarBlock& cars = blockA ? race.carsA : race.carsB;
    if (ScanPosition(scan, blockA ? race.checkpointsA : race.checkpointsB, i))
      scan.Integer(cars[i], "car");
  }
  return scan.Fault();
}

std::string TooLong(std::size_t room) {
  return "longer than " + FormatDecimal(static_cast<std::int32_t>(room - 1)) +
         " characters: the rest is read as the next line, and every later line one place later";
}

// A file that ends before the race's last line: what its lines would hold keeps
// its value.
std::string ShortFile(int lines) {
  if (lines == 0) return "the file is empty: nothing is read";
  const std::string unread = lines == 1
                                 ? "the start and " + CheckpointRangeName(1, kRaceTextLines - 2)
                                 : CheckpointRangeName(lines - 1, kRaceTextLines - 2);
  return "the file has " + FormatDecimal(lines) + " of a race's " + FormatDecimal(kRaceTextLines) +
         " lines: nothing is read for " + unread;
}

// Text after the race's last line, which nothing reads. `rest` begins on line
// `line`, inside a line too long for the reader when `midLine`, and the rest of
// that line has been reported with it.
std::optional<ExchangeProblem> TextAfterRace(std::string_view rest, int line, bool midLine) {
  if (midLine) {
    const std::size_t end = rest.find('\n');
    if (end == std::string_view::npos) return std::nullopt;
    rest.remove_prefix(end + 1);
    ++line;
  }
  const std::size_t first = rest.find_first_not_of(" \t\n\r\v\f");
  if (first == std::string_view::npos) return std::nullopt;
  line += static_cast<int>(
      std::count(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(first), '\n'));
  return ExchangeProblem{
      line, "text after the " + FormatDecimal(kRaceTextLines) + " lines of a race is not read"};
}

// The first bytes of a file, at most `size`: a file picked by mistake may be huge.
std::string ReadHead(FileHandle& file, std::size_t size) {
  std::string head(size, '\0');
  std::size_t filled = 0;
  while (filled < size) {
    const std::size_t n = file.ReadAt(std::as_writable_bytes(std::span(head).subspan(filled)),
                                      static_cast<long long>(filled));
    if (n == 0) break;
    filled += n;
  }
  head.resize(filled);
  return head;
}

}  // namespace

std::string RaceText(const RaceSetTables& tables, int raceIndex) {
  CheckRaceIndex(raceIndex);
  const auto k = static_cast<std::size_t>(raceIndex);
  const RaceStatsRecord& record = RecordOfRace(tables.stats, raceIndex);
  std::string text = "GSB: " + FormatDecimal(record.thresholds[kGold]) + " " +
                     FormatDecimal(record.thresholds[kSilver]) + " " +
                     FormatDecimal(record.thresholds[kBronze]) + "\r\n";
  text += "StartXYZ: " + FormatTextCoordinate(tables.start.x[k]) + " " +
          FormatTextCoordinate(tables.start.y[k]) + " " + FormatTextCoordinate(tables.start.z[k]) +
          "\r\n";
  for (std::size_t i = 0; i < kLinesPerBlock; ++i) {
    text += CheckpointLine(tables.checkpointsA, tables.carsA, i);
  }
  for (std::size_t i = 0; i < kLinesPerBlock; ++i) {
    text += CheckpointLine(tables.checkpointsB, tables.carsB, i);
  }
  return text;
}

std::string RaceTextPath(RaceSet set, int raceIndex) {
  return RaceFilePath(set, raceIndex, ".txt");
}

void ExportRaceText(const ModFolder& folder, const RaceTables& tables, RaceSet set, int raceIndex) {
  const std::string modPath = RaceTextPath(set, raceIndex);
  // Opened shared, as the game may read it meanwhile.
  const TextFileWrite written =
      ReplaceTextFile(folder, modPath, RaceText(tables.Of(set), raceIndex), Sharing::Shared);
  switch (written.step) {
    case TextFileWrite::Step::NotOpened:
      folder.ReportFailure(kOpenFailureText);
      break;
    case TextFileWrite::Step::NotWritten:
      folder.ReportFailure(WriteFailureText(folder.Resolve(modPath).string(), written.reason));
      break;
    case TextFileWrite::Step::Done:
      break;
  }
}

std::vector<ExchangeProblem> ReadRaceText(std::string_view text, RaceSetTables& tables,
                                          int raceIndex) {
  CheckRaceIndex(raceIndex);
  std::vector<ExchangeProblem> problems;
  LineReader reader(text);
  bool midLine = false;  // the last line read was cut from a longer one
  int line = 0;
  for (; line < kRaceTextLines; ++line) {
    const int number = reader.LineNumber();
    const std::size_t room = RoomOfLine(line);
    const std::optional<std::string> piece = reader.ReadLine(room);
    if (!piece) break;
    const std::optional<std::string> fault = ScanLine(*piece, line, tables, raceIndex);
    // The rest of a cut line is no line of its own: its line has its problem.
    const bool rest = std::exchange(midLine, !piece->ends_with('\n') && !reader.Rest().empty());
    if (rest) continue;
    if (midLine) {
      problems.push_back({number, TooLong(room), line});
    } else if (fault) {
      problems.push_back({number, *fault, line});
    }
  }
  if (line < kRaceTextLines) {
    problems.push_back({0, ShortFile(line)});
  } else if (auto after = TextAfterRace(reader.Rest(), reader.LineNumber(), midLine)) {
    problems.push_back(std::move(*after));
  }
  return problems;
}

ImportResult ImportRaceText(const std::filesystem::path& path, RaceTables& tables, RaceSet set,
                            int raceIndex) {
  CheckRaceIndex(raceIndex);
  FileHandle file(path, OpenMode::ReadOnly, Sharing::Shared);
  if (!file.IsOpen()) return ImportResult::NotOpened;
  // Load txt reads what it can and lists nothing.
  (void)ReadRaceText(ReadHead(file, kMaxRaceTextBytes), tables.Of(set), raceIndex);
  return ImportResult::Read;
}

}  // namespace moddata
