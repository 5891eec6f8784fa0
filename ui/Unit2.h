#pragma once

#include <QImage>
#include <QLabel>
#include <QScrollArea>
#include <QShowEvent>
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "dialogs.h"
#include "moddata/map_calibration.h"
#include "moddata/race_page_content.h"
#include "moddata/race_plot.h"

namespace ui {

// The race to plot, as its designer page shows it, read when the map is drawn;
// none when no designer page is active.
using RaceContentSource = std::function<std::optional<moddata::RacePageContent>()>;

// The map window: the race being edited as red markers over the map picture. A
// passive view, drawn anew from the active designer page each time it goes from
// hidden to shown; while shown it does not follow later edits.
class TForm2 : public QScrollArea {
 public:
  static constexpr int kMarkers = 100;

  // A map drawn to `calibration`, hidden, its picture to come. A window of its
  // own that belongs to `owner`: it goes with it, and closing the owner ends the
  // program even while the map is open.
  TForm2(QWidget* owner, const moddata::MapCalibration& calibration, Dialogs& dialogs,
         RaceContentSource raceContent);

  // The whole decoded picture; `Image1` takes its size.
  void ShowPicture(QImage picture);
  bool HasPicture() const;

  // Runs each time the window goes from hidden to shown.
  void FormShow();
  void HideMarkers();
  void ResetMapView();
  void PlotRace();

  QLabel* Image1;
  std::array<QLabel*, kMarkers> Labels;  // Label1 .. Label100; Label1 marks the start

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void PlaceMarker(QLabel* label, const moddata::MapMarker& marker);
  void FitScrollRange();
  void ShowErrorOnceShown(const std::string& message);

  QWidget* canvas_;  // the picture with the markers over it, scrolled as one
  moddata::MapCalibration calibration_;
  Dialogs& dialogs_;
  RaceContentSource raceContent_;
};

}  // namespace ui
