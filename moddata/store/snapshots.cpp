#include "snapshots.h"

#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "moddata/files/block_file.h"
#include "moddata/files/disk_steps.h"
#include "moddata/files/file_handle.h"
#include "moddata/files/system_reason.h"
#include "moddata/files/whole_file.h"
#include "panel_data.h"
#include "put_back.h"
#include "race_scope.h"
#include "sha256.h"
#include "snapshot_id.h"
#include "store_folder.h"

namespace moddata {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kManifestName = "manifest.txt";

std::string Reason(const std::error_code& error) {
  return SystemReason(error.value());
}

// The files as a snapshot keeps them, with the bytes of each one kept.
struct KeptFiles {
  std::vector<SnapshotFile> files;
  std::vector<std::string> bytes;  // one for each file, empty unless kept
};

// A file that does not open is noted and left to the command, which meets it
// as it is. One that opens but does not read to its end throws SnapshotError:
// the command could still change it.
KeptFiles Keep(const ModFolder& game, std::span<const std::string> modPaths) {
  using enum SnapshotFile::State;
  KeptFiles kept;
  for (const std::string& modPath : modPaths) {
    const fs::path path = game.Resolve(modPath);
    std::string& bytes = kept.bytes.emplace_back();
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(path, ec))) {
      kept.files.push_back({modPath, Absent, 0, {}});
      continue;
    }
    WholeFile file = ReadWholeFile(path);
    if (file.readFailed) throw SnapshotError("cannot copy " + path.string() + ": " + file.failure);
    if (!file.bytes) {
      kept.files.push_back({modPath, Unread, 0, {}});
      continue;
    }
    bytes = std::move(*file.bytes);
    kept.files.push_back({modPath, Kept, bytes.size(), Sha256Of(bytes)});
  }
  return kept;
}

// A snapshot is never written that its reader would take for damaged.
void CheckHoldable(std::string_view command, std::span<const std::string> modPaths) {
  std::vector<SnapshotFile> files;
  for (const std::string& modPath : modPaths) {
    files.push_back({modPath, SnapshotFile::State::Absent, 0, {}});
  }
  if (const ManifestRead read = ParseManifest(ManifestText(command, files)); !read.damage.empty()) {
    throw std::invalid_argument("no snapshot can hold " + std::string(command) + ": " +
                                read.damage);
  }
}

// Where a snapshot keeps the copy of its i-th file.
fs::path CopyOf(const fs::path& snapshotFolder, std::size_t i) {
  return snapshotFolder / ("file-" + std::to_string(i));
}

// `id`, or with a number after it when the store has that name (two of the
// same command in the same millisecond). Asked under the store's lock, so no
// other writer takes the name before it is used.
SnapshotId FreeId(const fs::path& store, SnapshotId id) {
  std::error_code ec;
  while (fs::exists(fs::symlink_status(store / id.Text(), ec))) ++id.number;
  return id;
}

// Written into a folder of a name no other process uses, renamed to its id
// when whole.
Snapshot WriteSnapshot(const fs::path& store, std::string_view command, const KeptFiles& kept,
                       std::chrono::system_clock::time_point when,
                       const std::optional<KeptRace>& race) {
  const SnapshotId wanted{UtcStamp(when), std::string(command), 1};
  std::string name = (store / (std::string(kPartialPrefix) + wanted.Text() + "-XXXXXX")).string();
  if (::mkdtemp(name.data()) == nullptr) {
    throw SnapshotError("cannot create " + name + ": " + SystemReason(errno));
  }
  const fs::path partial = name;
  try {
    for (std::size_t i = 0; i < kept.files.size(); ++i) {
      if (kept.files[i].state == SnapshotFile::State::Kept) {
        WriteStoreFile(CopyOf(partial, i), kept.bytes[i]);
      }
    }
    WriteStoreFile(partial / kManifestName, ManifestText(command, kept.files, race));
    // The copies' names, before the folder is named: once named, it is whole.
    if (const IoError synced = SyncFolder(partial); synced.failed()) {
      throw SnapshotError("cannot write " + partial.string() + ": " + synced.Reason());
    }
    const std::string id = FreeId(store, wanted).Text();
    std::error_code ec(BeforeDiskStep(DiskStep::Rename), std::generic_category());
    if (!ec) fs::rename(partial, store / id, ec);
    // Synced, or a power cut could take back a snapshot the command relies on.
    if (!ec) ec = std::error_code(SyncFolder(store).number(), std::generic_category());
    if (ec) throw SnapshotError("cannot name " + (store / id).string() + ": " + Reason(ec));
    return {id, wanted.command, kept.files, {}, race};
  } catch (...) {
    (void)RemoveStoreFolder(partial);
    throw;
  }
}

// The snapshot in `folder`, or why it cannot be trusted.
Snapshot ReadSnapshot(const fs::path& folder, const SnapshotId& id) {
  Snapshot snapshot{id.Text(), id.command, {}, {}};
  const fs::path manifest = folder / kManifestName;
  const WholeFile text = ReadStoreFile(manifest, kStoreTextMostBytes);
  if (!text.bytes) {
    snapshot.damaged = manifest.string() + ": " + text.failure;
    return snapshot;
  }
  ManifestRead read = ParseManifest(*text.bytes);
  if (!read.damage.empty()) {
    const std::string line =
        read.damagedLine > 0 ? " line " + std::to_string(read.damagedLine) : std::string();
    snapshot.damaged = manifest.string() + line + ": " + read.damage;
    return snapshot;
  }
  snapshot.files = std::move(read.files);
  snapshot.race = read.race;
  return snapshot;
}

// The files of a whole snapshot in `folder` as a restore puts them back, each
// copy read no further than its manifest's size and checked by its digest; or
// why a copy cannot be put back.
struct CopiesRead {
  std::vector<KeptFileBytes> files;
  std::string damage;  // "<copy>, the copy of <mod path>: <why>"
};

CopiesRead ReadCopies(const fs::path& folder, const Snapshot& snapshot) {
  CopiesRead read;
  for (std::size_t i = 0; i < snapshot.files.size(); ++i) {
    const SnapshotFile& file = snapshot.files[i];
    if (file.state == SnapshotFile::State::Unread) continue;
    if (file.state == SnapshotFile::State::Absent) {
      read.files.push_back({file.modPath, std::nullopt, {}, {}});
      continue;
    }
    const fs::path path = CopyOf(folder, i);
    const std::string copy = path.string() + ", the copy of " + file.modPath + ": ";
    WholeFile bytes = ReadStoreFile(path, file.size);
    if (!bytes.bytes) return {{}, copy + bytes.failure};
    if (bytes.bytes->size() != file.size) {
      return {{},
              copy + "it holds " + std::to_string(bytes.bytes->size()) + " bytes, not the " +
                  std::to_string(file.size) + " its manifest gives"};
    }
    if (Sha256Of(*bytes.bytes) != file.sha256) {
      return {{}, copy + "its SHA-256 is not the one its manifest gives"};
    }
    read.files.push_back({file.modPath, std::move(bytes.bytes), {}, {}});
  }
  return read;
}

// The store's snapshots, oldest first, with their copies checked when asked.
std::vector<Snapshot> ListIn(const fs::path& store, bool checkCopies) {
  std::vector<Snapshot> snapshots;
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(store, ec)) {
    if (KindOf(entry) != StoreEntry::Snapshot) continue;
    Snapshot snapshot =
        ReadSnapshot(entry.path(), *ParseSnapshotId(entry.path().filename().string()));
    if (checkCopies && snapshot.damaged.empty()) {
      if (std::string damage = ReadCopies(entry.path(), snapshot).damage; !damage.empty()) {
        snapshot.damaged = std::move(damage);
        snapshot.files.clear();
        snapshot.race.reset();
      }
    }
    // Gone while read: a writer pruned it.
    std::error_code gone;
    if (!snapshot.damaged.empty() && !fs::exists(fs::symlink_status(entry.path(), gone))) continue;
    snapshots.push_back(std::move(snapshot));
  }
  std::ranges::sort(snapshots, {}, &Snapshot::id);
  return snapshots;
}

// The snapshot named `id`. Throws SnapshotError for an id of no snapshot of
// the store, a link in its place included.
Snapshot FindSnapshot(const fs::path& store, std::string_view id) {
  const std::optional<SnapshotId> parsed = ParseSnapshotId(id);
  if (!parsed) throw SnapshotError("there is no snapshot " + std::string(id));
  std::error_code ec;
  const fs::directory_entry entry(store / parsed->Text(), ec);
  if (KindOf(entry) == StoreEntry::Snapshot) return ReadSnapshot(entry.path(), *parsed);
  if (entry.is_symlink(ec)) {
    throw SnapshotError(entry.path().string() + " is a symbolic link, which no snapshot is");
  }
  throw SnapshotError("there is no snapshot " + std::string(id));
}

// The files as `kept` holds them, for a put-back; those it could not read
// are left alone.
// The files as `kept` holds them, for a put-back, each in the ranges `like`
// puts back of it (kept in the same order); those it could not read are left
// alone.
std::vector<KeptFileBytes> AsWanted(const KeptFiles& kept, std::span<const KeptFileBytes> like) {
  std::vector<KeptFileBytes> wanted;
  for (std::size_t i = 0; i < kept.files.size(); ++i) {
    const SnapshotFile& file = kept.files[i];
    if (file.state == SnapshotFile::State::Unread) continue;
    std::optional<std::string> bytes;
    if (file.state == SnapshotFile::State::Kept) bytes = kept.bytes[i];
    if (!like[i].ranges.empty() && !bytes) bytes.emplace();
    wanted.push_back({file.modPath, std::move(bytes), like[i].ranges, like[i].partName});
  }
  return wanted;
}

}  // namespace

SnapshotStore::SnapshotStore(fs::path folder, SnapshotBounds bounds)
    : folder_(std::move(folder)), bounds_(bounds) {}

SnapshotStore SnapshotStore::ForGameFolder(const fs::path& gameFolder) {
  std::error_code ec;
  const fs::path spelt = fs::absolute(gameFolder, ec).lexically_normal();
  // Named by the folder itself, so that every spelling of it (a link to it,
  // "a/../b") keeps its snapshots in one store.
  SnapshotStore store(PanelDataPath("snapshots", CanonicalFolder(gameFolder)));
  // Stores were once named by the path as spelt, so a link to the game folder
  // had a store of its own, which the folder's own store takes in.
  store.TakeInSnapshotsOf(PanelDataPath("snapshots", spelt));
  return store;
}

void SnapshotStore::TakeInSnapshotsOf(const fs::path& other) {
  std::error_code ec;
  if (other == folder_ || !fs::is_directory(fs::symlink_status(other, ec))) return;
  std::vector<Snapshot> moving = SnapshotStore(other).List();
  // What else is there (a snapshot cut short, a damaged one, anything not a
  // snapshot) is not moved, nor deleted; the other store then stays.
  std::erase_if(moving, [](const Snapshot& snapshot) { return !snapshot.damaged.empty(); });
  if (!moving.empty()) {
    const StoreLock held = Lock();
    // Each whole snapshot is renamed, so at every moment it is whole in one of
    // the two stores and listed there: a failure loses none, and the next call
    // moves the rest. The next write to the store counts them.
    for (const Snapshot& snapshot : moving) {
      const fs::path from = other / snapshot.id;
      SnapshotId id = *ParseSnapshotId(snapshot.id);
      id.number = 1;
      const fs::path to = folder_ / FreeId(folder_, id).Text();
      ec = std::error_code(BeforeDiskStep(DiskStep::Rename), std::generic_category());
      if (!ec) fs::rename(from, to, ec);
      if (!ec) (void)SyncFolder(folder_);
      std::error_code gone;
      // Not there any more: another program took it in meanwhile.
      if (ec && fs::exists(fs::symlink_status(from, gone))) {
        throw SnapshotError("cannot move " + from.string() + " to " + to.string() + ": " +
                            Reason(ec));
      }
    }
  }
  // No writer uses a store of that name any more: its index and lock go with it.
  fs::remove(other / kIndexName, ec);
  fs::remove(other / kLockName, ec);
  fs::remove(other, ec);
}

void SnapshotStore::CheckHeld(const StoreLock& held) const {
  if (held.store() != folder_) {
    throw std::invalid_argument("the lock of " + held.store().string() + " held for " +
                                folder_.string());
  }
}

Snapshot SnapshotStore::Take(const ModFolder& game, std::string_view command,
                             std::span<const std::string> modPaths,
                             std::chrono::system_clock::time_point when) {
  return Take(Lock(), game, command, modPaths, when);
}

Snapshot SnapshotStore::Take(const StoreLock& held, const ModFolder& game, std::string_view command,
                             std::span<const std::string> modPaths,
                             std::chrono::system_clock::time_point when) {
  return Take(held, game, command, modPaths, std::nullopt, when);
}

Snapshot SnapshotStore::Take(const StoreLock& held, const ModFolder& game, std::string_view command,
                             std::span<const std::string> modPaths,
                             const std::optional<KeptRace>& race,
                             std::chrono::system_clock::time_point when) {
  CheckHeld(held);
  CheckHoldable(command, modPaths);
  const Snapshot taken = WriteSnapshot(folder_, command, Keep(game, modPaths), when, race);
  KeepWithinBounds(held, bounds_, std::array{taken.id});
  return taken;
}

std::vector<Snapshot> SnapshotStore::List() const {
  return ListIn(folder_, false);
}

std::vector<Snapshot> SnapshotStore::ListChecked() const {
  return ListIn(folder_, true);
}

std::string SnapshotStore::IdOf(std::string_view typed) const {
  // The names alone answer it: no manifest is read, damaged snapshots are
  // named as any other.
  std::vector<std::string> ids;  // oldest first
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder_, ec)) {
    if (KindOf(entry) == StoreEntry::Snapshot) ids.push_back(entry.path().filename().string());
  }
  std::ranges::sort(ids);
  const auto missing = [typed] {
    return SnapshotError("there is no snapshot " + std::string(typed));
  };
  if (typed == "last" || typed.starts_with("last~")) {
    std::size_t back = 0;
    if (typed != "last") {
      const std::string_view count = typed.substr(5);
      if (count.empty() || count.size() > 6 ||
          count.find_first_not_of("0123456789") != std::string_view::npos) {
        throw missing();
      }
      back = std::stoul(std::string(count));
    }
    if (back >= ids.size()) throw missing();
    return ids[ids.size() - 1 - back];
  }
  std::vector<std::string> matching;
  for (const std::string& id : ids) {
    if (id == typed) return id;
    if (!typed.empty() && id.starts_with(typed)) matching.push_back(id);
  }
  if (matching.size() == 1) return matching.front();
  // A whole id of no listed snapshot: the look at it then tells why (a link in
  // its place, or nothing there).
  if (matching.empty() && ParseSnapshotId(typed)) return std::string(typed);
  if (matching.empty()) throw missing();
  std::string candidates;
  for (std::size_t i = 0; i < matching.size(); ++i) {
    if (i > 0) candidates += i + 1 == matching.size() ? " or " : ", ";
    candidates += matching[i];
  }
  throw SnapshotError("snapshot " + std::string(typed) + " is ambiguous: it may be " + candidates);
}

std::vector<KeptFileBytes> SnapshotStore::FilesKept(std::string_view id) const {
  const Snapshot found = FindSnapshot(folder_, id);
  CopiesRead read;
  if (found.damaged.empty()) read = ReadCopies(folder_ / found.id, found);
  const std::string& damage = found.damaged.empty() ? read.damage : found.damaged;
  if (!damage.empty()) throw SnapshotError("snapshot " + found.id + " is damaged: " + damage);
  return std::move(read.files);
}

std::vector<KeptFileBytes> SnapshotStore::FilesToRestore(const ModFolder& game, std::string_view id,
                                                         RestoreScope scope) const {
  std::vector<KeptFileBytes> kept = FilesKept(id);
  if (kept.empty()) {
    throw SnapshotError("snapshot " + std::string(id) +
                        " holds no file to put back: none could be read when it was taken");
  }
  if (scope == RestoreScope::OfItsCommand) {
    if (const std::optional<KeptRace> race = FindSnapshot(folder_, id).race) {
      kept = ScopedToRace(game, *race, std::move(kept));
    }
  }
  return FilesThatDiffer(game, std::move(kept));
}

std::vector<KeptFileBytes> SnapshotStore::Restore(const ModFolder& game, std::string_view id,
                                                  std::chrono::system_clock::time_point when,
                                                  RestoreScope scope) {
  return Restore(Lock(), game, id, when, scope);
}

std::vector<KeptFileBytes> SnapshotStore::Restore(const StoreLock& held, const ModFolder& game,
                                                  std::string_view id,
                                                  std::chrono::system_clock::time_point when,
                                                  RestoreScope scope) {
  CheckHeld(held);
  // Every copy is read and checked before any file changes; a file already as
  // the snapshot keeps it needs nothing, even where it cannot be written.
  std::vector<KeptFileBytes> changing = FilesToRestore(game, id, scope);
  const std::optional<KeptRace> race =
      scope == RestoreScope::OfItsCommand ? FindSnapshot(folder_, id).race : std::nullopt;
  if (changing.empty()) return {};
  std::vector<std::string> paths;
  for (const KeptFileBytes& file : changing) paths.push_back(file.modPath);
  // What the restore replaces, kept first; a file that cannot be kept could not
  // be put back if the restore stopped half way.
  const KeptFiles before = Keep(game, paths);
  for (const SnapshotFile& file : before.files) {
    if (file.state == SnapshotFile::State::Unread) {
      throw SnapshotError("cannot read " + game.Resolve(file.modPath).string() +
                          " to keep it first; nothing was changed");
    }
  }
  const Snapshot kept = [&] {
    try {
      return WriteSnapshot(folder_, "Restore", before, when, race);
    } catch (const SnapshotError& error) {
      throw SnapshotError(std::string(error.what()) + "; nothing was changed");
    }
  }();
  const PutBackReport report = PutBackFiles(game, changing);
  if (!report.whole()) {
    const FileLeftNew& first = report.leftNew.front();
    const std::string failure =
        "cannot put back " + game.Resolve(first.modPath).string() + ": " + first.reason + "; ";
    const PutBackReport undone = PutBackFiles(game, AsWanted(before, changing));
    if (undone.whole()) {
      (void)RemoveStoreFolder(folder_ / kept.id);
      throw SnapshotError(failure + "nothing was changed");
    }
    throw SnapshotError(failure + "the files it wrote went back as they were but " +
                        FilesLeftNewText(game, undone.leftNew) + ": snapshot " + kept.id +
                        " keeps them as they were; " + RecoveryText(undone.leftNew, kept.id));
  }
  KeepWithinBounds(held, bounds_, std::array{kept.id, std::string(id)});
  return changing;
}

PutBackReport SnapshotStore::PutBack(const StoreLock& held, const ModFolder& game,
                                     std::string_view id) const {
  CheckHeld(held);
  std::vector<KeptFileBytes> kept = FilesKept(id);
  // A race command's own put-back keeps to its race too: what the game wrote
  // for the others while it ran stays.
  if (const std::optional<KeptRace> race = FindSnapshot(folder_, id).race) {
    kept = ScopedToRace(game, *race, std::move(kept));
  }
  return PutBackFiles(game, kept);
}

}  // namespace moddata
