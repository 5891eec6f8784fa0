/*
 * Writes and reads the manifest of a snapshot and the index of a store. Both readers take their
 * text through Lines, which tracks each line's number, its offset and whether its LF is there, and
 * split lines with FirstField and ParseCount. ParseManifest is strict: the first line that does
 * not fit makes the whole manifest damaged, with a message built by Shown. ParseIndex is lenient
 * and skips what does not fit. The writers and readers share the header and field constants, so a
 * change to one of these changes both sides.
 */
#include "snapshot_texts.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <set>

#include "mod_files.h"
#include "sha256.h"
#include "snapshot_id.h"

namespace moddata {
namespace {

constexpr std::string_view kManifestHeader = "vantorra-panel snapshot 2";
// What stores written before the end line hold; read, never written.
constexpr std::string_view kFirstManifestHeader = "vantorra-panel snapshot 1";
// The space is part of each field, so starts_with matches the whole word and what follows is the
// value.
constexpr std::string_view kCommandField = "command ";
constexpr std::string_view kRaceField = "race ";
constexpr std::string_view kEndField = "end ";
constexpr std::string_view kIndexHeader = "vantorra-panel snapshot index 1";

// A field as a message shows it: quoted, anything but printable ASCII as
// \xNN, so no byte of a damaged file reaches a terminal as it is; long ones cut.
std::string Shown(std::string_view field) {
  // The limit counts bytes of the field, not of the result: 60 unprintable bytes show as 240
  // characters.
  constexpr std::size_t kLongest = 60;
  constexpr char kHex[] = "0123456789abcdef";
  std::string shown = "\"";
  for (const char c : field.substr(0, kLongest)) {
    // char may be signed: without the cast, a byte such as 0xff would be negative and index kHex
    // out of its range. Byte 0x1b shows as \x1b.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7f) {
      shown += c;
    } else {
      shown += {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xf]};
    }
  }
  return shown + (field.size() > kLongest ? "...\"" : "\"");
}

// A size or byte count as std::to_string writes it: digits, no leading zero.
std::optional<std::uint64_t> ParseCount(std::string_view text) {
  std::uint64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // "0" passes but "07" does not. "12x" stops before the end, and a number beyond 64 bits sets ec.
  // A sign or a leading space is refused by from_chars itself.
  if (text.empty() || (text.size() > 1 && text.front() == '0') || ec != std::errc() ||
      end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

bool IsSha256(std::string_view text) {
  return text.size() == 64 && std::ranges::all_of(text, [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

// The text before the first space, and what follows that space.
std::pair<std::string_view, std::string_view> FirstField(std::string_view line) {
  // Only the first space splits, so a path with spaces in it stays in one piece as the last field.
  const std::size_t space = line.find(' ');
  if (space == std::string_view::npos) return {line, {}};
  return {line.substr(0, space), line.substr(space + 1)};
}

// The lines of a text, each without its LF; a last line without one ends the
// text with `cut` set.
class Lines {
 public:
  explicit Lines(std::string_view text) : rest_(text) {}

  // Gives false once the text is used up: "a\n" holds one line, with no empty one after it. The
  // line is a view into the text given to the constructor, which must outlive it.
  bool Next(std::string_view& line) {
    if (rest_.empty()) return false;
    ++number_;
    // The offset of this line. After the 25 characters of the header and the 12 of "command Save",
    // each with its LF, the third line starts at 26 + 13 = 39.
    start_ = next_;
    const std::size_t end = rest_.find('\n');
    cut_ = end == std::string_view::npos;
    line = rest_.substr(0, end);
    const std::size_t taken = cut_ ? rest_.size() : end + 1;
    rest_.remove_prefix(taken);
    next_ += taken;
    return true;
  }
  std::size_t number() const { return number_; }
  // Where the line begins in the text.
  std::size_t start() const { return start_; }
  bool cut() const { return cut_; }

 private:
  std::string_view rest_;
  std::size_t number_ = 0;
  std::size_t start_ = 0;
  std::size_t next_ = 0;
  bool cut_ = false;
};

std::string_view SetName(RaceSet set) {
  return set == RaceSet::North ? "north" : "south";
}

// "<north|south> <1..50>", the number as std::to_string writes it.
std::optional<KeptRace> ParseRace(std::string_view text) {
  const auto [set, number] = FirstField(text);
  const std::optional<std::uint64_t> race = ParseCount(number);
  // The range is checked on the 64-bit value, before the cast to int below could change a huge
  // number into one that fits.
  if ((set != SetName(RaceSet::North) && set != SetName(RaceSet::South)) || !race || *race < 1 ||
      *race > static_cast<std::uint64_t>(kRacesPerSet)) {
    return std::nullopt;
  }
  return KeptRace{set == SetName(RaceSet::North) ? RaceSet::North : RaceSet::South,
                  static_cast<int>(*race) - 1};
}

// One file line of a manifest, or why it is none.
struct FileLine {
  // Left at its defaults whenever `damage` is set.
  SnapshotFile file;
  std::string damage;
};

FileLine ParseFileLine(std::string_view line) {
  using enum SnapshotFile::State;
  const auto [kind, rest] = FirstField(line);
  FileLine read;
  std::string_view path = rest;
  if (kind == "file") {
    const auto [size, afterSize] = FirstField(rest);
    const auto [sha256, afterDigest] = FirstField(afterSize);
    const std::optional<std::uint64_t> bytes = ParseCount(size);
    if (!bytes) return {{}, "the size " + Shown(size) + " is no number"};
    if (!IsSha256(sha256)) return {{}, Shown(sha256) + " is no SHA-256 digest"};
    // The mod path stays empty here; it is filled in below, once checked.
    read.file = {{}, Kept, *bytes, std::string(sha256)};
    path = afterDigest;
  } else if (kind == "absent" || kind == "unread") {
    read.file.state = kind == "absent" ? Absent : Unread;
  } else {
    return {{}, Shown(line) + " is no line of a snapshot manifest"};
  }
  // The one path check for all three kinds of line, so no manifest can name a file outside the
  // mod's own list.
  if (!IsModFilePath(path)) return {{}, Shown(path) + " is no file of the mod"};
  read.file.modPath = std::string(path);
  return read;
}

}  // namespace

std::string ManifestText(std::string_view command, std::span<const SnapshotFile> files,
                         std::optional<KeptRace> race) {
  std::string text(kManifestHeader);
  text.append("\n").append(kCommandField).append(command).append("\n");
  if (race) {
    CheckRaceIndex(race->raceIndex);
    // The text counts races from 1: index 11 is written as 12, and ParseRace takes the 1 off
    // again.
    text += std::string(kRaceField) + std::string(SetName(race->set)) + " " +
            std::to_string(race->raceIndex + 1) + "\n";
  }
  for (const SnapshotFile& file : files) {
    switch (file.state) {
      case SnapshotFile::State::Kept:
        text += "file " + std::to_string(file.size) + " " + file.sha256 + " " + file.modPath + "\n";
        break;
      case SnapshotFile::State::Absent:
        text += "absent " + file.modPath + "\n";
        break;
      case SnapshotFile::State::Unread:
        text += "unread " + file.modPath + "\n";
        break;
    }
  }
  // The digest covers all the text so far, the last file line's LF included. ParseManifest hashes
  // the same bytes, so nothing may be added to the text after this.
  return text + std::string(kEndField) + std::to_string(files.size()) + " " + Sha256Of(text) + "\n";
}

ManifestRead ParseManifest(std::string_view text) {
  // Returns a new ManifestRead, so nothing from the lines already read reaches the caller with the
  // damage.
  const auto damaged = [](std::size_t line, std::string what) {
    ManifestRead read;
    read.damage = std::move(what);
    read.damagedLine = line;
    return read;
  };
  ManifestRead read;
  std::set<std::string, std::less<>> named;
  bool ended = false;
  Lines lines(text);
  for (std::string_view line; lines.Next(line);) {
    const std::size_t number = lines.number();
    if (lines.cut()) return damaged(number, "it has no line end: the manifest is cut short");
    if (line.ends_with('\r')) return damaged(number, "it ends in CR LF");
    if (ended) return damaged(number, Shown(line) + " follows the end line");
    if (number == 1) {
      if (line == kManifestHeader) {
        read.version = 2;
      } else if (line == kFirstManifestHeader) {
        read.version = 1;
      } else {
        return damaged(number, Shown(line) + " is not " + Shown(kManifestHeader) + " nor " +
                                   Shown(kFirstManifestHeader));
      }
    } else if (number == 2) {
      if (!line.starts_with(kCommandField) || !IsCommandName(line.substr(kCommandField.size()))) {
        return damaged(number, Shown(line) + " is not \"command <letters>\"");
      }
      read.command = std::string(line.substr(kCommandField.size()));
    } else if (read.version == 2 && line.starts_with(kRaceField)) {
      // Only right after the command, once: the writer writes it nowhere else.
      if (read.race) return damaged(number, Shown(line) + " is a second race line");
      // The race line can only be the third. One after a file line has a higher number, and a
      // second one was refused just above.
      if (number != 3) return damaged(number, Shown(line) + " follows a file line");
      read.race = ParseRace(line.substr(kRaceField.size()));
      if (!read.race) {
        return damaged(number, Shown(line) + " is not \"race <north|south> <1..50>\"");
      }
    } else if (read.version == 2 && line.starts_with(kEndField)) {
      const auto [count, digest] = FirstField(line.substr(kEndField.size()));
      const std::optional<std::uint64_t> counted = ParseCount(count);
      if (!counted || !IsSha256(digest)) {
        return damaged(number, Shown(line) + " is not \"end <file lines> <sha256>\"");
      }
      if (*counted != read.files.size()) {
        return damaged(number, "it counts " + std::to_string(*counted) + " file lines, not the " +
                                   std::to_string(read.files.size()) + " before it");
      }
      // Hashes up to where the end line begins, which are the bytes ManifestText hashed. A changed
      // size or path on an earlier line shows here even if the line itself still parses.
      if (digest != Sha256Of(text.substr(0, lines.start()))) {
        return damaged(number, "its SHA-256 is not that of the lines before it");
      }
      ended = true;
    } else {
      // Whatever is left must be a file line. In version 1 that includes race and end lines, which
      // ParseFileLine refuses as unknown.
      FileLine file = ParseFileLine(line);
      if (!file.damage.empty()) return damaged(number, std::move(file.damage));
      if (!named.insert(file.file.modPath).second) {
        return damaged(number, Shown(file.file.modPath) + " is named twice");
      }
      read.files.push_back(std::move(file.file));
    }
  }
  if (read.files.empty()) return damaged(0, "it names no file");
  // A text cut exactly after an LF passes every check in the loop; only the missing end line gives
  // it away.
  if (read.version == 2 && !ended) {
    return damaged(0, "it has no end line: the manifest is cut short");
  }
  return read;
}

std::string IndexText(std::span<const IndexEntry> entries) {
  std::string text(kIndexHeader);
  text += "\n";
  for (const IndexEntry& entry : entries) {
    text += entry.id + " " + std::to_string(entry.bytes) + "\n";
  }
  return text;
}

std::vector<IndexEntry> ParseIndex(std::string_view text) {
  std::vector<IndexEntry> entries;
  std::set<std::string, std::less<>> named;
  Lines lines(text);
  std::string_view line;
  // An empty text or another header gives no entries rather than an error.
  if (!lines.Next(line) || line != kIndexHeader || lines.cut()) return entries;
  while (lines.Next(line)) {
    // A number without its LF may have lost digits: 1048576 cut to 1048 would still parse.
    if (lines.cut()) break;
    const auto [id, bytes] = FirstField(line);
    const std::optional<std::uint64_t> count = ParseCount(bytes);
    // The insert comes last, so only a line that is right in every other way takes the id. A bad
    // line does not block a good one after it, and of two good lines the first counts.
    if (!count || !ParseSnapshotId(id) || !named.insert(std::string(id)).second) continue;
    entries.push_back({std::string(id), *count});
  }
  return entries;
}

}  // namespace moddata
