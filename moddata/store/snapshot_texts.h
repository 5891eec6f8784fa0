#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace moddata {

// The two small texts of a snapshot store, written and read here only:
// - each snapshot's manifest.txt:
//     vantorra-panel snapshot 1
//     command <command>
//     file <size> <sha256> <mod path>     one line a file: kept,
//     absent <mod path>                   did not exist,
//     unread <mod path>                   or could not be read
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

struct ManifestRead {
  std::string command;
  std::vector<SnapshotFile> files;
  // Why the manifest cannot be trusted, empty when it can; then `command` and
  // `files` are empty. The line it concerns (from 1), or 0 for the whole text.
  std::string damage;
  std::size_t damagedLine = 0;
};

std::string ManifestText(std::string_view command, std::span<const SnapshotFile> files);

// A manifest is whole only when every line is one the writer writes: the
// header, a command of letters, then at least one file line, each naming a mod
// file (mod_files.h) once, with a size in plain digits and a SHA-256 in lower-case hex.
// Anything else, CR LF line ends and a last line without its end included,
// makes it damaged.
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
