/*
 * Places the captions of a route's points for the current zoom. Arrange computes the layout into
 * placed_, indexed by route point; Hover and Move then work on that layout without computing it
 * again. A route point with a marker has its caption in the marker's widget, while a first row
 * without one has its caption handed to the route layer. At zoom 1 placed_ is empty, so Move
 * refuses and ShowLaidOut does nothing.
 */
#include "map_captions.h"

#include <QFont>
#include <QString>
#include <cmath>

#include "mapdraw/route_painting.h"
#include "moddata/races/race_plot.h"

namespace ui {

void MapCaptions::Arrange(double zoom, const std::array<moddata::MapPixel, kMarkers>& at100) {
  zoom_ = zoom;
  const std::size_t markers = route_.MarkerPoints().size();
  for (std::size_t i = markers; i < markers_.size(); ++i) markers_[i]->hide();
  const std::vector<moddata::PicturePoint> driven = route_.Route();
  const bool hasFirstRow = route_.HasFirstRow();
  if (zoom_ == 1) {
    placed_.clear();
    for (std::size_t i = 0; i < markers; ++i) {
      markers_[i]->SetOutlined(false);
      markers_[i]->move(at100[i].left, at100[i].top);
      markers_[i]->show();
    }
    // Where a marker label would put it.
    route_.SetFirstRowCaption(
        hasFirstRow && markers > 0
            ? std::optional<RouteLayer::Caption>(
                  {QPointF(std::floor(driven[1].x), std::floor(driven[1].y)), false})
            : std::nullopt);
    return;
  }
  std::vector<QPointF> points;
  std::vector<mapdraw::CaptionToPlace> toPlace;
  const QFont firstRowFont = mapdraw::NumberedMarkerFont(mapdraw::MarkerFont());
  for (std::size_t i = 0; i < driven.size(); ++i) {
    // Route points are in picture pixels, so x = 300 lands at 150 on the canvas at zoom 0.5.
    points.emplace_back(driven[i].x * zoom_, driven[i].y * zoom_);
    const std::optional<std::size_t> marker = moddata::MarkerOfRoutePoint(i, hasFirstRow);
    // Text and size for a first row, which has no marker; a marker's own text and size replace
    // them below.
    QString caption = QStringLiteral("1");
    QSizeF size = mapdraw::OutlinedCaptionSize(caption, firstRowFont);
    if (marker) {
      markers_[*marker]->SetOutlined(true);
      caption = markers_[*marker]->text();
      size = markers_[*marker]->size();
    }
    toPlace.push_back({size, mapdraw::IsKeptCaption(caption, i == 0 || i + 1 == driven.size(),
                                                    i == route_.Ring())});
  }
  placed_ = mapdraw::LayOutCaptions(points, toPlace);
  ShowLaidOut();
}

void MapCaptions::Hover(std::optional<std::size_t> routeIndex) {
  // Spares a new pass over the captions while the pointer stays on the same point.
  if (routeIndex == hovered_) return;
  hovered_ = routeIndex;
  ShowLaidOut();
}

bool MapCaptions::Move(std::size_t routeIndex, QPointF by, QPointF& movedTo) {
  if (routeIndex >= placed_.size()) return false;
  placed_[routeIndex].topLeft += by;
  movedTo = placed_[routeIndex].topLeft;
  return true;
}

void MapCaptions::ShowLaidOut() {
  if (zoom_ == 1) return;  // at 100 % every caption shows where the plot put it
  const bool hasFirstRow = route_.HasFirstRow();
  std::optional<RouteLayer::Caption> firstRowCaption;
  for (std::size_t i = 0; i < placed_.size(); ++i) {
    // An empty hovered_ equals no index, and one left from a longer route matches nothing here.
    const bool shown = placed_[i].shown || hovered_ == i;
    if (const std::optional<std::size_t> marker = moddata::MarkerOfRoutePoint(i, hasFirstRow)) {
      markers_[*marker]->move(placed_[i].topLeft.toPoint());
      markers_[*marker]->setVisible(shown);
    } else if (shown) {
      firstRowCaption = RouteLayer::Caption{placed_[i].topLeft.toPoint(), true};
    }
  }
  // Passed on when empty too, so a caption set earlier does not outlast its turn.
  route_.SetFirstRowCaption(firstRowCaption);
}

}  // namespace ui
