#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <array>

#include "moddata/races/race_stats.h"

namespace ui {

// The names and the few placements in which the North and South panels differ.
struct StatsPanelDesign {
  const char* groupBox;
  const char* medalsCaption;
  std::array<const char*, 3> medalPictures;  // by Medal
  std::array<const char*, 3> medalCounts;    // by Medal
  const char* totalRacedCaption;
  const char* totalRaced;
  int totalRacedLeft;
  const char* totalEarnedCaption;
  int totalEarnedCaptionWidth;
  bool totalEarnedCaptionBold;
  const char* totalEarned;
  const char* bestTimesCaption;
  int bestTimesCaptionLeft;
  std::array<const char*, 5> bestTimes;  // the top row first
  const char* resetButton;
};

// The "Racing Stats" group box of a designer page: medals won, total raced and
// earned, and the five best times of the selected race.
class RaceStatsPanel : public QGroupBox {
 public:
  RaceStatsPanel(const StatsPanelDesign& design, QWidget* parent);

  void Show(const moddata::RaceStatsTexts& texts);

  std::array<QLabel*, 3> medalCounts;  // by Medal
  QLabel* totalRaced;
  QLabel* totalEarned;
  std::array<QLabel*, 5> bestTimes;  // the top row first
  QPushButton* resetButton;          // "Reset Stats"
};

}  // namespace ui
