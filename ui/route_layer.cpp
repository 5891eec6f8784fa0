/*
 * Keeps the route in unscaled picture pixels and applies the zoom only while painting, so a new
 * zoom or a moved point is just stored and a repaint scheduled.
 */
#include "route_layer.h"

#include <QPaintEvent>
#include <QPainter>
#include <utility>

#include "mapdraw/route_painting.h"

namespace ui {

RouteLayer::RouteLayer(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("MapRoute"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void RouteLayer::SetRoute(std::vector<moddata::PicturePoint> route) {
  route_ = std::move(route);
  update();
}

void RouteLayer::MovePoint(std::size_t index, moddata::PicturePoint point) {
  if (index >= route_.size()) return;
  route_[index] = point;
  update();
}

void RouteLayer::SetZoom(double zoom) {
  zoom_ = zoom;
  update();
}

void RouteLayer::paintEvent(QPaintEvent* event) {
  std::vector<QPointF> points;
  points.reserve(route_.size());
  for (const moddata::PicturePoint& point : route_) {
    // Scaled afresh from the stored point, so rounding never builds up: x 120 at zoom 0.5 is drawn
    // at 60.
    points.emplace_back(point.x * zoom_, point.y * zoom_);
  }
  QPainter painter(this);
  painter.setClipRegion(event->region());
  mapdraw::PaintRoute(painter, points);
}

}  // namespace ui
