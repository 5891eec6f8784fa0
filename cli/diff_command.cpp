/*
 * Tells what changed in the game folder since a snapshot was kept, as text or JSON. RunDiff writes
 * the kept bytes into a temporary folder, so that the same moddata readers can load both the old
 * and the present state, and hands both to Comparison. Races are compared first, value by value;
 * the files a changed race accounts for are remembered, and the pass over the kept files that
 * follows tells only of the others. Results gather as one list of differences, which is printed at
 * the end.
 */
#include <stdlib.h>

#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "argument_bytes.h"
#include "command.h"
#include "game_access.h"
#include "moddata/files/mod_paths.h"
#include "moddata/files/number_text.h"
#include "moddata/files/windows1252.h"
#include "moddata/mission/mission_record.h"
#include "moddata/mission/package_flags.h"
#include "moddata/races/names_file.h"
#include "moddata/races/race_files.h"
#include "moddata/races/race_stats.h"
#include "moddata/races/race_values.h"
#include "moddata/store/snapshots.h"
#include "output.h"

namespace cli {
namespace {

using moddata::RaceSet;

// One value that changed: what it is, as it was and as it is.
struct Change {
  std::string what;
  // Both sides are already formatted for display, so printing needs no knowledge of the value's
  // type.
  std::string then;
  std::string now;
  bool quoted = false;  // a text, shown between quotes
};

// What changed of one race ("north 6") or one file, in the user's words.
struct Difference {
  std::string where;
  // Empty when the note is set: a difference carries either changes or a note.
  std::vector<Change> changes;
  std::string note;  // for a file told as a whole: "changed, 600 bytes then, 612 now"
};

// The files as a snapshot kept them, in a folder of their own, gone with it.
class SnapshotFolder {
 public:
  explicit SnapshotFolder(const std::vector<moddata::KeptFileBytes>& files) {
    std::string name = (std::filesystem::temp_directory_path() / "vantorra-diff-XXXXXX").string();
    // mkdtemp writes the real name over the six X's in the string's own buffer, so only after this
    // call does `name` hold the folder's path.
    if (::mkdtemp(name.data()) == nullptr) {
      throw CommandFailure("cannot make a folder to compare in: " + name);
    }
    root_ = name;
    for (const moddata::KeptFileBytes& file : files) {
      // An entry without bytes stands for a file that was absent when the snapshot was kept. It is
      // left out here too, so readers of this folder also find it missing.
      if (!file.bytes) continue;
      std::string relative = file.modPath;
      // Mod paths are written with backslashes, which a POSIX file system takes as ordinary
      // characters: unreplaced, "a\b.txt" would become one oddly named file instead of b.txt in
      // folder a.
      std::replace(relative.begin(), relative.end(), '\\', '/');
      MakeUserFolder((root_ / relative).parent_path());
      WriteUserFile(root_ / relative, *file.bytes);
    }
  }
  ~SnapshotFolder() {
    // The error_code form keeps a failed removal from throwing out of the destructor; the error is
    // dropped.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  // A copy would remove the same folder a second time, and while the other object still needs it.
  SnapshotFolder(const SnapshotFolder&) = delete;
  SnapshotFolder& operator=(const SnapshotFolder&) = delete;

  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
};

// Works on the formatted texts, so two values that format alike count as unchanged.
void Compare(std::vector<Change>& changes, const std::string& what, const std::string& then,
             const std::string& now) {
  if (then != now) changes.push_back({what, then, now});
}

void CompareFloat(std::vector<Change>& changes, const std::string& what, float then, float now) {
  // By their bits: a NaN that stayed is no change, -0 for 0 is one.
  if (std::bit_cast<std::uint32_t>(then) != std::bit_cast<std::uint32_t>(now)) {
    changes.push_back({what, moddata::FormatShortest(then), moddata::FormatShortest(now)});
  }
}

// The order is that of the indexes into thresholds and medalsWon: 0 is gold, 2 is bronze.
constexpr std::array<const char*, 3> kMedals = {"gold", "silver", "bronze"};
constexpr std::array<const char*, 3> kAxes = {"X", "Y", "Z"};

// Appends in a fixed order: medal times, start position, then checkpoint rows. The row loop is
// bounded by `then` and indexes `now` with the same i, so `now` must have at least as many
// checkpoints.
void CompareValues(std::vector<Change>& changes, const moddata::RaceValues& then,
                   const moddata::RaceValues& now) {
  for (std::size_t medal = 0; medal < kMedals.size(); ++medal) {
    Compare(changes, kMedals[medal], moddata::FormatRaceTime(then.thresholds[medal]),
            moddata::FormatRaceTime(now.thresholds[medal]));
  }
  for (std::size_t axis = 0; axis < kAxes.size(); ++axis) {
    CompareFloat(changes, std::string("start ") + kAxes[axis], then.start[axis], now.start[axis]);
  }
  for (std::size_t i = 0; i < then.checkpoints.size(); ++i) {
    // Rows are told counting from 1: i = 0 gives "row 1 X", "row 1 Y" and so on.
    const std::string row = "row " + std::to_string(i + 1) + " ";
    const moddata::CheckpointValues& a = then.checkpoints[i];
    const moddata::CheckpointValues& b = now.checkpoints[i];
    CompareFloat(changes, row + "X", a.x, b.x);
    CompareFloat(changes, row + "Y", a.y, b.y);
    CompareFloat(changes, row + "Z", a.z, b.z);
    Compare(changes, row + "car", moddata::FormatDecimal(a.car), moddata::FormatDecimal(b.car));
  }
}

// The results the game keeps of a race; its thresholds are the race's values.
void CompareResults(std::vector<Change>& changes, const moddata::RaceStatsRecord& then,
                    const moddata::RaceStatsRecord& now) {
  for (std::size_t medal = 0; medal < kMedals.size(); ++medal) {
    Compare(changes, std::string(kMedals[medal]) + " medals won",
            moddata::FormatDecimal(then.medalsWon[medal]),
            moddata::FormatDecimal(now.medalsWon[medal]));
  }
  Compare(changes, "races without a medal", moddata::FormatDecimal(then.racesWithoutMedal),
          moddata::FormatDecimal(now.racesWithoutMedal));
  // The best first, as the panel lists them.
  for (std::size_t place = 0; place < then.bestTimes.size(); ++place) {
    // The stored order is the reverse of the one shown. Were there three times, place 0 would read
    // word 2 and be told as "best time 1", and place 2 would read word 0.
    const std::size_t word = then.bestTimes.size() - 1 - place;
    Compare(changes, "best time " + std::to_string(place + 1),
            moddata::FormatRaceTime(then.bestTimes[word]),
            moddata::FormatRaceTime(now.bestTimes[word]));
  }
  Compare(changes, "money won", moddata::FormatMoney(then.totalEarned),
          moddata::FormatMoney(now.totalEarned));
}

// Gives no value when the path is missing, is not a regular file or cannot be looked at, which
// File then tells as deleted. The second argument of ReadUserFile is a size limit in MiB.
std::optional<std::string> NowBytes(const moddata::ModFolder& folder, const std::string& path) {
  const std::filesystem::path file = folder.Resolve(path);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  return ReadUserFile(file, 1);
}

class Comparison {
 public:
  // Keeps references only, so both folders and the kept list must outlive this object.
  Comparison(const moddata::ModFolder& then, const moddata::ModFolder& now,
             const std::vector<moddata::KeptFileBytes>& kept)
      : then_(then), now_(now), kept_(kept) {
    // Entries without bytes go in as well: held means that the snapshot recorded the path, even if
    // only as absent.
    for (const moddata::KeptFileBytes& file : kept) held_.insert(file.modPath);
  }

  // The races must come first, because they fill explained_, which the loop over the files
  // consults. The result is moved out at the end, so one object serves for one run.
  std::vector<Difference> Run() {
    for (const RaceSet set : {RaceSet::North, RaceSet::South}) {
      for (int k = 0; k < moddata::kRacesPerSet; ++k) Race(set, k);
    }
    for (const moddata::KeptFileBytes& file : kept_) {
      if (!explained_.contains(file.modPath)) File(file);
    }
    return std::move(differences_);
  }

 private:
  bool Holds(const std::string& path) const { return held_.contains(path); }

  void Race(RaceSet set, int k) {
    const std::array<std::string, 4> raceFiles = moddata::RaceFilePaths(set, k);
    const std::string stats = moddata::StatsFilePath(set, moddata::StatsFileNumber(k));
    const std::string names(moddata::NamesFilePath(set));
    // The values are spread over four files. If the snapshot recorded only some of them, the rest
    // would read as empty on the old side and show up as changes that never happened, so all four
    // are required.
    const bool valuesHeld =
        std::all_of(raceFiles.begin(), raceFiles.end(), [&](const auto& p) { return Holds(p); });
    std::vector<Change> changes;
    // The statistics file alone is reason enough to load the race, but then only its results are
    // compared.
    if (valuesHeld || Holds(stats)) {
      moddata::RaceTables then;
      moddata::RaceTables now;
      moddata::LoadRaceFiles(then_, then, set, k);
      moddata::LoadRaceFiles(now_, now, set, k);
      if (valuesHeld) {
        CompareValues(changes, moddata::ValuesOfRace(then.Of(set), k),
                      moddata::ValuesOfRace(now.Of(set), k));
      }
      if (Holds(stats)) {
        CompareResults(changes, moddata::RecordOfRace(then.Of(set).stats, k),
                       moddata::RecordOfRace(now.Of(set).stats, k));
      }
    }
    if (Holds(names)) {
      // Names are stored in Windows-1252, while the terminal text and the JSON are built from
      // UTF-8, so they are converted before being compared and shown.
      const auto nameIn = [&](const moddata::ModFolder& folder) {
        return moddata::Windows1252ToUtf8(
            moddata::NameAt(moddata::ReadNamesFile(folder, names), k));
      };
      if (const std::string then = nameIn(then_), now = nameIn(now_); then != now) {
        changes.push_back({"name", then, now, true});
      }
    }
    // Returning before anything is marked leaves the race's files to File, which still reports
    // bytes that changed without changing a value shown here.
    if (changes.empty()) return;
    // The race's line tells what changed in the files it is kept in.
    for (const std::string& file : raceFiles) explained_.insert(file);
    for (const RaceSet start : {RaceSet::North, RaceSet::South}) {
      explained_.insert(moddata::StartFilePath(start));
    }
    explained_.insert(moddata::RaceFilePath(set, k, ".txt"));
    explained_.insert(stats);
    explained_.insert(names);
    differences_.push_back(
        {std::string(SetWord(set)) + " " + std::to_string(k + 1), std::move(changes), {}});
  }

  void File(const moddata::KeptFileBytes& file) {
    const std::optional<std::string> now = NowBytes(now_, file.modPath);
    // Comparing the optionals covers two cases at once: absent both then and now, or present with
    // the same bytes.
    if (now == file.bytes) return;
    // Only a file present on both sides can be told by its contents; one created or deleted falls
    // through to the notes on size below.
    if (file.bytes && now && file.modPath == moddata::kMissionSavePath) {
      return Mission(file.modPath);
    }
    for (const moddata::Quadrant quadrant : moddata::kQuadrants) {
      if (file.bytes && now && file.modPath == moddata::FileOf(quadrant).path) {
        return Packages(file.modPath, *file.bytes, *now);
      }
    }
    const auto size = [](const std::string& bytes) { return std::to_string(bytes.size()); };
    std::string note;
    // Here `now` must have a value: had both been empty, they would have compared equal above and
    // returned.
    if (!file.bytes) {
      note = "created since, " + size(*now) + " bytes";
    } else if (!now) {
      note = "deleted since, " + size(*file.bytes) + " bytes then";
    } else {
      note = "changed, " + size(*file.bytes) + " bytes then, " + size(*now) + " now";
    }
    differences_.push_back({file.modPath, {}, note});
  }

  // Called once the bytes are known to differ. A status that gives no value is described as a
  // default MissionBlock, so both sides always have texts to compare.
  void Mission(const std::string& path) {
    const auto describe = [](const moddata::ModFolder& folder) {
      return moddata::DescribeMission(
          moddata::ReadMissionStatus(folder).value_or(moddata::MissionBlock{}));
    };
    const moddata::MissionStatusTexts then = describe(then_);
    const moddata::MissionStatusTexts now = describe(now_);
    std::vector<Change> changes;
    Compare(changes, "status", then.status, now.status);
    Compare(changes, "packages", then.packages, now.packages);
    Compare(changes, "cash", then.cash, now.cash);
    if (changes.empty()) return Unexplained(path);
    differences_.push_back({path, std::move(changes), {}});
  }

  void Packages(const std::string& path, const std::string& then, const std::string& now) {
    const auto collected = [](const std::string& bytes, moddata::Phase phase) {
      moddata::PackageFlags flags{};
      // Copies no more than both sides hold: a file shorter than the flags leaves the remaining
      // ones at zero, and bytes beyond them are ignored.
      std::memcpy(flags.data(), bytes.data(), std::min(bytes.size(), flags.size()));
      int count = 0;
      // Packages are numbered from 1, so the last number is included.
      for (int n = 1; n <= moddata::kPackagesPerQuadrant; ++n) {
        count += moddata::IsCollected(moddata::PackageCounter(n).Get(flags), phase) ? 1 : 0;
      }
      return std::to_string(count);
    };
    std::vector<Change> changes;
    for (const moddata::Phase phase : moddata::kPhases) {
      Compare(changes, "phase " + std::string(moddata::PhaseName(phase)) + " packages ticked",
              collected(then, phase), collected(now, phase));
    }
    if (changes.empty()) return Unexplained(path);
    differences_.push_back({path, std::move(changes), {}});
  }

  // Bytes changed that none of the values shown tell.
  void Unexplained(const std::string& path) {
    differences_.push_back({path, {}, "changed in bytes the panel does not show"});
  }

  const moddata::ModFolder& then_;
  const moddata::ModFolder& now_;
  const std::vector<moddata::KeptFileBytes>& kept_;
  std::set<std::string, std::less<>> held_;
  // Matched against modPath as exact strings, so the paths that moddata's functions return must be
  // spelled as the snapshot spells them.
  std::set<std::string, std::less<>> explained_;
  std::vector<Difference> differences_;
};

// "changes" is present even when empty, "note" only when there is one. The quoted flag is left
// out, since it matters only to the text output.
QJsonObject DifferenceJson(const Difference& difference) {
  QJsonArray changes;
  for (const Change& change : difference.changes) {
    changes.append(QJsonObject{{"what", QString::fromStdString(change.what)},
                               {"then", QString::fromStdString(change.then)},
                               {"now", QString::fromStdString(change.now)}});
  }
  QJsonObject object{{"where", QString::fromStdString(difference.where)}, {"changes", changes}};
  if (!difference.note.empty()) object.insert("note", QString::fromStdString(difference.note));
  return object;
}

}  // namespace

int RunDiff(const Invocation& call) {
  const GameAccess game(call.gameFolder, moddata::FolderUse::LookOnly, ModCheck::Skipped);
  std::vector<moddata::KeptFileBytes> kept;
  std::string id;
  // The id and the list are declared outside because they are used long after the store is gone; a
  // SnapshotError becomes a CommandFailure, which carries the exit code.
  try {
    const moddata::SnapshotStore store =
        moddata::SnapshotStore::ForGameFolder(game.folder().root());
    id = store.IdOf(ArgumentBytes(call.positional[0]));
    kept = store.FilesKept(id);
  } catch (const moddata::SnapshotError& error) {
    throw CommandFailure(std::string("cannot compare: ") + error.what());
  }
  // Must live until Run returns, since `then` reads its files from this folder during the
  // comparison.
  const SnapshotFolder snapshot(kept);
  CollectingReporter quiet;  // a file the snapshot does not hold reads as empty
  const moddata::ModFolder then(snapshot.root(), quiet, moddata::FolderUse::LookOnly);
  const std::vector<Difference> differences = Comparison(then, game.folder(), kept).Run();
  if (call.json) {
    QJsonArray list;
    for (const Difference& difference : differences) list.append(DifferenceJson(difference));
    PrintJson(call.out, QJsonObject{{"snapshot", QString::fromStdString(id)}, {"changed", list}});
    // Differences found are no failure: the exit code is 0 whether or not anything changed.
    return 0;
  }
  for (const Difference& difference : differences) {
    // Either the note or the changes follow the colon, for example: north 6: row 3 car 4 → 7, name
    // "A" → "B".
    call.out << difference.where << ": " << difference.note;
    for (std::size_t i = 0; i < difference.changes.size(); ++i) {
      const Change& change = difference.changes[i];
      const char* quote = change.quoted ? "\"" : "";
      call.out << (i == 0 ? "" : ", ") << change.what << " " << quote << change.then << quote
               << " \u2192 " << quote << change.now << quote;
    }
    call.out << "\n";
  }
  if (differences.empty()) call.out << "Nothing changed since " << id << "\n";
  return 0;
}

}  // namespace cli
