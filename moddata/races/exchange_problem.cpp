/*
 * Builds the wording of import problems: quoted excerpts of file text and the names of checkpoints
 * and race rows.
 */
#include "exchange_problem.h"

#include "moddata/files/number_text.h"

namespace moddata {

std::string QuotedExcerpt(std::string_view text, char quote) {
  constexpr std::size_t kShown = 32;
  std::string quoted(1, quote);
  for (const char c : text.substr(0, kShown)) quoted += c >= ' ' && c <= '~' ? c : '?';
  if (text.size() > kShown) quoted += "...";
  return quoted + quote;
}

std::string CheckpointRangeName(int first, int last) {
  if (first == last) return "checkpoint " + FormatDecimal(first);
  return "checkpoints " + FormatDecimal(first) + " to " + FormatDecimal(last);
}

std::string RaceRowName(int row) {
  if (row == kThresholdsRow) return "thresholds";
  if (row == kStartRow) return "start";
  // Checkpoints begin one row after the start, so row 8 is "checkpoint 7".
  return CheckpointRangeName(row - 1, row - 1);
}

}  // namespace moddata
