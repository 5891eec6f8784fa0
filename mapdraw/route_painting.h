#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <string_view>
#include <vector>

class QPainter;

namespace mapdraw {

// The radius of a route point's dot, in screen pixels at every zoom.
inline constexpr double kDotRadius = 3;

// The route of a race as the map shows it: a line from the start through each
// plotted checkpoint to the finish, and a dot at each exact point. `points` are
// where the painter draws them; widths stay the same at every zoom.
void PaintRoute(QPainter& painter, const std::vector<QPointF>& points);

// A ring round one point of the route, the current row's: light inside a dark
// edge, so it reads on any picture and round the route's own dot.
void PaintRing(QPainter& painter, QPointF at);

// The markers' look: red bold Tahoma, the start and finish at 15 pixels, a
// numbered checkpoint at 10 points.
QColor MarkerColour();
QFont MarkerFont();
QFont NumberedMarkerFont(const QFont& markerFont);

// A marker's caption with its top-left corner at `topLeft`, as a label shows it.
void PaintMarker(QPainter& painter, QPointF topLeft, std::string_view caption, bool numbered);

}  // namespace mapdraw
