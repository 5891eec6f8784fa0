#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdlib>
#include <ctime>

#include "moddata/files/disk_steps.h"
#include "ui/common/look.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  moddata::TreatFileSizeLimitAsError();
  // The order of writes and syncs is tested through the disk-step hook; the
  // disk itself is never cut off, so its flushes would only cost time.
  moddata::SetSyncsReachTheDisk(false);
  QApplication app(argc, argv);  // sets the process locale from the environment
  ui::ApplyDesignedLook(app);
  // What the panel remembers goes to a folder of this run, never the user's.
  const QTemporaryDir settings;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
  // And the snapshots the commands keep.
  const QTemporaryDir data;
  setenv("XDG_DATA_HOME", data.path().toLocal8Bit().constData(), 1);
  // Local times, as `vantorra snapshots` lists them, in one zone on every machine.
  setenv("TZ", "CET-1", 1);
  tzset();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
