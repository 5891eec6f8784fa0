#pragma once

#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include "moddata/mission/mission_record.h"

namespace ui {

// Page "Vantorra": the mission's status, packages and cash, and the mission controls.
class MissionPage : public QWidget {
 public:
  explicit MissionPage(QWidget* parent = nullptr);

  // Puts the mission record's texts into the three value texts.
  void ShowStatus(const moddata::MissionStatusTexts& texts);

  QLabel* StaticText23;
  QLabel* StaticText24;  // status
  QLabel* StaticText25;
  QLabel* StaticText26;  // packages collected
  QLabel* StaticText27;
  QLabel* StaticText28;  // cash made
  QPushButton* Button7;  // pause switch
  QPushButton* Button8;
  QPushButton* Button9;
  QPushButton* Button10;
};

}  // namespace ui
