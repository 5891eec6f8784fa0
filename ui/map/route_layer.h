#pragma once

#include <QPointF>
#include <QWidget>
#include <optional>
#include <vector>

#include "mapdraw/route_captions.h"
#include "moddata/races/map_calibration.h"

namespace ui {

// The route over the map picture and under its markers, as the race is driven:
// a line from the start through row 1 and each plotted checkpoint to the
// finish, and a dot at each exact point. Row 1 has no marker: the layer writes
// its caption where it is told. It takes no mouse input: what lies under it does.
class RouteLayer : public QWidget {
 public:
  explicit RouteLayer(QWidget* parent);

  // The markers' points in picture pixels at 100 %, in marker order, and row
  // 1's point, when it has one.
  void SetRoute(std::vector<moddata::PicturePoint> markerPoints,
                std::optional<moddata::PicturePoint> firstRow);
  const std::vector<moddata::PicturePoint>& MarkerPoints() const { return markerPoints_; }
  bool HasFirstRow() const { return firstRow_.has_value(); }
  // The start, row 1, then the other markers' points.
  std::vector<moddata::PicturePoint> Route() const;
  // Moves one marker's point, as while the marker is dragged.
  void MoveMarkerPoint(std::size_t index, moddata::PicturePoint point);
  void SetZoom(double zoom);
  // A ring round the route point at `index`, the current row's; none hides it.
  void SetRing(std::optional<std::size_t> index);
  std::optional<std::size_t> Ring() const { return ring_; }
  // Row 1's caption, where a label's top-left corner would be, plain as at
  // 100 % or outlined; none hides it.
  struct Caption {
    QPointF topLeft;
    bool outlined = false;

    bool operator==(const Caption&) const = default;
  };
  void SetFirstRowCaption(std::optional<Caption> caption);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<moddata::PicturePoint> markerPoints_;
  std::optional<moddata::PicturePoint> firstRow_;
  std::optional<std::size_t> ring_;
  std::optional<Caption> firstRowCaption_;
  mapdraw::OutlinedCaptionCache firstRowOutlined_;
  double zoom_ = 1;
};

}  // namespace ui
