#include "race_text.h"

#include <optional>
#include <string_view>

#include "block_file.h"
#include "file_handle.h"
#include "number_scan.h"
#include "number_text.h"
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

// Reads a file as text a line at a time, as a fixed-size line read does: CR LF
// counts as LF, and a line longer than the room is cut, its rest being the next line.
class LineReader {
 public:
  explicit LineReader(FileHandle& file) : file_(file) {}

  // Up to `room` characters, the LF included; nothing at the end of the file.
  std::optional<std::string> ReadLine(std::size_t room) {
    std::string line;
    while (line.size() < room) {
      const int c = Next();
      if (c < 0) break;
      line += static_cast<char>(c);
      if (c == '\n') break;
    }
    if (line.empty()) return std::nullopt;
    return line;
  }

 private:
  int Next() {
    int c = Raw();
    if (c == '\r' && Peek() == '\n') c = Raw();
    return c;
  }
  int Peek() {
    if (at_ == buffer_.size() && !Fill()) return -1;
    return static_cast<unsigned char>(buffer_[at_]);
  }
  int Raw() {
    const int c = Peek();
    if (c >= 0) ++at_;
    return c;
  }
  bool Fill() {
    buffer_.resize(4096);
    const std::size_t n = file_.ReadAt(std::as_writable_bytes(std::span(buffer_)), offset_);
    buffer_.resize(n);
    offset_ += static_cast<long long>(n);
    at_ = 0;
    return n > 0;
  }

  FileHandle& file_;
  std::string buffer_;
  std::size_t at_ = 0;
  long long offset_ = 0;
};

// Scans a line item by item as scanf does: white space before each item is
// skipped, and the first item that does not match ends the scan.
class LineScanner {
 public:
  explicit LineScanner(std::string_view line) : rest_(line) {}

  // A word of any length; false on a line with nothing but white space.
  bool Word() {
    SkipSpace();
    std::size_t n = 0;
    while (n < rest_.size() && !IsSpace(rest_[n])) ++n;
    rest_.remove_prefix(n);
    return n > 0;
  }

  // Optional sign and decimal digits; a value outside 32 bits does not match.
  bool Integer(std::int32_t& value) { return Take(ScanInteger(Skipped()), value); }

  // A decimal real number; too large for a float gives infinity, as C does.
  bool Real(float& value) { return Take(ScanReal(Skipped()), value); }

 private:
  static bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
  }
  void SkipSpace() {
    while (!rest_.empty() && IsSpace(rest_.front())) rest_.remove_prefix(1);
  }
  std::string_view Skipped() {
    SkipSpace();
    return rest_;
  }
  template <class Value>
  bool Take(const std::optional<ScannedNumber<Value>>& scanned, Value& value) {
    if (!scanned) return false;
    value = scanned->value;
    rest_.remove_prefix(scanned->length);
    return true;
  }

  std::string_view rest_;
};

// "<word> <x> <y> <z>" into element i of a position table.
bool ScanPosition(LineScanner& scan, PositionTable& positions, std::size_t i) {
  return scan.Word() && scan.Real(positions.x[i]) && scan.Real(positions.y[i]) &&
         scan.Real(positions.z[i]);
}

// Line n (0-based) of the file into the race's tables.
void ScanLine(LineScanner& scan, int line, RaceSetTables& race, int raceIndex) {
  if (line == 0) {
    RaceStatsRecord& record = RecordOfRace(race.stats, raceIndex);
    (void)(scan.Word() && scan.Integer(record.thresholds[kGold]) &&
           scan.Integer(record.thresholds[kSilver]) && scan.Integer(record.thresholds[kBronze]));
  } else if (line == 1) {
    ScanPosition(scan, race.start, static_cast<std::size_t>(raceIndex));
  } else {
    const auto checkpoint = static_cast<std::size_t>(line - 2);
    const bool blockA = checkpoint < kLinesPerBlock;
    const std::size_t i = checkpoint % kLinesPerBlock;
    CarBlock& cars = blockA ? race.carsA : race.carsB;
    if (ScanPosition(scan, blockA ? race.checkpointsA : race.checkpointsB, i))
      scan.Integer(cars[i]);
  }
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
  const std::string text = RaceText(tables.Of(set), raceIndex);
  const std::filesystem::path file = folder.Resolve(RaceTextPath(set, raceIndex));
  FileHandle out(file, OpenMode::OpenOrCreate, Sharing::Shared);
  if (!out.IsOpen()) {
    folder.ReportFailure(kOpenFailureText);
    return;
  }
  // A full disk never leaves the former text cut short.
  if (const IoError error = out.Rewrite(std::as_bytes(std::span(text))); error.failed()) {
    folder.ReportFailure(WriteFailureText(file.string(), error.Reason()));
  }
}

ImportResult ImportRaceText(const std::filesystem::path& path, RaceTables& tables, RaceSet set,
                            int raceIndex) {
  CheckRaceIndex(raceIndex);
  FileHandle file(path, OpenMode::ReadOnly, Sharing::Shared);
  if (!file.IsOpen()) return ImportResult::NotOpened;

  LineReader reader(file);
  for (int line = 0; line < kRaceTextLines; ++line) {
    const auto text = reader.ReadLine(line < 2 ? kHeaderLineRoom : kCheckpointLineRoom);
    if (!text) break;
    LineScanner scan(*text);
    ScanLine(scan, line, tables.Of(set), raceIndex);
  }
  return ImportResult::Read;
}

}  // namespace moddata
