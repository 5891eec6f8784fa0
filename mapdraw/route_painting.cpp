/*
 * Draws a route, a ring round one point and marker captions onto a QPainter that the caller
 * supplies. Lines and rings are stroked twice along the same path, first wide and dark, then
 * narrower and light, so the dark shows as an edge on both sides. Each painting function saves the
 * painter's state before changing it and restores it at the end, so no pen, brush, font or hint
 * set here reaches the caller.
 */
#include "route_painting.h"

#include <QPainter>
#include <QPainterPath>

#include "designed_font.h"

namespace mapdraw {
namespace {

// Yellow reads on the grey grid of the blank picture and on a satellite-like
// one; the dark edge keeps it apart from yellow ground.
const QColor kRouteColour(255, 214, 0);
const QColor kEdgeColour(32, 32, 32);
constexpr double kLineWidth = 2;
constexpr double kEdgeWidth = 1;
const QColor kRingColour(255, 255, 255);
constexpr double kRingRadius = 8;
constexpr double kRingWidth = 2;

constexpr int kMarkerPixelSize = 15;
constexpr int kNumberedMarkerPointSize = 10;

}  // namespace

void PaintRoute(QPainter& painter, const std::vector<QPointF>& points) {
  // An empty route must leave here, because front() below is undefined on an empty vector.
  if (points.empty()) return;
  QPainterPath line;
  QPainterPath dots;
  dots.setFillRule(Qt::WindingFill);  // dots that overlap stay filled
  line.moveTo(points.front());
  for (const QPointF& at : points) {
    line.lineTo(at);
    dots.addEllipse(at, kDotRadius, kDotRadius);
  }
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(Qt::NoBrush);
  // The edge pen is 2 + 2 * 1 = 4 wide and the line over it 2, which leaves 1 of dark on each
  // side.
  painter.setPen(
      QPen(kEdgeColour, kLineWidth + 2 * kEdgeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.drawPath(line);
  painter.setPen(QPen(kRouteColour, kLineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.drawPath(line);
  // Dots are drawn last so that they cover the line. The pen is centred on the circle, so a dot
  // reaches 3 + 0.5 = 3.5 from its point.
  painter.setPen(QPen(kEdgeColour, kEdgeWidth));
  painter.setBrush(kRouteColour);
  painter.drawPath(dots);
  painter.restore();
}

void PaintRing(QPainter& painter, QPointF at) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(Qt::NoBrush);
  // Centred on radius 8, this stroke covers 6 to 10 and the light one 7 to 9, so a dark rim of 1
  // stays inside and outside.
  painter.setPen(QPen(kEdgeColour, kRingWidth + 2 * kEdgeWidth));
  painter.drawEllipse(at, kRingRadius, kRingRadius);
  painter.setPen(QPen(kRingColour, kRingWidth));
  painter.drawEllipse(at, kRingRadius, kRingRadius);
  painter.restore();
}

QColor MarkerColour() {
  return {255, 0, 0};
}

QFont MarkerFont() {
  return DesignedFont(kMarkerPixelSize, true);
}

QFont NumberedMarkerFont(const QFont& markerFont) {
  QFont font = markerFont;
  // A QFont holds either a pixel size or a point size, so this replaces the 15 pixels and keeps
  // the family and weight.
  font.setPointSize(kNumberedMarkerPointSize);
  return font;
}

void PaintMarker(QPainter& painter, QPointF topLeft, std::string_view caption, bool numbered) {
  painter.save();
  painter.setFont(numbered ? NumberedMarkerFont(MarkerFont()) : MarkerFont());
  painter.setPen(MarkerColour());
  const QString text = QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size()));
  const QFontMetricsF metrics(painter.font());
  // drawText places the baseline at the given point, so the text is moved down by the ascent to
  // bring its top to `topLeft`.
  painter.drawText(topLeft + QPointF(0, metrics.ascent()), text);
  painter.restore();
}

}  // namespace mapdraw
