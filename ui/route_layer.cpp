#include "route_layer.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <utility>

namespace ui {
namespace {

// Yellow reads on the grey grid of the blank picture and on a satellite-like
// one; the dark edge keeps it apart from yellow ground.
const QColor kRouteColour(255, 214, 0);
const QColor kEdgeColour(32, 32, 32);
constexpr double kLineWidth = 2;
constexpr double kEdgeWidth = 1;
constexpr double kDotRadius = 3;

}  // namespace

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
  if (route_.empty()) return;
  QPainterPath line;
  QPainterPath dots;
  dots.setFillRule(Qt::WindingFill);  // dots that overlap stay filled
  for (std::size_t i = 0; i < route_.size(); ++i) {
    const QPointF at(route_[i].x * zoom_, route_[i].y * zoom_);
    if (i == 0) {
      line.moveTo(at);
    } else {
      line.lineTo(at);
    }
    dots.addEllipse(at, kDotRadius, kDotRadius);
  }
  QPainter painter(this);
  painter.setClipRegion(event->region());
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(
      QPen(kEdgeColour, kLineWidth + 2 * kEdgeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.drawPath(line);
  painter.setPen(QPen(kRouteColour, kLineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.drawPath(line);
  painter.setPen(QPen(kEdgeColour, kEdgeWidth));
  painter.setBrush(kRouteColour);
  painter.drawPath(dots);
}

}  // namespace ui
