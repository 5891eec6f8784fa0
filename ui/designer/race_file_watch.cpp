#include "race_file_watch.h"

#include <QFileInfo>
#include <string>
#include <utility>
#include <vector>

#include "moddata/files/mod_paths.h"
#include "moddata/races/race_files.h"

namespace ui {
namespace {

// Writers change a race's files one after the other: one call once they are done.
constexpr int kSettleMs = 250;

}  // namespace

RaceFileWatch::RaceFileWatch(const moddata::ModFolder& folder, moddata::RaceSet set,
                             std::function<void()> changed, QObject* parent)
    : QObject(parent), folder_(folder), set_(set) {
  settle_.setSingleShot(true);
  settle_.setInterval(kSettleMs);
  connect(&settle_, &QTimer::timeout, this, std::move(changed));
  // Writers replace files by renaming, which ends a file's watch: the folder
  // is watched too, and the files anew after each change.
  const auto onChange = [this] {
    WatchAgain();
    settle_.start();
  };
  connect(&watcher_, &QFileSystemWatcher::fileChanged, this, onChange);
  connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, onChange);
}

void RaceFileWatch::Watch(int raceIndex) {
  raceIndex_ = raceIndex;
  settle_.stop();
  WatchAgain();
}

void RaceFileWatch::WatchAgain() {
  const QStringList watched = watcher_.files() + watcher_.directories();
  if (!watched.isEmpty()) watcher_.removePaths(watched);
  std::vector<std::string> modPaths = {moddata::StartFilePath(set_),
                                       moddata::StatsFilePath(set_, raceIndex_ / 5),
                                       std::string(moddata::NamesFilePath(set_))};
  for (const std::string& path : moddata::RaceFilePaths(set_, raceIndex_)) {
    modPaths.push_back(path);
  }
  QStringList paths = {QString::fromStdString(folder_.Resolve(moddata::kRaceFolder).string())};
  for (const std::string& path : modPaths) {
    paths.push_back(QString::fromStdString(folder_.Resolve(path).string()));
  }
  paths.removeIf([](const QString& path) { return !QFileInfo::exists(path); });
  if (!paths.isEmpty()) watcher_.addPaths(paths);
}

}  // namespace ui
