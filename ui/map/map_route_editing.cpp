/*
 * Carries edits made on the map into the page of the race shown, then has the map plot it again.
 * Picture places become world points through the map's calibration. Methods that change points ask
 * MayEdit first; selecting a row, undo and redo ask only whether the race is current, which also
 * ensures there is a page.
 */
#include "map_route_editing.h"

#include "Unit2.h"

namespace ui {

void MapRouteEditing::PlacePoint(moddata::PicturePoint place) {
  if (!map_.MayEdit()) return;
  DesignerView& page = *map_.Shown().Page();
  // Kept for both calls below, so the selection moves on from the row that was just filled.
  const int row = page.PlacementRow();
  page.SetPoint(row, moddata::WorldPointAt(place, map_.Calibration()));
  page.SelectRowAfter(row);
  map_.Replot();
}

void MapRouteEditing::MovePoint(std::size_t marker, moddata::PicturePoint place) {
  if (!map_.MayEdit()) return;
  map_.Shown().Page()->SetPoint(moddata::RowOfMarker(marker),
                                moddata::WorldPointAt(place, map_.Calibration()));
  map_.Replot();
}

void MapRouteEditing::InsertPointNear(moddata::PicturePoint place) {
  const std::vector<moddata::PicturePoint> driven = map_.route->Route();
  // With fewer than two points there is no leg to insert into.
  if (!map_.MayEdit() || driven.size() < 2) return;
  // The leg is counted along the driven route; DrivenRow turns it into a page row, which depends
  // on whether the route has a first row.
  const int row = moddata::DrivenRow(moddata::NearestLeg(driven, place), map_.route->HasFirstRow());
  map_.Shown().Page()->InsertPoint(row, moddata::WorldPointAt(place, map_.Calibration()));
  map_.Replot();
}

void MapRouteEditing::DeleteRow(int row) {
  if (!map_.MayEdit()) return;
  map_.Shown().Page()->DeleteCheckpoint(row);
  map_.Replot();
}

void MapRouteEditing::SetStartAt(moddata::PicturePoint place) {
  if (!map_.MayEdit()) return;
  map_.Shown().Page()->SetPoint(0, moddata::WorldPointAt(place, map_.Calibration()));
  map_.Replot();
}

void MapRouteEditing::SelectMarkerRow(std::size_t marker) {
  if (!map_.Shown().IsCurrent()) return;
  map_.Shown().Page()->ShowField({moddata::RowOfMarker(marker), 1});
  map_.Replot();  // a marker dragged away and back shows its point again
}

void MapRouteEditing::Undo() {
  if (!map_.Shown().IsCurrent()) return;
  map_.Shown().Page()->Undo();
  map_.Replot();
}

void MapRouteEditing::Redo() {
  if (!map_.Shown().IsCurrent()) return;
  map_.Shown().Page()->Redo();
  map_.Replot();
}

}  // namespace ui
