#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "moddata/races/race_set.h"

namespace moddata {

// The two small texts of a snapshot store, written and read here only:
// - each snapshot's manifest.txt:
//     vantorra-panel snapshot 2
//     command <command>
//     race <north|south> <1..50>          the race a race command concerned, if any
//     file <size> <sha256> <mod path>     one line a file: kept,
//     absent <mod path>                   did not exist,
//     unread <mod path>                   or could not be read
//     end <file lines> <sha256>           the digest of every byte before this line
//   The end line proves the manifest whole: one cut at a line end still
//   reads line by line. Stores also hold manifests of version 1, written
//   before it: the same without race and end lines.
// - the store's index.txt: a header line, then "<snapshot id> <bytes>" a line.
// Lines end in LF. Both are read from bytes anyone may have changed, so the
// readers take nothing they cannot trust.

// One file as a snapshot keeps it.
struct SnapshotFile {
  enum class State {
    Kept,    // its bytes are in the snapshot
    Absent,  // it did not exist: a restore deletes it
    Unread,  // it could not be read (held, a folder): the command meets it as it
             // is, and a restore leaves it alone
  };
  std::string modPath;  // as the game writes it, e.g. "VTOR\\VTRSAVE.SAV"
  State state = State::Absent;
  std::uint64_t size = 0;
  std::string sha256;

  bool operator==(const SnapshotFile&) const = default;
};

// The race a snapshot of a race command (Save, Reset Stats, import) was taken for.
struct KeptRace {
  RaceSet set = RaceSet::North;
  int raceIndex = 0;  // 0..49, written as its number 1..50

  bool operator==(const KeptRace&) const = default;
};

struct ManifestRead {
  std::string command;
  std::vector<SnapshotFile> files;
  // Why the manifest cannot be trusted, empty when it can; then `command`,
  // `files` and `race` are empty. The line it concerns (from 1), or 0 for the
  // whole text.
  std::string damage;
  std::size_t damagedLine = 0;
  std::optional<KeptRace> race = std::nullopt;
  int version = 0;  // of a whole manifest: 1 or 2
};

// A manifest of version 2. Throws std::out_of_range for a race index outside 0..49.
std::string ManifestText(std::string_view command, std::span<const SnapshotFile> files,
                         std::optional<KeptRace> race = std::nullopt);

// A manifest is whole only when every line is one the writer writes: the
// header, a command of letters, in version 2 at most one race line, then at
// least one file line, each naming a mod file (mod_files.h) once, with a size
// in plain digits and a SHA-256 in lower-case hex, and in version 2 last the
// end line, whose count and digest agree with the lines before it. Anything
// else, CR LF line ends and a last line without its end included, makes it damaged.
ManifestRead ParseManifest(std::string_view text);

struct IndexEntry {
  std::string id;
  std::uint64_t bytes = 0;

  bool operator==(const IndexEntry&) const = default;
};

std::string IndexText(std::span<const IndexEntry> entries);

// The entries of an index, in its order. Only a line "<id> <bytes>" whose id
// has the fixed form (snapshot_id.h) counts, and an id once; every other line
// is left out, as is every line of a text without the header. The store
// checks each entry against its folders before it trusts it.
std::vector<IndexEntry> ParseIndex(std::string_view text);

}  // namespace moddata
