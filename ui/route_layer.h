#pragma once

#include <QWidget>
#include <vector>

#include "moddata/map_calibration.h"

namespace ui {

// The route over the map picture and under its markers: a line from the start
// through each plotted checkpoint to the finish, and a dot at each exact point.
// It takes no mouse input: what lies under it does.
class RouteLayer : public QWidget {
 public:
  explicit RouteLayer(QWidget* parent);

  // The points in picture pixels at 100 %, in route order.
  void SetRoute(std::vector<moddata::PicturePoint> route);
  const std::vector<moddata::PicturePoint>& Route() const { return route_; }
  // Moves one point, as while its marker is dragged.
  void MovePoint(std::size_t index, moddata::PicturePoint point);
  void SetZoom(double zoom);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<moddata::PicturePoint> route_;
  double zoom_ = 1;
};

}  // namespace ui
