#pragma once

#include <QObject>
#include <QPoint>
#include <optional>

#include "moddata/races/map_calibration.h"

class QMouseEvent;

namespace ui {

class TForm2;

// What the mouse does on the map: drag the picture to pan, Ctrl+click to place
// a point, drag a marker (by its dot, or by its caption where no dot is under
// the pointer) to move its point, click one to make its row current,
// Ctrl+wheel to zoom round the pointer, right-click for the route tools and
// the position, and the position under the pointer shown as it moves. Watches
// the map's viewport, where the canvas's mouse events end up.
class MapGestures : public QObject {
 public:
  explicit MapGestures(TForm2& map);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool Press(const QMouseEvent& event);
  bool Move(const QMouseEvent& event);
  bool Release(const QMouseEvent& event);
  void ShowContextMenu(QPoint viewportPoint, QPoint globalPoint);
  bool Moved(QPoint viewportPoint) const;
  // Where the marker dragged is with the pointer at `viewportPoint`: moved on
  // the picture as far as the pointer since the press, at the current zoom.
  moddata::PicturePoint DraggedMarkerAt(QPoint viewportPoint) const;

  TForm2& map_;
  QObject* viewport_;
  enum class Drag { None, Pan, Marker };
  Drag drag_ = Drag::None;
  QPoint pressedAt_;                // viewport coordinates
  QPoint scrollAtPress_;            // the scroll bars' values then
  std::size_t marker_ = 0;          // the marker dragged
  moddata::PicturePoint markerAt_;  // its point when the drag began
};

}  // namespace ui
