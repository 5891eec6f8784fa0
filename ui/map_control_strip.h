#pragma once

#include <QLabel>
#include <QToolButton>
#include <QWidget>

class QAction;

namespace ui {

// The small bar floating over the map's top-right corner: the race shown, the
// button that shows the current race instead (while it is another), zoom out
// and in, 100 %, fit the race, whether the map opens on the race, and the world
// position under the mouse.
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

  MapControlStrip(const Actions& actions, QWidget* parent);

  QLabel* MapShownRace;
  QToolButton* MapShowCurrentRace;  // hidden while the race shown is current
  QToolButton* MapZoomOut;
  QToolButton* MapZoomIn;
  QToolButton* MapActualSize;
  QToolButton* MapFitRace;
  QToolButton* MapFollowRace;
  QLabel* MapCursorText;
};

}  // namespace ui
