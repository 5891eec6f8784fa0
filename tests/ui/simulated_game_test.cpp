// The game runs while the panel works. A simulated game process keeps rewriting
// the mission save, the package files and two statistics files in place, as the
// game does, while the panel starts, switches races and resets statistics in a
// loop. The panel must never show a record torn between two of the game's
// writes, show no box but its questions, and write nothing but the statistics
// it resets; the game checks each time that its file still holds its last write.
//
// VANTORRA_SIMULATED_GAME_SECONDS sets how long the loop runs (default 5).
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QProcess>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "fake_dialogs.h"
#include "folder_files.h"
#include "game_folder.h"
#include "installed_mod.h"
#include "moddata/files/record_codec.h"
#include "moddata/mission/package_flags.h"
#include "moddata/races/race_stats.h"
#include "panel_fixture.h"
#include "simulated_game_pattern.h"
#include "stats_files.h"
#include "ui/designer/race_page_design.h"

namespace {

using moddata::RaceSet;
using testing_support::GameFolder;
namespace game_pattern = testing_support::simulated_game;

int LoopSeconds() {
  const char* seconds = std::getenv("VANTORRA_SIMULATED_GAME_SECONDS");
  return seconds != nullptr ? std::atoi(seconds) : 5;
}

// The simulated game, running on `game` until Stop or at most `maxSeconds`.
class SimulatedGame {
 public:
  SimulatedGame(const GameFolder& game, int maxSeconds) {
    process_.start(QStringLiteral(VANTORRA_SIMULATED_GAME),
                   {QString::fromStdString(game.root().string()), QString::number(maxSeconds)});
    while (!process_.canReadLine() && process_.waitForReadyRead(10'000)) {
    }
    ready_ = process_.readLine().trimmed() == "ready";
  }

  bool ready() const { return ready_; }

  // Closes its input and waits for its report.
  void Stop() {
    process_.closeWriteChannel();
    if (!process_.waitForFinished(30'000)) process_.kill();
  }
  bool EndedWell() const {
    return process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
  }
  std::string Report() { return process_.readAll().toStdString(); }

 private:
  QProcess process_;
  bool ready_ = false;
};

// How many shown records of one kind were checked, and which were torn.
struct Tally {
  int checked = 0;
  std::vector<std::string> torn;

  void Count(bool whole, const std::string& shown) {
    ++checked;
    if (!whole) torn.push_back(shown);
  }
};

std::string Joined(const std::vector<std::string>& texts) {
  std::string joined;
  for (const std::string& text : texts) joined += text + " | ";
  return joined;
}

std::vector<std::string> TextsOf(const moddata::RaceStatsTexts& texts) {
  std::vector<std::string> all(texts.bestTimes.begin(), texts.bestTimes.end());
  all.insert(all.end(), texts.medalsWon.begin(), texts.medalsWon.end());
  all.push_back(texts.totalRaced);
  all.push_back(texts.totalEarned);
  return all;
}

// What a statistics panel shows of a race the game wrote in one generation.
moddata::RaceStatsTexts GenerationStats(std::uint32_t generation, int raceIndex) {
  const std::vector<std::byte> block =
      game_pattern::BlockOf(game_pattern::BlockKind::Stats, generation);
  constexpr std::size_t kSize = moddata::kEncodedSize<moddata::StatsGroup>;
  const auto group =
      moddata::Decode<moddata::StatsGroup>(std::span<const std::byte, kSize>(block.data(), kSize));
  return moddata::DescribeRaceStats(moddata::RecordOfRace(group, raceIndex));
}

// Every entry of the folder but the files the game rewrites.
testing_support::FolderFiles FilesBesideTheGame(const GameFolder& game) {
  testing_support::FolderFiles files = testing_support::FilesOf(game);
  for (const game_pattern::GameFile& file : game_pattern::kGameFiles) {
    std::string entry(file.modPath);
    std::replace(entry.begin(), entry.end(), '\\', '/');
    files.erase(entry);
  }
  return files;
}

class PanelBesideTheGame : public testing_support::PanelTest {
 protected:
  PanelBesideTheGame() : PanelTest(Window::Hidden) {}

  // The installed mod with every race file the loop reads, and statistics
  // files 0, whose races the loop resets.
  void SetUp() override {
    testing_support::InstallMod(game);
    int seed = 1;
    for (const char* set : {"N", "S"}) {
      game.Write(std::string("VTRACE\\START_") + set + ".DAT",
                 testing_support::PatternBytes(600, seed++));
      for (int k = 0; k < 10; ++k) {
        for (const char* half : {"_A", "_B"}) {
          const std::string race = std::string("VTRACE\\") + set + "_" + std::to_string(k) + half;
          game.Write(race + ".CHK", testing_support::PatternBytes(600, seed++));
          game.Write(race + ".CAR", testing_support::PatternBytes(200, seed++));
        }
      }
      game.Write(testing_support::StatsPath(*set, 0),
                 testing_support::PatternBytes(testing_support::kStatsGroupSize, seed++));
    }
  }

  // Status and packages come from one generation: Active exactly in odd ones.
  void CheckMissionPage() {
    const std::string status = Text("StaticText24").toStdString();
    const std::string packages = Text("StaticText26").toStdString();
    const auto generation =
        game_pattern::GenerationOf(std::atoi(packages.c_str()), game_pattern::kPackagesWord);
    const bool whole = generation.has_value() &&
                       (status == "Active") == game_pattern::IsActiveGeneration(*generation);
    mission.Count(whole, status + ", " + packages + " packages");
  }

  // Each quarter's 50 packages are ticked alike on each page, phase B only
  // with phase A, as one counter value for all of them gives.
  void CheckPackagePages() {
    for (const char* page : {"TabSheet1", "TabSheet2"}) ShowPageOf(Find<QWidget>(page));
    for (int quarter = 1; quarter <= 4; ++quarter) {
      std::string ticks;
      for (const int box : {quarter, quarter + 4}) {
        const auto* group = Find<QWidget>(QStringLiteral("LMDGroupBox%1").arg(box));
        for (const QCheckBox* item : group->findChildren<QCheckBox*>())
          ticks += item->isChecked() ? 'x' : '.';
        ticks += ' ';
      }
      bool whole = false;
      for (std::int32_t counter = 0; counter < 3; ++counter) {
        const auto page = [counter](moddata::Phase phase) {
          return std::string(50, moddata::IsCollected(counter, phase) ? 'x' : '.') + ' ';
        };
        whole = whole || ticks == page(moddata::Phase::A) + page(moddata::Phase::B);
      }
      packages.Count(whole, "quarter " + std::to_string(quarter) + ": " + ticks);
    }
  }

  std::vector<std::string> ShownStats(RaceSet set) const {
    const ui::StatsPanelDesign& panel = ui::DesignOf(set).stats;
    std::vector<std::string> shown;
    for (const char* label : panel.bestTimes) shown.push_back(Text(label).toStdString());
    for (const char* label : panel.medalCounts) shown.push_back(Text(label).toStdString());
    shown.push_back(Text(panel.totalRaced).toStdString());
    shown.push_back(Text(panel.totalEarned).toStdString());
    return shown;
  }

  // Total Earned tells the generation; every other text must be that one's.
  void CheckGameStats(RaceSet set, int raceIndex) {
    const std::vector<std::string> shown = ShownStats(set);
    const std::size_t earnedWord = 15 * static_cast<std::size_t>(raceIndex % 10) + 13;
    const auto generation =
        game_pattern::GenerationOf(std::atoi(shown.back().c_str() + 1), earnedWord);
    const bool whole =
        generation.has_value() && shown == TextsOf(GenerationStats(*generation, raceIndex));
    stats.Count(whole, "race index " + std::to_string(raceIndex) + ": " + Joined(shown));
  }

  void SelectRace(RaceSet set, int raceIndex) {
    PickRace(ui::DesignOf(set).selector, raceIndex + 1);
  }

  // Races 1 to 5 keep their statistics in file 0, which only the panel writes;
  // races 6 to 10 in file 1, which the game keeps rewriting.
  void ResetAndReadRaces(RaceSet set) {
    const std::vector<std::string> cleared = TextsOf(moddata::DescribeRaceStats({}));
    for (int raceIndex = 0; raceIndex < 5; ++raceIndex) {
      SelectRace(set, raceIndex);
      dialogs.answers = {true};
      Click(ui::DesignOf(set).stats.resetButton);
      ++resets;
      EXPECT_EQ(ShownStats(set), cleared) << "race index " << raceIndex;
    }
    for (int raceIndex = 5; raceIndex < 10; ++raceIndex) {
      SelectRace(set, raceIndex);
      CheckGameStats(set, raceIndex);
    }
  }

  void RunOneSession() {
    ASSERT_NO_FATAL_FAILURE(Start());
    ++starts;
    CheckMissionPage();
    CheckPackagePages();
    for (const RaceSet set : {RaceSet::North, RaceSet::South}) ResetAndReadRaces(set);
    form.reset();
  }

  static void ExpectWhole(const char* kind, const Tally& tally) {
    EXPECT_TRUE(tally.torn.empty()) << tally.torn.size() << " of " << tally.checked << " " << kind
                                    << " torn, first: " << tally.torn.front();
  }

  Tally mission, packages, stats;
  int starts = 0, resets = 0;
};

TEST_F(PanelBesideTheGame, ShowsNoTornRecordAndWritesOnlyTheStatisticsItResets) {
  const int seconds = LoopSeconds();
  SimulatedGame simulated(game, seconds + 60);
  ASSERT_TRUE(simulated.ready()) << simulated.Report();
  testing_support::FolderFiles expected = FilesBesideTheGame(game);
  for (const char* stats : {"VTRACE/N_0.STA", "VTRACE/S_0.STA"})
    expected[stats] = testing_support::ClearedStatsFile(expected[stats], 0);

  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  do {
    ASSERT_NO_FATAL_FAILURE(RunOneSession());
  } while (std::chrono::steady_clock::now() < end);
  simulated.Stop();

  const std::string report = simulated.Report();
  EXPECT_TRUE(simulated.EndedWell()) << report;
  std::cout << "Checked " << mission.checked << " mission records, " << packages.checked
            << " package files and " << stats.checked << " statistics records in " << starts
            << " starts beside the game, which reported: " << report;
  ExpectWhole("mission records", mission);
  ExpectWhole("package files", packages);
  ExpectWhole("statistics records", stats);
  EXPECT_EQ(dialogs.shown,
            std::vector<ui::BoxContent>(
                resets, {QStringLiteral("Confirm"), QStringLiteral("Reset Stats for this Race?"),
                         ui::BoxIcon::None, ui::BoxButtons::YesNo}));
  EXPECT_EQ(FilesBesideTheGame(game), expected);
}

}  // namespace
