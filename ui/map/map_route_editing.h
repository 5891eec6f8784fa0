#pragma once

#include <cstddef>

#include "moddata/races/map_calibration.h"

namespace ui {

class TForm2;

// What the map does to the race it shows: points placed with Ctrl+click or
// dragged, the context menu's route tools, undo and redo. Each goes through
// the page into the race's document, only while the map may edit it
// (TForm2::MayEdit), and the map plots the race again after it.
class MapRouteEditing {
 public:
  explicit MapRouteEditing(TForm2& map) : map_(map) {}

  // A place clicked with Ctrl: its world point into the page's current row or
  // start, and the next row selected.
  void PlacePoint(moddata::PicturePoint place);
  // A marker dropped at a place: its row or the start takes the world point.
  void MovePoint(std::size_t marker, moddata::PicturePoint place);
  // A new row between the two route points whose leg passes nearest `place`.
  void InsertPointNear(moddata::PicturePoint place);
  void DeleteRow(int row);
  void SetStartAt(moddata::PicturePoint place);
  // A click on a marker without a drag (or a drag back to where it began): its
  // row becomes current on the page, and the marker shows its point again.
  void SelectMarkerRow(std::size_t marker);
  void Undo();
  void Redo();

 private:
  TForm2& map_;
};

}  // namespace ui
