#pragma once

#include <QSize>

#include "moddata/races/race_plot.h"

namespace ui {

// The map's zoom steps: 1/16 to 4 in steps of the square root of two, 100 %
// among them.
inline constexpr double kSmallestZoom = 1.0 / 16;
inline constexpr double kLargestZoom = 4;

// The next step in or out from `zoom`; the end steps stay where they are.
double ZoomStepIn(double zoom);
double ZoomStepOut(double zoom);

// How the map shows a route whole: the largest step at which the extent (in
// picture pixels at 100 %) with `margin` pixels round it fits the view, and the
// picture place to centre. A single point is centred at 100 %.
struct RouteFit {
  double zoom = 1;
  moddata::PicturePoint centre;
};
RouteFit FitRoute(const moddata::PictureRect& extent, QSize view, int margin);

}  // namespace ui
