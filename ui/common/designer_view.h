#pragma once

#include "document/race_document.h"
#include "moddata/races/map_calibration.h"
#include "moddata/races/race_page_content.h"

namespace ui {

// What the map asks of a designer page: the race it shows (the document the
// map draws and edits) and where on the page points go. The map knows pages
// only through this.
class DesignerView {
 public:
  virtual document::RaceDocument& Document() const = 0;
  // Where a point placed on the map goes: the grid's current row (1..100), or
  // 0, the start.
  virtual int PlacementRow() const = 0;
  // A point's X and Y into the start (row 0) or a grid row, as one step.
  virtual void SetPoint(int row, const moddata::WorldPoint& point) = 0;
  // A new grid row at a place, later rows moving down, with the page's question
  // when row 100 would fall off; one step.
  virtual void InsertPoint(int row, const moddata::WorldPoint& point) = 0;
  virtual void DeleteCheckpoint(int row) = 0;
  // The row after `row` becomes current, so points placed one after the other
  // lay out a race.
  virtual void SelectRowAfter(int row) = 0;
  // Brings a text into view on the page.
  virtual void ShowField(const moddata::PageField& field) = 0;
  virtual void Undo() = 0;
  virtual void Redo() = 0;

 protected:
  ~DesignerView() = default;
};

}  // namespace ui
