#pragma once

#include <QPointF>
#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "mapdraw/route_captions.h"
#include "marker_label.h"
#include "moddata/races/map_calibration.h"
#include "route_layer.h"

namespace ui {

// The captions of the route's points in the map window: at 100 % each marker
// where the plot put it; at any other zoom outlined, beside the route and
// thinned out where they would overlap, a thinned one shown while the pointer
// rests on its dot.
class MapCaptions {
 public:
  static constexpr std::size_t kMarkers = 100;
  using Markers = std::array<MarkerLabel*, kMarkers>;

  MapCaptions(const Markers& markers, RouteLayer& route) : markers_(markers), route_(route) {}

  // Lays out the captions of the route as the route layer holds it, at
  // `zoom`; at 100 % each marker goes to `at100` (where the plot put it).
  void Arrange(double zoom, const std::array<moddata::MapPixel, kMarkers>& at100);
  // The route point under the pointer, if any: its caption shows while it rests there.
  void Hover(std::optional<std::size_t> routeIndex);
  // Moves route point `routeIndex`'s caption by `by` (canvas pixels) as its
  // point is dragged; false at 100 %, where none is laid out.
  bool Move(std::size_t routeIndex, QPointF by, QPointF& movedTo);

 private:
  void ShowLaidOut();

  const Markers& markers_;
  RouteLayer& route_;
  double zoom_ = 1;
  // Each route point's caption away from 100 %, in canvas coordinates; empty at 100 %.
  std::vector<mapdraw::PlacedCaption> placed_;
  std::optional<std::size_t> hovered_;  // the route point under the pointer
};

}  // namespace ui
