// vantorra's plot in a process without a QGuiApplication, as the program itself
// runs: the plot makes its own and ends it, and while it lives drops the
// offscreen platform's warning of a missing runtime folder.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QString>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "moddata/races/race_set.h"
#include "moddata/races/race_tables.h"

namespace {

std::vector<std::string> recorded;

void Record(QtMsgType, const QMessageLogContext&, const QString& message) {
  recorded.push_back(message.toStdString());
}

// Unsets an environment variable for its life, so the offscreen platform warns.
class Unset {
 public:
  explicit Unset(const char* name) : name_(name) {
    if (const char* value = std::getenv(name)) saved_ = value;
    unsetenv(name);
  }
  ~Unset() {
    if (saved_) setenv(name_, saved_->c_str(), 1);
  }
  Unset(const Unset&) = delete;
  Unset& operator=(const Unset&) = delete;

 private:
  const char* name_;
  std::optional<std::string> saved_;
};

std::string Bytes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Made twice, the drawing application's filter still drops only the warning
// and hands every other message to the handler before it, never to itself.
TEST(OwnApplication, APlotTwiceInOneProcessDropsOnlyTheRuntimeFolderWarningEachTime) {
  ASSERT_EQ(QGuiApplication::instance(), nullptr);
  const Unset runtime("XDG_RUNTIME_DIR");
  testing_support::CliGame mod;
  moddata::RaceTables tables;
  for (std::size_t i = 0; i < 4; ++i) {
    tables.north.checkpointsA.x[i] = -60 + 20 * static_cast<float>(i);
    tables.north.checkpointsA.y[i] = -30;
  }
  mod.WriteRace(moddata::RaceSet::North, 0, tables);

  const QtMessageHandler before = qInstallMessageHandler(Record);
  std::vector<std::string> pictures;
  for (const char* name : {"first.png", "second.png"}) {
    const std::string file = (mod.game.root() / name).string();
    const testing_support::CliRun run = mod.Vantorra({"plot", "north", "1", "-o", file});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(QGuiApplication::instance(), nullptr) << "the application ends with the plot";
    qWarning("after %s", name);
    pictures.push_back(Bytes(file));
  }
  qInstallMessageHandler(before);

  EXPECT_EQ(recorded, (std::vector<std::string>{"after first.png", "after second.png"}));
  EXPECT_FALSE(pictures[0].empty());
  EXPECT_EQ(pictures[0], pictures[1]) << "the second plot draws as the first";
}

}  // namespace
