#pragma once

#include <QLabel>
#include <QToolButton>
#include <QWidget>

class QAction;

namespace ui {

// The small bar floating over the map's top-right corner: the race shown, its
// route's length, the button that shows the current race instead (while it is another), zoom out
// and in, the zoom (which goes back to 100 %), fit the race, whether the map
// opens on the race, and the world position under the mouse. Under it, in a bar
// of its own no wider than the strip, why the last plot stopped early.
class MapControlStrip : public QWidget {
 public:
  struct Actions {
    QAction* zoomOut;
    QAction* zoomIn;
    QAction* actualSize;
    QAction* fitRace;
    QAction* followRace;
    QAction* showCurrentRace;
  };

  // `viewport` holds the strip and the bar under it.
  MapControlStrip(const Actions& actions, QWidget* viewport);

  // The zoom in percent on MapActualSize: "50%", "141%".
  void ShowZoom(double zoom);
  void ShowCursorText(const QString& text);
  // "Route 4 812 m"; an empty text hides it.
  void ShowRouteLength(const QString& text);
  // An empty text hides the bar.
  void ShowPlotStop(const QString& text);
  // In the viewport's top-right corner, the bar under the strip; again after
  // the viewport or a text changed.
  void PlaceInCorner();

  QLabel* MapShownRace;
  QLabel* MapRouteLength;
  QToolButton* MapShowCurrentRace;  // hidden while the race shown is current
  QToolButton* MapZoomOut;
  QToolButton* MapZoomIn;
  QToolButton* MapActualSize;
  QToolButton* MapFitRace;
  QToolButton* MapFollowRace;
  QLabel* MapCursorText;
  QLabel* MapPlotStop;  // beside the strip in the viewport, placed under it

 private:
  QAction* actualSize_;
};

}  // namespace ui
