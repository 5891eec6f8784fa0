/*
 * Turns clipboard text into rows of cells and back. Parsing cuts the text into lines, then splits
 * each one by a rule chosen once for the whole text, and the point test builds on that parse.
 */
#include "text_table.h"

#include <algorithm>
#include <utility>

#include "moddata/files/number_parse.h"

namespace moddata {
namespace {

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    // Without a line feed, the end is npos and substr takes all that is left.
    std::string_view line = text.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    // Must come before the next step: npos + 1 wraps to 0, which would remove nothing and loop
    // forever.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

std::vector<std::string> SplitAtTabs(std::string_view line) {
  std::vector<std::string> cells;
  while (true) {
    const std::size_t tab = line.find('\t');
    // Empty cells count, so columns keep their places: two tabs in a row give an empty cell
    // between them, and an empty line gives one empty cell.
    cells.emplace_back(line.substr(0, tab));
    if (tab == std::string_view::npos) return cells;
    line.remove_prefix(tab + 1);
  }
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// Fields between runs of blanks, or between single ";" with the blanks round them.
std::vector<std::string> SplitAtBlanks(std::string_view line) {
  std::vector<std::string> fields;
  const bool semicolons = line.find(';') != std::string_view::npos;
  std::string field;
  bool inField = false;
  for (const char c : line) {
    if (semicolons ? c == ';' : IsBlank(c)) {
      // A semicolon closes a field even when it is empty, while a blank closes only one that has
      // begun: "1; ;3" gives "1", "" and "3", but "1   3" gives two fields.
      if (semicolons || inField) fields.push_back(std::exchange(field, {}));
      inField = false;
    } else if (!(IsBlank(c) && semicolons)) {
      field += c;
      inField = true;
    }
  }
  if (inField || semicolons) fields.push_back(field);
  if (!fields.empty() && fields.front().ends_with(':')) fields.erase(fields.begin());
  return fields;
}

}  // namespace

std::string FormatTable(const TextTable& table) {
  std::string text;
  for (const std::vector<std::string>& row : table) {
    for (std::size_t i = 0; i < row.size(); ++i) {
      if (i > 0) text += '\t';
      text += row[i];
    }
    text += '\n';
  }
  return text;
}

TextTable ParseTable(std::string_view text) {
  // One tab anywhere decides for all lines, so in a tabbed text a line "1 2" stays a single cell.
  const bool tabbed = text.find('\t') != std::string_view::npos;
  TextTable table;
  for (const std::string_view line : Lines(text)) {
    table.push_back(tabbed ? SplitAtTabs(line) : SplitAtBlanks(line));
  }
  return table;
}

bool IsPointText(std::string_view text) {
  const TextTable table = ParseTable(text);
  // Empty text gives no rows, so the row count is tested before front() is used.
  if (table.size() != 1 || table.front().size() < 2 || table.front().size() > 4) return false;
  return std::ranges::all_of(
      table.front(), [](const std::string& cell) { return RealNumberOf(cell).has_value(); });
}

}  // namespace moddata
