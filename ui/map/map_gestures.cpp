/*
 * Turns the viewport's mouse events into panning, zooming, marker drags and route edits. Press
 * records where the button went down and what is dragged, Move works from the distance since then,
 * and Release ends the drag. A dragged marker is only previewed until the release, when Editing()
 * changes the race. Handlers return true to keep an event from the viewport and false to let it
 * through.
 */
#include "map_gestures.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <utility>

#include "Unit2.h"
#include "map_zoom.h"

namespace ui {

MapGestures::MapGestures(TForm2& map) : QObject(&map), map_(map), viewport_(map.viewport()) {
  viewport_->installEventFilter(this);
}

// Compared with the viewport kept, never asked of the map: the map may be
// half destroyed when its children's last events arrive.
bool MapGestures::eventFilter(QObject* watched, QEvent* event) {
  if (watched != viewport_) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      return Press(static_cast<QMouseEvent&>(*event));
    case QEvent::MouseMove:
      return Move(static_cast<QMouseEvent&>(*event));
    case QEvent::MouseButtonRelease:
      return Release(static_cast<QMouseEvent&>(*event));
    case QEvent::Wheel: {
      const auto& wheel = static_cast<QWheelEvent&>(*event);
      // A wheel turn without Ctrl goes on to the viewport. A purely horizontal one has y = 0 and
      // would count as a step out below.
      if (!(wheel.modifiers() & Qt::ControlModifier) || wheel.angleDelta().y() == 0) return false;
      const double zoom = map_.Zoom();
      map_.ZoomTo(wheel.angleDelta().y() > 0 ? ZoomStepIn(zoom) : ZoomStepOut(zoom),
                  wheel.position().toPoint());
      return true;
    }
    case QEvent::Leave:
      map_.PointerLeft();
      return false;
    case QEvent::ContextMenu: {
      const auto& menu = static_cast<QContextMenuEvent&>(*event);
      ShowContextMenu(menu.pos(), menu.globalPos());
      return true;
    }
    default:
      return false;
  }
}

bool MapGestures::Press(const QMouseEvent& event) {
  if (event.button() != Qt::LeftButton) return false;
  const QPoint at = event.position().toPoint();
  // Acts on the press and leaves drag_ at None, so moving on with the button down does not pan and
  // the release changes nothing.
  if (event.modifiers() & Qt::ControlModifier) {
    map_.Editing().PlacePoint(map_.PictureAt(at));
    return true;
  }
  pressedAt_ = at;
  // Markers of a race no longer current do not move: the map then only pans.
  const std::optional<std::size_t> marker =
      map_.ShowsCurrentRace() ? map_.MarkerAt(at) : std::nullopt;
  if (marker) {
    drag_ = Drag::Marker;
    marker_ = *marker;
    // Read once at the press: DraggedMarkerAt adds the whole distance to it, so successive
    // previews do not add up.
    markerAt_ = map_.MarkerPoint(marker_);
  } else {
    drag_ = Drag::Pan;
    scrollAtPress_ = {map_.horizontalScrollBar()->value(), map_.verticalScrollBar()->value()};
    map_.viewport()->setCursor(Qt::ClosedHandCursor);
  }
  return true;
}

bool MapGestures::Move(const QMouseEvent& event) {
  const QPoint at = event.position().toPoint();
  map_.ShowPositionAt(at);
  const QPoint moved = at - pressedAt_;
  switch (drag_) {
    case Drag::Pan:
      // Measured from the press, not from the last move: with the bar at 200 then and the pointer
      // now 30 to the right, the value becomes 170. The scroll bar limits it to its own range.
      map_.horizontalScrollBar()->setValue(scrollAtPress_.x() - moved.x());
      map_.verticalScrollBar()->setValue(scrollAtPress_.y() - moved.y());
      return true;
    case Drag::Marker:
      // A pointer brought back near the press also ends here, so the last preview stays until
      // Release selects the row.
      if (!Moved(at)) return true;  // a click, not yet a drag
      map_.PreviewMarker(marker_, DraggedMarkerAt(at));
      return true;
    case Drag::None:
      return false;
  }
  return false;
}

bool MapGestures::Release(const QMouseEvent& event) {
  if (event.button() != Qt::LeftButton) return false;
  const QPoint at = event.position().toPoint();
  // Reset before any edit runs, so an event arriving during the edit finds no drag in progress.
  const Drag ended = std::exchange(drag_, Drag::None);
  if (ended == Drag::Pan) map_.viewport()->unsetCursor();
  if (ended != Drag::Marker) return true;  // the end of a pan or of a Ctrl+click
  if (Moved(at)) {
    map_.Editing().MovePoint(marker_, DraggedMarkerAt(at));
  } else {
    map_.Editing().SelectMarkerRow(marker_);  // a click: the point stays, its row becomes current
  }
  return true;
}

bool MapGestures::Moved(QPoint viewportPoint) const {
  // Horizontal and vertical distance are added: 6 right and 5 down make 11, enough where the start
  // distance is 10.
  return (viewportPoint - pressedAt_).manhattanLength() >= QApplication::startDragDistance();
}

moddata::PicturePoint MapGestures::DraggedMarkerAt(QPoint viewportPoint) const {
  const QPoint moved = viewportPoint - pressedAt_;
  // Screen distance divided by zoom gives picture distance: 20 pixels at zoom 0.5 move the point
  // by 40. Zoom is a double, so fractions are kept.
  return {markerAt_.x + moved.x() / map_.Zoom(), markerAt_.y + moved.y() / map_.Zoom()};
}

void MapGestures::ShowContextMenu(QPoint viewportPoint, QPoint globalPoint) {
  // Place and text are taken as the menu opens, so moving the pointer to an entry does not change
  // what it acts on.
  const moddata::PicturePoint place = map_.PictureAt(viewportPoint);
  const QString position = map_.PositionText(place);
  auto* menu = new QMenu(&map_);
  // popup returns at once, so the menu has to outlive this method and delete itself when closed.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  // The route tools edit only the race the main window shows.
  if (map_.ShowsCurrentRace()) {
    menu->addAction(QStringLiteral("Insert checkpoint here"), &map_,
                    [this, place] { map_.Editing().InsertPointNear(place); });
    if (const std::optional<int> row = map_.RowAt(viewportPoint)) {
      menu->addAction(QStringLiteral("Delete checkpoint %1").arg(*row), &map_,
                      [this, row = *row] { map_.Editing().DeleteRow(row); });
    }
    menu->addAction(QStringLiteral("Set start here"), &map_,
                    [this, place] { map_.Editing().SetStartAt(place); });
    menu->addSeparator();
  }
  menu->addAction(QStringLiteral("Copy X, Y"), menu,
                  [position] { QGuiApplication::clipboard()->setText(position); });
  menu->popup(globalPoint);
}

}  // namespace ui
