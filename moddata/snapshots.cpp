#include "snapshots.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <sstream>
#include <system_error>
#include <utility>

#include "block_file.h"
#include "sha256.h"
#include "system_reason.h"
#include "whole_file.h"

namespace moddata {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kManifestName = "manifest.txt";
constexpr std::string_view kManifestHeader = "vantorra-panel snapshot 1";
constexpr std::string_view kPartialPrefix = ".partial-";
constexpr std::string_view kResetCommand = "Reset";

// "20261216T114830.123Z": sorts as time does.
std::string UtcStamp(std::chrono::system_clock::time_point when) {
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count();
  const std::time_t seconds = static_cast<std::time_t>(millis / 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[64];
  std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d%02d.%03dZ", utc.tm_year + 1900,
                utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                static_cast<int>(millis % 1000));
  return text;
}

std::string Reason(const std::error_code& error) {
  return SystemReason(error.value());
}

// Written whole and flushed to the disk (whole_file.h), so a snapshot renamed
// into place holds its files whole.
void Write(const fs::path& file, std::string_view bytes) {
  if (const FileChange written = WriteWholeFile(file, bytes); !written.done()) {
    throw SnapshotError("cannot write " + file.string() + ": " + written.reason());
  }
}

// A mod file as a snapshot keeps it, its bytes into `bytes` when it has them.
// Throws SnapshotError for a file that opens but fails to read.
SnapshotFile KeepModFile(const ModFolder& game, const std::string& modPath, std::string& bytes) {
  using enum SnapshotFile::State;
  const fs::path path = game.Resolve(modPath);
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(path, ec))) return {modPath, Absent, 0, {}};
  WholeFile file = ReadWholeFile(path);
  // One that opens but does not read to its end is no copy: the command could
  // still change it.
  if (file.readFailed) throw SnapshotError("cannot copy " + path.string() + ": " + file.failure);
  if (!file.bytes) return {modPath, Unread, 0, {}};
  bytes = std::move(*file.bytes);
  return {modPath, Kept, bytes.size(), Sha256Of(bytes)};
}

std::string Manifest(const Snapshot& snapshot) {
  std::string text = std::string(kManifestHeader) + "\ncommand " + snapshot.command + "\n";
  for (const SnapshotFile& file : snapshot.files) {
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
  return text;
}

std::optional<Snapshot> ReadManifest(const fs::path& folder) {
  const WholeFile manifest = ReadWholeFile(folder / kManifestName);
  if (!manifest.bytes) return std::nullopt;
  std::istringstream in(*manifest.bytes);
  std::string line;
  if (!std::getline(in, line) || line != kManifestHeader) return std::nullopt;
  Snapshot snapshot{folder.filename().string(), {}, {}};
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string kind;
    fields >> kind;
    fields >> std::ws;
    if (kind == "command") {
      std::getline(fields, snapshot.command);
    } else if (kind == "file") {
      SnapshotFile file{{}, SnapshotFile::State::Kept, 0, {}};
      fields >> file.size >> file.sha256 >> std::ws;
      std::getline(fields, file.modPath);
      snapshot.files.push_back(std::move(file));
    } else if (kind == "absent" || kind == "unread") {
      SnapshotFile file{
          {}, kind == "absent" ? SnapshotFile::State::Absent : SnapshotFile::State::Unread, 0, {}};
      std::getline(fields, file.modPath);
      snapshot.files.push_back(std::move(file));
    } else {
      return std::nullopt;
    }
  }
  return snapshot;
}

// Where a snapshot keeps the copy of its i-th file.
fs::path CopyOf(const fs::path& snapshotFolder, std::size_t i) {
  return snapshotFolder / ("file-" + std::to_string(i));
}

// `base`, or with a number after it when a snapshot of the store has that id
// (two in the same millisecond).
std::string FreeId(const fs::path& store, const std::string& base) {
  std::string id = base;
  std::error_code ec;
  for (int n = 2; fs::exists(store / id, ec); ++n) id = base + "-" + std::to_string(n);
  return id;
}

// The store's index: each whole snapshot's id and bytes, oldest first, so that
// keeping the bounds reads one small file, not every snapshot.
constexpr std::string_view kIndexName = "index.txt";
constexpr std::string_view kIndexHeader = "vantorra-panel snapshot index 1";

struct IndexEntry {
  std::string id;
  std::uint64_t bytes = 0;
};

// The command a snapshot id names: "<time>-<command>" or "<time>-<command>-<n>".
std::string_view CommandOf(std::string_view id) {
  const std::size_t start = id.find('-');
  if (start == std::string_view::npos) return {};
  std::string_view command = id.substr(start + 1);
  if (const std::size_t dash = command.rfind('-');
      dash != std::string_view::npos &&
      command.find_first_not_of("0123456789", dash + 1) == std::string_view::npos) {
    command = command.substr(0, dash);
  }
  return command;
}

std::uint64_t BytesOf(const fs::path& folder) {
  std::uint64_t total = 0;
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
    if (entry.is_regular_file(ec)) total += entry.file_size(ec);
  }
  return total;
}

std::optional<std::vector<IndexEntry>> ReadIndex(const fs::path& store) {
  const WholeFile index = ReadWholeFile(store / kIndexName);
  if (!index.bytes) return std::nullopt;
  std::istringstream in(*index.bytes);
  std::string line;
  if (!std::getline(in, line) || line != kIndexHeader) return std::nullopt;
  std::vector<IndexEntry> entries;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    IndexEntry entry;
    if (!(fields >> entry.id >> entry.bytes)) return std::nullopt;
    entries.push_back(std::move(entry));
  }
  return entries;
}

// Replaced whole, so a reader never sees half an index.
void WriteIndex(const fs::path& store, const std::vector<IndexEntry>& entries) {
  std::string text = std::string(kIndexHeader) + "\n";
  for (const IndexEntry& entry : entries) {
    text += entry.id + " " + std::to_string(entry.bytes) + "\n";
  }
  Write(store / kIndexName, text);
}

}  // namespace

SnapshotStore::SnapshotStore(fs::path folder, SnapshotBounds bounds)
    : folder_(std::move(folder)), bounds_(bounds) {}

SnapshotStore SnapshotStore::ForGameFolder(const fs::path& gameFolder) {
  fs::path dataHome;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg == '/') {
    dataHome = xdg;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/') {
    dataHome = fs::path(home) / ".local" / "share";
  } else {
    throw SnapshotError("neither XDG_DATA_HOME nor HOME names a folder to keep it in");
  }
  const fs::path stores = dataHome / "vantorra-panel" / "snapshots";
  // The folder's name and a digest of its path, without a last "/".
  const auto storeOf = [&stores](fs::path path) {
    if (!path.has_filename() && path.has_relative_path()) path = path.parent_path();
    const std::string name = path.has_filename() ? path.filename().string() : "root";
    return stores / (name + "-" + Sha256Of(path.string()).substr(0, 16));
  };
  std::error_code ec;
  const fs::path absolute = fs::absolute(gameFolder, ec);
  const fs::path spelt = absolute.lexically_normal();
  // Named by the folder itself, links resolved, so that every spelling of it
  // (a link to it, "a/../b") keeps its snapshots in one store. Resolved before
  // any ".." is taken away: after a link, ".." is the parent of its target.
  fs::path canonical = fs::weakly_canonical(absolute, ec);
  if (ec) canonical = spelt;
  SnapshotStore store(storeOf(canonical));
  // Stores were once named by the path as spelt, so a link to the game folder
  // had a store of its own, which the folder's own store takes in.
  store.TakeInSnapshotsOf(storeOf(spelt));
  return store;
}

void SnapshotStore::TakeInSnapshotsOf(const fs::path& other) {
  std::error_code ec;
  if (other == folder_ || !fs::is_directory(other, ec)) return;
  const std::vector<Snapshot> moving = SnapshotStore(other).List();
  if (!moving.empty()) {
    fs::create_directories(folder_, ec);
    if (ec) throw SnapshotError("cannot create " + folder_.string() + ": " + Reason(ec));
    // The index is made anew from the snapshots at the next Take; gone before
    // any move, so that a move cut short leaves no index that misses one.
    if (!fs::remove(folder_ / kIndexName, ec) && ec) {
      throw SnapshotError("cannot remove " + (folder_ / kIndexName).string() + ": " + Reason(ec));
    }
  }
  // Each whole snapshot is renamed, so at every moment it is whole in one of
  // the two stores and listed there: a failure loses none, and the next call
  // moves the rest.
  for (const Snapshot& snapshot : moving) {
    const fs::path from = other / snapshot.id;
    const std::string stamp = snapshot.id.substr(0, snapshot.id.find('-'));
    const fs::path to = folder_ / FreeId(folder_, stamp + "-" + snapshot.command);
    fs::rename(from, to, ec);
    std::error_code gone;
    // Not there any more: another program took it in meanwhile.
    if (ec && fs::exists(from, gone)) {
      throw SnapshotError("cannot move " + from.string() + " to " + to.string() + ": " +
                          Reason(ec));
    }
  }
  // What else is left there (a snapshot cut short, one whose manifest does not
  // read) is not deleted; the other store then stays.
  fs::remove(other / kIndexName, ec);
  fs::remove(other, ec);
}

Snapshot SnapshotStore::Take(const ModFolder& game, std::string_view command,
                             std::span<const std::string> modPaths,
                             std::chrono::system_clock::time_point when) {
  Snapshot snapshot{UtcStamp(when) + "-" + std::string(command), std::string(command), {}};
  std::error_code ec;
  fs::create_directories(folder_, ec);
  if (ec) throw SnapshotError("cannot create " + folder_.string() + ": " + Reason(ec));
  const fs::path partial = folder_ / (std::string(kPartialPrefix) + snapshot.id);
  fs::remove_all(partial, ec);
  if (!fs::create_directory(partial, ec)) {
    throw SnapshotError("cannot create " + partial.string() + ": " + Reason(ec));
  }
  try {
    for (std::size_t i = 0; i < modPaths.size(); ++i) {
      std::string bytes;
      snapshot.files.push_back(KeepModFile(game, modPaths[i], bytes));
      if (snapshot.files.back().state == SnapshotFile::State::Kept) {
        Write(CopyOf(partial, i), bytes);
      }
    }
    Write(partial / kManifestName, Manifest(snapshot));
    snapshot.id = FreeId(folder_, snapshot.id);
    const fs::path whole = folder_ / snapshot.id;
    fs::rename(partial, whole, ec);
    if (ec) throw SnapshotError("cannot name " + whole.string() + ": " + Reason(ec));
  } catch (...) {
    fs::remove_all(partial, ec);
    throw;
  }
  KeepWithinBounds(snapshot.id, BytesOf(folder_ / snapshot.id));
  return snapshot;
}

std::vector<Snapshot> SnapshotStore::List() const {
  std::vector<Snapshot> snapshots;
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder_, ec)) {
    if (!entry.is_directory(ec) || entry.path().filename().string().starts_with('.')) continue;
    if (std::optional<Snapshot> snapshot = ReadManifest(entry.path())) {
      snapshots.push_back(std::move(*snapshot));
    }
  }
  std::ranges::sort(snapshots, {}, &Snapshot::id);
  return snapshots;
}

void SnapshotStore::Restore(const ModFolder& game, std::string_view id,
                            std::chrono::system_clock::time_point when) {
  const std::vector<Snapshot> snapshots = List();
  const auto found = std::ranges::find(snapshots, id, &Snapshot::id);
  if (found == snapshots.end()) throw SnapshotError("there is no snapshot " + std::string(id));
  const fs::path folder = folder_ / found->id;
  std::vector<std::optional<std::string>> contents;
  std::vector<std::string> paths;
  for (std::size_t i = 0; i < found->files.size(); ++i) {
    const SnapshotFile& file = found->files[i];
    if (file.state == SnapshotFile::State::Unread) continue;
    paths.push_back(file.modPath);
    if (file.state == SnapshotFile::State::Absent) {
      contents.emplace_back();
      continue;
    }
    WholeFile copy = ReadWholeFile(CopyOf(folder, i));
    if (!copy.bytes) {
      throw SnapshotError("cannot read " + CopyOf(folder, i).string() + ": " + copy.failure);
    }
    std::string& bytes = *copy.bytes;
    if (bytes.size() != file.size || Sha256Of(bytes) != file.sha256) {
      throw SnapshotError("the copy of " + file.modPath + " in snapshot " + found->id +
                          " is damaged");
    }
    contents.emplace_back(std::move(bytes));
  }
  Take(game, "Restore", paths, when);
  for (std::size_t i = 0; i < contents.size(); ++i) {
    const FileChange change =
        contents[i] ? ReplaceModFile(game, paths[i], *contents[i]) : DeleteModFile(game, paths[i]);
    std::error_code ec;
    const bool gone = !contents[i] && !fs::exists(fs::symlink_status(game.Resolve(paths[i]), ec));
    if (!change.done() && !gone) {
      throw SnapshotError("cannot put back " + game.Resolve(paths[i]).string() + ": " +
                          change.reason());
    }
  }
}

void SnapshotStore::KeepWithinBounds(const std::string& newest, std::uint64_t newestBytes) {
  std::optional<std::vector<IndexEntry>> index = ReadIndex(folder_);
  if (index) {
    index->push_back({newest, newestBytes});
  } else {
    // No index yet: made anew from the snapshots. (One renamed just before a
    // crash stays out of an index that exists: listed and restorable, but not
    // counted against the bounds.)
    index.emplace();
    for (const Snapshot& snapshot : List()) {
      index->push_back({snapshot.id, BytesOf(folder_ / snapshot.id)});
    }
  }
  std::ranges::sort(*index, {}, &IndexEntry::id);
  std::uint64_t total = 0;
  for (const IndexEntry& entry : *index) total += entry.bytes;
  std::vector<IndexEntry> kept;
  std::size_t count = index->size();
  for (std::size_t i = 0; i < index->size(); ++i) {
    const IndexEntry& entry = (*index)[i];
    const bool withinBounds = count <= bounds_.snapshots && total <= bounds_.bytes;
    const bool recentReset =
        CommandOf(entry.id) == kResetCommand && index->size() - i <= bounds_.resetsKeptAmong;
    // The one just taken always stays, even when the clock was set back.
    if (withinBounds || recentReset || entry.id == newest) {
      kept.push_back(entry);
      continue;
    }
    std::error_code ec;
    fs::remove_all(folder_ / entry.id, ec);
    --count;
    total -= entry.bytes;
  }
  WriteIndex(folder_, kept);
}

}  // namespace moddata
