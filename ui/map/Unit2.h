#pragma once

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QShowEvent>
#include <QTimer>
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "map_captions.h"
#include "map_control_strip.h"
#include "map_image.h"
#include "map_route_editing.h"
#include "map_shown_race.h"
#include "mapdraw/route_captions.h"
#include "marker_label.h"
#include "moddata/races/map_calibration.h"
#include "moddata/races/race_plot.h"
#include "route_layer.h"
#include "ui/common/designer_view.h"
#include "ui/common/dialogs.h"

namespace ui {

class MapGestures;

// The map window: the race being edited as red markers over the map picture,
// joined by its route. Drawn anew from the active designer page each time it
// goes from hidden to shown, at 100 % from the picture's top-left corner; while
// shown it follows only the points placed or dragged on it, and every change
// of the race and the race picked too when it opens on the race. It zooms,
// pans, fits the race, tells the world position under the mouse, and writes
// points into the race it shows, only while that race is the one the active
// page shows and the map draws it as it is; otherwise the strip says why.
class TForm2 : public QScrollArea {
 public:
  static constexpr int kMarkers = 100;
  static_assert(kMarkers == MapCaptions::kMarkers);

  // A map drawn to `calibration`, hidden, its picture to come. A window of its
  // own that belongs to `owner`: it goes with it, and closing the owner ends the
  // program even while the map is open.
  TForm2(QWidget* owner, const moddata::MapCalibration& calibration, Dialogs& dialogs,
         ActiveRacePage activePage);
  ~TForm2() override;

  // The whole decoded picture; `Image1` takes its size.
  void ShowPicture(QImage picture);
  bool HasPicture() const;
  const moddata::MapCalibration& Calibration() const { return calibration_; }

  // Runs each time the window goes from hidden to shown.
  void FormShow();
  // The race the map was shown for is the one the main window shows now.
  bool ShowsCurrentRace() const;
  MapShownRace& Shown() { return shown_; }
  // Points placed and dragged, the route tools, undo and redo.
  MapRouteEditing& Editing() { return editing_; }
  // Whether an edit on the map may go to the race: it is current, and the map
  // draws it as it is now (a map that follows the race plots it first). When
  // not, the strip says why and offers to show the race the page shows.
  bool MayEdit();
  // The main window brought another page forward or a page showed another
  // race: a map that opens on the race shows the new one, fitted; otherwise it
  // keeps what it shows and offers to show the new one.
  void ActiveRaceChanged();
  void HideMarkers();
  void ResetMapView();
  // Plots the page's race; a text that is no number is reported in a box.
  void PlotRace();

  // Zoom, with the picture place under `anchor` (viewport coordinates) kept
  // there; without one, the view's centre.
  double Zoom() const { return zoom_; }
  void ZoomTo(double zoom, std::optional<QPoint> anchor = std::nullopt);
  // The start and every plotted marker in view, with a margin.
  void FitRace();

  // The picture place (pixels at 100 %) under a point of the viewport.
  moddata::PicturePoint PictureAt(QPoint viewportPoint) const;
  // The plotted marker a press at a point of the viewport acts on, by label
  // index: the one whose dot is under it, else the one whose caption is. None
  // on row 1's dot, which has no marker, even under another's caption.
  std::optional<std::size_t> MarkerAt(QPoint viewportPoint) const;
  // Where a plotted marker's point lies.
  moddata::PicturePoint MarkerPoint(std::size_t index) const;
  // Shows a marker at a place while it is dragged, the route with it.
  void PreviewMarker(std::size_t index, moddata::PicturePoint place);
  // Plots the page's race again after an edit made or followed while shown,
  // never with a box: a text that is no number ends the plot and is named in
  // MapCursorText.
  void Replot();
  // The world position under a point of the viewport in MapCursorText.
  void ShowPositionAt(QPoint viewportPoint);
  // The pointer left the view: a caption shown while it rested on a dot goes.
  void PointerLeft();
  // The grid row whose dot (a marker's or row 1's) is under a point of the viewport, else
  // whose caption is; none for the start or no point.
  std::optional<int> RowAt(QPoint viewportPoint) const;
  // "X Y" of the world position, as the grid shows coordinates.
  QString PositionText(moddata::PicturePoint place) const;
  // `race` changed: while the map is shown for it and opens on the race, it
  // re-plots once typing pauses; otherwise it offers to.
  void RaceEdited(const document::RaceDocument* race);
  // The row a point of `page` would go to moved: the ring follows it.
  void PlacementRowMoved(const DesignerView* page);

  MapImage* Image1;
  std::array<MarkerLabel*, kMarkers> Labels;  // Label1 .. Label100; Label1 marks the start
  RouteLayer* route;
  MapControlStrip* controlStrip;

 protected:
  void showEvent(QShowEvent* event) override;
  bool viewportEvent(QEvent* event) override;

 private:
  // The control strip and its actions, with their keys; undo and redo.
  void AddControls();
  QAction* AddAction(const QString& text, const QString& tip,
                     std::initializer_list<QKeySequence> keys);
  // Plots the page's race and returns the plot; boxes are the caller's.
  moddata::RacePlot Plot();
  void PlaceMarker(std::size_t index, const moddata::MapMarker& marker);
  QPoint Zoomed(moddata::MapPixel pixel) const;
  void ApplyZoom();
  void ScrollToShow(moddata::PicturePoint place, QPoint at);
  void FitScrollRange();
  // The race shown in MapShownRace, and MapShowCurrentRace while it is not current.
  void ShowRaceState();
  // The route's length in the strip.
  void ShowRouteLength();
  // The ring round the point of the row a point would go to, while the race is current.
  void ShowRing();
  // The route point whose dot is under a point of the viewport.
  std::optional<std::size_t> RoutePointAt(const std::vector<moddata::PicturePoint>& driven,
                                          QPoint viewportPoint) const;
  // The same, as a press takes it: the start over row 1 on the same spot.
  std::optional<std::size_t> DotAt(QPoint viewportPoint) const;
  // The marker whose caption shown is under a point of the viewport.
  std::optional<std::size_t> CaptionAt(QPoint viewportPoint) const;
  void ShowErrorOnceShown(const std::string& message, const moddata::PageField& field);

  QWidget* canvas_;  // the picture with the route and the markers over it, scrolled as one
  moddata::MapCalibration calibration_;
  Dialogs& dialogs_;
  MapShownRace shown_;  // after the calibration it plots with
  MapRouteEditing editing_;
  double zoom_ = 1;
  std::array<moddata::MapPixel, kMarkers> markerAt_{};  // each label's place at 100 %
  std::optional<MapCaptions> captions_;                 // over the route, once its layer is made
  QTimer followTyping_;                                 // re-plots once typing on the page pauses
  MapGestures* gestures_;
};

}  // namespace ui
