#pragma once

#include <QAbstractSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "checkpoint_grid.h"
#include "moddata/races/map_calibration.h"
#include "moddata/races/race_checks.h"
#include "moddata/races/race_page_content.h"

namespace ui {

// The race checks shown where the user works: each text a finding concerns
// gets a tint (strong where Save would refuse it or the car is no vehicle,
// pale for the rest, grey for rows after the finish) and a tooltip that says
// why, in the grid, the start edits and the threshold boxes; and one line
// under the grid names the problems. Marks never change a text.
class RaceMarks : public QObject {
 public:
  struct Controls {
    CheckpointGrid& grid;
    std::array<QLineEdit*, 3> startEdits;                        // X, Y, Z
    std::array<std::array<QAbstractSpinBox*, 2>, 3> thresholds;  // minutes, seconds by Medal
    QLabel& summary;
  };

  RaceMarks(const Controls& controls, QObject* parent);

  // Checks the page's content anew and shows what the checks find.
  void Show(const moddata::RacePageContent& content);
  // The picture's area on the world, once the map picture is known: points off
  // it are marked from then on.
  void SetMapArea(std::optional<moddata::WorldArea> area) { mapArea_ = area; }

  const std::vector<moddata::RaceFinding>& Findings() const { return findings_; }
  // Why the text at a row and column is marked, one line per finding; empty
  // when it is not.
  QString WhyAt(int row, int column) const;

 private:
  enum class Tint { None, AfterFinish, Pale, Strong };
  class MarkedCells;

  Tint TintAt(int row, int column) const;
  static QColor ColourOf(Tint tint);
  void MarkEdit(QWidget& edit, int row, int column) const;

  Controls controls_;
  std::optional<moddata::WorldArea> mapArea_;
  std::vector<moddata::RaceFinding> findings_;
};

}  // namespace ui
