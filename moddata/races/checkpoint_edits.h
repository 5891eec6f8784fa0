#pragma once

#include <optional>
#include <string>

#include "race_page_content.h"
#include "text_table.h"

namespace moddata {

// Edits of a designer page's checkpoint grid as a table editor makes them, on
// the page's plain content. Rows are 1..100; columns 1..4 are X, Y, Z and the
// car id.

// A rectangle of grid cells, corners included.
struct CellBlock {
  int firstRow = 1;
  int firstColumn = 1;
  int lastRow = 1;
  int lastColumn = 1;

  bool operator==(const CellBlock&) const = default;
};

inline constexpr int kCheckpointColumns = 4;

std::string& CellText(RacePageContent& page, int row, int column);
const std::string& CellText(const RacePageContent& page, int row, int column);

TextTable CopyCells(const RacePageContent& page, const CellBlock& block);
// Writes the table with its first cell at (row, column), cut where the grid
// ends (row 100, the car id column); returns the cells written, none when the
// table is empty.
std::optional<CellBlock> PasteCells(RacePageContent& page, int row, int column,
                                    const TextTable& table);
void ClearCells(RacePageContent& page, const CellBlock& block);
// Fill down, as in spreadsheets: the block's first row copied into the rows
// below it in the block. Of whole rows (all four columns), only the Z and the
// car id: every point keeps its place, and the rows take the first one's height
// and vehicle. Of a block of cells, the block's columns.
void FillDown(RacePageContent& page, const CellBlock& block);
// A point placed on the map: its X and Y texts into the start (row 0) or grid
// row `row`. A row that held nothing (each text 0 or empty) takes the Z and the
// car id of the row before it, row 1 the start's Z, so that a route laid out
// point after point needs no height or vehicle typed in for each.
void PlacePoint(RacePageContent& page, int row, std::string x, std::string y);

// A row is used when its X holds a number other than 0: an X of exactly 0 ends
// the race, and an empty one is still to be filled in.
bool RowIsUsed(const RacePageContent& page, int row);
// The last used row, 0 when there is none.
int LastUsedRow(const RacePageContent& page);

// An empty row at `row`; the rows from there on move down one and row 100's
// texts are dropped.
void InsertCheckpoint(RacePageContent& page, int row);
// A new row at `row` holding the texts of a place's X and Y, and the Z and car
// id of the row it pushes down (the next point of the route, most likely on
// the same road); the rows from there on move down one and row 100's texts are
// dropped.
void InsertPlace(RacePageContent& page, int row, std::string x, std::string y);
// Rows first..last go; the rows after them move up, and the rows freed at the
// end read as unused ones do ("0.00000" and car id "0"), so a Save takes them.
void DeleteCheckpoints(RacePageContent& page, int firstRow, int lastRow);
// The race run the other way: the places (X, Y, Z) of the start and of the
// rows driven (row 1 up to the finish, the last used row before the row whose
// X = 0 ends the race) in reverse order, so the finish's place becomes the
// start and the start's the finish's. Car ids stay in their rows; the rows
// after the finish, never driven, stay as they are.
void ReverseRoute(RacePageContent& page);

}  // namespace moddata
