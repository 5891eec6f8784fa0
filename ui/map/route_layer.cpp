/*
 * Holds the route in picture pixels at 100 % and multiplies by the zoom only while painting, so
 * repeated zooming adds no rounding to the stored points. The setters store their value and ask
 * for a repaint; the full route is put together from the markers and row 1 on each paint.
 */
#include "route_layer.h"

#include <QPaintEvent>
#include <QPainter>
#include <utility>

#include "mapdraw/route_captions.h"
#include "mapdraw/route_painting.h"
#include "moddata/races/race_plot.h"

namespace ui {

RouteLayer::RouteLayer(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("MapRoute"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void RouteLayer::SetRoute(std::vector<moddata::PicturePoint> markerPoints,
                          std::optional<moddata::PicturePoint> firstRow) {
  markerPoints_ = std::move(markerPoints);
  firstRow_ = firstRow;
  update();
}

std::vector<moddata::PicturePoint> RouteLayer::Route() const {
  return moddata::DrivenRoute(markerPoints_, firstRow_);
}

void RouteLayer::MoveMarkerPoint(std::size_t index, moddata::PicturePoint point) {
  // An index past the markers is ignored. It counts markers, not route points, so row 1 is not
  // reachable here.
  if (index >= markerPoints_.size()) return;
  markerPoints_[index] = point;
  update();
}

void RouteLayer::SetRing(std::optional<std::size_t> index) {
  // An unchanged ring costs no repaint.
  if (index == ring_) return;
  ring_ = index;
  update();
}

void RouteLayer::SetFirstRowCaption(std::optional<Caption> caption) {
  if (caption == firstRowCaption_) return;
  firstRowCaption_ = caption;
  update();
}

void RouteLayer::SetZoom(double zoom) {
  zoom_ = zoom;
  update();
}

void RouteLayer::paintEvent(QPaintEvent* event) {
  const std::vector<moddata::PicturePoint> route = Route();
  std::vector<QPointF> points;
  points.reserve(route.size());
  for (const moddata::PicturePoint& point : route) {
    points.emplace_back(point.x * zoom_, point.y * zoom_);
  }
  QPainter painter(this);
  painter.setClipRegion(event->region());
  mapdraw::PaintRoute(painter, points);
  // This index counts route points, row 1 included. It is checked here because SetRoute may have
  // left a shorter route since the ring was set.
  if (ring_ && *ring_ < points.size()) mapdraw::PaintRing(painter, points[*ring_]);
  if (firstRowCaption_ && firstRowCaption_->outlined) {
    // The caption's corner is used as given, in this widget's pixels: unlike the route points it
    // is not multiplied by the zoom, so whoever sets it has to set it again when the zoom changes.
    firstRowOutlined_.Paint(painter, firstRowCaption_->topLeft.toPoint(), QStringLiteral("1"),
                            mapdraw::NumberedMarkerFont(mapdraw::MarkerFont()));
  } else if (firstRowCaption_) {
    mapdraw::PaintMarker(painter, firstRowCaption_->topLeft, "1", true);
  }
}

}  // namespace ui
