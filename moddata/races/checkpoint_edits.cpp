/*
 * Edits the checkpoint texts of a race page in memory: copying, pasting, filling, clearing,
 * inserting, deleting and reversing. Rows and columns count from 1, and most edits reach a cell
 * through CellText or a row through Row, which subtract the 1. The list has a fixed length, so
 * inserting pushes the last row out and deleting refills the end with unused rows. Cells hold
 * plain text that need not be a number, and the edits do not refuse it.
 */
#include "checkpoint_edits.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "moddata/files/errors.h"
#include "moddata/files/number_parse.h"
#include "race_checks.h"

namespace moddata {
namespace {

// `row` must lie in 1 to kCheckpointsPerRace; it is not checked here.
CheckpointCells& Row(RacePageContent& page, int row) {
  return page.checkpoints[static_cast<std::size_t>(row - 1)];
}

// What a row of a race that does not use it shows.
const CheckpointCells kUnusedRow{"0.00000", "0.00000", "0.00000", "0"};

}  // namespace

std::string& CellText(RacePageContent& page, int row, int column) {
  CheckpointCells& cells = Row(page, row);
  switch (column) {
    case 1:
      return cells.x;
    case 2:
      return cells.y;
    case 3:
      return cells.z;
    // Any column other than 1 to 3 lands on the car id.
    default:
      return cells.carId;
  }
}

const std::string& CellText(const RacePageContent& page, int row, int column) {
  // The cast lets both overloads share one switch; the other one only picks a reference and
  // changes nothing.
  return CellText(const_cast<RacePageContent&>(page), row, column);
}

TextTable CopyCells(const RacePageContent& page, const CellBlock& block) {
  TextTable table;
  for (int row = block.firstRow; row <= block.lastRow; ++row) {
    std::vector<std::string>& cells = table.emplace_back();
    for (int column = block.firstColumn; column <= block.lastColumn; ++column) {
      cells.push_back(CellText(page, row, column));
    }
  }
  return table;
}

// Writes the table with its top left cell at `row` and `column` and drops what falls outside the
// grid: three rows pasted at row 99 of 100 fill 99 and 100. Returns the block that was written, or
// nullopt when no cell was.
std::optional<CellBlock> PasteCells(RacePageContent& page, int row, int column,
                                    const TextTable& table) {
  std::optional<CellBlock> written;
  for (std::size_t r = 0; r < table.size(); ++r) {
    const int target = row + static_cast<int>(r);
    if (target > kCheckpointsPerRace) break;
    for (std::size_t c = 0; c < table[r].size(); ++c) {
      const int targetColumn = column + static_cast<int>(c);
      if (targetColumn > kCheckpointColumns) break;
      CellText(page, target, targetColumn) = table[r][c];
      // The block starts at the first cell written and then only grows, so with rows of unequal
      // length it spans the widest.
      if (!written) written = CellBlock{target, targetColumn, target, targetColumn};
      written->lastRow = std::max(written->lastRow, target);
      written->lastColumn = std::max(written->lastColumn, targetColumn);
    }
  }
  return written;
}

void FillDown(RacePageContent& page, const CellBlock& block) {
  const bool wholeRows = block.firstColumn == 1 && block.lastColumn == kCheckpointColumns;
  // With whole rows selected only Z and car id are copied, so each checkpoint keeps its own X and
  // Y.
  const int firstColumn = wholeRows ? 3 : block.firstColumn;
  // The first row is the source, so a block of one row changes nothing.
  for (int row = block.firstRow + 1; row <= block.lastRow; ++row) {
    for (int column = firstColumn; column <= block.lastColumn; ++column) {
      CellText(page, row, column) = CellText(page, block.firstRow, column);
    }
  }
}

// Row 0 moves the start; other rows move that checkpoint. A row that held nothing also takes over
// a height, and from row 2 on a car id, from the row above.
void PlacePoint(RacePageContent& page, int row, std::string x, std::string y) {
  if (row == 0) {
    page.start[0] = std::move(x);
    page.start[1] = std::move(y);
    return;
  }
  CheckpointCells& cells = Row(page, row);
  const auto nothing = [](const std::string& text) {
    const std::optional<float> number = RealNumberOf(text);
    // Text that is no number counts as content, so a half-typed row is not filled in.
    return text.empty() || (number && *number == 0);
  };
  if (nothing(cells.x) && nothing(cells.y) && nothing(cells.z) && nothing(cells.carId)) {
    if (row == 1) {
      // Row 1 has only the start above it, which has a height but no car id.
      cells.z = page.start[2];
    } else {
      cells.z = Row(page, row - 1).z;
      cells.carId = Row(page, row - 1).carId;
    }
  }
  // Stored last, because the test above must see the old X and Y.
  cells.x = std::move(x);
  cells.y = std::move(y);
}

void ClearCells(RacePageContent& page, const CellBlock& block) {
  for (int row = block.firstRow; row <= block.lastRow; ++row) {
    for (int column = block.firstColumn; column <= block.lastColumn; ++column) {
      CellText(page, row, column).clear();
    }
  }
}

// X alone decides: a row with X 0 is unused whatever its other cells hold.
bool RowIsUsed(const RacePageContent& page, int row) {
  try {
    return ParseRealNumber(page.checkpoints[static_cast<std::size_t>(row - 1)].x) != 0;
  } catch (const ModError&) {
    // Not a number yet: text the user is still working on, so the row is in use,
    // unless there is no text at all.
    return !page.checkpoints[static_cast<std::size_t>(row - 1)].x.empty();
  }
}

// Searches from the end, so gaps do not matter: with rows 1, 2 and 5 used it returns 5. 0 means no
// row is used.
int LastUsedRow(const RacePageContent& page) {
  for (int row = kCheckpointsPerRace; row >= 1; --row) {
    if (RowIsUsed(page, row)) return row;
  }
  return 0;
}

void InsertCheckpoint(RacePageContent& page, int row) {
  auto& rows = page.checkpoints;
  // Inserting at row 3 moves rows 3 to 99 into 4 to 100, and the old row 100 is lost. The ranges
  // overlap, so the move has to run from the back.
  std::move_backward(rows.begin() + (row - 1), rows.end() - 1, rows.end());
  // Moved-from strings have no defined content, so the new row is set to empty texts explicitly.
  Row(page, row) = {};
}

void InsertPlace(RacePageContent& page, int row, std::string x, std::string y) {
  // Copied first, because InsertCheckpoint blanks this row; the new place takes its Z and car id
  // from the copy.
  const CheckpointCells pushedDown = Row(page, row);
  InsertCheckpoint(page, row);
  Row(page, row) = {std::move(x), std::move(y), pushedDown.z, pushedDown.carId};
}

void DeleteCheckpoints(RacePageContent& page, int firstRow, int lastRow) {
  auto& rows = page.checkpoints;
  // Deleting rows 3 to 5 of 100 moves rows 6 to 100 into 3 to 97; `freed` then points at row 98,
  // and 98 to 100 become unused.
  const auto freed = std::move(rows.begin() + lastRow, rows.end(), rows.begin() + (firstRow - 1));
  std::fill(freed, rows.end(), kUnusedRow);
}

void ReverseRoute(RacePageContent& page) {
  const std::optional<int> ending = EndingRow(page);
  // Without an ending row the search for the finish begins at the last row; the loop below then
  // steps back over unused rows.
  int finish = ending ? *ending - 1 : kCheckpointsPerRace;
  while (finish > 0 && !RowIsUsed(page, finish)) --finish;
  const auto usedRows = static_cast<std::size_t>(finish);
  // The places of the route, the start first; car ids belong to their rows.
  std::vector<std::array<std::string, 3>> places{page.start};
  for (std::size_t i = 0; i < usedRows; ++i) {
    const CheckpointCells& row = page.checkpoints[i];
    places.push_back({row.x, row.y, row.z});
  }
  // A start S with rows A, B, C becomes start C with rows B, A, S.
  std::reverse(places.begin(), places.end());
  page.start = places[0];
  // Index i + 1 skips the new start at places[0]. Rows behind the finish are left as they were.
  for (std::size_t i = 0; i < usedRows; ++i) {
    CheckpointCells& row = page.checkpoints[i];
    std::tie(row.x, row.y, row.z) = std::tie(places[i + 1][0], places[i + 1][1], places[i + 1][2]);
  }
}

}  // namespace moddata
