#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "command.h"
#include "game_access.h"
#include "moddata/races/race_files.h"
#include "moddata/store/race_scope.h"
#include "moddata/store/snapshot_id.h"
#include "moddata/store/snapshots.h"
#include "output.h"

namespace cli {
namespace {

using moddata::SnapshotFile;

const QCommandLineOption kRestoreWhole(QStringLiteral("whole"),
                                       QStringLiteral("Put every file the snapshot kept back "
                                                      "whole, not only its race's part."));
const QCommandLineOption kRestoreForce(QStringLiteral("force"),
                                       QStringLiteral("Restore a race changed again since."));
const QCommandLineOption kRestoreDryRun(QStringLiteral("dry-run"),
                                        QStringLiteral("Only list what would be put back."));

std::size_t Counted(const moddata::Snapshot& snapshot, SnapshotFile::State state) {
  return static_cast<std::size_t>(
      std::count_if(snapshot.files.begin(), snapshot.files.end(),
                    [state](const SnapshotFile& file) { return file.state == state; }));
}

// The races whose files a snapshot keeps, as Save and import take them:
// "north 7", "south 2, south 3".
std::vector<std::string> RacesOf(const moddata::Snapshot& snapshot) {
  std::vector<std::string> races;
  for (const moddata::RaceSet set : {moddata::RaceSet::North, moddata::RaceSet::South}) {
    for (int k = 0; k < moddata::kRacesPerSet; ++k) {
      const std::string file = moddata::RaceFilePaths(set, k)[0];
      if (std::any_of(snapshot.files.begin(), snapshot.files.end(),
                      [&](const SnapshotFile& kept) { return kept.modPath == file; })) {
        races.push_back(std::string(SetWord(set)) + " " + std::to_string(k + 1));
      }
    }
  }
  return races;
}

// When a snapshot was taken, in the user's time: its id names it in UTC.
std::string LocalTimeOf(const moddata::Snapshot& snapshot) {
  return moddata::LocalTimeOfStamp(snapshot.id);
}

QJsonObject SnapshotJson(const moddata::Snapshot& snapshot) {
  QJsonArray files;
  for (const SnapshotFile& file : snapshot.files) {
    QJsonObject entry{{"path", QString::fromStdString(file.modPath)}};
    switch (file.state) {
      case SnapshotFile::State::Kept:
        entry.insert("state", "kept");
        entry.insert("size", static_cast<qint64>(file.size));
        entry.insert("sha256", QString::fromStdString(file.sha256));
        break;
      case SnapshotFile::State::Absent:
        entry.insert("state", "absent");
        break;
      case SnapshotFile::State::Unread:
        entry.insert("state", "unread");
        break;
    }
    files.append(entry);
  }
  QJsonArray races;
  for (const std::string& race : RacesOf(snapshot)) races.append(QString::fromStdString(race));
  QJsonObject object{{"id", QString::fromStdString(snapshot.id)},
                     {"localTime", QString::fromStdString(LocalTimeOf(snapshot))},
                     {"command", QString::fromStdString(snapshot.command)},
                     {"races", races},
                     {"files", files}};
  if (!snapshot.damaged.empty()) object.insert("damaged", QString::fromStdString(snapshot.damaged));
  return object;
}

// A race's snapshot restored over a later change of the race would take that
// change back unasked: refused without --force, naming the later command.
void RefuseRaceChangedSince(const moddata::SnapshotStore& store, const std::string& id) {
  const std::vector<moddata::Snapshot> snapshots = store.List();
  const auto restored = std::find_if(snapshots.begin(), snapshots.end(),
                                     [&](const moddata::Snapshot& s) { return s.id == id; });
  if (restored == snapshots.end() || !restored->race) return;
  for (auto later = restored + 1; later != snapshots.end(); ++later) {
    if (!later->damaged.empty() || !moddata::TouchesRace(*later, *restored->race)) continue;
    throw CommandFailure("cannot restore: " + moddata::RaceWords(*restored->race) +
                         " was changed again after this snapshot: " + later->command + " at " +
                         LocalTimeOf(*later) + " (--force restores it all the same)");
  }
}

}  // namespace

int RunSnapshots(const Invocation& call) {
  const GameAccess game(call.gameFolder, moddata::FolderUse::LookOnly, ModCheck::Skipped);
  // Checked as a restore checks them: one listed whole is one restore takes.
  const std::vector<moddata::Snapshot> snapshots =
      moddata::SnapshotStore::ForGameFolder(game.folder().root()).ListChecked();
  if (call.json) {
    QJsonArray list;
    for (const moddata::Snapshot& snapshot : snapshots) list.append(SnapshotJson(snapshot));
    PrintJson(call.out, list);
    return 0;
  }
  if (snapshots.empty()) {
    call.out << "No snapshots of " << game.folder().root().string() << "\n";
    return 0;
  }
  // The newest last, nearest the prompt.
  for (const moddata::Snapshot& snapshot : snapshots) {
    call.out << snapshot.id << "  " << LocalTimeOf(snapshot) << "  " << snapshot.command;
    std::string races;
    for (const std::string& race : RacesOf(snapshot)) races += (races.empty() ? "" : ", ") + race;
    call.out << (races.empty() ? "" : " " + races) << "  ";
    if (!snapshot.damaged.empty()) {
      call.out << "damaged: " << snapshot.damaged << "\n";
      continue;
    }
    call.out << Counted(snapshot, SnapshotFile::State::Kept) << " kept, "
             << Counted(snapshot, SnapshotFile::State::Absent) << " absent\n";
  }
  return 0;
}

std::vector<QCommandLineOption> RestoreOptions() {
  return {kRestoreDryRun, kRestoreWhole, kRestoreForce};
}

int RunRestore(const Invocation& call) {
  const GameAccess game(call.gameFolder, moddata::FolderUse::Edit, ModCheck::Skipped);
  const bool dryRun = call.parser.isSet(kRestoreDryRun);
  const moddata::RestoreScope scope = call.parser.isSet(kRestoreWhole)
                                          ? moddata::RestoreScope::WholeFiles
                                          : moddata::RestoreScope::OfItsCommand;
  moddata::SnapshotStore store = moddata::SnapshotStore::ForGameFolder(game.folder().root());
  // What a restore changes: the files that differ from the snapshot's checked
  // copies; a dry run refuses where the restore would, in the same words.
  std::vector<moddata::KeptFileBytes> files;
  std::string id;
  try {
    id = store.IdOf(call.positional[0].toStdString());
    files = store.FilesToRestore(game.folder(), id, scope);
    if (!files.empty() && scope == moddata::RestoreScope::OfItsCommand &&
        !call.parser.isSet(kRestoreForce)) {
      RefuseRaceChangedSince(store, id);
    }
    if (!dryRun) files = store.Restore(game.folder(), id, std::chrono::system_clock::now(), scope);
  } catch (const moddata::SnapshotError& error) {
    throw CommandFailure(std::string("cannot restore: ") + error.what());
  }
  if (files.empty()) {
    call.out << "Nothing " << (dryRun ? "would change" : "changed")
             << ": every file is as snapshot " << id << " keeps it\n";
    return 0;
  }
  for (const moddata::KeptFileBytes& file : files) {
    if (!file.bytes) {
      call.out << (dryRun ? "would remove " : "removed ") << file.modPath
               << " (it did not exist then)\n";
    } else if (!file.partName.empty()) {
      call.out << (dryRun ? "would put back " : "put back ") << file.partName << " in "
               << file.modPath << "\n";
    } else {
      call.out << (dryRun ? "would put back " : "put back ") << file.modPath << "\n";
    }
  }
  call.out << (dryRun ? "Would restore " : "Restored ") << id << "\n";
  return 0;
}

}  // namespace cli
