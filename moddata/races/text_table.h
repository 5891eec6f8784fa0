#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace moddata {

// A block of texts, rows of cells, as spreadsheets and text editors exchange
// them on the clipboard.
using TextTable = std::vector<std::vector<std::string>>;

// Tab-separated text: each row's cells joined by tabs, each row ended by "\n".
std::string FormatTable(const TextTable& table);

// Reads such text back: rows end at LF or CR LF (a last line end adds no row),
// cells are separated by tabs. A text without a single tab is split at ";" and
// at runs of blanks instead, and a first field ending in ":" is a label, not a
// cell, so race text lines ("XYZC: x y z car") give their four numbers.
// FormatTable's text reads back as the same table.
TextTable ParseTable(std::string_view text);

// Whether the text is one point: a single line that reads as two to four
// numbers, such as the map's "X Y" or a race text line's "XYZC: x y z car". It
// fills cells side by side, as a block of cells does, even where a single
// number would be typed into one cell.
bool IsPointText(std::string_view text);

}  // namespace moddata
