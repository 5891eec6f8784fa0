#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>
#include <functional>

#include "moddata/files/mod_folder.h"
#include "moddata/races/race_set.h"

namespace ui {

// Watches the files that hold one race (its checkpoint and car files, the start
// and statistics files, the names file) and calls `changed` once a burst of
// changes on disk is over; whether the race's own bytes changed is the
// caller's to tell.
class RaceFileWatch : public QObject {
 public:
  RaceFileWatch(const moddata::ModFolder& folder, moddata::RaceSet set,
                std::function<void()> changed, QObject* parent);

  // Watches race k's files from now on, no longer the race watched before.
  void Watch(int raceIndex);

 private:
  void WatchAgain();

  const moddata::ModFolder& folder_;
  moddata::RaceSet set_;
  int raceIndex_ = 0;
  QFileSystemWatcher watcher_;
  QTimer settle_;  // one call after a burst of changes
};

}  // namespace ui
